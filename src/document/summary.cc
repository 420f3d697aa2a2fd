// The extractive summary: whole sentences chosen by the keyword scores of
// their words within a byte budget, each further sentence for the words it
// adds.
#include <algorithm>
#include <cstdint>
#include <climits>
#include <cstdio>
#include <mutex>
#include <string>

#include "base/log.h"
#include "document/key_word_finder.h"
#include "document/tag_ids.h"
#include "segment/engine_globals.h"
#include "text/gbk_search.h"
#include "text/sorted_list.h"

namespace {
const char kDateline[] = "\xD1\xB6 ";  // "讯 ": the dateline mark of news agencies
const char kFullComma[] = "\xA3\xAC";  // "，"

// True for a character (nChar bytes of GBK) that ends a sentence: 。！？ and
// their ASCII forms, and a line break.
bool IsSentenceEnd(const char* p, size_t nChar) {
  if (nChar == 1) return *p == '!' || *p == '?' || *p == '\n';
  static const char* const kEnds[] = {"\xA1\xA3", "\xA3\xA1", "\xA3\xBF"};  // 。！？
  for (const char* sEnd : kEnds)
    if (p[0] == sEnd[0] && p[1] == sEnd[1]) return true;
  return false;
}
const double kStrongWord = 10000;
const size_t kStrongRank = 20;
}  // namespace

void CKeyWordFinder::ThresholdFilter() {
  const double dThreshold =
      m_vecWordAVWeight.size() > kStrongRank ? m_vecWordAVWeight[kStrongRank].weight : kStrongWord;
  if (m_vecWordAV.size() <= 1) return;
  for (_tWordAVWeight& entry : m_vecWordAVWeight) {
    _tWordAV& w = m_vecWordAV[entry.index];
    if (w.weight < dThreshold && !tag_id::IsEntityOrTimeTag(w.pos_id)) {
      w.weight = -1;
      entry.weight = -1;
    }
  }
}

void CKeyWordFinder::ModifyWordList() {
  const size_t nIds = m_vecWordIDList.size();
  for (size_t h = 0; h < m_vecWordAV.size(); ++h) {
    const _tWordAV& w = m_vecWordAV[h];
    if (w.unit_count < 2 || w.weight < 1.0) continue;
    for (int p : w.vecInvertList) {
      if (p < 0 || static_cast<size_t>(p) >= nIds) continue;
      m_vecWordIDList[p] = static_cast<int>(h);
      for (int k = 1; k < w.unit_count && static_cast<size_t>(p) + k < nIds; ++k)
        m_vecWordIDList[p + k] = -1;
    }
  }
}

int CKeyWordFinder::ComputeSentWeight(int nLenLimit) {
  double dBest = 0.0;
  int nBest = -1;
  size_t nKept = 0;
  const int nIds = static_cast<int>(m_vecWordIDList.size());
  for (size_t k = 0; k < m_vecSentInfo.size(); ++k) {
    _tSentenceInfo& sentence = m_vecSentInfo[k];
    bool bOut = sentence.weight < 0.0 || sentence.length > nLenLimit;
    if (!bOut) {
      sentence.weight = 0.0;
      sentence.vecWordID.clear();
      for (int p = std::max(sentence.start_pos, 0); p <= sentence.end_pos && p < nIds; ++p) {
        const int h = m_vecWordIDList[p];
        if (h < 0 || m_vecWordAV[h].is_stopword || m_vecWordAV[h].weight < 0.0) continue;
        sentence.vecWordID.push_back(h);
      }
      // Each distinct word scores once.
      std::sort(sentence.vecWordID.begin(), sentence.vecWordID.end());
      sentence.vecWordID.erase(std::unique(sentence.vecWordID.begin(), sentence.vecWordID.end()),
                               sentence.vecWordID.end());
      for (int h : sentence.vecWordID) sentence.weight += m_vecWordAV[h].weight;
      bOut = sentence.vecWordID.empty();
    }
    if (bOut) {
      sentence.weight = -1;
      if (k != 0) continue;  // removed; the first sentence stays
    } else {
      sentence.weight += 1.0 / sentence.length;
      if (k == 0) {
        sentence.weight *= 2.5;
        if (GbkFind(sentence.line, kDateline) != std::string::npos) sentence.weight *= 2;
      }
      if (sentence.weight > dBest) {
        dBest = sentence.weight;
        nBest = static_cast<int>(nKept);
      }
    }
    if (nKept != k) m_vecSentInfo[nKept] = std::move(sentence);
    ++nKept;
  }
  m_vecSentInfo.resize(nKept);
  return nBest;
}

double CKeyWordFinder::GetSentWeight(_tSentenceInfo& sent) {
  if (sent.length < 1 || sent.vecWordID.empty()) {
    sent.weight = -1;
    return -1;
  }
  double dWeight = 0;
  for (int h : sent.vecWordID) {
    if (h < 0 || static_cast<size_t>(h) >= m_vecWordAV.size()) continue;
    const _tWordAV& w = m_vecWordAV[h];
    if (w.is_stopword || w.weight < 1.0) continue;
    dWeight += w.weight;
  }
  dWeight += 0.1 / sent.length;
  sent.weight = dWeight;
  return dWeight;
}

const char* CKeyWordFinder::GetSummary(int nLengthLimit, double dRation, bool bSkip) {
  uint64_t nBudget = static_cast<uint64_t>(static_cast<int64_t>(nLengthLimit));
  if (dRation > 0.0) {
    const uint64_t nByRatio = static_cast<uint64_t>(m_nDocLength * dRation);
    if (nBudget == 0 || nBudget > nByRatio) nBudget = nByRatio;
  }
  m_sSummary.clear();
  if (nBudget == 0) {
    char sMessage[96];
    snprintf(sMessage, sizeof(sMessage), "In Summary, the Length Limit(=%zd) is invalid",
             static_cast<size_t>(nBudget));
    std::lock_guard<std::mutex> lock(g_mutex);
    WriteLog(sMessage);
    return m_sSummary.c_str();
  }
  if (!bSkip) {
    GenerateNewWordList();
    ComputeKeyWord(m_vecWordAV, m_vecWordAVWeight, false);
  }
  ThresholdFilter();
  ModifyWordList();
  // Budgets beyond the int range (a negative limit) leave every sentence in.
  const int nLimit = nBudget > static_cast<uint64_t>(INT32_MAX) ? INT32_MAX
                                                                 : static_cast<int>(nBudget);
  const uint64_t nCovered = SelectSentences(ComputeSentWeight(nLimit), nBudget);
  if (nCovered > 0) {
    for (const _tSentenceInfo& sentence : m_vecSentInfo)
      if (sentence.b_selected) m_sSummary += sentence.line;
  } else {
    SummaryFromText(static_cast<uint32_t>(nBudget));
  }
  m_vecSelectedWordID.clear();
  return m_sSummary.c_str();
}

uint64_t CKeyWordFinder::SelectSentences(int s, uint64_t nBudget) {
  uint64_t nCovered = 0;
  // Words of the selected sentences, by handle.
  std::vector<char> vecSelected(m_vecWordAV.size(), 0);
  while (!m_vecSentInfo.empty() && s >= 0 && static_cast<size_t>(s) < m_vecSentInfo.size() &&
         nCovered + m_vecSentInfo[s].length <= nBudget) {
    _tSentenceInfo& chosen = m_vecSentInfo[s];
    chosen.b_selected = true;
    nCovered += chosen.line.size();
    m_vecSelectedWordID.insert(m_vecSelectedWordID.end(), chosen.vecWordID.begin(),
                               chosen.vecWordID.end());
    std::sort(m_vecSelectedWordID.begin(), m_vecSelectedWordID.end());
    for (int h : chosen.vecWordID) vecSelected[h] = 1;

    double dBest = 0.0;
    s = -1;
    for (size_t k = 0; k < m_vecSentInfo.size(); ++k) {
      _tSentenceInfo& sentence = m_vecSentInfo[k];
      if (sentence.weight <= 0 || sentence.b_selected || sentence.vecWordID.empty() ||
          nCovered + sentence.length > nBudget || sentence.length <= 9) {
        sentence.weight = -1;
        continue;
      }
      // Words already covered no longer count for this sentence.
      const size_t nBefore = sentence.vecWordID.size();
      sentence.vecWordID.erase(std::remove_if(sentence.vecWordID.begin(), sentence.vecWordID.end(),
                                              [&vecSelected](int h) { return vecSelected[h] != 0; }),
                               sentence.vecWordID.end());
      if (sentence.vecWordID.size() != nBefore) {
        GetSentWeight(sentence);
        if (k == 0) sentence.weight *= 2;
      }
      if (sentence.weight > dBest) {
        dBest = sentence.weight;
        s = static_cast<int>(k);
      }
    }
  }
  return nCovered;
}

namespace {
bool IsBlankByte(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The end of the blanks (full-width ones too) that start sText at nFrom.
size_t SkipBlanks(const std::string& sText, size_t nFrom) {
  while (nFrom < sText.size()) {
    if (IsBlankByte(static_cast<unsigned char>(sText[nFrom]))) ++nFrom;
    else if (sText.compare(nFrom, 2, "\xA1\xA1") == 0) nFrom += 2;
    else break;
  }
  return nFrom;
}
}  // namespace

void CKeyWordFinder::SummaryFromText(uint32_t nBudget) {
  // The whole text when it fits, else its leading whole sentences when at
  // least one fits, else the first sentence up to its last comma within the
  // budget. A text that starts with more blanks than leave room for its first
  // visible character (or with what stands in for bytes that were not text)
  // is summarised from that character: a summary is never blanks alone.
  const size_t nText = m_sText.size();
  size_t nStart = 0;
  const size_t nVisible = SkipBlanks(m_sText, 0);
  if (nVisible < nText) {
    const size_t nFirst = static_cast<unsigned char>(m_sText[nVisible]) >= 0x80 ? 2 : 1;
    if (nVisible + nFirst > nBudget) nStart = nVisible;
  }
  size_t nLastComma = std::string::npos;
  size_t nLastSentence = std::string::npos;
  size_t nOffset = nStart;
  while (nOffset < nText) {
    const unsigned char c = static_cast<unsigned char>(m_sText[nOffset]);
    const size_t nChar = (c >= 0x80 && nOffset + 1 < nText) ? 2 : 1;
    const size_t nAfter = nOffset + nChar;
    if (nAfter - nStart > nBudget) break;
    if (c == ',' || (nChar == 2 && m_sText.compare(nOffset, 2, kFullComma) == 0))
      nLastComma = nOffset;
    if (IsSentenceEnd(m_sText.c_str() + nOffset, nChar)) nLastSentence = nAfter;
    nOffset = nAfter;
  }
  size_t nCut = nOffset;
  if (nOffset < nText) {
    if (nLastSentence != std::string::npos) nCut = nLastSentence;
    else if (nLastComma != std::string::npos) nCut = nLastComma;
  }
  // Blanks that end the cut (the scan joins lines with one) are left out.
  while (nCut > nStart && IsBlankByte(static_cast<unsigned char>(m_sText[nCut - 1]))) --nCut;
  m_sSummary.assign(m_sText, nStart, nCut - nStart);
  if (SkipBlanks(m_sSummary, 0) == m_sSummary.size()) m_sSummary.clear();
}
