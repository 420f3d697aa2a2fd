/*
 * Measures a topic model on chosen texts and turns confusion counts into accuracy and F1. Evaluate
 * decodes each text to code points, scores it with the library's document scorer, counts gold
 * against predicted class and keeps the probabilities, then calls FinishEvaluation for the
 * measures. ScaledLogLoss reads the kept probabilities to judge a rescaling of all weights, and
 * Report prints the measures and the table as Markdown.
 */
#include "classifier_trainer/evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "classifier/document_scorer.h"
#include "classifier/text_decoder.h"

namespace kaveltc {

Evaluation Evaluate(const CTopicModel& model, const Corpus& corpus, const std::vector<int>& vecTexts) {
  const int C = model.ClassCount();
  Evaluation eval;
  eval.vecConfusion.assign(C, std::vector<int>(C, 0));
  CDocumentScorer scorer(model);
  CTextDecoder decoder(true, nullptr);
  std::vector<uint32_t> vecCodes;
  std::vector<double> vecProb;
  for (int t : vecTexts) {
    const LabelledText& text = corpus.vecTexts[t];
    vecCodes.clear();
    decoder.Decode(text.sText.data(), text.sText.size(), &vecCodes);
    decoder.Finish(&vecCodes);
    scorer.Begin();
    scorer.Add(vecCodes.data(), vecCodes.size());
    int nBest = 0;
    // When End returns false the prediction stays class 0.
    if (scorer.End(&vecProb)) {
      nBest = static_cast<int>(std::max_element(vecProb.begin(), vecProb.end()) - vecProb.begin());
    }
    ++eval.vecConfusion[text.nClass][nBest];
    eval.vecProb.push_back(vecProb);
    eval.vecGold.push_back(text.nClass);
  }
  FinishEvaluation(&eval);
  return eval;
}

void FinishEvaluation(Evaluation* pEval) {
  Evaluation& eval = *pEval;
  const int C = static_cast<int>(eval.vecConfusion.size());
  double nRight = 0, nAll = 0;
  for (int c = 0; c < C; ++c) {
    nRight += eval.vecConfusion[c][c];
    for (int k = 0; k < C; ++k) nAll += eval.vecConfusion[c][k];
  }
  // An empty table gives accuracy 0 rather than a division by zero.
  eval.nAccuracy = nAll > 0 ? nRight / nAll : 0;
  eval.vecF1.clear();
  eval.nMacroF1 = 0;
  for (int c = 0; c < C; ++c) {
    double nTp = eval.vecConfusion[c][c], nPred = 0, nGold = 0;
    for (int k = 0; k < C; ++k) {
      // A column sum counts texts predicted as c, a row sum texts whose gold class is c.
      nPred += eval.vecConfusion[k][c];
      nGold += eval.vecConfusion[c][k];
    }
    // With 8 right, 10 predicted and 16 gold: precision 0.8, recall 0.5, F1 = 0.8 / 1.3 = 0.615.
    const double p = nPred > 0 ? nTp / nPred : 0, r = nGold > 0 ? nTp / nGold : 0;
    eval.vecF1.push_back(p + r > 0 ? 2 * p * r / (p + r) : 0);
    // Averages over all C classes, so a class never predicted nor seen adds 0.
    eval.nMacroF1 += eval.vecF1.back() / C;
  }
}

double ScaledLogLoss(const Evaluation& eval, double nScale) {
  double nLoss = 0;
  for (size_t i = 0; i < eval.vecProb.size(); ++i) {
    const std::vector<double>& p = eval.vecProb[i];
    if (p.empty()) continue;
    // Scores up to a constant are log-probabilities.
    double nMax = -HUGE_VAL;
    // Multiplying log-probabilities by s and renormalising with log-sum-exp: probabilities 0.8 and
    // 0.2 with s 0.5 become 0.894 and 0.447, then 0.667 and 0.333.
    for (double v : p) nMax = std::max(nMax, nScale * std::log(std::max(v, 1e-300)));
    double nSum = 0;
    for (double v : p) nSum += std::exp(nScale * std::log(std::max(v, 1e-300)) - nMax);
    nLoss -= nScale * std::log(std::max(p[eval.vecGold[i]], 1e-300)) - nMax - std::log(nSum);
  }
  // Texts without probabilities add nothing to the sum but still count in the divisor.
  return eval.vecProb.empty() ? 0 : nLoss / static_cast<double>(eval.vecProb.size());
}

std::string Report(const Evaluation& eval, const std::vector<std::string>& vecClasses) {
  char s[256];
  std::snprintf(s, sizeof(s), "accuracy %.4f, macro-F1 %.4f\n\n", eval.nAccuracy, eval.nMacroF1);
  std::string sOut = s;
  sOut += "| gold \\ predicted |";
  // Column headers keep at most five bytes of each name; rows show the full name.
  for (const std::string& c : vecClasses) sOut += " " + c.substr(0, 5) + " |";
  sOut += " F1 |\n|---|";
  // One separator for each class and one for the F1 column, after the first for the row labels.
  for (size_t c = 0; c <= vecClasses.size(); ++c) sOut += "---|";
  sOut += "\n";
  for (size_t g = 0; g < vecClasses.size(); ++g) {
    sOut += "| " + vecClasses[g] + " |";
    for (int n : eval.vecConfusion[g]) sOut += " " + std::to_string(n) + " |";
    // Reads vecF1, so FinishEvaluation must have run on eval.
    std::snprintf(s, sizeof(s), " %.3f |\n", eval.vecF1[g]);
    sOut += s;
  }
  return sOut;
}

}  // namespace kaveltc
