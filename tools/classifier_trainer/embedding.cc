/*
 * Trains and applies the mean-of-embeddings classifier and measures it beside the linear model.
 * Forward averages a text's embedding rows and, when nHidden is set, passes the mean through a
 * tanh layer; Scores then gives one linear score per class from that output. TrainEmbedding runs
 * both for every training text, turns the scores into softmax probabilities and pushes the error
 * back into U, B, H and E in place, so the model's arrays are the state all of them share.
 * EmbedScores reuses the same forward pass, and ScreenEmbedding maps corpus keys to rows, trains,
 * scores the held-out texts and prints accuracies.
 */
#include "classifier_trainer/embedding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <unordered_map>

#include "classifier_trainer/corpus.h"

namespace kaveltc {

namespace {
// The mean of the rows, then the hidden layer's output when there is one:
// *pMean gets the mean, *pOut what the softmax layer reads.
void Forward(const EmbedModel& m, const std::vector<uint32_t>& rows, std::vector<double>* pMean,
             std::vector<double>* pOut) {
  const int D = m.nDim;
  pMean->assign(D, 0.0);
  for (uint32_t r : rows) {
    // Row r occupies E[r * D] to E[r * D + D - 1], so every row index must be below the row count
    // the model was built with.
    const float* p = &m.E[static_cast<size_t>(r) * D];
    for (int d = 0; d < D; ++d) (*pMean)[d] += p[d];
  }
  // Divides by the row count, so rows must not be empty: TrainEmbedding skips such texts and
  // EmbedScores returns zeros before calling this.
  for (double& v : *pMean) v /= static_cast<double>(rows.size());
  if (m.nHidden == 0) {
    *pOut = *pMean;
    return;
  }
  pOut->assign(m.nHidden, 0.0);
  for (int j = 0; j < m.nHidden; ++j) {
    // Each unit takes D + 1 floats, its bias last, so with D = 4 unit 2's weights are H[10..13]
    // and its bias H[14].
    const float* w = &m.H[static_cast<size_t>(j) * (D + 1)];
    double s = w[D];
    for (int d = 0; d < D; ++d) s += w[d] * (*pMean)[d];
    (*pOut)[j] = std::tanh(s);
  }
}

// The width W is taken from a, so the same code reads U as nHidden or nDim wide to match how the
// model was built.
void Scores(const EmbedModel& m, const std::vector<double>& a, std::vector<double>* pZ) {
  const int W = static_cast<int>(a.size());
  pZ->assign(m.nClasses, 0.0);
  for (int c = 0; c < m.nClasses; ++c) {
    double s = m.B[c];
    for (int d = 0; d < W; ++d) s += m.U[c * W + d] * a[d];
    (*pZ)[c] = s;
  }
}
}  // namespace

EmbedModel TrainEmbedding(size_t nRows, const std::vector<std::vector<uint32_t>>& vecRows,
                          const std::vector<int>& vecGold, int nClasses, const EmbedOptions& options) {
  const int D = options.nDim, C = nClasses, Hn = options.nHidden;
  const int W = Hn > 0 ? Hn : D;
  EmbedModel model;
  model.nDim = D;
  model.nClasses = C;
  model.nHidden = Hn;
  model.E.resize(nRows * D);
  std::mt19937 rng(options.nSeed);
  // Embeddings start uniform in plus or minus 1/D; hidden weights and biases below in plus or
  // minus 1/sqrt(D).
  std::uniform_real_distribution<float> init(-1.0f / D, 1.0f / D);
  for (float& v : model.E) v = init(rng);
  std::uniform_real_distribution<float> initH(-1.0f / std::sqrt(static_cast<float>(D)),
                                              1.0f / std::sqrt(static_cast<float>(D)));
  model.H.resize(static_cast<size_t>(Hn) * (D + 1));
  for (float& v : model.H) v = initH(rng);
  // U and B start at zero, so on the first text every class has the same probability.
  model.U.assign(static_cast<size_t>(C) * W, 0.0f);
  model.B.assign(C, 0.0f);
  std::vector<int> vecOrder(vecRows.size());
  for (size_t i = 0; i < vecOrder.size(); ++i) vecOrder[i] = static_cast<int>(i);
  std::vector<double> h, a, z, ga(W), gh(D);
  const double nSteps = static_cast<double>(options.nEpochs) * vecOrder.size();
  double nStep = 0;
  for (int e = 0; e < options.nEpochs; ++e) {
    // Each epoch reshuffles with its own seed through the deterministic Shuffle, so the same
    // options give the same model with any standard library.
    Shuffle(&vecOrder, options.nSeed + 7919u * static_cast<uint32_t>(e + 1));
    for (int i : vecOrder) {
      const std::vector<uint32_t>& rows = vecRows[i];
      // The step falls linearly over all steps: with nRate 0.5 and 200 steps, step 100 gets 0.5 *
      // (1 - 100/200) = 0.25. The counter advances before the empty check, so skipped texts still
      // use up their share of the schedule.
      const double lr = options.nRate * (1.0 - nStep++ / nSteps);
      if (rows.empty()) continue;
      Forward(model, rows, &h, &a);
      Scores(model, a, &z);
      // Subtracting the largest score keeps exp from overflowing; z then holds unnormalised
      // probabilities whose sum is nSum.
      const double nMax = *std::max_element(z.begin(), z.end());
      double nSum = 0;
      for (double& v : z) nSum += (v = std::exp(v - nMax));
      std::fill(ga.begin(), ga.end(), 0.0);
      for (int c = 0; c < C; ++c) {
        // Step times (gold indicator minus predicted probability): the negative log-loss gradient
        // for class c's score, already scaled.
        const double d1 = lr * ((c == vecGold[i] ? 1.0 : 0.0) - z[c] / nSum);
        float* u = &model.U[c * W];
        for (int d = 0; d < W; ++d) {
          // The gradient for a is gathered from U before the next line changes U, so
          // backpropagation uses the weights the forward pass used.
          ga[d] += d1 * u[d];
          u[d] += static_cast<float>(d1 * a[d]);
        }
        model.B[c] += static_cast<float>(d1);
      }
      if (Hn > 0) {
        std::fill(gh.begin(), gh.end(), 0.0);
        for (int j = 0; j < Hn; ++j) {
          // Multiplies by the tanh derivative 1 - a squared; as with U, gh reads each weight
          // before it is updated.
          const double gj = ga[j] * (1.0 - a[j] * a[j]);
          float* w = &model.H[static_cast<size_t>(j) * (D + 1)];
          for (int d = 0; d < D; ++d) {
            gh[d] += gj * w[d];
            w[d] += static_cast<float>(gj * h[d]);
          }
          w[D] += static_cast<float>(gj);
        }
      } else {
        // Without a hidden layer the softmax reads the mean itself, so the mean's gradient is ga.
        gh = ga;
      }
      // Each row contributed a 1/n share of the mean, so each gets the gradient divided by n.
      for (double& v : gh) v /= static_cast<double>(rows.size());
      for (uint32_t r : rows) {
        float* p = &model.E[static_cast<size_t>(r) * D];
        for (int d = 0; d < D; ++d) p[d] += static_cast<float>(gh[d]);
      }
    }
  }
  return model;
}

void EmbedScores(const EmbedModel& model, const std::vector<uint32_t>& vecRows,
                 std::vector<double>* pScores) {
  // With no rows every class scores zero, so all tie.
  if (vecRows.empty()) {
    pScores->assign(model.nClasses, 0.0);
    return;
  }
  std::vector<double> h, a;
  Forward(model, vecRows, &h, &a);
  Scores(model, a, pScores);
}

void ScreenEmbedding(const EmbedScreen& screen, const Corpus& corpus, const std::vector<int>& vecIn,
                     const std::vector<int>& vecOut, const TrainedWeights& trained,
                     const CTopicModel& linear, const Evaluation& evalLinear, int nFold) {
  // The rows of a text: its training features (or those linear keeps).
  std::unordered_map<uint64_t, uint32_t> mapIndex;
  // A key's position in the trained index is its embedding row, so the row count passed to
  // training is the number of training features.
  for (size_t f = 0; f < trained.indexed.vecKeys.size(); ++f) {
    mapIndex.emplace(trained.indexed.vecKeys[f], static_cast<uint32_t>(f));
  }
  auto rows = [&](int t) {
    std::vector<uint32_t> vec;
    for (uint64_t nKey : corpus.vecTexts[t].vecKeys) {
      const auto it = mapIndex.find(nKey);
      // Keys missing from the training index are dropped, and with bKnownOnly also keys the linear
      // model does not keep.
      if (it == mapIndex.end() || (screen.bKnownOnly && linear.Find(nKey) < 0)) continue;
      vec.push_back(it->second);
    }
    return vec;
  };
  std::vector<std::vector<uint32_t>> vecRowsIn;
  std::vector<int> vecGoldIn;
  for (int t : vecIn) {
    vecRowsIn.push_back(rows(t));
    vecGoldIn.push_back(corpus.vecTexts[t].nClass);
  }
  const int C = static_cast<int>(corpus.vecClasses.size());
  const std::vector<double>& vecWeights = screen.vecWeights;
  const EmbedModel em = TrainEmbedding(mapIndex.size(), vecRowsIn, vecGoldIn, C, screen.options);
  // vecEval[w] for each weight, the last for the learner alone.
  std::vector<Evaluation> vecEval(vecWeights.size() + 1);
  for (Evaluation& e : vecEval) e.vecConfusion.assign(C, std::vector<int>(C, 0));
  std::vector<double> z;
  for (size_t i = 0; i < vecOut.size(); ++i) {
    EmbedScores(em, rows(vecOut[i]), &z);
    const int nGold = corpus.vecTexts[vecOut[i]].nClass;
    // One pass per weight plus a last pass, w equal to the weight count, for the embedding alone.
    for (size_t w = 0; w <= vecWeights.size(); ++w) {
      int nBest = 0;
      double nBestScore = -HUGE_VAL;
      for (int c = 0; c < C; ++c) {
        // A text without linear probabilities gets the uniform 1/C for every class, so only the
        // embedding scores decide it.
        const double p = evalLinear.vecProb[i].empty() ? 1.0 / C : evalLinear.vecProb[i][c];
        // The log is clamped at 1e-300 so a zero probability stays finite. With p 0.5, weight 1
        // and z 2: -0.693 + 2 = 1.307.
        const double s = w == vecWeights.size() ? z[c] : std::log(std::max(p, 1e-300)) + vecWeights[w] * z[c];
        // Strict comparison: ties keep the lowest class index.
        if (s > nBestScore) {
          nBestScore = s;
          nBest = c;
        }
      }
      ++vecEval[w].vecConfusion[nGold][nBest];
    }
  }
  for (size_t w = 0; w <= vecWeights.size(); ++w) {
    FinishEvaluation(&vecEval[w]);
    if (w == vecWeights.size()) {
      std::printf("fold %d, embedding alone: accuracy %.4f, macro-F1 %.4f\n", nFold,
                  vecEval[w].nAccuracy, vecEval[w].nMacroF1);
    } else {
      std::printf("fold %d, linear + %g embedding: accuracy %.4f, macro-F1 %.4f\n", nFold,
                  vecWeights[w], vecEval[w].nAccuracy, vecEval[w].nMacroF1);
    }
  }
  // Flushes so each fold's lines appear as they are made even when output goes to a pipe.
  std::fflush(stdout);
}

}  // namespace kaveltc
