// kavel-ner-train: an averaged perceptron over the features of the entity
// stage (src/entity), so that training and the engine score words alike.
//
//   kavel-ner-train train WORDS OUT [--epochs N] [--min-count N] [--min-weight N]
//                   [--scale N] [--seed N]
//       learns from a prepared word file and writes the model's text form
//       (entity_model.h) to OUT, in GBK; a feature is written only when the
//       weights of two of its labels differ by at least --min-weight (1);
//   kavel-ner-train label MODEL WORDS
//       labels every sentence of a word file with the text-form model and
//       prints one label a line, a blank line after each sentence; a word
//       holding a name that leaves some of it out adds the bytes left out
//       before and after the name ("4<TAB>0<TAB>4").
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "entity/entity_features.h"
#include "entity/entity_model.h"
#include "entity/entity_tagger.h"
#include "sequences.h"

namespace {
// Weights hold L entries per feature, and label pairs form an L by L table indexed prev * L + cur.
const int L = kEntityLabels;

// Defaults, used when RunTrain gets no option to override them.
struct Options {
  int nEpochs = 6;
  int nMinCount = 2;
  int nMinWeight = 1;
  double dScale = 8.0;
  unsigned nSeed = 18;
};

int Fail(const std::string& sMessage) {
  fprintf(stderr, "kavel-ner-train: %s\n", sMessage.c_str());
  return 1;
}

// Averaged perceptron trainer whose methods must be called in order: Collect, then Train, then
// Write. Collect fixes the feature ids and sizes the weight arrays that Step and Write index.
class Trainer {
 public:
  explicit Trainer(const Options& options) : m_options(options) {}

  void Collect(const std::vector<Sentence>& vecSentences) {
    // First pass: counts how often each feature hash occurs over every token of every sentence.
    std::unordered_map<uint64_t, int> mapCount;
    uint64_t aHashes[kMaxEntityFeatures];
    std::string sScratch;
    for (const Sentence& s : vecSentences) {
      const std::vector<EntityToken> vecTokens = s.Tokens();
      for (int i = 0; i < static_cast<int>(vecTokens.size()); ++i) {
        const int n = EntityFeatures(vecTokens.data(), static_cast<int>(vecTokens.size()), i, aHashes, sScratch);
        for (int k = 0; k < n; ++k) ++mapCount[aHashes[k]];
      }
    }
    // Second pass: gives ids, in order of first appearance, to features that reach nMinCount;
    // feature texts are requested only here.
    std::vector<std::string> vecTexts;
    for (const Sentence& s : vecSentences) {
      const std::vector<EntityToken> vecTokens = s.Tokens();
      for (int i = 0; i < static_cast<int>(vecTokens.size()); ++i) {
        vecTexts.clear();
        const int n = EntityFeatures(vecTokens.data(), static_cast<int>(vecTokens.size()), i, aHashes,
                                     sScratch, &vecTexts);
        for (int k = 0; k < n; ++k) {
          // Skips rare features and those already given an id, so each hash gets exactly one id
          // and one text.
          if (mapCount[aHashes[k]] < m_options.nMinCount || m_mapId.count(aHashes[k])) continue;
          m_mapId[aHashes[k]] = static_cast<int>(m_vecTexts.size());
          m_vecTexts.push_back(vecTexts[k]);
        }
      }
    }
    // Flat arrays: the weight of feature f for label k sits at f * L + k.
    m_vecWeights.assign(m_vecTexts.size() * L, 0);
    m_vecTotals.assign(m_vecTexts.size() * L, 0);
    fprintf(stderr, "features: %zu of %zu seen %d times or more\n", m_vecTexts.size(), mapCount.size(),
            m_options.nMinCount);
  }

  void Train(std::vector<Sentence>& vecSentences) {
    // A fixed seed makes the shuffle order, and so the model, repeat for the same data and
    // options.
    std::mt19937 random(m_options.nSeed);
    std::vector<size_t> vecOrder(vecSentences.size());
    for (size_t i = 0; i < vecOrder.size(); ++i) vecOrder[i] = i;
    for (int nEpoch = 0; nEpoch < m_options.nEpochs; ++nEpoch) {
      // The order is shuffled again at the start of each epoch.
      std::shuffle(vecOrder.begin(), vecOrder.end(), random);
      long nWrong = 0, nWords = 0;
      for (size_t nIndex : vecOrder) {
        nWrong += Step(vecSentences[nIndex]);
        nWords += static_cast<long>(vecSentences[nIndex].vecWords.size());
      }
      fprintf(stderr, "epoch %d: %ld of %ld words wrong\n", nEpoch + 1, nWrong, nWords);
    }
  }

  bool Write(const char* sFilename) const {
    FILE* fp = fopen(sFilename, "wb");
    if (fp == nullptr) return false;
    fprintf(fp, "# entity model: %d epochs, features seen %d times or more, weights x%g, spread %d or more\n",
            m_options.nEpochs, m_options.nMinCount, m_options.dScale, m_options.nMinWeight);
    fprintf(fp, "@pairs\t");
    // Averaged pair weights are written row by row, L * L values, in the same prev * L + cur
    // order.
    for (int k = 0; k < L * L; ++k) fprintf(fp, "%s%d", k > 0 ? " " : "", Averaged(m_aPairs[k], m_aPairTotals[k]));
    fprintf(fp, "\n");
    size_t nKept = 0;
    for (size_t f = 0; f < m_vecTexts.size(); ++f) {
      std::string sItems;
      // Only the differences between labels count (each word takes one
      // label), so a feature whose weights lie close together is left out.
      int nLow = 0, nHigh = 0;
      // nLow and nHigh start at 0, so unlisted labels count as weight 0 in the spread; e.g.
      // weights {2, 0, ...} give a spread of 2.
      for (int k = 0; k < L; ++k) {
        const int n = Averaged(m_vecWeights[f * L + k], m_vecTotals[f * L + k]);
        nLow = std::min(nLow, n);
        nHigh = std::max(nHigh, n);
        if (n != 0) sItems += (sItems.empty() ? "" : " ") + std::to_string(k) + ":" + std::to_string(n);
      }
      // A feature whose weights all average to 0 is dropped as well.
      if (sItems.empty() || nHigh - nLow < m_options.nMinWeight) continue;
      ++nKept;
      fprintf(fp, "%s\t%s\n", m_vecTexts[f].c_str(), sItems.c_str());
    }
    fprintf(stderr, "written: %zu features\n", nKept);
    // A failed fclose counts as a write failure, because buffered data may not have reached the
    // file.
    return fclose(fp) == 0;
  }

 private:
  // Lazy averaging: totals hold the sum of delta * step, so weight - total / steps is each update
  // weighted by the share of steps after it. E.g. +1 at step 2 of 4 gives 1 - 2/4 = 0.5, which
  // times scale 8 is 4.
  int Averaged(long long nWeight, long long nTotal) const {
    // With no step taken yet, the raw weight is used, so there is no division by zero.
    const double d = m_nStep > 0 ? nWeight - static_cast<double>(nTotal) / m_nStep : nWeight;
    return static_cast<int>(std::lround(d * m_options.dScale));
  }

  void Update(int nFeature, int nLabel, int nDelta) {
    const size_t k = static_cast<size_t>(nFeature) * L + nLabel;
    m_vecWeights[k] += nDelta;
    // The step number weights each change for the averaging in Averaged.
    m_vecTotals[k] += static_cast<long long>(nDelta) * m_nStep;
  }

  // Labels one sentence with the current weights and corrects them; returns
  // the number of wrong words.
  int Step(const Sentence& s) {
    // The counter rises before any update, so this sentence's updates carry its own step number.
    ++m_nStep;
    const std::vector<EntityToken> vecTokens = s.Tokens();
    const int n = static_cast<int>(vecTokens.size());
    // -1 marks feature slots with no id (rare or unseen features), which the update loop skips.
    m_vecFeatures.assign(static_cast<size_t>(n) * kMaxEntityFeatures, -1);
    m_vecScores.assign(static_cast<size_t>(n) * L, 0);
    uint64_t aHashes[kMaxEntityFeatures];
    for (int i = 0; i < n; ++i) {
      const int nFeatures = EntityFeatures(vecTokens.data(), n, i, aHashes, m_sScratch);
      for (int k = 0; k < nFeatures; ++k) {
        auto it = m_mapId.find(aHashes[k]);
        if (it == m_mapId.end()) continue;
        m_vecFeatures[static_cast<size_t>(i) * kMaxEntityFeatures + k] = it->second;
        // Scores add up the raw, unaveraged weights of each label for every feature present.
        for (int b = 0; b < L; ++b)
          m_vecScores[static_cast<size_t>(i) * L + b] += m_vecWeights[static_cast<size_t>(it->second) * L + b];
      }
    }
    int aPairs[L * L];
    // EntityBestLabels takes int pair scores, so the current raw pair weights are copied into
    // ints.
    for (int k = 0; k < L * L; ++k) aPairs[k] = static_cast<int>(m_aPairs[k]);
    m_vecPredicted.resize(static_cast<size_t>(n));
    EntityBestLabels(m_vecScores.data(), n, aPairs, m_vecPredicted.data(), m_vecScratch);
    int nWrong = 0;
    for (int i = 0; i < n; ++i) {
      // A missing label (-1) counts as label 0.
      const int nGold = s.vecLabels[i] < 0 ? 0 : s.vecLabels[i];
      const int nGuess = m_vecPredicted[i];
      // At the first word both sides use 0 as the previous label.
      const int nGoldPrev = i == 0 ? 0 : (s.vecLabels[i - 1] < 0 ? 0 : s.vecLabels[i - 1]);
      const int nGuessPrev = i == 0 ? 0 : m_vecPredicted[i - 1];
      // The transition is corrected whenever the current or previous label differs, so a right
      // label that follows a wrong one still adjusts the pair table.
      if (nGold != nGuess || nGoldPrev != nGuessPrev) {
        UpdatePair(nGoldPrev * L + nGold, 1);
        UpdatePair(nGuessPrev * L + nGuess, -1);
      }
      // Feature weights change only for words with a wrong label.
      if (nGold == nGuess) continue;
      ++nWrong;
      for (int k = 0; k < kMaxEntityFeatures; ++k) {
        const int f = m_vecFeatures[static_cast<size_t>(i) * kMaxEntityFeatures + k];
        if (f < 0) continue;
        Update(f, nGold, 1);
        Update(f, nGuess, -1);
      }
    }
    return nWrong;
  }

  void UpdatePair(int k, int nDelta) {
    m_aPairs[k] += nDelta;
    m_aPairTotals[k] += static_cast<long long>(nDelta) * m_nStep;
  }

  // A reference: the Options passed in must outlive the Trainer.
  const Options& m_options;
  std::unordered_map<uint64_t, int> m_mapId;
  std::vector<std::string> m_vecTexts;
  std::vector<int> m_vecWeights;
  std::vector<long long> m_vecTotals;
  long long m_aPairs[L * L] = {};
  long long m_aPairTotals[L * L] = {};
  // Counts Step calls across all epochs; Averaged divides by it.
  long long m_nStep = 0;
  std::vector<int> m_vecFeatures;
  std::vector<int> m_vecScores;
  std::vector<int> m_vecPredicted;
  std::vector<int> m_vecScratch;
  std::string m_sScratch;
};

int RunTrain(int argc, char** argv) {
  if (argc < 4) return Fail("train needs WORDS and OUT");
  Options options;
  // Options start at argv[4] and are read in pairs; a final option with no value is not read.
  for (int i = 4; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--epochs") == 0) options.nEpochs = atoi(argv[i + 1]);
    else if (strcmp(argv[i], "--min-count") == 0) options.nMinCount = atoi(argv[i + 1]);
    else if (strcmp(argv[i], "--min-weight") == 0) options.nMinWeight = atoi(argv[i + 1]);
    else if (strcmp(argv[i], "--scale") == 0) options.dScale = atof(argv[i + 1]);
    else if (strcmp(argv[i], "--seed") == 0) options.nSeed = static_cast<unsigned>(atoi(argv[i + 1]));
    else return Fail(std::string("unknown option ") + argv[i]);
  }
  std::vector<Sentence> vecSentences;
  std::string sError;
  if (!ReadSentences(argv[2], vecSentences, sError)) return Fail(sError);
  Trainer trainer(options);
  trainer.Collect(vecSentences);
  trainer.Train(vecSentences);
  if (!trainer.Write(argv[3])) return Fail(std::string("cannot write ") + argv[3]);
  return 0;
}

int RunLabel(int argc, char** argv) {
  if (argc < 4) return Fail("label needs MODEL and WORDS");
  CEntityModel model;
  std::string sError;
  if (!model.ImportText(argv[2], &sError)) return Fail(sError);
  std::vector<Sentence> vecSentences;
  if (!ReadSentences(argv[3], vecSentences, sError)) return Fail(sError);
  CEntityTagger tagger(&model);
  std::vector<EntitySpan> vecSpans;
  std::string sOut;
  for (const Sentence& s : vecSentences) {
    const std::vector<EntityToken> vecTokens = s.Tokens();
    tagger.Find(vecTokens.data(), static_cast<int>(vecTokens.size()), vecSpans);
    std::vector<int> vecLabels(vecTokens.size(), 0);
    std::vector<std::string> vecCuts(vecTokens.size());
    for (const EntitySpan& span : vecSpans) {
      // Label 0 is outside any name; type t uses 1 + 4t to 4 + 4t for begin, inside, end and
      // single word; e.g. type 1 gives 5, 6, 7 and 8.
      const int nBase = 1 + 4 * span.nType;
      if (span.nFirst == span.nLast) {
        vecLabels[span.nFirst] = nBase + 3;
        // Cut bytes are printed only for single-word spans, and only when one of them is not zero.
        if (span.nCutStart != 0 || span.nCutEnd != 0)
          vecCuts[span.nFirst] = "\t" + std::to_string(span.nCutStart) + "\t" + std::to_string(span.nCutEnd);
        continue;
      }
      vecLabels[span.nFirst] = nBase;
      for (int i = span.nFirst + 1; i < span.nLast; ++i) vecLabels[i] = nBase + 1;
      vecLabels[span.nLast] = nBase + 2;
    }
    for (size_t i = 0; i < vecLabels.size(); ++i) sOut += std::to_string(vecLabels[i]) + vecCuts[i] + "\n";
    sOut += "\n";
  }
  // Output is collected in one string and written once; a short write or failed flush gives status
  // 1.
  return fwrite(sOut.data(), 1, sOut.size(), stdout) == sOut.size() && fflush(stdout) == 0 ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  // Each command checks its own argument count beyond the command name.
  if (argc >= 2 && strcmp(argv[1], "train") == 0) return RunTrain(argc, argv);
  if (argc >= 2 && strcmp(argv[1], "label") == 0) return RunLabel(argc, argv);
  fprintf(stderr,
          "usage: kavel-ner-train train WORDS OUT [--epochs N] [--min-count N] [--min-weight N] [--scale N]\n"
          "                           [--seed N]\n"
          "       kavel-ner-train label MODEL WORDS\n");
  return 2;
}
