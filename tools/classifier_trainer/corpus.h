// The labelled titles the topic model is trained on, and their split.
#ifndef KAVEL_TOOLS_CLASSIFIER_TRAINER_CORPUS_H_
#define KAVEL_TOOLS_CLASSIFIER_TRAINER_CORPUS_H_

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kaveltc {

struct LabelledText {
  std::string sText;  // UTF-8
  int nClass = 0;
  std::vector<uint64_t> vecKeys;  // distinct feature keys, sorted
};

struct Corpus {
  std::vector<std::string> vecClasses;
  std::vector<LabelledText> vecTexts;
  std::unordered_map<uint64_t, std::string> mapNames;  // n-gram text of every key
};

// Reads "class.txt" (one class name a line) and "train.txt" (text TAB
// class index) of sDir and extracts every text's features. False with
// *pError on a missing file or a malformed line.
bool ReadCorpus(const std::string& sDir, Corpus* pCorpus, std::string* pError);

// The features of a UTF-8 text as the library computes them: distinct keys,
// and, when pNames is given, the n-gram text of each key.
std::vector<uint64_t> TextKeys(const std::string& sText,
                               std::unordered_map<uint64_t, std::string>* pNames = nullptr);

// A fixed, seeded split: in each class, the texts are shuffled with
// std::mt19937(nSeed) and the first round(nShare * class size) go to
// *pHeldOut, the rest to *pTrain (indices into the corpus).
void SplitCorpus(const Corpus& corpus, double nShare, uint32_t nSeed, std::vector<int>* pTrain,
                 std::vector<int>* pHeldOut);

// Deterministic shuffle (std::shuffle's result differs between libraries).
void Shuffle(std::vector<int>* pVec, uint32_t nSeed);

}  // namespace kaveltc

#endif  // KAVEL_TOOLS_CLASSIFIER_TRAINER_CORPUS_H_
