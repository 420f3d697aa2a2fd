// The processing entry points and the pipeline over one paragraph.
#include <cstring>
#include <new>

#include "base/log.h"
#include "document/tag_ids.h"
#include "english/english.h"
#include "segment/charset.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"
#include "segment/pre_process.h"
#include "segment/bigram_segment.h"
#include "system/dotted_names.h"
#include "system/foreign_places.h"
#include "system/name_edges.h"
#include "system/main_system.h"
#include "tagger/fsa.h"
#include "tagger/hmm_tagger.h"
#include "text/str_token.h"
#include "text/text_classify.h"

namespace {
// Texts longer than this are processed line by line.
const size_t kLongTextBytes = 100;
// Tag of other symbols; a character the engine cannot represent comes in as
// the GBK stand-in and leaves tagged so.
const unsigned char kTagSymbol = 99;

// Only space, tab, CR and LF count as blank; other control bytes are handed to segmentation.
bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Holds the global g_mutex while writing, so error messages from different threads do not
// interleave.
void LogFailure(const char* sMessage) {
  std::lock_guard<std::mutex> lock(g_mutex);
  WriteError(sMessage);
}
}  // namespace

// Clears every per-call buffer first, so the returned pointer refers only to this call's text. It
// stays valid until m_sResult changes on a later call. Input is converted to GBK when ToGBK
// succeeds, processed with string output, and converted back.
const char* CMainSystem::Process(const char* sLineOrig, int bPOStagged, bool bUserDict) {
  try {
    m_sResult.clear();
    m_vecResult.clear();
    m_vecOut.clear();
    m_sOutput.clear();
    m_bLongText = false;
    if (sLineOrig == nullptr || sLineOrig[0] == 0) return m_sResult.c_str();
    size_t nLen = strlen(sLineOrig);
    // A text of one or two bytes that starts with a blank is echoed unchanged without
    // segmentation. For example, "\r\n" returns "\r\n".
    if (nLen <= 2 && IsBlankByte(sLineOrig[0])) {
      m_sResult.assign(sLineOrig, nLen);
      return m_sResult.c_str();
    }
    const char* sText = ToGBK(sLineOrig, m_sGBK) ? m_sGBK.c_str() : sLineOrig;
    ProcessAtomEx(sText, bPOStagged != 0, bUserDict, true);
    // Long texts collect their per-line results in m_sOutput, while short ones leave theirs in
    // m_sResult.
    const std::string& sGBKResult = m_bLongText ? m_sOutput : m_sResult;
    // If converting back fails, a long text's GBK output is copied into m_sResult. A short text's
    // output already sits there.
    if (FromGBK(sGBKResult.data(), sGBKResult.size(), m_sPiece)) m_sResult.swap(m_sPiece);
    else if (m_bLongText) m_sResult = m_sOutput;
    return m_sResult.c_str();
  } catch (...) {
    LogFailure("(char *)realloc(m_sResult, failed!");
    m_sResult.clear();
    return nullptr;
  }
}

// Returns the record count; the records themselves are read afterwards with GetResult. sLineTrans
// receives the GBK text when conversion happened and stays empty otherwise.
int CMainSystem::ProcessA(const char* sLineOrig, std::string& sLineTrans, bool bPOStagged,
                          bool bUserDict, bool bKeyWordExtract) {
  try {
    m_vecResult.clear();
    m_vecOut.clear();
    m_bLongText = false;
    sLineTrans.clear();
    if (sLineOrig == nullptr || sLineOrig[0] == 0) return 0;
    const bool bConverted = ToGBK(sLineOrig, sLineTrans);
    const char* sText = bConverted ? sLineTrans.c_str() : sLineOrig;
    const bool bEntities = m_bEntityOutput && EntityTagger() != nullptr;
    m_vecEntities.clear();
    ProcessAtomEx(sText, bPOStagged || bEntities, bUserDict, false);
    int nCount = 0;
    result_t* pRecords = GetResult(&nCount);
    if (bEntities) FindEntities(sText, pRecords, nCount, m_vecEntities);
    if (bEntities && !bPOStagged)
      for (int k = 0; k < nCount; ++k) pRecords[k].sPOS[0] = 0;
    // Offsets are mapped back to the caller's encoding only when conversion took place and keyword
    // extraction is off. Otherwise the records keep offsets into the GBK text.
    if (bConverted && !bKeyWordExtract) {
      if (bEntities) KeepEntityCutEnds(pRecords);
      MapRecordsToCaller(sLineOrig, sLineTrans, pRecords, nCount);
      if (bEntities) MapEntityCutsToCaller(pRecords);
    }
    return nCount;
  } catch (...) {
    LogFailure("newMem=(result_t *)realloc(m_pVecResult failed!");
    m_vecResult.clear();
    m_vecOut.clear();
    return 0;
  }
}

// One CDictReadScope covers the whole call, so every line of a long text is processed under the
// same scope.
int CMainSystem::ProcessAtomEx(const char* sLine, bool bPOStagged, bool bUserDict, bool bStrOut) {
  CDictReadScope dicts;
  if (sLine == nullptr) sLine = "";
  const size_t nLen = strlen(sLine);
  // Texts of up to kLongTextBytes (100 bytes) go straight to ProcessAtom. Longer ones are split
  // with StrLine and each line is processed on its own.
  if (nLen <= kLongTextBytes) {
    m_bLongText = false;
    return ProcessAtom(sLine, bPOStagged, bUserDict);
  }
  m_bLongText = true;
  m_sLongText.assign(sLine, nLen);
  m_vecOut.clear();
  if (bStrOut) m_sOutput.clear();
  char* pText = &m_sLongText[0];
  char* pCur = pText;
  int nLast = 0;
  while (pCur != nullptr && *pCur != 0) {
    char* pNext = nullptr;
    char chSep = 0;
    char* pLine = StrLine(pCur, &pNext, &chSep, nullptr, false);
    if (pLine == nullptr) break;
    // Each line's records are shifted by this offset into the whole text. For example, a word at 3
    // in a line starting at byte 120 gets start 123.
    const int nOffset = static_cast<int>(pLine - pText);
    nLast = ProcessAtom(pLine, bPOStagged, bUserDict);
    if (pNext != nullptr) *pNext = chSep;
    // String mode concatenates each line's m_sResult. Record mode instead appends shifted copies
    // of m_vecResult to m_vecOut.
    if (bStrOut) {
      m_sOutput.append(m_sResult);
    } else {
      for (const result_t& record : m_vecResult) {
        m_vecOut.push_back(record);
        m_vecOut.back().start += nOffset;
      }
    }
    if (pNext == nullptr) break;
    SetOutput(pText, static_cast<int>(pNext - pText), 1, -1, 1, true);
    pCur = pNext + 1;
  }
  // Returns the record count of the last line only, not a total over all lines.
  return nLast;
}

// Text that looks English goes to the English parser when one is loaded. Everything else is
// segmented, and Output builds records from m_vecWords.
int CMainSystem::ProcessAtom(const char* sLine, bool bPOStagged, bool bUserDict) {
  CDictReadScope dicts;
  m_vecResult.clear();
  m_sResult.clear();
  if (sLine == nullptr) sLine = "";
  const size_t nLen = strlen(sLine);
  m_bEnglishText = ::IsEnglishText(sLine);
  if (m_bEnglishText && m_pEnglishParser != nullptr) return ProcessEnglish(sLine, bPOStagged);
  const int nCount = SegmentParagraph(sLine, static_cast<int>(nLen), bPOStagged);
  const int nRecords = Output(sLine, m_vecWords.data(), nCount, 0, bPOStagged, bUserDict);
  // When merging is enabled and MergeEntities succeeds, the merged m_vecResult size replaces
  // Output's count.
  if (g_bWordMerged && bPOStagged && MergeEntities(sLine, bPOStagged, bUserDict))
    return static_cast<int>(m_vecResult.size());
  return nRecords;
}

// Each English term is copied into a zeroed result_t. The memset keeps the truncated POS string
// NUL-terminated.
int CMainSystem::ProcessEnglish(const char* sLine, bool bPOStagged) {
  std::vector<english_term_result>& vecTerms = m_pEnglishParser->ProcessA(sLine);
  const char* sResult = m_pEnglishParser->GetResultString(sLine, vecTerms, bPOStagged);
  m_sResult.assign(sResult != nullptr ? sResult : "");
  for (const english_term_result& term : vecTerms) {
    result_t record;
    memset(&record, 0, sizeof(record));
    record.start = term.start;
    record.length = term.length;
    strncpy(record.sPOS, term.sPOS, sizeof(record.sPOS) - 1);
    record.iPOS = term.iPOS;
    record.word_ID = term.word_ID;
    record.word_type = term.word_type;
    m_vecResult.push_back(record);
  }
  return static_cast<int>(m_vecResult.size());
}

namespace {
// A sentence may not run longer than this: past it the text is cut into
// windows at a safe place, which bounds the working memory of a call. Text
// whose sentences are all shorter is segmented exactly as without the cut.
const int kMaxSentenceBytes = 8192;

// The end of a window of at most nLimit bytes from nFrom of GBK text: after
// the last sentence end in its second half that no closing mark follows,
// else after the last punctuation mark or blank there, else at the last
// change of character type there, else at the last whole character.
int WindowEnd(const char* sLine, int nFrom, int nLimit) {
  // Candidates are accepted only past nHalf, so a window is never cut in its first half unless
  // nothing later fits.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(sLine);
  const int nStop = nFrom + nLimit;
  const int nHalf = nFrom + nLimit / 2;
  int nEnd = 0, nMark = 0, nChange = 0, nBoundary = nFrom;
  int nPrevType = -1;
  for (int i = nFrom; i < nStop;) {
    // A byte of 0x80 or above followed by a non-NUL byte counts as one two-byte character.
    const int n = p[i] >= 0x80 && p[i + 1] != 0 ? 2 : 1;
    // A character that would cross nStop is left out of the window.
    if (i + n > nStop) break;
    const int nType = g_pCharset != nullptr ? g_pCharset->GetType(sLine + i) : 0;
    if (nType != nPrevType && i > nFrom) {
      nChange = i;
      // nEnd is set where a run of type-2 characters gives way to a character of neither type 1
      // nor type 2.
      if (nPrevType == 2 && nType != 1 && nType != 2) nEnd = i;
    }
    if (nType == 1 || nType == 28) nMark = i + n;
    nPrevType = nType;
    i += n;
    nBoundary = i;
  }
  // Preference order is nEnd, then nMark, then nChange, each only if past the midpoint. For
  // example, with nFrom 0 and nLimit 8192, a sentence end at 3000 loses to a mark at 5000.
  for (int nCandidate : {nEnd, nMark, nChange})
    if (nCandidate > nHalf) return nCandidate;
  // Falls back to the last whole-character boundary, or to nStop if not even one character fit.
  return nBoundary > nFrom ? nBoundary : nStop;
}
}  // namespace

// Fills m_vecWords and returns its size. Each run of blanks becomes one sentence-end word with
// handle -1. Each stretch between blanks goes through FullSegment, BiSegment, optional person
// tagging and POS tagging. Its words, minus sentence start and end markers, are then appended.
int CMainSystem::SegmentParagraph(const char* sLine, int nLen, bool bPOStagged) {
  m_vecWords.clear();
  if (m_pPreProcess == nullptr || m_pSegmenter == nullptr) return 0;
  // An overlong text is read from a copy in which the end of the current
  // window is marked by a NUL, restored when the next window begins.
  char* pWork = nullptr;
  int nWindowEnd = nLen;
  char cSaved = 0;
  bool bMarked = false;  // pWork[nWindowEnd] holds the NUL in place of cSaved
  // Only texts over kMaxSentenceBytes get a copy and windows. Setting nWindowEnd to 0 forces the
  // first window to be computed on the first pass of the loop.
  if (nLen > kMaxSentenceBytes) {
    m_sWindowText.assign(sLine, static_cast<size_t>(nLen));
    pWork = &m_sWindowText[0];
    sLine = pWork;
    nWindowEnd = 0;
  }
  int nPos = 0;
  while (nPos < nLen) {
    if (pWork != nullptr && nPos >= nWindowEnd) {
      // Restores the byte under the previous window's NUL before the next window's NUL is placed.
      if (bMarked) pWork[nWindowEnd] = cSaved;
      nWindowEnd = nLen - nPos > kMaxSentenceBytes ? WindowEnd(sLine, nPos, kMaxSentenceBytes)
                                                   : nLen;
      cSaved = pWork[nWindowEnd];
      pWork[nWindowEnd] = 0;
      bMarked = true;
    }
    int nBlankEnd = nPos;
    while (nBlankEnd < nWindowEnd && IsBlankByte(sLine[nBlankEnd])) ++nBlankEnd;
    // A blank run becomes one word spanning it; for example, three spaces at 10 give [10,13).
    if (nBlankEnd > nPos) {
      word_t blank;
      blank.start = nPos;
      blank.end = nBlankEnd;
      blank.handle = -1;
      blank.type = kTypeSentenceEnd;
      blank.POS_id = 1;
      m_vecWords.push_back(blank);
      nPos = nBlankEnd;
      // If the blanks reach the window end, the loop moves to the next window instead of
      // segmenting empty text.
      if (nPos >= nWindowEnd) continue;
    }
    const char* pNext = m_pPreProcess->FullSegment(sLine, nPos);
    m_pSegmenter->BiSegment(m_pPreProcess->m_pWordGraph, m_pPreProcess->m_nGraphLength,
                            m_pPreProcess->m_pWordCounter, m_pPreProcess->m_nAtomSize);
    word_t* pWords = m_pSegmenter->m_pWords;
    int nCount = m_pSegmenter->m_nWordCount;
    if (m_pPERTagger != nullptr && pWords != nullptr && nCount > 0) {
      m_pPERTagger->Tagging(pWords, nCount);
      // nCapacity keeps the count from before MaxPR and the name passes may change it.
      // TrimForeignNameEdges is given it as the array's usable size.
      const int nCapacity = nCount;
      if (g_pPersonFSA != nullptr) {
        g_pPersonFSA->MaxPR(pWords, &nCount, gUnknown_nr_ID, m_vecPersonIndex);
        JoinDottedNames(sLine, pWords, &nCount, g_pCoreDict, g_pPersonRole, gUnknown_nr_ID,
                        tag_id::kTransliterated);
        RetypeForeignPlaces(sLine, pWords, nCount, gUnknown_nr_ID, tag_id::kTransliterated,
                            tag_id::kPerson, gUnknown_ns_ID, gUnknown_nz_ID);
        TrimForeignNameEdges(sLine, pWords, &nCount, nCapacity, g_pCoreDict, g_pPersonRole,
                             gUnknown_nr_ID, tag_id::kTransliterated);
        // Writes the possibly changed count back to the segmenter.
        m_pSegmenter->m_nWordCount = nCount;
      }
    }
    if (m_pTagger != nullptr && bPOStagged && pWords != nullptr && nCount > 0) {
      m_pTagger->Tagging(pWords, nCount);
      for (int k = 0; k < nCount; ++k) {
        // Tagger ids are mapped through m_aBaseTag. Words whose handle equals a non-negative
        // m_nStandInHandle are then forced to kTagSymbol.
        pWords[k].POS_id = m_aBaseTag[pWords[k].POS_id];
        if (pWords[k].handle == m_nStandInHandle && m_nStandInHandle >= 0)
          pWords[k].POS_id = kTagSymbol;
      }
    }
    // nCovered tracks the furthest word end reached, which is used when FullSegment reports no
    // progress.
    int nCovered = nPos;
    for (int k = 0; k < nCount; ++k) {
      if (pWords[k].type == kTypeSentenceStart || pWords[k].type == kTypeSentenceEnd) continue;
      m_vecWords.push_back(pWords[k]);
      if (pWords[k].end > nCovered) nCovered = pWords[k].end;
    }
    int nNext = pNext != nullptr ? static_cast<int>(pNext - sLine) : nWindowEnd;
    // A next position at or before nPos, or beyond the window end, counts as no progress.
    if (nNext <= nPos || nNext > nWindowEnd) {
      // No progress: keep the rest of the window as one unknown piece rather
      // than loop or drop it.
      nNext = nCovered > nPos ? nCovered : nWindowEnd;
      // When no word got past nPos, the rest of the window becomes one word of type 0.
      if (nCovered <= nPos) {
        word_t rest;
        rest.start = nPos;
        rest.end = nWindowEnd;
        rest.type = 0;
        m_vecWords.push_back(rest);
      }
    }
    nPos = nNext;
  }
  // Undoes the last window's NUL, so m_sWindowText holds the full text again.
  if (bMarked) pWork[nWindowEnd] = cSaved;
  return static_cast<int>(m_vecWords.size());
}
