// The English scan: the terms of the English parser counted like the words
// of a Chinese scan, with the differences noted below.
#include <cstring>

#include "document/key_word_finder.h"
#include "document/tag_ids.h"
#include "english/english.h"

// GetWord reads the parser's terms by index, so no line or records are passed to it. The result is
// 0 for no input and size_t(-1) past the word limit. Otherwise it is 1, not a byte count as in the
// Chinese scan.
size_t CKeyWordFinder::Scan(const char* sLine, CEnglish* pEnglishParser) {
  ++m_nScan;
  m_bEnglishText = true;
  m_pEnglishParser = pEnglishParser;
  if (pEnglishParser == nullptr || pEnglishParser->GetResult().empty() || sLine == nullptr ||
      sLine[0] == 0)
    return 0;
  // The document length counts Chinese text only.
  m_nLineLen = strlen(sLine);
  AppendText(sLine, m_nLineLen);
  if (!BelowWordLimit()) return static_cast<size_t>(-1);

  const std::vector<english_term_result>& vecTerms = pEnglishParser->GetResult();
  const int nCount = static_cast<int>(vecTerms.size());
  const int nEnd = SentenceEndHandle();
  // The sentence-end word gains one count for each scan, before any term is read.
  ++m_vecWordAV[nEnd].freq;
  ScanState state(nEnd, static_cast<int>(m_vecWordIDList.size()));
  for (int i = 0; i < nCount; ++i) {
    int nCur = 0;
    GetWord(nullptr, 0, nullptr, i, nullptr, nCur);
    const english_term_result& term = vecTerms[i];
    const bool bInLine = term.start >= 0 && term.length >= 0 &&
                         static_cast<size_t>(term.start) + term.length <= m_nLineLen;
    const int nStart = bInLine ? term.start : static_cast<int>(m_nLineLen);
    const int nWordEnd = bInLine ? term.start + term.length : static_cast<int>(m_nLineLen);
    // A second sentence-end word in a row is always skipped.
    if (state.nPrev == nEnd && nCur == nEnd) {
      state.nSentByte = nWordEnd;
      continue;
    }
    const int nPos = static_cast<int>(m_vecWordIDList.size());
    m_vecWordIDList.push_back(nCur);
    // For a term outside the line, nStart is m_nLineLen, so sLine[nStart] is the terminator and
    // never counts as a break.
    const bool bLineBreak = nCur == nEnd && (sLine[nStart] == '\r' || sLine[nStart] == '\n');
    if (bLineBreak || tag_id::IsSentenceEndTag(m_nCurPosId)) {
      const int nLength = nWordEnd - state.nSentByte;
      // A sentence is kept when it is longer than one byte and the ending word is not the
      // sentence-end word.
      if (nLength > 1 && nCur != nEnd)
        AddSentence(sLine, state.nSentPos, nPos, state.nSentByte, nLength);
      state.StartSentence(nPos + 1, nWordEnd);
    }
    CountWord(state, nullptr, nCount, nullptr, i, nCur, nPos);
  }
  AddLastSentence(sLine, state, nEnd);
  // The sentiment total is normalised unclamped, whether or not sentiment was requested.
  NormaliseSentiment(false);
  return 1;
}
