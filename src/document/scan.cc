// Counting words into the statistics: GetWord and the Chinese scan.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "base/log.h"
#include "document/key_word_finder.h"
#include "document/tag_ids.h"
#include "english/english.h"
#include "lexicon/pdat.h"
#include "lexicon/unigram.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"

namespace {
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// Texts that stand for a line break or a boundary: empty, or only blanks,
// tabs, CR and LF.
bool IsBreakText(const std::string& sText) {
  for (char c : sText)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

// An English term of ASCII punctuation marks only ("#", "--", "^^").
bool IsMarksOnly(const std::string& sText) {
  if (sText.empty()) return false;
  for (char c : sText)
    if (!ispunct(static_cast<unsigned char>(c))) return false;
  return true;
}

bool IsLineByte(char c) { return c == '\r' || c == '\n'; }

const size_t kReservedWords = 4096;
}  // namespace

int CKeyWordFinder::GetWord(const char* sLine, int nCount, result_t* result, int i, char* pWord,
                            int& nCurHandle) {
  std::string& sText = m_sWord;
  // The tag text, and the English term the word comes from: what a word new
  // to the document is made of, read only then.
  const char* sPos = "";
  size_t nPosLen = 0;
  const english_term_result* pTerm = nullptr;
  int iPos = tag_id::kNone;
  int nWordId = -1;
  int nRecordLength = 0;
  if (m_bEnglishText) {
    const std::vector<english_term_result>* pTerms =
        m_pEnglishParser != nullptr ? &m_pEnglishParser->GetResult() : nullptr;
    if (pTerms == nullptr || i < 0 || static_cast<size_t>(i) >= pTerms->size()) {
      sText.clear();
    } else {
      pTerm = &(*pTerms)[i];
      sText = pTerm->word;
      sPos = pTerm->sPOS;
      nPosLen = strnlen(pTerm->sPOS, sizeof(pTerm->sPOS));
      iPos = pTerm->iPOS;
      nWordId = pTerm->word_ID;
      // The English tables hold no punctuation: ".", "!" and "?" end a
      // sentence, and every term made of ASCII marks only is a stop word.
      if (pTerm->word_type == kEngSentenceEnd && iPos != tag_id::kLineEnd) {
        sPos = "w";
        nPosLen = 1;
        iPos = tag_id::kFullStop;
      } else if (pTerm->word_type == kEngQuoteCommaColon || IsMarksOnly(sText)) {
        sPos = "w";
        nPosLen = 1;
        iPos = tag_id::kPunctuation;
      }
    }
  } else {
    const result_t* pRecord = (result != nullptr && i >= 0 && i < nCount) ? &result[i] : nullptr;
    if (pRecord != nullptr && sLine != nullptr && pRecord->start >= 0 && pRecord->length >= 0 &&
        static_cast<size_t>(pRecord->start) + pRecord->length <= m_nLineLen) {
      nRecordLength = pRecord->length;
      if (pRecord->length <= kMaxChineseWordBytes) sText.assign(sLine + pRecord->start, pRecord->length);
      else sText = kSentenceEndWord;
      sPos = pRecord->sPOS;
      nPosLen = strnlen(pRecord->sPOS, sizeof(pRecord->sPOS));
      iPos = pRecord->iPOS;
      nWordId = pRecord->word_ID;
    } else {
      sText.clear();
    }
    if (pWord != nullptr) memcpy(pWord, sText.c_str(), sText.size() + 1);
  }
  iPos = static_cast<unsigned char>(iPos);

  // Acronyms (three bytes or more, first and last a capital) and terms with
  // a blank keep their case; other capitalised words are counted lowered.
  // The base form of an acronym is the term's own (Chinese: the text).
  const bool bAcronym = sText.size() >= 3 && IsCapital(sText[0]) && IsCapital(sText.back());
  if (!bAcronym && !sText.empty() && IsCapital(sText[0]) &&
      sText.find(' ') == std::string::npos)
    sText[0] = static_cast<char>(tolower(static_cast<unsigned char>(sText[0])));
  const bool bBreak = IsBreakText(sText);
  if (bBreak) {
    sText = kSentenceEndWord;
    if (pWord != nullptr) memcpy(pWord, kSentenceEndWord, sizeof(kSentenceEndWord));
    iPos = tag_id::kLineEnd;
    if (result != nullptr && i >= 0 && i < nCount) result[i].iPOS = tag_id::kLineEnd;
  }
  m_nCurPosId = iPos;

  int nHandle = 0;
  if (sText.size() < CWordIndex::kMaxBytes) {
    nHandle = m_index.Find(sText.data(), sText.size());
    if (nHandle < 0) {
      const std::string sPosText(sPos, nPosLen);
      _tWordAV entry(sText, sPosText, iPos, 1);
      if (bBreak) {
        entry.original_word = sText;
      } else if (!bAcronym) {
        const char* sOrigin = ::GetEngWordOrign(sText.c_str());
        entry.original_word = sOrigin != nullptr ? sOrigin : sText;
      } else {
        entry.original_word = pTerm != nullptr ? pTerm->original_word : sText;
      }
      // A text holding "#" cannot be an entry of a "#"-separated result.
      if ((nPosLen >= 2 && sPos[0] == 'x') || sText.find('#') != std::string::npos) {
        entry.is_stopword = true;
      } else if (m_bEnglishText) {
        const char c = nPosLen == 0 ? 0 : sPos[0];
        if ((c != 'n' && c != 'a' && c != 'v' && entry.weight < 1.0) ||
            StartsWithNoCase(sPosText, "vs") || StartsWithNoCase(sPosText, "vy"))
          entry.is_stopword = true;
      }
      if (g_pKeyBlackList != nullptr && g_pKeyBlackList->Find(sText.c_str()) >= 0)
        entry.is_stopword = true;
      if (!g_pKeyPOSBlacklist.empty() &&
          g_pKeyPOSBlacklist.find("#" + sPosText + "#") != std::string::npos)
        entry.is_stopword = true;
      if (!m_bEnglishText && !entry.is_stopword && nWordId >= 0 && m_pUnigram != nullptr &&
          m_pUnigram->GetFreq(nWordId) > m_nCnWordThreshold) {
        const char c = nPosLen == 0 ? 0 : sPos[0];
        if ((nRecordLength == 2 && c != 'm' && c != 'q') || c == 'f') entry.is_stopword = true;
      }
      const double p = CMainSystem::GetUniProb(sText.c_str());
      if (p > 0) entry.weight -= p * std::log(p);
      nHandle = AddEntry(sText, std::move(entry));
      if (nHandle < 0) nHandle = 0;
    }
  }
  nCurHandle = nHandle;
  if (nHandle < static_cast<int>(m_vecWordAV.size())) ++m_vecWordAV[nHandle].freq;
  return nHandle;
}

size_t CKeyWordFinder::Scan(const char* sLine, int nCount, result_t* result) {
  ++m_nScan;
  m_bEnglishText = false;
  m_nLineLen = sLine != nullptr ? strlen(sLine) : 0;
  m_nDocLength += m_nLineLen;
  if (nCount <= 0 || result == nullptr || m_nLineLen == 0) return 0;
  AppendText(sLine, m_nLineLen);
  if (!BelowWordLimit()) return static_cast<size_t>(-1);

  // About every other word of a short document is new to it; longer texts
  // and a batch's word list grow as vectors do.
  if (m_vecWordAV.empty()) {
    m_vecWordAV.reserve(std::min(static_cast<size_t>(nCount) / 2 + 16, kReservedWords));
    m_vecFacts.reserve(m_vecWordAV.capacity());
  }
  const int nEnd = SentenceEndHandle();
  ++m_vecWordAV[nEnd].freq;
  ScanState state(nEnd, static_cast<int>(m_vecWordIDList.size()));
  char sWord[kMaxChineseWordBytes + 2];
  for (int i = 0; i < nCount; ++i) {
    int nCur = 0;
    GetWord(sLine, nCount, result, i, sWord, nCur);
    const result_t& record = result[i];
    const bool bInLine = record.start >= 0 && record.length >= 0 &&
                         static_cast<size_t>(record.start) + record.length <= m_nLineLen;
    const int nStart = bInLine ? record.start : static_cast<int>(m_nLineLen);
    const int nWordEnd = bInLine ? record.start + record.length : static_cast<int>(m_nLineLen);
    // Runs of breaks right after a boundary add no positions.
    if (state.nPrev == nEnd && nCur == nEnd && nWordEnd < state.nSentByte + 10) {
      state.nSentByte = nWordEnd;
      continue;
    }
    const int nPos = static_cast<int>(m_vecWordIDList.size());
    m_vecWordIDList.push_back(nCur);
    const int iPos = m_nCurPosId;
    // A closing quotation mark right after a sentence end belongs to that
    // sentence.
    if (iPos == tag_id::kClosingQuote && state.bOnlyBreaks && !m_vecSentInfo.empty()) {
      _tSentenceInfo& last = m_vecSentInfo.back();
      last.end_pos = nPos;
      last.line.append(sLine + nStart, nWordEnd - nStart);
      last.length = static_cast<int>(last.line.size());
      state.StartSentence(nPos + 1, nWordEnd);
    } else {
      if (nCur != nEnd) state.bOnlyBreaks = false;
      if (IsLineByte(sLine[nStart]) || tag_id::IsSentenceEndTag(iPos)) {
        const int nLength = nWordEnd - state.nSentByte;
        if (nLength > 6) AddSentence(sLine, state.nSentPos, nPos, state.nSentByte, nLength);
        state.StartSentence(nPos + 1, nWordEnd);
      }
    }
    CountWord(state, sLine, nCount, result, i, nCur, nPos);
  }
  AddLastSentence(sLine, state, nEnd);
  if (m_nFuncRequired & FUNC_SENTIMENT_SCORE) NormaliseSentiment(true);
  return m_nLineLen;
}
