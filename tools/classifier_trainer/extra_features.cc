/*
 * Builds the extra feature keys for cross-validation and scores text-form models by a corpus's
 * keys. AddExtraFeatures decodes and folds each title into the symbol stream of the library's
 * extractor, adds 4-gram and gapped-pair keys from it, and adds word keys either from segmented
 * files read line for line by ReadWords or from LongestMatch over a word list counted on the
 * training texts. Every key passes through AddKey, which records it in the text, the name map and
 * setExtra. EvaluateKeys reads a model's lines back into weights by name through that name map.
 */
#include "classifier_trainer/extra_features.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "classifier/features.h"
#include "classifier/text_decoder.h"

namespace kaveltc {

namespace {
// Word keys start with this mark, so a word's key differs from the character n-gram of the same
// symbols.
constexpr uint32_t kWordMark = 0x01;  // never a folded symbol
// Longest word kept in the list and tried by LongestMatch.
constexpr size_t kLongestWord = 8;

std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> vec;
  CTextDecoder decoder(true, nullptr);
  decoder.Decode(s.data(), s.size(), &vec);
  decoder.Finish(&vec);
  return vec;
}

// The folded symbols of a text with its frame, as CFeatureExtractor sees them.
std::vector<uint32_t> FoldedSymbols(const std::vector<uint32_t>& vecCodes) {
  std::vector<uint32_t> vec{kBegin};
  bool bBlank = false;
  for (uint32_t c : vecCodes) {
    c = FoldChar(c);
    if (c == kBlank) {
      // A blank right after the frame start is dropped, and a run of blanks becomes one pending
      // blank written only before the next symbol, so " a  b " gives begin, a, blank, b, end.
      bBlank = vec.back() != kBegin;
      continue;
    }
    // A run of '0' symbols with no blank between keeps only its first, so "000" and "0" give the
    // same symbols.
    if (c == '0' && !bBlank && vec.back() == '0') continue;
    if (bBlank) vec.push_back(kBlank);
    bBlank = false;
    vec.push_back(c);
  }
  vec.push_back(kEnd);
  return vec;
}

// A word's symbols: folded, without blanks; empty when nothing is left.
std::vector<uint32_t> WordSymbols(const std::vector<uint32_t>& vecCodes) {
  std::vector<uint32_t> vec;
  for (uint32_t c : vecCodes) {
    c = FoldChar(c);
    if (c != kBlank) vec.push_back(c);
  }
  return vec;
}

void AddKey(const std::vector<uint32_t>& vecSymbols, const std::string& sName, LabelledText* pText,
            Corpus* pCorpus) {
  const uint64_t nKey = NgramKey(vecSymbols.data(), static_cast<int>(vecSymbols.size()));
  pText->vecKeys.push_back(nKey);
  // emplace keeps the first name when the key is already there.
  pCorpus->mapNames.emplace(nKey, sName);
  pCorpus->setExtra.insert(nKey);
}

void AddWords(const std::vector<std::vector<uint32_t>>& vecWords, bool bBigrams, LabelledText* pText,
              Corpus* pCorpus) {
  for (size_t i = 0; i < vecWords.size(); ++i) {
    // A unigram key is the mark followed by the word's symbols, named "\w" plus the word.
    std::vector<uint32_t> vec{kWordMark};
    vec.insert(vec.end(), vecWords[i].begin(), vecWords[i].end());
    AddKey(vec, "\\w" + NgramText(vecWords[i].data(), static_cast<int>(vecWords[i].size())), pText,
           pCorpus);
    // The last word has no right neighbour, so no bigram.
    if (!bBigrams || i + 1 == vecWords.size()) continue;
    vec.push_back(kWordMark);
    vec.insert(vec.end(), vecWords[i + 1].begin(), vecWords[i + 1].end());
    // The bigram becomes mark, mark, first word, mark, second word; its two leading marks keep it
    // apart from every unigram key.
    vec.insert(vec.begin(), kWordMark);
    AddKey(vec,
           "\\v" + NgramText(vecWords[i].data(), static_cast<int>(vecWords[i].size())) + "\\|" +
               NgramText(vecWords[i + 1].data(), static_cast<int>(vecWords[i + 1].size())),
           pText, pCorpus);
  }
}

bool ReadWords(const std::vector<std::string>& vecFiles, const Corpus& corpus,
               std::vector<std::vector<std::vector<uint32_t>>>* pWords, std::string* pError) {
  // t runs across all files, so the word files must follow the corpus order of texts; the nFile
  // check catches a word file longer than its title file.
  size_t t = 0;
  for (size_t k = 0; k < vecFiles.size(); ++k) {
    std::ifstream in(vecFiles[k]);
    if (!in) {
      *pError = "Cannot open file " + vecFiles[k];
      return false;
    }
    std::string sLine;
    while (std::getline(in, sLine)) {
      if (t >= corpus.vecTexts.size() || corpus.vecTexts[t].nFile != static_cast<int>(k)) {
        *pError = "More lines than titles in " + vecFiles[k];
        return false;
      }
      std::vector<std::vector<uint32_t>> vecLine;
      std::istringstream words(sLine);
      std::string sWord;
      while (words >> sWord) {
        std::vector<uint32_t> vec = WordSymbols(Decode(sWord));
        // Words that fold to nothing are left out.
        if (!vec.empty()) vecLine.push_back(std::move(vec));
      }
      pWords->push_back(std::move(vecLine));
      ++t;
    }
  }
  // Catches a word file shorter than its title file, or a missing one at the end.
  if (t != corpus.vecTexts.size()) {
    *pError = "Fewer segmented lines than titles";
    return false;
  }
  return true;
}

struct SymbolsHash {
  size_t operator()(const std::vector<uint32_t>& v) const {
    // Hashes a symbol sequence with the same NgramKey that makes feature keys.
    return NgramKey(v.data(), static_cast<int>(v.size()));
  }
};

// Longest match from the left over the word list; unmatched symbols are
// words of one symbol.
std::vector<std::vector<uint32_t>> LongestMatch(
    const std::vector<uint32_t>& vecSymbols,
    const std::unordered_set<std::vector<uint32_t>, SymbolsHash>& setWords) {
  std::vector<std::vector<uint32_t>> vecOut;
  size_t i = 0;
  while (i < vecSymbols.size()) {
    size_t nBest = 1;
    // Tries lengths from min(8, what is left) down to 2 and takes the first listed: with "ab"
    // listed, a b c gives [a b], [c].
    for (size_t n = std::min(kLongestWord, vecSymbols.size() - i); n >= 2; --n) {
      if (setWords.count(std::vector<uint32_t>(vecSymbols.begin() + i, vecSymbols.begin() + i + n))) {
        nBest = n;
        break;
      }
    }
    // A lone blank yields no word.
    if (vecSymbols[i] != kBlank || nBest > 1) {
      vecOut.emplace_back(vecSymbols.begin() + i, vecSymbols.begin() + i + nBest);
    }
    i += nBest;
  }
  return vecOut;
}
}  // namespace

bool AddExtraFeatures(const ExtraOptions& options, const std::vector<int>& vecTrain, Corpus* pCorpus,
                      std::string* pError) {
  std::vector<std::vector<std::vector<uint32_t>>> vecWords;
  if (!options.vecWordFiles.empty() && !ReadWords(options.vecWordFiles, *pCorpus, &vecWords, pError)) {
    return false;
  }
  std::unordered_set<std::vector<uint32_t>, SymbolsHash> setList;
  // The list is built only when matching is asked for and word files were read.
  if (options.nMatchMinCount > 0 && !vecWords.empty()) {
    std::unordered_map<std::vector<uint32_t>, int, SymbolsHash> mapCount;
    for (int t : vecTrain) {
      // setSeen counts each word once per text, so the count is the number of training texts
      // containing it.
      std::unordered_set<std::vector<uint32_t>, SymbolsHash> setSeen;
      for (const auto& w : vecWords[t]) {
        // Only words of 2 to 8 symbols, the lengths LongestMatch tries.
        if (w.size() >= 2 && w.size() <= kLongestWord && setSeen.insert(w).second) ++mapCount[w];
      }
    }
    for (const auto& entry : mapCount) {
      if (entry.second >= options.nMatchMinCount) setList.insert(entry.first);
    }
    std::printf("word list: %zu words\n", setList.size());
  }
  size_t nWordKeys = 0;
  for (size_t t = 0; t < pCorpus->vecTexts.size(); ++t) {
    LabelledText& text = pCorpus->vecTexts[t];
    const std::vector<uint32_t> vecSymbols = FoldedSymbols(Decode(text.sText));
    if (options.bOrder4) {
      for (size_t i = 0; i + 4 <= vecSymbols.size(); ++i) {
        const std::vector<uint32_t> vec(vecSymbols.begin() + i, vecSymbols.begin() + i + 4);
        AddKey(vec, NgramText(vec.data(), 4), &text, pCorpus);
      }
    }
    if (options.bSkipBigrams) {
      // The gap is the word mark, so the key differs from every n-gram's.
      for (size_t i = 0; i + 3 <= vecSymbols.size(); ++i) {
        const std::vector<uint32_t> vec{vecSymbols[i], kWordMark, vecSymbols[i + 2]};
        AddKey(vec, NgramText(&vec[0], 1) + "\x01" + NgramText(&vec[2], 1), &text, pCorpus);
      }
    }
    if (!vecWords.empty()) {
      const size_t nBefore = text.vecKeys.size();
      if (options.nMatchMinCount > 0) {
        // Drops the begin and end frame symbols before matching.
        const std::vector<uint32_t> vecInner(vecSymbols.begin() + 1, vecSymbols.end() - 1);
        AddWords(LongestMatch(vecInner, setList), options.bWordBigrams, &text, pCorpus);
      } else {
        // vecWords[t] is text t's line, since ReadWords pushes one entry per text in corpus order.
        AddWords(vecWords[t], options.bWordBigrams, &text, pCorpus);
      }
      nWordKeys += text.vecKeys.size() - nBefore;
    }
    // New keys may repeat each other or existing ones; sorting and removing duplicates restores
    // the distinct, sorted keys each text keeps.
    std::sort(text.vecKeys.begin(), text.vecKeys.end());
    text.vecKeys.erase(std::unique(text.vecKeys.begin(), text.vecKeys.end()), text.vecKeys.end());
  }
  std::printf("extra features: %zu keys in all, %.1f word keys per text\n", pCorpus->setExtra.size(),
              nWordKeys / static_cast<double>(std::max<size_t>(1, pCorpus->vecTexts.size())));
  return true;
}

Evaluation EvaluateKeys(const std::string& sModel, const Corpus& corpus,
                        const std::vector<int>& vecTexts) {
  std::unordered_map<std::string, uint64_t> mapKeys;
  // Reverses the name map so model lines, which name features, can be turned back into keys.
  for (const auto& entry : corpus.mapNames) mapKeys.emplace(entry.second, entry.first);
  std::vector<double> vecBias, vecFeatureBias;
  std::unordered_map<uint64_t, std::vector<std::pair<int, double>>> mapWeights;
  std::istringstream in(sModel);
  std::string sLine;
  while (std::getline(in, sLine)) {
    if (sLine.empty() || sLine[0] == '#') continue;
    const size_t nTab = sLine.find('\t');
    const std::string sName = sLine.substr(0, nTab), sRest = sLine.substr(nTab + 1);
    std::istringstream fields(sRest);
    std::string sField;
    if (sName == "classes") continue;
    // The bias and feature-bias lines hold one number per class.
    if (sName == "bias" || sName == "feature-bias") {
      std::vector<double>& vec = sName == "bias" ? vecBias : vecFeatureBias;
      while (fields >> sField) vec.push_back(std::atof(sField.c_str()));
      continue;
    }
    std::vector<std::pair<int, double>>& vec = mapWeights[mapKeys.at(sName)];
    while (fields >> sField) {
      // Each field is class:weight: "3:-0.25" gives class 3, weight -0.25, with atoi stopping at
      // the colon.
      vec.emplace_back(std::atoi(sField.c_str()), std::atof(sField.c_str() + sField.find(':') + 1));
    }
  }
  // The class count comes from the bias line.
  const int C = static_cast<int>(vecBias.size());
  Evaluation eval;
  eval.vecConfusion.assign(C, std::vector<int>(C, 0));
  std::vector<double> vecScore(C);
  for (int t : vecTexts) {
    const LabelledText& text = corpus.vecTexts[t];
    size_t nKnown = 0;
    std::fill(vecScore.begin(), vecScore.end(), 0.0);
    for (uint64_t nKey : text.vecKeys) {
      const auto it = mapWeights.find(nKey);
      if (it == mapWeights.end()) continue;
      ++nKnown;
      for (const auto& w : it->second) vecScore[w.first] += w.second;
    }
    // Each class adds its bias and feature-bias times the number of keys with weights: two known
    // keys and feature-bias 0.1 add 0.2.
    for (int c = 0; c < C; ++c) vecScore[c] += vecBias[c] + static_cast<double>(nKnown) * vecFeatureBias[c];
    // Ties go to the lowest class index.
    const int nBest = static_cast<int>(std::max_element(vecScore.begin(), vecScore.end()) - vecScore.begin());
    ++eval.vecConfusion[text.nClass][nBest];
    eval.vecGold.push_back(text.nClass);
  }
  FinishEvaluation(&eval);
  return eval;
}

}  // namespace kaveltc
