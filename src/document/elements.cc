// The element lists of a document: appending names, authors and persons.
#include <cstdio>
#include <cstring>
#include <string>

#include "document/key_word_finder.h"
#include "text/gbk_search.h"

namespace {
const char kReporter[] = "\xBC\xC7\xD5\xDF";     // "记者"
const char kAuthor[] = "\xD7\xF7\xD5\xDF";       // "作者"
const char kIntern[] = "\xCA\xB5\xCF\xB0\xC9\xFA";  // "实习生"
const char kPhoto[] = "\xC9\xE3";                // "摄"
const long kNoMarker = 1000;
}  // namespace

const char* CKeyWordFinder::GetExtractElement(int nType) const {
  return m_pVantrelData->GetElement(nType);
}

bool CKeyWordFinder::AppendToList(int nType, const std::string& sText, size_t nExtra,
                                  bool bDuplicateTest) {
  char* pElement = m_pVantrelData->GetElement(nType);
  if (pElement == nullptr || sText.empty()) return false;
  const size_t nLen = strlen(pElement);
  if (bDuplicateTest && GbkFind(pElement, nLen, sText.data(), sText.size()) != std::string::npos)
    return false;
  if (nLen + sText.size() + nExtra > _tVantrelData::kListLimit) return false;
  memcpy(pElement + nLen, sText.data(), sText.size());
  pElement[nLen + sText.size()] = '#';
  pElement[nLen + sText.size() + 1] = 0;
  return true;
}

void CKeyWordFinder::SetExtractName(int nType, int nCurHandle, int nScore) {
  if (nCurHandle < 0 || static_cast<size_t>(nCurHandle) >= m_vecWordAV.size()) return;
  const _tWordAV& w = m_vecWordAV[nCurHandle];
  char* pElement = m_pVantrelData->GetElement(nType);
  if (pElement == nullptr) return;
  const size_t nLen = strlen(pElement);
  if (GbkFind(pElement, nLen, w.word.data(), w.word.size()) != std::string::npos) return;
  if (nLen + w.word.size() + w.pos.size() + 10 > _tVantrelData::kListLimit) return;
  std::string sEntry = w.word;
  if (nType == EXTRACT_POSITIVE || nType == EXTRACT_NEGATIVE) {
    char sScore[16];
    snprintf(sScore, sizeof(sScore), "/%d", nScore);
    sEntry += sScore;
  }
  AppendToList(nType, sEntry, 1, false);
}

void CKeyWordFinder::RecognizeAuthor(std::vector<_tWordAV>& vecWordAV, int i) {
  if (i < 0 || static_cast<size_t>(i) >= vecWordAV.size()) return;
  const std::string& sName = vecWordAV[i].word;
  const size_t nName = GbkFind(m_sText, sName);
  const bool bFound = nName != std::string::npos;
  long d = kNoMarker;
  if (bFound) {
    const long nAt = static_cast<long>(nName);
    size_t nMarker = GbkFind(m_sText, kReporter);
    if (nMarker != std::string::npos && nAt - static_cast<long>(nMarker) < d)
      d = nAt - static_cast<long>(nMarker) - 4;
    nMarker = GbkFind(m_sText, kAuthor);
    if (nMarker != std::string::npos && nAt - static_cast<long>(nMarker) < d)
      d = nAt - static_cast<long>(nMarker) - 4;
    nMarker = GbkFind(m_sText, kIntern);
    if (d > 0 && nMarker != std::string::npos && nAt - static_cast<long>(nMarker) < d)
      d = nAt - static_cast<long>(nMarker) - 6;
    nMarker = GbkFind(m_sText, kPhoto, nName);
    if (d > 0 && nMarker != std::string::npos && static_cast<long>(nMarker) - nAt < d)
      d = static_cast<long>(nMarker) - nAt;
  }
  if (m_nFuncRequired & FUNC_AUTHOR) {
    const char* pAuthors = m_pVantrelData->GetElement(EXTRACT_AUTHOR);
    const bool bNoAuthor = pAuthors[0] == 0;
    const bool bAuthor = (d >= 0 && d <= 10) || (bFound && nName <= 29 && bNoAuthor) ||
                         (bFound && nName + 20 > m_sText.size() && bNoAuthor);
    if (bAuthor) AppendToList(EXTRACT_AUTHOR, sName, 1, false);
  }
  if (m_nFuncRequired & FUNC_PERSON) AppendToList(EXTRACT_PERSON, sName, 1, true);
}
