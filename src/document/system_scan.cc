// The processor's side of document analysis: segmenting a text into an
// analysis object, and handing results back in the caller's encoding.
#include <cstring>
#include <mutex>
#include <new>

#include "base/log.h"
#include "document/key_word_finder.h"
#include "encoding/html_to_text.h"
#include "english/english.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"
#include "system/main_system.h"
#include "text/text_classify.h"

namespace {
// Element 11 keeps the plain text in a buffer of the element size unless the
// text is longer.
const size_t kPlainTextInPlace = 600;
}  // namespace

size_t CMainSystem::Scan(const char* sLineO, CKeyWordFinder* pKeyWordFinder,
                         bool /*bEnglishRecognized*/, bool bUserDict, bool bHtmlTagRemove) {
  if (pKeyWordFinder == nullptr) return 0;
  // The scan reads the keyword blacklist.
  CDictReadScope dicts;
  m_pScanGBK = nullptr;
  try {
    const char* sText = sLineO != nullptr ? sLineO : "";
    if (bHtmlTagRemove) {
      _tVantrelData* pData = pKeyWordFinder->GetVantrelData();
      const size_t nLen = strlen(sText);
      size_t nSize = _tVantrelData::kElementSize;
      char* pPlain = pData->GetElement(EXTRACT_TEXT);
      if (nLen > kPlainTextInPlace) {
        nSize = nLen + 1;
        pPlain = pData->ResizeElement(EXTRACT_TEXT, nSize);
      }
      vHtmlToText(sText, nLen, pPlain, nSize);
      sText = pPlain;
    }
    // Both the English and the Chinese path work on the GBK form.
    const char* sGBK = ToGBK(sText, m_sScanText) ? m_sScanText.c_str() : sText;
    m_bEnglishText = ::IsEnglishText(sGBK);
    if (m_bEnglishText && m_pEnglishParser != nullptr) {
      std::vector<english_term_result>& vecTerms = m_pEnglishParser->ProcessA(sGBK);
      m_pEnglishParser->GetResultString(sGBK, vecTerms, true);
      return pKeyWordFinder->Scan(sGBK, m_pEnglishParser);
    }
    int nCount = 0;
    result_t* pRecords = RecordsForScan(sGBK, bUserDict, nCount);
    m_pScanGBK = sGBK;
    return pKeyWordFinder->Scan(sGBK, nCount, pRecords);
  } catch (const std::bad_alloc&) {
    std::lock_guard<std::mutex> lock(g_mutex);
    WriteError("newMem=(result_t *)realloc(m_pVecResult failed!");
    return 0;
  }
}

result_t* CMainSystem::RecordsForScan(const char* sGBK, bool bUserDict, int& nCount) {
  m_vecResult.clear();
  m_vecOut.clear();
  m_bLongText = false;
  nCount = 0;
  if (sGBK[0] == 0) return nullptr;
  ProcessAtomEx(sGBK, true, bUserDict, false);
  return GetResult(&nCount);
}

const char* CMainSystem::CopyResult(const char* sGBK) {
  try {
    if (sGBK == nullptr) sGBK = "";
    if (FromGBK(sGBK, strlen(sGBK), m_sPiece)) m_sResult.swap(m_sPiece);
    else m_sResult.assign(sGBK);
    return m_sResult.c_str();
  } catch (const std::bad_alloc&) {
    std::lock_guard<std::mutex> lock(g_mutex);
    WriteError("(char *)realloc(m_sResult, failed!");
    m_sResult.clear();
    return nullptr;
  }
}
