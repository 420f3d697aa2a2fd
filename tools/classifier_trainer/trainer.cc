#include "classifier_trainer/trainer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "classifier/features.h"

namespace kaveltc {

namespace {
// Compact decimal text of a weight: at most three decimals, no trailing zeros.
std::string Number(double v) {
  char s[32];
  std::snprintf(s, sizeof(s), "%.2f", v);
  std::string t(s);
  while (!t.empty() && t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == '.') t.pop_back();
  if (t == "-0") t = "0";
  return t;
}

// The n-grams of the orders the options ask for that occur in at least
// nMinCount training texts become features.
Indexed IndexFeatures(const Corpus& corpus, const std::vector<int>& vecTrain,
                      const TrainOptions& options) {
  std::unordered_map<uint64_t, int> mapIndex;  // count, then index (-1: not a feature)
  for (int t : vecTrain) {
    for (uint64_t nKey : corpus.vecTexts[t].vecKeys) ++mapIndex[nKey];
  }
  std::vector<uint32_t> vecSymbols;
  for (auto& entry : mapIndex) {
    if (corpus.setExtra.count(entry.first)) {
      entry.second = entry.second < options.nMinCount ? -1 : -2;
      continue;
    }
    ParseNgram(corpus.mapNames.at(entry.first), &vecSymbols);
    const int nOrder = static_cast<int>(vecSymbols.size());
    if (entry.second < options.nMinCount || nOrder < options.nMinOrder || nOrder > options.nMaxOrder) {
      entry.second = -1;
    } else {
      entry.second = -2;  // a feature, index given on first sight below
    }
  }
  Indexed indexed;
  for (int t : vecTrain) {
    std::vector<int> vec;
    for (uint64_t nKey : corpus.vecTexts[t].vecKeys) {
      int& nIndex = mapIndex[nKey];
      if (nIndex == -2) {
        nIndex = static_cast<int>(indexed.vecKeys.size());
        indexed.vecKeys.push_back(nKey);
      }
      if (nIndex >= 0) vec.push_back(nIndex);
    }
    indexed.vecTexts.push_back(std::move(vec));
  }
  return indexed;
}

// Softmax regression with AdaGrad; weights are feature-major, C per feature.
void TrainRegression(const Corpus& corpus, const std::vector<int>& vecTrain, const Indexed& indexed,
                     const TrainOptions& options, const std::vector<float>& R,
                     std::vector<float>* pW, std::vector<double>* pB) {
  const size_t C = corpus.vecClasses.size();
  std::vector<float>& W = *pW;
  std::vector<double>& B = *pB;
  W.assign(indexed.vecKeys.size() * C, 0.0f);
  B.assign(C, 0.0);
  std::vector<float> G(W.size(), 1e-6f);
  std::vector<double> GB(C, 1e-6);
  std::vector<int> vecOrder(vecTrain.size());
  for (size_t i = 0; i < vecOrder.size(); ++i) vecOrder[i] = static_cast<int>(i);
  std::vector<double> z(C);
  for (int e = 0; e < options.nEpochs; ++e) {
    Shuffle(&vecOrder, options.nSeed + static_cast<uint32_t>(e));
    for (int i : vecOrder) {
      const std::vector<int>& vec = indexed.vecTexts[i];
      double nMax = -HUGE_VAL;
      for (size_t c = 0; c < C; ++c) {
        z[c] = B[c];
        for (int f : vec) z[c] += W[f * C + c] * R[f * C + c];
        nMax = std::max(nMax, z[c]);
      }
      double nSum = 0;
      for (size_t c = 0; c < C; ++c) nSum += (z[c] = std::exp(z[c] - nMax));
      const int nGold = corpus.vecTexts[vecTrain[i]].nClass;
      for (size_t c = 0; c < C; ++c) {
        const double g = z[c] / nSum - (static_cast<int>(c) == nGold ? 1.0 : 0.0);
        for (int f : vec) {
          const size_t k = f * C + c;
          const double d = g * R[k] + options.nL2 * W[k];
          G[k] += static_cast<float>(d * d);
          W[k] -= static_cast<float>(options.nRate * d / std::sqrt(G[k]));
        }
        GB[c] += g * g;
        B[c] -= options.nRate * g / std::sqrt(GB[c]);
      }
    }
  }
}
}  // namespace

TrainedWeights TrainWeights(const Corpus& corpus, const std::vector<int>& vecTrain,
                            const TrainOptions& options) {
  const size_t C = corpus.vecClasses.size();
  TrainedWeights trained;
  trained.indexed = IndexFeatures(corpus, vecTrain, options);
  const Indexed& indexed = trained.indexed;
  const size_t V = indexed.vecKeys.size();

  // Naive Bayes counts: documents of class c that hold feature f.
  std::vector<uint32_t>& vecCount = trained.vecCount;
  vecCount.assign(V * C, 0);
  trained.vecTotal.assign(C, 0);
  trained.vecDocs.assign(C, 0);
  for (size_t i = 0; i < vecTrain.size(); ++i) {
    const int c = corpus.vecTexts[vecTrain[i]].nClass;
    trained.vecDocs[c] += 1;
    for (int f : indexed.vecTexts[i]) {
      ++vecCount[f * C + c];
      trained.vecTotal[c] += 1;
    }
  }
  // The scale of each feature and class in the regression: 1, or the log of
  // the ratio of its smoothed frequencies in the class and in the others.
  std::vector<float> R(V * C, 1.0f);
  if (options.nRatio > 0) {
    std::vector<double> vecIn(C, 0), vecAll(1, 0);
    for (size_t k = 0; k < V * C; ++k) vecIn[k % C] += vecCount[k] + options.nRatio;
    for (size_t c = 0; c < C; ++c) vecAll[0] += vecIn[c];
    for (size_t f = 0; f < V; ++f) {
      double nRow = 0;
      for (size_t c = 0; c < C; ++c) nRow += vecCount[f * C + c];
      for (size_t c = 0; c < C; ++c) {
        const double p = (vecCount[f * C + c] + options.nRatio) / vecIn[c];
        const double q = (nRow - vecCount[f * C + c] + options.nRatio) / (vecAll[0] - vecIn[c]);
        R[f * C + c] = static_cast<float>(std::log(p / q));
      }
    }
  }
  // The regression is averaged over runs in different orders.
  std::vector<float> W;
  std::vector<double> B;
  for (int r = 0; r < options.nRuns; ++r) {
    TrainOptions run = options;
    run.nSeed = options.nSeed + 1000 * static_cast<uint32_t>(r);
    std::vector<float> W1;
    std::vector<double> B1;
    TrainRegression(corpus, vecTrain, indexed, run, R, &W1, &B1);
    if (r == 0) {
      W.swap(W1);
      B.swap(B1);
    } else {
      for (size_t k = 0; k < W.size(); ++k) W[k] += W1[k];
      for (size_t c = 0; c < C; ++c) B[c] += B1[c];
    }
  }
  for (size_t k = 0; k < W.size(); ++k) W[k] = W[k] * R[k] / static_cast<float>(options.nRuns);
  for (double& b : B) b /= options.nRuns;
  trained.W.swap(W);
  trained.B.swap(B);
  return trained;
}

std::string WriteModel(const Corpus& corpus, const TrainedWeights& trained,
                       const TrainOptions& options, const std::string& sHeader) {
  const size_t C = corpus.vecClasses.size();
  const Indexed& indexed = trained.indexed;
  const size_t V = indexed.vecKeys.size();
  const std::vector<uint32_t>& vecCount = trained.vecCount;
  const std::vector<double>& vecTotal = trained.vecTotal;
  const std::vector<double>& vecDocs = trained.vecDocs;
  const std::vector<float>& W = trained.W;
  const std::vector<double>& B = trained.B;
  const size_t nTrain = indexed.vecTexts.size();

  // log P(f|c) = log((n + a) / a) + (log a - log(total_c + a V)): the first
  // part is 0 for unseen pairs and is stored sparse, the second is the
  // per-feature class bias.
  const double a = options.nAlpha;
  std::string sOut = sHeader;
  sOut += "classes";
  for (const std::string& s : corpus.vecClasses) sOut += "\t" + s;
  sOut += "\nbias\t";
  for (size_t c = 0; c < C; ++c) {
    const double nPrior = std::log(vecDocs[c] / static_cast<double>(nTrain));
    sOut += (c ? " " : "") + Number(options.nScale * (B[c] + options.nBayes * nPrior));
  }
  sOut += "\nfeature-bias\t";
  for (size_t c = 0; c < C; ++c) {
    const double v = std::log(a) - std::log(vecTotal[c] + a * static_cast<double>(V));
    sOut += (c ? " " : "") + Number(options.nScale * options.nBayes * v);
  }
  sOut += "\n";
  // Features in the order of their n-gram text, so the table diffs well.
  std::vector<int> vecOrder(V);
  for (size_t f = 0; f < V; ++f) vecOrder[f] = static_cast<int>(f);
  std::vector<const std::string*> vecName(V);
  for (size_t f = 0; f < V; ++f) vecName[f] = &corpus.mapNames.at(indexed.vecKeys[f]);
  std::sort(vecOrder.begin(), vecOrder.end(),
            [&](int x, int y) { return *vecName[x] < *vecName[y]; });
  // A constant added to every class weight of a feature moves all scores
  // alike, so each feature's weights are stored less their median: most of
  // them then round to nothing.
  std::vector<double> vecW(C), vecSorted(C);
  for (int f : vecOrder) {
    for (size_t c = 0; c < C; ++c) {
      const uint32_t n = vecCount[f * C + c];
      vecW[c] = W[f * C + c] + (n ? options.nBayes * std::log((n + a) / a) : 0.0);
    }
    vecSorted = vecW;
    std::nth_element(vecSorted.begin(), vecSorted.begin() + C / 2, vecSorted.end());
    const double nMedian = vecSorted[C / 2];
    std::string sLine;
    for (size_t c = 0; c < C; ++c) {
      const double w = options.nScale * (vecW[c] - nMedian);
      if (std::fabs(w) < options.nDrop) continue;
      const std::string s = Number(w);
      if (s == "0") continue;
      sLine += (sLine.empty() ? "" : " ") + std::to_string(c) + ":" + s;
    }
    if (!sLine.empty()) sOut += *vecName[f] + "\t" + sLine + "\n";
  }
  return sOut;
}

std::string TrainModel(const Corpus& corpus, const std::vector<int>& vecTrain,
                       const TrainOptions& options, const std::string& sHeader) {
  return WriteModel(corpus, TrainWeights(corpus, vecTrain, options), options, sHeader);
}

}  // namespace kaveltc
