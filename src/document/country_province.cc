// Loading the gazetteer and walking from places up to their countries and
// provinces.
#include "document/country_province.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/data_manifest.h"
#include "base/file_problem.h"
#include "base/last_error.h"
#include "base/log.h"
#include "document/vantrel_data.h"
#include "lexicon/id_maps.h"
#include "lexicon/pdat.h"
#include "lexicon/unigram.h"
#include "lexicon/word_list.h"
#include "text/str_token.h"

// Null until CountryDetect_Init succeeds and again after CountryDetect_Exit; GetMapID and
// CountryDetect_Compute test them before any use.
CPDAT* g_pLocationDict = nullptr;
CWordList* g_pLocationWordList = nullptr;
CIDMaps* g_pLocationMap = nullptr;
CUnigram* g_pLocationUnigram = nullptr;

namespace {
const char kCannotOpen[] = "Cannot open file ";
const int kCountryLevel = 1;
const int kProvinceLevel = 2;
// Text plus a following "#" must stay within 599 bytes, so the terminating NUL lands at index 599
// at most.
const size_t kElementLimit = 599;

// Linear search keeps each id once and in the order it was first added.
void AddOnce(std::vector<int>& vecIds, int nId) {
  if (std::find(vecIds.begin(), vecIds.end(), nId) == vecIds.end()) vecIds.push_back(nId);
}

// An id with no word gives an empty string, so the names stay one to one with the ids.
void NamesOf(const std::vector<int>& vecIds, std::vector<std::string>& vecNames) {
  for (int nId : vecIds) {
    const char* sName = g_pLocationWordList->GetWord(nId);
    vecNames.push_back(sName != nullptr ? sName : "");
  }
}
}  // namespace

int CountryDetect_Init(const char* sDataPath) {
  // Releases any gazetteer from an earlier call before the new one is built.
  CountryDetect_Exit();
  // A null path is treated as empty, giving the relative directory "/Data/".
  const std::string sDir = std::string(sDataPath != nullptr ? sDataPath : "") + "/Data/";
  g_pLocationDict = new CPDAT(0);
  g_pLocationWordList = new CWordList(false, nullptr);
  g_pLocationMap = new CIDMaps();
  g_pLocationUnigram = new CUnigram(-1);
  // Each file must load and match the data set's manifest.
  const std::string sDataDir = sDir.substr(0, sDir.size() - 1);
  auto loaded = [&sDataDir](auto* pObject, const std::string& sPath) {
    std::string sProblem;
    // sProblem is only filled when Load succeeded, so a failed Load reports with an empty problem
    // text.
    if (pObject->Load(sPath.c_str()) && (sProblem = ManifestProblem(sDataDir, sPath)).empty())
      return true;
    const std::string sText = FileFailureMessage(kCannotOpen, sPath, sProblem);
    WriteError(sText);
    SetLastErrorMessage(sText);
    return false;
  };
  // The && chain stops at the first failure, so later files are never read.
  const bool bLoaded = loaded(g_pLocationDict, sDir + "location.pdat") &&
                       loaded(g_pLocationWordList, sDir + "location.wordlist") &&
                       loaded(g_pLocationMap, sDir + "location.map") &&
                       loaded(g_pLocationUnigram, sDir + "location.ung");
  // Exit deletes all four objects, loaded or not, and leaves every global null, so a failed Init
  // leaves nothing loaded.
  if (!bLoaded) {
    CountryDetect_Exit();
    return 0;
  }
  return 1;
}

void CountryDetect_Exit() {
  delete g_pLocationDict;
  delete g_pLocationWordList;
  delete g_pLocationMap;
  delete g_pLocationUnigram;
  g_pLocationDict = nullptr;
  g_pLocationWordList = nullptr;
  g_pLocationMap = nullptr;
  g_pLocationUnigram = nullptr;
}

int GetMapID(int nLocId) {
  return g_pLocationMap != nullptr ? g_pLocationMap->GetMapID(nLocId) : -1;
}

bool CountryDetect_Compute(const char* sLocation, std::vector<std::string>& vecCountryStr,
                           std::vector<std::string>& vecProvinceStr) {
  vecCountryStr.clear();
  vecProvinceStr.clear();
  // Empty input or a missing gazetteer gives two empty lists and still returns true.
  if (sLocation == nullptr || sLocation[0] == 0 || g_pLocationMap == nullptr ||
      g_pLocationDict == nullptr || g_pLocationUnigram == nullptr || g_pLocationWordList == nullptr)
    return true;
  std::vector<std::string> vecNames;
  // "A#B" yields the names "A" and "B".
  GetStrVector(sLocation, "#", vecNames);
  std::vector<int> vecCountries, vecProvinces, vecVisited;
  for (const std::string& sName : vecNames) {
    vecVisited.clear();
    // Find gives a negative id for an unknown name, and GetMapID gives -1 at a place without
    // parent; either ends the walk.
    for (int nId = g_pLocationDict->Find(sName.c_str()); nId >= 0; nId = GetMapID(nId)) {
      // vecVisited is per name: for links 5 -> 7 -> 5 the walk stops on meeting 5 again.
      if (std::find(vecVisited.begin(), vecVisited.end(), nId) != vecVisited.end()) break;
      vecVisited.push_back(nId);
      // The level of an id is stored as its unigram frequency.
      const int nLevel = g_pLocationUnigram->GetFreq(nId);
      if (nLevel == kCountryLevel) AddOnce(vecCountries, nId);
      if (nLevel == kProvinceLevel) AddOnce(vecProvinces, nId);
    }
  }
  NamesOf(vecProvinces, vecProvinceStr);
  NamesOf(vecCountries, vecCountryStr);
  return true;
}

void AppendElementNames(char* sElement, const std::vector<std::string>& vecNames) {
  // Names go right after the existing text: from empty, "AB" and "CD" give "AB#" (length 3), then
  // "AB#CD".
  size_t nLen = strlen(sElement);
  for (size_t i = 0; i < vecNames.size(); ++i) {
    const std::string& sName = vecNames[i];
    if (nLen + sName.size() + 1 > kElementLimit) continue;
    memcpy(sElement + nLen, sName.data(), sName.size());
    nLen += sName.size();
    if (i + 1 < vecNames.size()) sElement[nLen++] = '#';
    sElement[nLen] = 0;
  }
}

// Places are read from the location element; provinces and countries are appended to their own
// elements.
void AddCountriesAndProvinces(_tVantrelData* pData) {
  if (pData == nullptr) return;
  std::vector<std::string> vecCountries, vecProvinces;
  CountryDetect_Compute(pData->GetElement(EXTRACT_LOCATION), vecCountries, vecProvinces);
  AppendElementNames(pData->GetElement(EXTRACT_PROVINCE), vecProvinces);
  AppendElementNames(pData->GetElement(EXTRACT_COUNTRY), vecCountries);
}
