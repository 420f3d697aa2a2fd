// A second learner for the topic model: every feature has a short vector,
// a title is the mean of its features' vectors, and a softmax layer scores
// the classes from that mean (trained by SGD with a falling step). Its
// scores are added, weighted, to the linear model's. Measured in
// cross-validation only (the library does not compute it).
#ifndef KAVEL_TOOLS_CLASSIFIER_TRAINER_EMBEDDING_H_
#define KAVEL_TOOLS_CLASSIFIER_TRAINER_EMBEDDING_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "classifier/topic_model.h"
#include "classifier_trainer/corpus.h"
#include "classifier_trainer/evaluation.h"
#include "classifier_trainer/trainer.h"

namespace kaveltc {

struct EmbedOptions {
  int nDim = 0;         // 0: no embedding model
  int nEpochs = 10;
  double nRate = 0.5;   // first step; it falls linearly to 0
  int nHidden = 0;      // > 0: a tanh layer of this width between mean and softmax
  uint32_t nSeed = 17;
};

struct EmbedModel {
  int nDim = 0;
  int nClasses = 0;
  std::vector<float> E;  // [row * nDim + d]
  int nHidden = 0;
  std::vector<float> H;  // [unit * nDim + d], then the unit's bias (nDim + 1 per unit)
  std::vector<float> U;  // [class * width + d], width nHidden or nDim
  std::vector<float> B;  // per class
};

// vecRows: per training text, the rows of its features; vecGold its class.
EmbedModel TrainEmbedding(size_t nRows, const std::vector<std::vector<uint32_t>>& vecRows,
                          const std::vector<int>& vecGold, int nClasses, const EmbedOptions& options);

// The class scores of a text with these rows (zeros when it has none).
void EmbedScores(const EmbedModel& model, const std::vector<uint32_t>& vecRows,
                 std::vector<double>* pScores);

// What ScreenEmbedding measures: the learner's settings, the weights its
// scores are added with, and whether it sees only the features the linear
// model keeps (else every training feature).
struct EmbedScreen {
  EmbedOptions options;
  std::vector<double> vecWeights{1.0};
  bool bKnownOnly = false;
};

// Trains the learner on the texts vecIn and prints, for the texts vecOut
// of fold nFold, its accuracy alone and with its scores added, weighted, to
// the log-probabilities of the linear model (evalLinear: linear measured
// on vecOut; trained: what linear was written from).
void ScreenEmbedding(const EmbedScreen& screen, const Corpus& corpus, const std::vector<int>& vecIn,
                     const std::vector<int>& vecOut, const TrainedWeights& trained,
                     const CTopicModel& linear, const Evaluation& evalLinear, int nFold);

}  // namespace kaveltc

#endif  // KAVEL_TOOLS_CLASSIFIER_TRAINER_EMBEDDING_H_
