// The labelled titles the topic model is trained on, and their split.
#ifndef KAVEL_TOOLS_CLASSIFIER_TRAINER_CORPUS_H_
#define KAVEL_TOOLS_CLASSIFIER_TRAINER_CORPUS_H_

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kaveltc {

struct LabelledText {
  std::string sText;  // UTF-8
  int nClass = 0;
  int nFile = 0;  // which of the title files it came from
  std::vector<uint64_t> vecKeys;  // distinct feature keys, sorted
};

struct Corpus {
  std::vector<std::string> vecClasses;
  std::vector<std::string> vecFiles;  // the title files read, in order
  std::vector<LabelledText> vecTexts;
  std::unordered_map<uint64_t, std::string> mapNames;  // n-gram text of every key
  std::unordered_set<uint64_t> setExtra;  // keys the library does not compute
};

// Reads "class.txt" (one class name a line) and the title files vecFiles
// (text TAB class index, one title a line) of sDir, and extracts every
// text's features. False with *pError on a missing file or a malformed line.
bool ReadCorpus(const std::string& sDir, const std::vector<std::string>& vecFiles, Corpus* pCorpus,
                std::string* pError);

// The features of a UTF-8 text as the library computes them: distinct keys,
// and, when pNames is given, the n-gram text of each key.
std::vector<uint64_t> TextKeys(const std::string& sText,
                               std::unordered_map<uint64_t, std::string>* pNames = nullptr);

// A fixed, seeded split, stratified by title file and class: the texts of
// class c of file k are shuffled with seed nSeed + 1000 k + c and the first
// round(nShare * their count) go to *pHeldOut, the rest to *pTrain (indices
// into the corpus, ascending). Adding a file leaves the split of the files
// before it as it was.
void SplitCorpus(const Corpus& corpus, double nShare, uint32_t nSeed, std::vector<int>* pTrain,
                 std::vector<int>* pHeldOut);

// Deterministic shuffle (std::shuffle's result differs between libraries).
void Shuffle(std::vector<int>* pVec, uint32_t nSeed);

}  // namespace kaveltc

#endif  // KAVEL_TOOLS_CLASSIFIER_TRAINER_CORPUS_H_
