#include "classifier_trainer/trainer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "classifier/features.h"

namespace kaveltc {

namespace {
// Compact decimal text of a weight: at most nDecimals decimals, no trailing
// zeros.
std::string Number(double v, int nDecimals = 2) {
  char s[32];
  std::snprintf(s, sizeof(s), "%.*f", nDecimals, v);
  std::string t(s);
  while (!t.empty() && t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == '.') t.pop_back();
  if (t == "-0") t = "0";
  return t;
}

// "class:weight ..." of the weights *pW less their median, times nScale,
// leaving out those smaller than nDrop before the scaling (a constant added
// to every class weight of a feature moves all scores alike, so most of them
// then round to nothing).
std::string MedianFreePairs(std::vector<double>* pW, double nDrop, double nScale, int nDecimals) {
  std::vector<double> vecSorted = *pW;
  const size_t C = vecSorted.size();
  std::nth_element(vecSorted.begin(), vecSorted.begin() + C / 2, vecSorted.end());
  const double nMedian = vecSorted[C / 2];
  std::string sLine;
  for (size_t c = 0; c < C; ++c) {
    double w = (*pW)[c] - nMedian;
    if (std::fabs(w) < nDrop) continue;
    w *= nScale;
    const std::string s = Number(w, nDecimals);
    if (s == "0") continue;
    sLine += (sLine.empty() ? "" : " ") + std::to_string(c) + ":" + s;
  }
  return sLine;
}

// The linear part's pairs of feature f (empty: the model leaves f out).
std::string LinearPairs(const TrainedWeights& trained, const TrainOptions& options, size_t f, size_t C) {
  const double a = options.nAlpha;
  std::vector<double> vecW(C);
  for (size_t c = 0; c < C; ++c) {
    const uint32_t n = trained.vecCount[f * C + c];
    vecW[c] = trained.W[f * C + c] + (n ? options.nBayes * std::log((n + a) / a) : 0.0);
  }
  return MedianFreePairs(&vecW, options.nDrop, options.nScale, 2);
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
                       const TrainOptions& options, const std::string& sHeader,
                       const NormalisedWeights* pNormalised) {
  const size_t C = corpus.vecClasses.size();
  const Indexed& indexed = trained.indexed;
  const size_t V = indexed.vecKeys.size();
  const std::vector<double>& vecTotal = trained.vecTotal;
  const std::vector<double>& vecDocs = trained.vecDocs;
  const std::vector<double>& B = trained.B;
  const size_t nTrain = indexed.vecTexts.size();

  // log P(f|c) = log((n + a) / a) + (log a - log(total_c + a V)): the first
  // part is 0 for unseen pairs and is stored sparse, the second is the
  // per-feature class bias.
  const double a = options.nAlpha;
  const bool bNormalised = pNormalised != nullptr && options.nNormalised > 0;
  std::string sOut = sHeader;
  if (bNormalised) sOut += "format\t2\n";
  sOut += "classes";
  for (const std::string& s : corpus.vecClasses) sOut += "\t" + s;
  sOut += "\nbias\t";
  for (size_t c = 0; c < C; ++c) {
    const double nPrior = std::log(vecDocs[c] / static_cast<double>(nTrain));
    const double nSecond = bNormalised ? options.nNormalised * pNormalised->B[c] : 0.0;
    sOut += (c ? " " : "") + Number(options.nScale * (B[c] + options.nBayes * nPrior + nSecond));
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
  std::vector<double> vecV(C);
  for (int f : vecOrder) {
    const std::string sLine = LinearPairs(trained, options, f, C);
    if (sLine.empty()) continue;
    sOut += *vecName[f] + "\t" + sLine;
    if (bNormalised) {
      // v = weight of the part * idf * w, less its median like the linear
      // weights (the scores move alike).
      const double nIdf = pNormalised->vecIdf[f];
      for (size_t c = 0; c < C; ++c) vecV[c] = options.nNormalised * nIdf * pNormalised->W[f * C + c];
      sOut += "\t" + Number(nIdf) + "\t" + MedianFreePairs(&vecV, options.nNormDrop, options.nScale, 1);
    }
    sOut += "\n";
  }
  return sOut;
}

NormalisedWeights TrainNormalised(const Corpus& corpus, const std::vector<int>& vecTrain,
                                  const TrainedWeights& trained, const TrainOptions& options) {
  const size_t C = corpus.vecClasses.size();
  const size_t V = trained.indexed.vecKeys.size();
  NormalisedWeights norm;
  // Every training text's kept features; idf from the texts that hold them,
  // rounded as the model file writes it.
  std::vector<char> vecKept(V);
  for (size_t f = 0; f < V; ++f) vecKept[f] = !LinearPairs(trained, options, f, C).empty();
  std::vector<std::vector<int>> vecTexts(trained.indexed.vecTexts.size());
  std::vector<double> vecDf(V, 0.0);
  for (size_t i = 0; i < vecTexts.size(); ++i) {
    for (int f : trained.indexed.vecTexts[i]) {
      if (!vecKept[f]) continue;
      vecTexts[i].push_back(f);
      vecDf[f] += 1;
    }
  }
  norm.vecIdf.assign(V, 0.0);
  const double N = static_cast<double>(vecTexts.size());
  for (size_t f = 0; f < V; ++f) {
    if (vecKept[f]) norm.vecIdf[f] = std::stod(Number(std::log((1 + N) / (1 + vecDf[f])) + 1));
  }
  norm.W.assign(V * C, 0.0f);
  norm.B.assign(C, 0.0);
  std::vector<float> G(norm.W.size(), 1e-6f);
  std::vector<double> GB(C, 1e-6), z(C), x;
  std::vector<int> vecOrder(vecTexts.size());
  for (size_t i = 0; i < vecOrder.size(); ++i) vecOrder[i] = static_cast<int>(i);
  for (int e = 0; e < options.nNormEpochs; ++e) {
    Shuffle(&vecOrder, options.nSeed + 7919u * static_cast<uint32_t>(e + 1));
    for (int i : vecOrder) {
      const std::vector<int>& vec = vecTexts[i];
      if (vec.empty()) continue;
      double nSquares = 0;
      for (int f : vec) nSquares += norm.vecIdf[f] * norm.vecIdf[f];
      x.resize(vec.size());
      for (size_t k = 0; k < vec.size(); ++k) x[k] = norm.vecIdf[vec[k]] / std::sqrt(nSquares);
      for (size_t c = 0; c < C; ++c) {
        z[c] = norm.B[c];
        for (size_t k = 0; k < vec.size(); ++k) z[c] += norm.W[vec[k] * C + c] * x[k];
      }
      const double nMax = *std::max_element(z.begin(), z.end());
      double nSum = 0;
      for (double& v : z) nSum += (v = std::exp(v - nMax));
      const int nGold = corpus.vecTexts[vecTrain[i]].nClass;
      for (size_t c = 0; c < C; ++c) {
        const double g = z[c] / nSum - (static_cast<int>(c) == nGold ? 1.0 : 0.0);
        for (size_t k = 0; k < vec.size(); ++k) {
          const size_t j = vec[k] * C + c;
          const double d = g * x[k];
          G[j] += static_cast<float>(d * d);
          norm.W[j] -= static_cast<float>(options.nNormRate * d / std::sqrt(G[j]));
        }
        GB[c] += g * g;
        norm.B[c] -= options.nNormRate * g / std::sqrt(GB[c]);
      }
    }
  }
  return norm;
}

std::string TrainModel(const Corpus& corpus, const std::vector<int>& vecTrain,
                       const TrainOptions& options, const std::string& sHeader) {
  const TrainedWeights trained = TrainWeights(corpus, vecTrain, options);
  if (options.nNormalised <= 0) return WriteModel(corpus, trained, options, sHeader);
  const NormalisedWeights norm = TrainNormalised(corpus, vecTrain, trained, options);
  return WriteModel(corpus, trained, options, sHeader, &norm);
}

}  // namespace kaveltc
