// Scores documents against a topic model, one at a time. A scorer belongs
// to one call on one thread; the model is shared and only read.
#ifndef KAVEL_CLASSIFIER_DOCUMENT_SCORER_H_
#define KAVEL_CLASSIFIER_DOCUMENT_SCORER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "classifier/features.h"
#include "classifier/topic_model.h"

namespace kaveltc {

class CDocumentScorer {
 public:
  explicit CDocumentScorer(const CTopicModel& model);

  // Begin(), Add() with the document's code points in any number of
  // pieces, End(). Memory stays bounded by the model, however long the
  // document is.
  void Begin();
  void Add(const uint32_t* p, size_t n);
  // The class probabilities (softmax of the scores) in *pProb, one per
  // class. Returns false for a blank document (no symbol besides blanks),
  // whose probabilities are left undefined.
  bool End(std::vector<double>* pProb);

 private:
  void Take();

  const CTopicModel& m_model;
  CFeatureExtractor m_extractor;
  std::vector<uint64_t> m_vecKeys;
  std::vector<int32_t> m_vecFound;  // features of the keys of a batch
  // m_vecSeen[f] == m_nDocument when feature f has been counted already.
  std::vector<uint32_t> m_vecSeen;
  uint32_t m_nDocument = 0;
  size_t m_nKnown = 0;
  double m_nSquares = 0;  // sum of idf^2 of the known features
  // Per class the sum of w, then (normalised models) per class the sum of v.
  std::vector<double> m_vecScore;
};

}  // namespace kaveltc

#endif  // KAVEL_CLASSIFIER_DOCUMENT_SCORER_H_
