// kaveltc-train: trains the topic model of the classification library from
// a directory of labelled titles ("class.txt", "train.txt") and reports its
// accuracy on titles it was not trained on.
//
//   kaveltc-train CORPUS_DIR MODEL_OUT [--folds K] [--holdout SHARE] [--seed N]
//                 [--gbk-table FILE]
//
// A fixed, seeded share of each class (default 0.1) is held out; the model
// is trained on the rest and measured on it. With --folds, the training part
// is also cross-validated (each fold and the mean), which is where the
// training settings are chosen. --gbk-table writes the library's GBK table.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "classifier/topic_model.h"
#include "classifier_trainer/corpus.h"
#include "classifier_trainer/evaluation.h"
#include "classifier_trainer/gbk_table_writer.h"
#include "classifier_trainer/trainer.h"

namespace {
using namespace kaveltc;

bool WriteText(const std::string& sPath, const std::string& sText) {
  const std::string sTemp = sPath + ".tmp";
  std::ofstream out(sTemp, std::ios::binary);
  out << sText;
  out.close();
  return out && std::rename(sTemp.c_str(), sPath.c_str()) == 0;
}

bool TrainAndEvaluate(const Corpus& corpus, const std::vector<int>& vecTrain,
                      const std::vector<int>& vecTest, const TrainOptions& options,
                      const std::string& sHeader, std::string* pModel, Evaluation* pEval) {
  *pModel = TrainModel(corpus, vecTrain, options, sHeader);
  CTopicModel model;
  std::string sError;
  if (!model.Parse(*pModel, "trained model", &sError)) {
    std::fprintf(stderr, "%s\n", sError.c_str());
    return false;
  }
  *pEval = Evaluate(model, corpus, vecTest);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "Usage: %s CORPUS_DIR MODEL_OUT [--folds K] [--holdout SHARE] [--seed N] "
                 "[--gbk-table FILE]\n",
                 argv[0]);
    return 2;
  }
  const std::string sCorpus = argv[1], sModelOut = argv[2];
  int nFolds = 0;
  double nHoldout = 0.1;
  TrainOptions options;
  std::string sGbkOut;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--folds")) nFolds = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--holdout")) nHoldout = std::atof(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--seed")) options.nSeed = static_cast<uint32_t>(std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--gbk-table")) sGbkOut = argv[i + 1];
    else if (!std::strcmp(argv[i], "--bayes")) options.nBayes = std::atof(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--rate")) options.nRate = std::atof(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--epochs")) options.nEpochs = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--runs")) options.nRuns = std::max(1, std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--alpha")) options.nAlpha = std::atof(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--drop")) options.nDrop = std::atof(argv[i + 1]);
    else {
      std::fprintf(stderr, "Unknown option %s\n", argv[i]);
      return 2;
    }
  }
  Corpus corpus;
  std::string sError;
  if (!ReadCorpus(sCorpus, &corpus, &sError)) {
    std::fprintf(stderr, "%s\n", sError.c_str());
    return 1;
  }
  std::vector<int> vecTrain, vecHeldOut;
  SplitCorpus(corpus, nHoldout, 20261212, &vecTrain, &vecHeldOut);
  std::printf("%zu texts, %zu classes: %zu for training, %zu held out\n", corpus.vecTexts.size(),
              corpus.vecClasses.size(), vecTrain.size(), vecHeldOut.size());
  std::string sModel;
  Evaluation eval;
  if (nFolds > 1) {
    std::vector<int> vecOrder = vecTrain;
    Shuffle(&vecOrder, options.nSeed);
    double nSum = 0;
    for (int k = 0; k < nFolds; ++k) {
      std::vector<int> vecIn, vecOut;
      for (size_t i = 0; i < vecOrder.size(); ++i) {
        (static_cast<int>(i % nFolds) == k ? vecOut : vecIn).push_back(vecOrder[i]);
      }
      if (!TrainAndEvaluate(corpus, vecIn, vecOut, options, "", &sModel, &eval)) return 1;
      std::printf("fold %d: accuracy %.4f, macro-F1 %.4f\n", k + 1, eval.nAccuracy, eval.nMacroF1);
      nSum += eval.nAccuracy;
    }
    std::printf("cross-validation mean accuracy %.4f\n", nSum / nFolds);
  }
  // Calibration: the scale of all weights that gives the best log-likelihood
  // on a fifth of the training part, trained on the other four fifths.
  {
    std::vector<int> vecOrder = vecTrain, vecIn, vecOut;
    Shuffle(&vecOrder, options.nSeed + 1);
    for (size_t i = 0; i < vecOrder.size(); ++i) (i % 5 == 0 ? vecOut : vecIn).push_back(vecOrder[i]);
    if (!TrainAndEvaluate(corpus, vecIn, vecOut, options, "", &sModel, &eval)) return 1;
    double nBest = ScaledLogLoss(eval, 1.0);
    for (double s = 0.95; s > 0.09; s -= 0.05) {
      const double nLoss = ScaledLogLoss(eval, s);
      if (nLoss < nBest) {
        nBest = nLoss;
        options.nScale = s;
      }
    }
    std::printf("calibration: scale %.2f (log-loss %.4f, unscaled %.4f)\n", options.nScale, nBest,
                ScaledLogLoss(eval, 1.0));
  }
  char sHeader[1024];
  std::snprintf(sHeader, sizeof(sHeader),
                "# Topic model of the classification library, written by kaveltc-train.\n"
                "# Features: character 1- to 3-grams of folded text; weights: naive Bayes\n"
                "# (alpha %g, weight %g) plus softmax regression (mean of %d runs of %d AdaGrad\n"
                "# passes, step %g),\n"
                "# all scaled by %.2f for calibrated probabilities.\n"
                "# Trained on %zu labelled news titles; %zu more held out for measurement.\n",
                options.nAlpha, options.nBayes, options.nRuns, options.nEpochs, options.nRate,
                options.nScale,
                vecTrain.size(),
                vecHeldOut.size());
  if (!TrainAndEvaluate(corpus, vecTrain, vecHeldOut, options, sHeader, &sModel, &eval)) return 1;
  std::printf("held-out titles: %s", Report(eval, corpus.vecClasses).c_str());
  if (!WriteText(sModelOut, sModel)) {
    std::fprintf(stderr, "Cannot write file %s\n", sModelOut.c_str());
    return 1;
  }
  if (!sGbkOut.empty() && !WriteText(sGbkOut, GbkTableText())) {
    std::fprintf(stderr, "Cannot write file %s\n", sGbkOut.c_str());
    return 1;
  }
  return 0;
}
