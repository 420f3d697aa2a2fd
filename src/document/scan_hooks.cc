// Pieces shared by the Chinese and English scans: sentences, element hooks,
// sentiment and neighbour counting.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "base/log.h"
#include "document/key_word_finder.h"
#include "document/sentiment_negation.h"
#include "lexicon/pdat.h"
#include "lexicon/unigram.h"
#include "segment/engine_globals.h"

// The check runs before a scan adds words, so a single scan can carry the count past
// kMaxWordPositions. The next scan then stops with size_t(-1).
bool CKeyWordFinder::BelowWordLimit() const {
  if (m_vecWordIDList.size() <= kMaxWordPositions) return true;
  char sMessage[160];
  // "Words processed: %zd, above %d; no further training"
  snprintf(sMessage, sizeof(sMessage),
           "\xB4\xA6\xC0\xED\xB5\xC4\xB4\xCA\xD7\xDC\xCA\xFD%zd\xA3\xAC\xB3\xAC\xB9\xFD%d,"
           "\xD1\xB5\xC1\xB7\xB2\xBB\xD4\xD9\xBC\xCC\xD0\xF8",
           m_vecWordIDList.size(), static_cast<int>(kMaxWordPositions));
  // g_mutex keeps WriteError calls from different threads apart.
  std::lock_guard<std::mutex> lock(g_mutex);
  WriteError(sMessage);
  return false;
}

void CKeyWordFinder::AddSentence(const char* sLine, int nStartPos, int nEndPos, int nStartByte,
                                 int nLength) {
  // The sentence is clipped to the line end. For example, with m_nLineLen 20, start 15 and length
  // 8, the length becomes 5.
  if (nStartByte < 0 || static_cast<size_t>(nStartByte) > m_nLineLen) return;
  if (static_cast<size_t>(nStartByte) + nLength > m_nLineLen)
    nLength = static_cast<int>(m_nLineLen) - nStartByte;
  _tSentenceInfo sentence;
  sentence.start_pos = nStartPos;
  sentence.end_pos = nEndPos;
  sentence.length = nLength;
  sentence.line.assign(sLine + nStartByte, nLength);
  replacelinechar(sentence.line);
  m_vecSentInfo.push_back(std::move(sentence));
}

// CountWord passes bMediaPlace true for the first 30 positions and the last 30 words. With nCount
// 100, that is positions up to 29 and indices from 71.
void CKeyWordFinder::ElementHooks(int nHandle, bool bMediaPlace, bool bAlternatives) {
  const std::string& sPos = m_vecWordAV[nHandle].pos;
  const bool bMedia = (m_nFuncRequired & FUNC_MEDIA) && bMediaPlace && sPos.size() >= 2 &&
                      sPos[0] == 'g' && strchr("nwtar", sPos[1]) != nullptr;
  if (bMedia) SetExtractName(EXTRACT_MEDIA, nHandle, 0);
  if (bMedia && bAlternatives) return;
  // A word whose tag starts with 't' goes to the time list when FUNC_TIME is set, and then never
  // to a user tag. User tag k fills slot EXTRACT_USER + k.
  if ((m_nFuncRequired & FUNC_TIME) && !sPos.empty() && sPos[0] == 't') {
    SetExtractName(EXTRACT_TIME, nHandle, 0);
  } else if (m_pUserDefPos != nullptr && !sPos.empty()) {
    const int k = m_pUserDefPos->Find(sPos.c_str());
    if (k >= 0 && m_nFuncRequired != 0) SetExtractName(EXTRACT_USER + k, nHandle, 0);
  }
}


// The dictionary lookup is cached in the word's facts, keyed by m_nScan, so each distinct word is
// looked up once per scan. Scan pushes the position before CountWord calls this, so the last entry
// of m_vecWordIDList is this word.
void CKeyWordFinder::Sentiment(int nHandle, bool bList) {
  if (g_pSentiDict == nullptr || !(m_nFuncRequired & FUNC_SENTIMENT_SCORE)) return;
  WordFacts& facts = Facts(nHandle);
  if (facts.nScan != m_nScan) {
    facts.nScan = m_nScan;
    const int nEntry = g_pSentiDict->Find(m_vecWordAV[nHandle].word.c_str());
    facts.bSentiment = nEntry >= 0 && g_pSentiScore != nullptr;
    facts.nSentiment = facts.bSentiment ? g_pSentiScore->GetFreq(nEntry) : 0;
  }
  if (!facts.bSentiment || m_vecWordIDList.empty()) return;
  const int nOwn = facts.nSentiment;
  const size_t nPos = m_vecWordIDList.size() - 1;
  // The negation word before the word, and one that negates that negation
  // word in turn: two negations cancel (不是不好吃).
  const int nBack = nOwn != 0 ? NegatorDistanceOfRoles(RolesBefore(1), RolesBefore(2)) : 0;
  const int nOuter =
      nBack != 0 ? NegatorDistanceOfRoles(RolesBefore(nBack + 1), RolesBefore(nBack + 2)) : 0;
  // For example, with nOwn 4: after 很 the score is 8, after 有点 it is 2, and after 不 it is -4. When
  // a double negation holds, the score stays 4.
  const int nScore =
      nOuter != 0 ? nOwn : SentimentInContextOfRoles(nOwn, RolesBefore(1), RolesBefore(2));
  // The negation words were operators here, not evaluations.
  if (nBack != 0) m_pVantrelData->sentiment_score -= TakeBackSentiment(nPos - nBack);
  if (nOuter != 0) m_pVantrelData->sentiment_score -= TakeBackSentiment(nPos - nBack - nOuter);
  m_pVantrelData->sentiment_score += nScore;
  // The ring keeps each word's added score by position. A slot is overwritten kSentimentRing
  // positions later, so a stale slot fails the nPos check.
  SentimentAdded& added = m_aSentimentAdded[nPos % kSentimentRing];
  added.nPos = nPos;
  added.nScore = nScore;
  if (!bList || !(m_nFuncRequired & FUNC_SENTIMENT_WORDS)) return;
  if (nScore > 0) SetExtractName(EXTRACT_POSITIVE, nHandle, nScore);
  else if (nScore < 0) SetExtractName(EXTRACT_NEGATIVE, nHandle, nScore);
}

// The score is zeroed as it is returned, so one word's score is taken back at most once.
int CKeyWordFinder::TakeBackSentiment(size_t nPos) {
  SentimentAdded& added = m_aSentimentAdded[nPos % kSentimentRing];
  if (added.nPos != nPos) return 0;
  const int nScore = added.nScore;
  added.nScore = 0;
  return nScore;
}

// This gives the roles of the word nBack places before the last pushed one. A negative nRoles
// means not yet looked up, and the roles found are cached for the handle.
unsigned CKeyWordFinder::RolesBefore(size_t nBack) {
  const size_t nCount = m_vecWordIDList.size();
  if (nCount <= nBack) return 0;
  const int nHandle = m_vecWordIDList[nCount - 1 - nBack];  // -1 where a summary joined words
  if (nHandle < 0) return 0;
  WordFacts& facts = Facts(nHandle);
  if (facts.nRoles < 0) facts.nRoles = static_cast<int>(SentimentRoles(m_vecWordAV[nHandle].word.c_str()));
  return static_cast<unsigned>(facts.nRoles);
}

void CKeyWordFinder::CountWord(ScanState& state, const char* sLine, int nCount, result_t* result,
                               int i, int nCur, int nPos) {
  // English text keeps no media/time/user exclusions apart and lists no
  // sentiment words; the English parser's terms are read by index alone.
  ElementHooks(nCur, nPos <= 29 || i + 30 > nCount, m_bEnglishText);
  std::vector<int>& vecPositions = m_vecWordAV[nCur].vecInvertList;
  if (vecPositions.empty()) vecPositions.reserve(4);
  vecPositions.push_back(nPos);
  Sentiment(nCur, !m_bEnglishText);
  // After a "wy" word that follows a non-stop word, the next word is read ahead. That way the
  // previous word also gets it as a right neighbour.
  int nNext = -1;
  if (!m_vecWordAV[state.nPrev].is_stopword && i + 1 < nCount &&
      StartsWithNoCase(m_vecWordAV[nCur].pos, "wy"))
    GetWord(sLine, sLine != nullptr ? nCount : 0, result, i + 1, nullptr, nNext);
  CountNeighbours(state.nPrev, nCur, nNext, nPos, i >= 3);
  state.nPrev = nCur;
}

// The last sentence runs from nSentByte to the line end, one byte shorter when the last word was
// the sentence end. For example, 50 - 40 - 1 gives 9.
void CKeyWordFinder::AddLastSentence(const char* sLine, const ScanState& state, int nEnd) {
  const int nLength =
      static_cast<int>(m_nLineLen) - state.nSentByte - (state.nPrev == nEnd ? 1 : 0);
  if (nLength > 1)
    AddSentence(sLine, state.nSentPos, static_cast<int>(m_vecWordIDList.size()) - 1,
                state.nSentByte, nLength);
}

// The lists are built from the non-stop side: prev records cur (and a read-ahead next) on its
// right, and cur records prev on its left. When prev is tagged "wy", cur also records the word two
// positions back.
void CKeyWordFinder::CountNeighbours(int nPrev, int nCur, int nNext, int nPos, bool bLookBehind) {
  if (!m_vecWordAV[nPrev].is_stopword) {
    Add(nCur, m_vecWordAV[nPrev].vecRV);
    if (nNext >= 0) Add(nNext, m_vecWordAV[nPrev].vecRV);
  }
  if (!m_vecWordAV[nCur].is_stopword) {
    Add(nPrev, m_vecWordAV[nCur].vecLV);
    if (bLookBehind && nPos >= 3 && StartsWithNoCase(m_vecWordAV[nPrev].pos, "wy"))
      Add(m_vecWordIDList[nPos - 2], m_vecWordAV[nCur].vecLV);
  }
}

void CKeyWordFinder::NormaliseSentiment(bool bClamp) {
  const double s = m_pVantrelData->sentiment_score;
  const size_t n = m_vecWordIDList.size();
  if (n == 0) {
    if (!bClamp) m_pVantrelData->sentiment_score = 0;
    return;
  }
  // The score is scaled to 200 per word and truncated: s 3 over 120 words gives 5. With the clamp,
  // s 1 over 300 words gives 0, which is raised to 1, and results are held to -100..100.
  int nScore = static_cast<int>(s * 200.0 / static_cast<double>(n));
  if (bClamp) {
    if (nScore == 0 && s > 0) nScore = 1;
    if (nScore == 0 && s < 0) nScore = -1;
    if (nScore > 100) nScore = 100;
    if (nScore < -100) nScore = -100;
  }
  m_pVantrelData->sentiment_score = nScore;
}
