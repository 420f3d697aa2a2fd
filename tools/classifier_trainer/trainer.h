// Training of the topic model: multinomial naive Bayes over binary n-gram
// features, and a softmax regression over the same features trained with
// AdaGrad (the mean of a few runs in different orders); their weighted sum
// is the model's linear part (see classifier/topic_model.h). Naive Bayes
// carries the rare n-grams well, the regression corrects the evidence that
// NB counts twice. Optionally a second softmax regression over the kept
// features weighted by idf and normalised per title is added to the scores
// (the model's normalised part, format 2): it weighs a feature by its share
// of the title, which the binary features cannot.
#ifndef KAVEL_TOOLS_CLASSIFIER_TRAINER_TRAINER_H_
#define KAVEL_TOOLS_CLASSIFIER_TRAINER_TRAINER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "classifier_trainer/corpus.h"

namespace kaveltc {

struct TrainOptions {
  double nAlpha = 0.1;     // additive smoothing of naive Bayes
  double nBayes = 0.05;    // weight of naive Bayes in the sum
  double nRate = 0.2;      // AdaGrad step
  int nEpochs = 10;
  int nRuns = 10;          // regression runs averaged (different orders)
  uint32_t nSeed = 13;     // order of the training passes
  double nDrop = 0.1;      // weights smaller than this (before nScale) are not stored
  double nScale = 1.0;     // every stored number is multiplied by this (calibration)
  double nL2 = 0;          // L2 penalty of the regression, applied where a feature is seen
  double nRatio = 0;      // > 0: the regression sees each feature scaled, per class, by
                           // its naive Bayes log-count ratio (this smoothing) against the rest
  double nNormalised = 0;  // > 0: weight of the normalised part (format 2)
  int nNormEpochs = 10;    // its AdaGrad passes and step
  double nNormRate = 0.2;
  double nNormDrop = 0;    // its weights (times idf, before nScale) smaller than this are not stored
  int nMinCount = 1;       // n-grams in fewer training texts are left out
  int nMinOrder = 1;       // n-grams of these orders are features
  int nMaxOrder = 3;
};

struct Indexed {
  std::vector<uint64_t> vecKeys;           // feature index -> key
  std::vector<std::vector<int>> vecTexts;  // per training text: feature indices
};

// What training learns before the model is written: the naive Bayes counts
// and the regression's weights. nAlpha, nBayes, nDrop and nScale only
// matter when the model is written, so one training serves several of them.
struct TrainedWeights {
  Indexed indexed;
  std::vector<uint32_t> vecCount;  // [feature * C + class]: training texts holding it
  std::vector<double> vecTotal;    // per class: features of its texts
  std::vector<double> vecDocs;     // per class: texts
  std::vector<float> W;            // regression, [feature * C + class]
  std::vector<double> B;
};

TrainedWeights TrainWeights(const Corpus& corpus, const std::vector<int>& vecTrain,
                            const TrainOptions& options);

// The normalised part: per feature its idf (0 for features the linear part
// drops, which the model does not hold) and weights [feature * C + class].
struct NormalisedWeights {
  std::vector<double> vecIdf;
  std::vector<float> W;
  std::vector<double> B;
};
// Trains it over the features the linear part keeps with these options.
NormalisedWeights TrainNormalised(const Corpus& corpus, const std::vector<int>& vecTrain,
                                  const TrainedWeights& trained, const TrainOptions& options);

// The model in its text form; sHeader (comment lines) is written first.
// With pNormalised (and options.nNormalised > 0) it is written in format 2.
std::string WriteModel(const Corpus& corpus, const TrainedWeights& trained,
                       const TrainOptions& options, const std::string& sHeader,
                       const NormalisedWeights* pNormalised = nullptr);

// Trains on the texts vecTrain of the corpus and returns the model in its
// text form; sHeader (comment lines) is written first.
std::string TrainModel(const Corpus& corpus, const std::vector<int>& vecTrain,
                       const TrainOptions& options, const std::string& sHeader);

}  // namespace kaveltc

#endif  // KAVEL_TOOLS_CLASSIFIER_TRAINER_TRAINER_H_
