// Labelling the words of a sentence with entity labels (entity_model.h) and
// reading the spans off the labels.
//
// The labeller scores every label of every word as the sum of the weights of
// the word's features, adds the weight of each pair of neighbouring labels and
// takes the best labelling whose labels form whole spans: B (I)* E or S of one
// type, with O between them. Ties go to the lower label.
#ifndef KAVEL_ENTITY_ENTITY_TAGGER_H_
#define KAVEL_ENTITY_ENTITY_TAGGER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "entity/entity_features.h"
#include "entity/entity_model.h"

// An entity over the words nFirst..nLast (inclusive) of a sentence.
struct EntitySpan {
  int nFirst;
  int nLast;
  int nType;  // 0 PER, 1 LOC, 2 ORG
};

// Whether label nTo may follow label nFrom (-1: the sentence start), and
// whether a sentence may end with label nLast.
bool EntityPairAllowed(int nFrom, int nTo);
bool EntityEndAllowed(int nLast);

// The best allowed labelling of nCount words from their label scores
// (pScores[i * kEntityLabels + label]) and the pair weights; pLabels receives
// nCount labels. vecScratch is working space.
void EntityBestLabels(const int* pScores, int nCount, const int* pPairs, int* pLabels,
                      std::vector<int>& vecScratch);

// The spans of an allowed labelling, in order.
void EntitySpansOf(const int* pLabels, int nCount, std::vector<EntitySpan>& vecSpans);

// The labeller of one worker: its buffers, over a shared model.
class CEntityTagger {
 public:
  explicit CEntityTagger(const CEntityModel* pModel) : m_pModel(pModel) {}

  // The entities of nCount words, in order, into vecSpans (emptied first).
  void Find(const EntityToken* pTokens, int nCount, std::vector<EntitySpan>& vecSpans);

 private:
  const CEntityModel* m_pModel;
  std::vector<int> m_vecScores;
  std::vector<int> m_vecLabels;
  std::vector<int> m_vecScratch;
  std::string m_sScratch;
};

#endif  // KAVEL_ENTITY_ENTITY_TAGGER_H_
