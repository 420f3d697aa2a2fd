// kaveltc-train: trains the topic model of the classification library from
// a directory of labelled titles ("class.txt" and the title files,
// "train.txt" and "train_more.txt" unless --files names others) and reports
// its accuracy on titles it was not trained on.
//
//   kaveltc-train CORPUS_DIR MODEL_OUT [--folds K] [--holdout SHARE] [--seed N]
//                 [--files A,B,...] [--gbk-table FILE] [--evaluate MODEL]
//                 [training settings: --alpha --bayes --rate --epochs --runs
//                  --drop --l2 --ratio --min-count --orders MIN-MAX
//                  --normalised --norm-drop --norm-epochs --norm-rate]
//                 [a learner measured beside the model in cross-validation only:
//                  --embed-dim D --embed-epochs --embed-rate --embed-hidden
//                  --embed-weights A,B --embed-known 1; --fold-limit N stops after N folds]
//                 [features the library does not compute, for cross-validation
//                  only: --order4 1, --skip-bigrams 1, --words SEG_A,SEG_B, --word-bigrams 1,
//                  --match-min-count N, --key-eval 1]
//
// A fixed, seeded share of each class of each title file (default 0.1) is
// held out; the model is trained on the rest and measured on it. With
// --folds, the training part is also cross-validated (each fold and the
// mean), which is where the training settings are chosen; --alpha, --bayes
// and --drop may then list several values (a,b,c), and every combination is
// measured on the same trainings (the model is written with the first);
// so may --normalised and --norm-drop.
// MODEL_OUT "-" stops after the cross-validation. --gbk-table writes the
// library's GBK table. --evaluate measures an existing model on the held-out
// titles instead of training one (MODEL_OUT is not written).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "classifier/features.h"
#include "classifier/topic_model.h"
#include "classifier_trainer/corpus.h"
#include "classifier_trainer/embedding.h"
#include "classifier_trainer/evaluation.h"
#include "classifier_trainer/extra_features.h"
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

// "a,b,c" -> {"a", "b", "c"}.
std::vector<std::string> SplitCommas(const std::string& s) {
  std::vector<std::string> vec;
  size_t nPos = 0;
  while (nPos <= s.size()) {
    const size_t nComma = std::min(s.find(',', nPos), s.size());
    if (nComma > nPos) vec.push_back(s.substr(nPos, nComma - nPos));
    nPos = nComma + 1;
  }
  return vec;
}

std::vector<double> Numbers(const std::string& s) {
  std::vector<double> vec;
  for (const std::string& sNumber : SplitCommas(s)) vec.push_back(std::atof(sNumber.c_str()));
  return vec;
}

// The report of a model on the held-out titles: all of them, then each
// file's share on its own.
void PrintHeldOut(const CTopicModel& model, const Corpus& corpus, const std::vector<int>& vecHeldOut) {
  std::printf("held-out titles: %s", Report(Evaluate(model, corpus, vecHeldOut), corpus.vecClasses).c_str());
  if (corpus.vecFiles.size() < 2) return;
  for (size_t k = 0; k < corpus.vecFiles.size(); ++k) {
    std::vector<int> vec;
    for (int t : vecHeldOut) {
      if (corpus.vecTexts[t].nFile == static_cast<int>(k)) vec.push_back(t);
    }
    const Evaluation eval = Evaluate(model, corpus, vec);
    std::printf("held-out titles of %s (%zu): accuracy %.4f, macro-F1 %.4f\n",
                corpus.vecFiles[k].c_str(), vec.size(), eval.nAccuracy, eval.nMacroF1);
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "Usage: %s CORPUS_DIR MODEL_OUT [--folds K] [--holdout SHARE] [--seed N] "
                 "[--files A,B] [--gbk-table FILE] [--evaluate MODEL]\n",
                 argv[0]);
    return 2;
  }
  const std::string sCorpus = argv[1], sModelOut = argv[2];
  int nFolds = 0;
  double nHoldout = 0.1;
  TrainOptions options;
  std::string sGbkOut, sEvaluate, sFiles = "train.txt,train_more.txt";
  ExtraOptions extra;
  bool bKeyEval = false;
  EmbedScreen screen;
  int nFoldLimit = 0;
  std::vector<double> vecAlpha{options.nAlpha}, vecBayes{options.nBayes}, vecDrop{options.nDrop};
  std::vector<double> vecNormalised{options.nNormalised}, vecNormDrop{options.nNormDrop};
  for (int i = 3; i + 1 < argc; i += 2) {
    const char* sValue = argv[i + 1];
    if (!std::strcmp(argv[i], "--folds")) nFolds = std::atoi(sValue);
    else if (!std::strcmp(argv[i], "--holdout")) nHoldout = std::atof(sValue);
    else if (!std::strcmp(argv[i], "--seed")) options.nSeed = static_cast<uint32_t>(std::atoi(sValue));
    else if (!std::strcmp(argv[i], "--files")) sFiles = sValue;
    else if (!std::strcmp(argv[i], "--gbk-table")) sGbkOut = sValue;
    else if (!std::strcmp(argv[i], "--evaluate")) sEvaluate = sValue;
    else if (!std::strcmp(argv[i], "--bayes")) vecBayes = Numbers(sValue);
    else if (!std::strcmp(argv[i], "--rate")) options.nRate = std::atof(sValue);
    else if (!std::strcmp(argv[i], "--epochs")) options.nEpochs = std::atoi(sValue);
    else if (!std::strcmp(argv[i], "--runs")) options.nRuns = std::max(1, std::atoi(sValue));
    else if (!std::strcmp(argv[i], "--alpha")) vecAlpha = Numbers(sValue);
    else if (!std::strcmp(argv[i], "--drop")) vecDrop = Numbers(sValue);
    else if (!std::strcmp(argv[i], "--normalised")) vecNormalised = Numbers(sValue);
    else if (!std::strcmp(argv[i], "--norm-drop")) vecNormDrop = Numbers(sValue);
    else if (!std::strcmp(argv[i], "--norm-epochs")) options.nNormEpochs = std::atoi(sValue);
    else if (!std::strcmp(argv[i], "--norm-rate")) options.nNormRate = std::atof(sValue);
    else if (!std::strcmp(argv[i], "--l2")) options.nL2 = std::atof(sValue);
    else if (!std::strcmp(argv[i], "--ratio")) options.nRatio = std::atof(sValue);
    else if (!std::strcmp(argv[i], "--order4")) extra.bOrder4 = std::atoi(sValue) != 0;
    else if (!std::strcmp(argv[i], "--skip-bigrams")) extra.bSkipBigrams = std::atoi(sValue) != 0;
    else if (!std::strcmp(argv[i], "--words")) extra.vecWordFiles = SplitCommas(sValue);
    else if (!std::strcmp(argv[i], "--word-bigrams")) extra.bWordBigrams = std::atoi(sValue) != 0;
    else if (!std::strcmp(argv[i], "--match-min-count")) extra.nMatchMinCount = std::atoi(sValue);
    else if (!std::strcmp(argv[i], "--key-eval")) bKeyEval = std::atoi(sValue) != 0;
    else if (!std::strcmp(argv[i], "--embed-dim")) screen.options.nDim = std::atoi(sValue);
    else if (!std::strcmp(argv[i], "--embed-epochs")) screen.options.nEpochs = std::atoi(sValue);
    else if (!std::strcmp(argv[i], "--embed-hidden")) screen.options.nHidden = std::atoi(sValue);
    else if (!std::strcmp(argv[i], "--embed-rate")) screen.options.nRate = std::atof(sValue);
    else if (!std::strcmp(argv[i], "--embed-weights")) screen.vecWeights = Numbers(sValue);
    else if (!std::strcmp(argv[i], "--embed-known")) screen.bKnownOnly = std::atoi(sValue) != 0;
    else if (!std::strcmp(argv[i], "--fold-limit")) nFoldLimit = std::atoi(sValue);
    else if (!std::strcmp(argv[i], "--min-count")) options.nMinCount = std::atoi(sValue);
    else if (!std::strcmp(argv[i], "--orders") &&
             std::sscanf(sValue, "%d-%d", &options.nMinOrder, &options.nMaxOrder) == 2 &&
             options.nMinOrder >= 1 && options.nMinOrder <= options.nMaxOrder &&
             options.nMaxOrder <= kMaxOrder) {
    } else {
      std::fprintf(stderr, "Unknown option or bad value: %s %s\n", argv[i], sValue);
      return 2;
    }
  }
  if (vecAlpha.empty() || vecBayes.empty() || vecDrop.empty() || vecNormalised.empty() ||
      vecNormDrop.empty()) {
    std::fprintf(stderr, "--alpha, --bayes, --drop, --normalised and --norm-drop take numbers separated by commas\n");
    return 2;
  }
  // The model is written with the first of each list.
  options.nAlpha = vecAlpha[0];
  options.nBayes = vecBayes[0];
  options.nDrop = vecDrop[0];
  options.nNormalised = vecNormalised[0];
  options.nNormDrop = vecNormDrop[0];
  Corpus corpus;
  std::string sError;
  if (!ReadCorpus(sCorpus, SplitCommas(sFiles), &corpus, &sError)) {
    std::fprintf(stderr, "%s\n", sError.c_str());
    return 1;
  }
  std::vector<int> vecTrain, vecHeldOut;
  SplitCorpus(corpus, nHoldout, 20261212, &vecTrain, &vecHeldOut);
  std::printf("%zu texts, %zu classes: %zu for training, %zu held out\n", corpus.vecTexts.size(),
              corpus.vecClasses.size(), vecTrain.size(), vecHeldOut.size());
  if (extra.Any()) {
    if (nFolds < 2 || sModelOut != "-") {
      std::fprintf(stderr, "Features the library does not compute are for cross-validation only\n");
      return 2;
    }
    if (!AddExtraFeatures(extra, vecTrain, &corpus, &sError)) {
      std::fprintf(stderr, "%s\n", sError.c_str());
      return 1;
    }
    bKeyEval = true;
  }
  if (!sEvaluate.empty()) {
    CTopicModel model;
    if (!model.Load(sEvaluate, true, &sError)) {
      std::fprintf(stderr, "%s\n", sError.c_str());
      return 1;
    }
    PrintHeldOut(model, corpus, vecHeldOut);
    return 0;
  }
  std::string sModel;
  Evaluation eval;
  if (nFolds > 1) {
    // Every combination of the listed settings that apply when the model is
    // written is measured on each fold's one training.
    struct Setting {
      double nAlpha, nBayes, nDrop, nNormalised, nNormDrop;
      double nAccuracy = 0, nMacroF1 = 0, nFeatures = 0;
    };
    std::vector<Setting> vecSettings;
    for (double a : vecAlpha) {
      for (double b : vecBayes) {
        for (double d : vecDrop) {
          for (double n : vecNormalised) {
            for (double nd : vecNormDrop) vecSettings.push_back({a, b, d, n, nd});
          }
        }
      }
    }
    std::vector<int> vecOrder = vecTrain;
    Shuffle(&vecOrder, options.nSeed);
    const int nRun = nFoldLimit > 0 ? std::min(nFoldLimit, nFolds) : nFolds;  // folds measured
    for (int k = 0; k < nRun; ++k) {
      std::vector<int> vecIn, vecOut;
      for (size_t i = 0; i < vecOrder.size(); ++i) {
        (static_cast<int>(i % nFolds) == k ? vecOut : vecIn).push_back(vecOrder[i]);
      }
      const TrainedWeights trained = TrainWeights(corpus, vecIn, options);
      Evaluation evalFirst;
      CTopicModel modelFirst;
      // The normalised part is trained over the features the linear part
      // keeps, so once for each alpha, bayes and drop.
      NormalisedWeights norm;
      const Setting* pNormFor = nullptr;
      for (Setting& setting : vecSettings) {
        TrainOptions written = options;
        written.nAlpha = setting.nAlpha;
        written.nBayes = setting.nBayes;
        written.nDrop = setting.nDrop;
        written.nNormalised = setting.nNormalised;
        written.nNormDrop = setting.nNormDrop;
        if (setting.nNormalised > 0 &&
            (pNormFor == nullptr || pNormFor->nAlpha != setting.nAlpha ||
             pNormFor->nBayes != setting.nBayes || pNormFor->nDrop != setting.nDrop)) {
          norm = TrainNormalised(corpus, vecIn, trained, written);
          pNormFor = &setting;
        }
        const std::string sText = WriteModel(corpus, trained, written, "", &norm);
        size_t nFeatures = 0;
        if (bKeyEval) {
          eval = EvaluateKeys(sText, corpus, vecOut);
          nFeatures = static_cast<size_t>(std::count(sText.begin(), sText.end(), '\n')) - 3;
        } else {
          CTopicModel model;
          if (!model.Parse(sText, "trained model", &sError)) {
            std::fprintf(stderr, "%s\n", sError.c_str());
            return 1;
          }
          eval = Evaluate(model, corpus, vecOut);
          nFeatures = model.FeatureCount();
        }
        std::printf("fold %d, alpha %g, bayes %g, drop %g, normalised %g, norm-drop %g: accuracy %.4f, "
                    "macro-F1 %.4f, %zu features, %zu bytes\n",
                    k + 1, setting.nAlpha, setting.nBayes, setting.nDrop, setting.nNormalised,
                    setting.nNormDrop, eval.nAccuracy, eval.nMacroF1, nFeatures, sText.size());
        std::fflush(stdout);
        setting.nAccuracy += eval.nAccuracy / nRun;
        setting.nMacroF1 += eval.nMacroF1 / nRun;
        setting.nFeatures += static_cast<double>(nFeatures) / nRun;
        if (&setting == &vecSettings[0] && screen.options.nDim > 0) {
          evalFirst = eval;
          modelFirst.Parse(sText, "trained model", &sError);
        }
      }
      if (screen.options.nDim > 0) {
        ScreenEmbedding(screen, corpus, vecIn, vecOut, trained, modelFirst, evalFirst, k + 1);
      }
    }
    for (const Setting& setting : vecSettings) {
      std::printf("cross-validation, alpha %g, bayes %g, drop %g, normalised %g, norm-drop %g: "
                  "mean accuracy %.4f, macro-F1 %.4f, %.0f features\n",
                  setting.nAlpha, setting.nBayes, setting.nDrop, setting.nNormalised,
                  setting.nNormDrop, setting.nAccuracy, setting.nMacroF1, setting.nFeatures);
    }
    if (sModelOut == "-") return 0;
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
                "# Features: character %d- to %d-grams of folded text seen in at least %d\n"
                "# titles; weights: naive Bayes (alpha %g, weight %g) plus softmax regression\n"
                "# (mean of %d runs of %d AdaGrad passes, step %g, L2 %g),\n"
                "# all scaled by %.2f for calibrated probabilities; weights below %g (before\n"
                "# the scaling) dropped.\n"
                "# Trained on %zu labelled news titles; %zu more held out for measurement.\n",
                options.nMinOrder, options.nMaxOrder, options.nMinCount, options.nAlpha, options.nBayes,
                options.nRuns, options.nEpochs, options.nRate, options.nL2, options.nScale,
                options.nDrop, vecTrain.size(), vecHeldOut.size());
  std::string sFullHeader = sHeader;
  if (options.nRatio > 0) {
    sFullHeader += "# The regression saw features scaled by naive Bayes log-count ratios (alpha " +
                   std::to_string(options.nRatio) + ").\n";
  }
  if (options.nNormalised > 0) {
    std::snprintf(sHeader, sizeof(sHeader),
                  "# Normalised part: softmax regression over the kept features weighted by idf,\n"
                  "# normalised per title (%d AdaGrad passes, step %g), weight %g; its weights\n"
                  "# times idf below %g (before the scaling) dropped.\n",
                  options.nNormEpochs, options.nNormRate, options.nNormalised, options.nNormDrop);
    sFullHeader += sHeader;
  }
  if (!TrainAndEvaluate(corpus, vecTrain, vecHeldOut, options, sFullHeader, &sModel, &eval)) return 1;
  CTopicModel model;
  if (!model.Parse(sModel, "trained model", &sError)) return 1;
  std::printf("model: %zu features\n", model.FeatureCount());
  PrintHeldOut(model, corpus, vecHeldOut);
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
