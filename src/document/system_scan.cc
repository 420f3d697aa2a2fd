// The processor's side of document analysis: segmenting a text into an
// analysis object, and handing results back in the caller's encoding.
#include <cstring>
#include <mutex>
#include <new>
#include <string>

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

// Texts longer than this are segmented and counted in pieces, so that the
// segmenter's word records (tens of bytes a word) never hold more than one
// piece; shorter texts, nearly every document, go in whole.
const size_t kWholeTextBytes = 1 << 20;
const size_t kPieceBytes = 64 * 1024;

bool IsSentenceEnd(const char* p) {
  return memcmp(p, "\xA1\xA3", 2) == 0 || memcmp(p, "\xA3\xA1", 2) == 0 ||
         memcmp(p, "\xA3\xBF", 2) == 0 || memcmp(p, "\xA3\xBB", 2) == 0;
}

// The end of the piece of the GBK text that starts at nFrom (a character
// boundary): after the last line break or sentence end in the second half of
// kPieceBytes, else at the last character boundary within it.
size_t PieceEnd(const char* sGBK, size_t nFrom, size_t nLen) {
  if (nLen - nFrom <= kPieceBytes) return nLen;
  const size_t nLimit = nFrom + kPieceBytes;
  size_t nEnd = 0;
  size_t i = nFrom;
  while (true) {
    const unsigned char c = static_cast<unsigned char>(sGBK[i]);
    const size_t n = c >= 0x81 && c <= 0xFE ? 2 : 1;
    if (i + n > nLimit) break;
    if (c == '\n' || (n == 2 && IsSentenceEnd(sGBK + i))) nEnd = i + n;
    i += n;
  }
  return nEnd > nFrom + kPieceBytes / 2 ? nEnd : (i > nFrom ? i : nLimit);
}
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
    const size_t nLen = strlen(sGBK);
    int nCount = 0;
    if (nLen <= kWholeTextBytes) {
      result_t* pRecords = RecordsForScan(sGBK, bUserDict, nCount);
      m_pScanGBK = sGBK;
      return pKeyWordFinder->Scan(sGBK, nCount, pRecords);
    }
    // The word records of the whole text are never at hand here, so the
    // entity stage, which reads them, leaves such a text alone.
    // The analysis object adds up the pieces as it adds up the texts of a
    // batch; each piece ends a sentence where the text has one.
    size_t nScanned = 0;
    std::string sPiece;
    for (size_t nFrom = 0; nFrom < nLen;) {
      const size_t nTo = PieceEnd(sGBK, nFrom, nLen);
      sPiece.assign(sGBK + nFrom, nTo - nFrom);
      result_t* pRecords = RecordsForScan(sPiece.c_str(), bUserDict, nCount);
      const size_t nDone = pKeyWordFinder->Scan(sPiece.c_str(), nCount, pRecords);
      if (nDone == static_cast<size_t>(-1)) return nDone;
      nScanned += nDone;
      nFrom = nTo;
    }
    return nScanned;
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
