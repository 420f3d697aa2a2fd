// Finishing a parsed document: keywords and summary into the element record,
// and the document fingerprint.
#include <algorithm>
#include <cstring>
#include <string>

#include "document/fingerprint.h"
#include "document/key_word_finder.h"
#include "text/gbk_char.h"

namespace {
const int kKeywordCount = 5;
const int kSummaryLength = 400;
const size_t kFingerprintWords = 6;

// Copies sText into an element buffer, cut to at most kListLimit bytes on a
// GBK character boundary when it is longer than the buffer holds.
void SetElementText(char* pElement, const char* sText) {
  if (pElement == nullptr) return;
  const size_t nLen = sText != nullptr ? strlen(sText) : 0;
  const size_t nKeep = nLen + 1 <= _tVantrelData::kElementSize
                           ? nLen
                           : CharBoundaryPrefix(sText, nLen, _tVantrelData::kListLimit, false);
  if (nKeep > 0) memcpy(pElement, sText, nKeep);
  pElement[nKeep] = 0;
}
}  // namespace

_tVantrelData* CKeyWordFinder::Vantrel(bool bSummaryNeeded) {
  // The keyword list and the summary score the same words twice over.
  struct Steady {
    uint32_t& nSteady;
    Steady(uint32_t& n, uint32_t nRequest) : nSteady(n) { nSteady = nRequest; }
    ~Steady() { nSteady = 0; }
  } steady(m_nSteady, ++m_nRequests == 0 ? ++m_nRequests : m_nRequests);
  SetElementText(m_pVantrelData->GetElement(EXTRACT_KEYWORD),
                 GetKeyWordList(false, kKeywordCount));
  if (bSummaryNeeded && (m_nFuncRequired & FUNC_ABSTRACT))
    SetElementText(m_pVantrelData->GetElement(EXTRACT_ABSTRACT),
                   GetSummary(kSummaryLength, 1.0, false));
  return m_pVantrelData;
}

unsigned long CKeyWordFinder::FingerPrint() const {
  if (m_vecWordAV.empty()) return 0;
  std::string sLeading;
  const size_t nCount = std::min(kFingerprintWords, m_vecWordAVWeight.size());
  for (size_t k = 0; k < nCount; ++k) sLeading += m_vecWordAV[m_vecWordAVWeight[k].index].word;
  return CHash::Strhash(sLeading.data(), sLeading.size());
}
