// Scores held-out texts with a model exactly as the library does and
// measures the result.
#ifndef KAVEL_TOOLS_CLASSIFIER_TRAINER_EVALUATION_H_
#define KAVEL_TOOLS_CLASSIFIER_TRAINER_EVALUATION_H_

#include <string>
#include <vector>

#include "classifier/topic_model.h"
#include "classifier_trainer/corpus.h"

namespace kaveltc {

struct Evaluation {
  std::vector<std::vector<int>> vecConfusion;  // [gold][predicted]
  double nAccuracy = 0;
  double nMacroF1 = 0;
  std::vector<double> vecF1;
  std::vector<std::vector<double>> vecProb;  // per text: class probabilities
  std::vector<int> vecGold;
};

// The mean negative log-likelihood of the gold classes when every score is
// multiplied by nScale.
double ScaledLogLoss(const Evaluation& eval, double nScale);

// Accuracy and the F1 measures from the confusion table.
void FinishEvaluation(Evaluation* pEval);

Evaluation Evaluate(const CTopicModel& model, const Corpus& corpus, const std::vector<int>& vecTexts);

// The measures and the confusion table as Markdown.
std::string Report(const Evaluation& eval, const std::vector<std::string>& vecClasses);

}  // namespace kaveltc

#endif  // KAVEL_TOOLS_CLASSIFIER_TRAINER_EVALUATION_H_
