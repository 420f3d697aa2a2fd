/*
 * Loads a labelled text corpus and splits it for training. A class.txt in the corpus directory
 * names the classes, one per non-blank line. Each listed file then supplies lines of a text, a tab
 * and a class index. Each text is turned into code points and then into a sorted, duplicate-free
 * list of feature keys. The key names are optionally collected in the corpus as it is read.
 * SplitCorpus works on a filled Corpus and gives index lists, holding out a share of every file
 * and class group under a fixed seed.
 */
#include "classifier_trainer/corpus.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>

#include "classifier/features.h"
#include "classifier/text_decoder.h"

namespace kaveltc {

std::vector<uint64_t> TextKeys(const std::string& sText,
                               std::unordered_map<uint64_t, std::string>* pNames) {
  std::vector<uint32_t> vecCodes;
  CTextDecoder decoder(true, nullptr);
  decoder.Decode(sText.data(), sText.size(), &vecCodes);
  decoder.Finish(&vecCodes);
  std::vector<uint64_t> vecKeys;
  std::vector<std::string> vecNames;
  CFeatureExtractor extractor;
  if (pNames != nullptr) extractor.SetTextSink(&vecNames);
  extractor.Begin(&vecKeys);
  extractor.Add(vecCodes.data(), vecCodes.size(), &vecKeys);
  extractor.End(&vecKeys);
  // vecNames is filled only when pNames is given, and it is paired with vecKeys by position, so
  // this has to happen before the sort reorders the keys. emplace keeps the first name seen for a
  // key.
  for (size_t i = 0; i < vecNames.size(); ++i) pNames->emplace(vecKeys[i], vecNames[i]);
  std::sort(vecKeys.begin(), vecKeys.end());
  // Duplicates are dropped, so a feature that repeats in one text yields its key only once.
  vecKeys.erase(std::unique(vecKeys.begin(), vecKeys.end()), vecKeys.end());
  return vecKeys;
}

namespace {
bool ReadTitles(const std::string& sPath, int nFile, Corpus* pCorpus, std::string* pError) {
  std::ifstream texts(sPath);
  if (!texts) {
    *pError = "Cannot open file " + sPath;
    return false;
  }
  std::string sLine;
  int nLine = 0;
  while (std::getline(texts, sLine)) {
    ++nLine;
    if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
    // The last tab splits the line, so tabs inside the text stay part of it. A line without a tab
    // gets class -1 and is rejected.
    const size_t nTab = sLine.rfind('\t');
    LabelledText text;
    text.nClass = nTab == std::string::npos ? -1 : std::atoi(sLine.c_str() + nTab + 1);
    if (text.nClass < 0 || text.nClass >= static_cast<int>(pCorpus->vecClasses.size())) {
      *pError = "Bad class at line " + std::to_string(nLine) + " of " + sPath;
      // Reading stops at the first bad line. Texts from earlier lines stay appended to the corpus.
      return false;
    }
    text.nFile = nFile;
    text.sText = sLine.substr(0, nTab);
    text.vecKeys = TextKeys(text.sText, &pCorpus->mapNames);
    pCorpus->vecTexts.push_back(std::move(text));
  }
  return true;
}
}  // namespace

bool ReadCorpus(const std::string& sDir, const std::vector<std::string>& vecFiles, Corpus* pCorpus,
                std::string* pError) {
  std::ifstream classes(sDir + "/class.txt");
  if (!classes) {
    *pError = "Cannot open file " + sDir + "/class.txt";
    return false;
  }
  std::string sLine;
  while (std::getline(classes, sLine)) {
    if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
    if (!sLine.empty()) pCorpus->vecClasses.push_back(sLine);
  }
  for (const std::string& sFile : vecFiles) {
    // The file is registered before it is read, so nFile is its index in vecFiles.
    const int nFile = static_cast<int>(pCorpus->vecFiles.size());
    pCorpus->vecFiles.push_back(sFile);
    if (!ReadTitles(sDir + "/" + sFile, nFile, pCorpus, pError)) return false;
  }
  return true;
}

void Shuffle(std::vector<int>* pVec, uint32_t nSeed) {
  std::mt19937 rng(nSeed);
  for (size_t i = pVec->size(); i > 1; --i) {
    // Fisher–Yates shuffle driven by mt19937. The same seed always gives the same order.
    const size_t j = rng() % i;
    std::swap((*pVec)[i - 1], (*pVec)[j]);
  }
}

void SplitCorpus(const Corpus& corpus, double nShare, uint32_t nSeed, std::vector<int>* pTrain,
                 std::vector<int>* pHeldOut) {
  // With no files the loop still runs once, for file 0.
  for (size_t k = 0; k < std::max<size_t>(1, corpus.vecFiles.size()); ++k) {
    for (size_t c = 0; c < corpus.vecClasses.size(); ++c) {
      std::vector<int> vec;
      for (size_t i = 0; i < corpus.vecTexts.size(); ++i) {
        const LabelledText& text = corpus.vecTexts[i];
        if (text.nClass == static_cast<int>(c) && text.nFile == static_cast<int>(k)) {
          vec.push_back(static_cast<int>(i));
        }
      }
      // Each group gets its own seed, so one group's order does not depend on the others.
      Shuffle(&vec, nSeed + static_cast<uint32_t>(1000 * k + c));
      // lround rounds halves away from zero. For example, a share of 0.5 over 5 texts holds out 3,
      // and 0.2 over 7 holds out 1.
      const size_t nOut = static_cast<size_t>(std::lround(nShare * static_cast<double>(vec.size())));
      pHeldOut->insert(pHeldOut->end(), vec.begin(), vec.begin() + nOut);
      pTrain->insert(pTrain->end(), vec.begin() + nOut, vec.end());
    }
  }
  // Both lists are appended to, not cleared, and then sorted into ascending text-index order.
  std::sort(pTrain->begin(), pTrain->end());
  std::sort(pHeldOut->begin(), pHeldOut->end());
}

}  // namespace kaveltc
