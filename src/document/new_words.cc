// New-word discovery: adjacent entries that recur together, with varied
// contexts, are joined into candidates of up to seven words.
#include <cstring>
#include <string>

#include "document/key_word_finder.h"
#include "document/tag_ids.h"
#include "lexicon/pdat.h"
#include "lexicon/unigram.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"
#include "text/sorted_list.h"

namespace {
// Joined strings longer than this many bytes are rejected with -1 in SetNewWord.
const size_t kMaxJoinedBytes = 40;
// Together with kMaxJoinedBytes, this caps how far candidates can keep joining as the list grows.
const int kMaxUnits = 7;
const char kNewWordTag[] = "n_new";

// Only the first byte is checked; an empty string counts as not ASCII.
bool IsAsciiByte(const std::string& s) {
  return !s.empty() && static_cast<unsigned char>(s[0]) < 0x80;
}

char TagLetter(const _tWordAV& w) { return w.pos.empty() ? 0 : w.pos[0]; }

// Names are kept out of new words, both as starting entries and as neighbours.
bool IsNameTag(int nPosId) {
  return tag_id::IsPersonTag(nPosId) || nPosId == tag_id::kPlaceForeign;
}
}  // namespace

size_t CKeyWordFinder::GenerateNewWordList() {
  if (m_vecWordIDList.empty() || m_vecWordAV.empty()) return 0;
  // nAverage is the mean number of occurrences per entry, at least 2. For example, 3000 ids over
  // 500 entries gives 6, and entries seen fewer times are not extended.
  size_t nAverage = m_vecWordIDList.size() / m_vecWordAV.size();
  if (nAverage <= 1) nAverage = 2;
  // A neighbour that may form a candidate with the entry.
  auto Usable = [this](const _tWordAV& entry, const _word_freq& item) {
    const _tWordAV& h = m_vecWordAV[item.handle];
    if (h.is_stopword || item.freq <= 1) return false;
    // A pair fails here when it is rare relative to both parts. With entry frequency 10 and
    // neighbour frequency 20, a pair seen 3 times fails both 40 percent tests, while a pair seen 5
    // times passes the first.
    if (item.freq < 0.4 * entry.freq && item.freq < 0.4 * h.freq) return false;
    if (h.vecLV.size() + h.vecRV.size() <= 3) return false;
    // Outside English text, single-unit neighbours must be dictionary words.
    if (!m_bEnglishText && h.unit_count == 1 && !IsDictWord(m_vecWordAV, item.handle)) return false;
    return !IsNameTag(h.pos_id);
  };
  // The list grows while it is visited: new candidates are joined again.
  for (size_t k = 0; k < m_vecWordAV.size(); ++k) {
    {
      const _tWordAV& entry = m_vecWordAV[k];
      if (entry.is_stopword || static_cast<size_t>(entry.freq) < nAverage) continue;
      if (!m_bEnglishText && entry.unit_count == 1 && entry.word.size() > 4 &&
          !IsDictWord(m_vecWordAV, k))
        continue;
      if (IsNameTag(entry.pos_id)) continue;
      // In English text, entries starting with two capitals are recorded as new words directly and
      // still go on to be joined below.
      if (m_bEnglishText && entry.word.size() >= 2 && entry.word[0] >= 'A' &&
          entry.word[0] <= 'Z' && entry.word[1] >= 'A' && entry.word[1] <= 'Z')
        m_vecNewWordInfo.push_back(entry);
    }
    // SetNewWord appends to the word list, so entries are re-read by index.
    for (size_t n = 0; n < m_vecWordAV[k].vecLV.size(); ++n) {
      // The item is copied by value, since SetNewWord's append may reallocate m_vecWordAV and
      // leave a reference into the neighbour list dangling.
      const _word_freq item = m_vecWordAV[k].vecLV[n];
      // A left neighbour becomes the first part of the pair, and a right neighbour the second.
      if (Usable(m_vecWordAV[k], item)) SetNewWord(item.handle, static_cast<int>(k), item.freq);
    }
    for (size_t n = 0; n < m_vecWordAV[k].vecRV.size(); ++n) {
      const _word_freq item = m_vecWordAV[k].vecRV[n];
      if (Usable(m_vecWordAV[k], item)) SetNewWord(static_cast<int>(k), item.handle, item.freq);
    }
  }
  return m_vecNewWordInfo.size();
}

// Returns -1 for a join that is too long or blacklisted, and 0 otherwise, whether or not a
// candidate was added.
int CKeyWordFinder::SetNewWord(int nPrev, int nNext, int nFreq) {
  const int nSize = static_cast<int>(m_vecWordAV.size());
  if (nPrev < 0 || nNext < 0 || nPrev >= nSize || nNext >= nSize) return 0;
  std::string sJoined;
  std::string sOriginal;
  {
    const _tWordAV& P = m_vecWordAV[nPrev];
    const _tWordAV& N = m_vecWordAV[nNext];
    // Two ASCII-led words are joined with a space; other pairs are joined directly.
    const bool bBlank = IsAsciiByte(P.word) && IsAsciiByte(N.word);
    // A repeated two-byte non-ASCII word is never joined.
    if (!bBlank && P.word.size() == 2 && P.word == N.word) return 0;
    sJoined = P.word + (bBlank ? " " : "") + N.word;
    sOriginal = P.original_word + (bBlank ? " " : "") + N.original_word;
    if (sJoined.size() > kMaxJoinedBytes) return -1;
    if (g_pKeyBlackList != nullptr && g_pKeyBlackList->Find(sJoined.c_str()) >= 0) return -1;
    // A pair tried before (the keyword list and the summary each join the
    // words of a document) is settled by these two lookups.
    if (m_index.Find(sJoined.data(), sJoined.size()) >= 0) return 0;
    if (m_setRefused.count(sJoined) != 0) return 0;
    // Outside English text, a join the core dictionary already holds is not treated as new.
    if (!m_bEnglishText && g_pCoreDict != nullptr && g_pCoreDict->Find(sJoined.c_str()) >= 0)
      return 0;
    if (P.unit_count + N.unit_count > kMaxUnits) return 0;
    if (P.pos.empty() || N.pos.empty()) return 0;
    const char p = TagLetter(P);
    const char n = TagLetter(N);
    // Tag letters rule out a pair ending in an a tag, d after v, q or n after m, and t after t.
    if (n == 'a' || (n == 'd' && p == 'v') || ((n == 'q' || n == 'n') && p == 'm') ||
        (n == 't' && p == 't'))
      return 0;
    const bool bAdverbLike = P.pos_id == tag_id::kAdverb || P.pos_id == tag_id::kAdverbPhrase ||
                             P.pos_id == tag_id::kAdverbMorpheme ||
                             P.pos_id == tag_id::kDirection;
    const bool bVerbLike = N.pos_id == tag_id::kVerbDirection || N.pos_id == tag_id::kVerbForm ||
                           n == 'a' || n == 'd';
    // An adverb-like word before a verb-like one is refused when either word's unigram probability
    // exceeds 419.5 over the total frequency. This limit shrinks as the total grows, for example
    // 0.0005 for a total of 839000.
    if (bAdverbLike && bVerbLike && m_pUnigram != nullptr && m_pUnigram->GetTotalFreq() > 0) {
      const double dLimit = 419.5 / m_pUnigram->GetTotalFreq();
      if (CMainSystem::GetUniProb(P.word.c_str()) > dLimit ||
          CMainSystem::GetUniProb(N.word.c_str()) > dLimit)
        return 0;
    }
  }

  _tWordAV candidate(sJoined, kNewWordTag, tag_id::kOtherName,
                     m_vecWordAV[nPrev].unit_count + m_vecWordAV[nNext].unit_count);
  {
    _tWordAV& P = m_vecWordAV[nPrev];
    _tWordAV& N = m_vecWordAV[nNext];
    candidate.original_word = sOriginal;
    candidate.freq = nFreq;
    candidate.is_freq_bigram =
        !m_bEnglishText && CMainSystem::IsFreqAssociate(P.word.c_str(), N.word.c_str());
    // Each part's weight carries over in proportion to how often that part occurs in the pair.
    // Parts with weight 4 at frequency 10 and weight 6 at frequency 5, joined 5 times, give 2 + 6
    // = 8.
    candidate.weight = (P.freq > 0 ? P.weight * (static_cast<double>(nFreq) / P.freq) : 0) +
                       (N.freq > 0 ? N.weight * (static_cast<double>(nFreq) / N.freq) : 0);
    // Intersection, given P's unit count, supplies the positions where the pair occurs.
    Intersection(P.vecInvertList, N.vecInvertList, P.unit_count, candidate.vecInvertList);
  }
  if (candidate.vecInvertList.empty()) {
    // Pairs that never occur together are stored in m_setRefused, so later attempts stop at the
    // lookup above without redoing this work.
    m_setRefused.insert(sJoined);
    return 0;
  }
  const int nIds = static_cast<int>(m_vecWordIDList.size());
  auto IsQuote = [this](int nHandle) {
    return nHandle >= 0 && StartsWithNoCase(m_vecWordAV[nHandle].pos, "wy");
  };
  // Each position is the candidate's first unit. Its left neighbour sits just before it and its
  // right neighbour unit_count ids after; negative ids are skipped.
  for (int p : candidate.vecInvertList) {
    if (p >= 1 && m_vecWordIDList[p - 1] >= 0) {
      Add(m_vecWordIDList[p - 1], candidate.vecLV);
      // When a neighbour is tagged wy, the word beyond it is added as a neighbour as well.
      if (p - 1 >= 2 && IsQuote(m_vecWordIDList[p - 1]) && m_vecWordIDList[p - 2] >= 0)
        Add(m_vecWordIDList[p - 2], candidate.vecLV);
    }
    const int q = p + candidate.unit_count;
    if (q < nIds && m_vecWordIDList[q] >= 0) {
      Add(m_vecWordIDList[q], candidate.vecRV);
      if (q + 1 < nIds && IsQuote(m_vecWordIDList[q]) && m_vecWordIDList[q + 1] >= 0)
        Add(m_vecWordIDList[q + 1], candidate.vecRV);
    }
  }
  // The copy is taken first because candidate is moved into AddEntry.
  _tWordAV copy = candidate;
  // Only a candidate that AddEntry placed as the newest entry is recorded as a new word.
  if (AddEntry(sJoined, std::move(candidate)) != static_cast<int>(m_vecWordAV.size()) - 1) return 0;
  m_vecNewWordInfo.push_back(std::move(copy));
  return 0;
}

const char* CKeyWordFinder::GetNewWordList(bool bArgumentOutput, int nMaxLim) {
  // Discovery runs before scoring, and ComputeKeyWord gets true so frequent bigrams are cut. Since
  // m_vecNewWordInfo is not m_vecWordAV, no cached facts are used.
  GenerateNewWordList();
  ComputeKeyWord(m_vecNewWordInfo, m_vecNewWordAVWeight, true);
  return GenerateResultString(nMaxLim, m_vecNewWordInfo, m_vecNewWordAVWeight,
                              m_vecNewWordResult, false, bArgumentOutput);
}

std::vector<_tWordAV>& CKeyWordFinder::GetNewWordListE(bool bArgumentOutput, int nMaxLim) {
  GenerateNewWordList();
  ComputeKeyWord(m_vecNewWordInfo, m_vecNewWordAVWeight, true);
  GenerateResultString(nMaxLim, m_vecNewWordInfo, m_vecNewWordAVWeight, m_vecNewWordResult, true,
                       bArgumentOutput);
  // The reference is to a member, so it stays valid as long as the finder.
  return m_vecNewWordResult;
}
