// The processor's document operations: a parsed document for the extraction
// library, its elements in the caller's encoding, and the text fingerprint.
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "base/log.h"
#include "document/key_word_finder.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"
#include "system/main_system.h"
#include "text/gbk_char.h"

namespace {
const int kFingerprintRanking = 50;
}  // namespace

CKeyWordFinder* CMainSystem::ParseDoc(const char* sText, const char* sUserDefPos,
                                      bool bSummaryNeeded, unsigned int nFuncRequired) {
  // The keyword and new-word steps read the keyword blacklist too, so the
  // whole analysis runs on one view of the dictionaries callers change.
  CDictReadScope dicts;
  std::unique_ptr<CKeyWordFinder> pDoc(new CKeyWordFinder(g_pUnigram, sUserDefPos, nFuncRequired));
  Scan(sText, pDoc.get(), false, true, nFuncRequired != 0);
  if ((nFuncRequired & (FUNC_LOCATION | FUNC_ORGANIZATION)) && EntityTagger() != nullptr &&
      m_pScanGBK != nullptr) {
    int nCount = 0;
    const result_t* pRecords = GetResult(&nCount);
    FindEntities(m_pScanGBK, pRecords, nCount, m_vecEntities);
    std::vector<std::string> vecNames[3];
    const int nTextLen = static_cast<int>(strlen(m_pScanGBK));
    for (const EntitySpan& span : m_vecEntities) {
      int nStart, nEnd;
      EntityBytes(span, pRecords, &nStart, &nEnd);
      if (nStart < 0 || nEnd <= nStart || nEnd > nTextLen) continue;
      vecNames[span.nType].emplace_back(m_pScanGBK + nStart, static_cast<size_t>(nEnd - nStart));
      // A place named inside a longer name is a place of the document too
      // (北京 in 北京大学, 深圳市 in 广东省深圳市).
      if (span.nType == 0 || span.nFirst == span.nLast) continue;
      for (int k = span.nFirst; k <= span.nLast; ++k) {
        const result_t& word = pRecords[k];
        if (strncmp(word.sPOS, "ns", 2) != 0 || word.start < 0 || word.length <= 0 ||
            word.start + word.length > nTextLen)
          continue;
        vecNames[1].emplace_back(m_pScanGBK + word.start, static_cast<size_t>(word.length));
      }
    }
    pDoc->SetEntityLists(vecNames);
  }
  pDoc->Vantrel(bSummaryNeeded);
  return pDoc.release();
}

void CMainSystem::ElementsToCallerEncoding(_tVantrelData* pData) {
  if (pData == nullptr) return;
  // Per-text recognition hands results back in UTF-8.
  const bool bUtf8 = g_nEncodeType == 1 || g_nEncodeType == -1;
  for (unsigned int i = 0; i < pData->entity_count; ++i) {
    char* pElement = pData->GetElement(static_cast<int>(i));
    if (i == EXTRACT_TEXT || pElement == nullptr || pElement[0] == 0) continue;
    if (!FromGBK(pElement, strlen(pElement), m_sPiece)) return;  // results stay GBK
    const size_t nKeep =
        m_sPiece.size() < _tVantrelData::kElementSize
            ? m_sPiece.size()
            : CharBoundaryPrefix(m_sPiece.data(), m_sPiece.size(), _tVantrelData::kListLimit, bUtf8);
    memcpy(pElement, m_sPiece.data(), nKeep);
    pElement[nKeep] = 0;
  }
}

unsigned long CMainSystem::GetFinger(const char* sLine) {
  if (sLine == nullptr) return 0;
  try {
    const char* sGBK = ToGBK(sLine, m_sScanText) ? m_sScanText.c_str() : sLine;
    int nCount = 0;
    result_t* pRecords = RecordsForScan(sGBK, false, nCount);
    CKeyWordFinder finder(g_pUnigram, nullptr, FUNC_KEYWORD);
    finder.Scan(sGBK, nCount, pRecords);
    finder.GetKeyWordList(false, kFingerprintRanking);
    return finder.FingerPrint();
  } catch (const std::bad_alloc&) {
    std::lock_guard<std::mutex> lock(g_mutex);
    WriteError("Not enough memory for the fingerprint");
    return 0;
  }
}
