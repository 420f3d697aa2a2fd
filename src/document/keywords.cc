// Keyword scoring: context entropy, tag and size factors, redundancy and
// entity counters, the fallback by length and tag, English merging.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "document/key_word_finder.h"
#include "document/tag_ids.h"
#include "system/main_system.h"
#include "text/gbk_search.h"

namespace {
// Only ASCII A to Z count; GBK lead bytes are above 0x7F and never match.
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// The part -sum p ln p of a neighbour list, p = count / freq.
double NeighbourEntropy(const std::vector<_word_freq>& list, int nFreq) {
  // Each p is a neighbour's co-occurrence count over the word's own frequency, so nFreq must be
  // positive; AVEntropy only calls this when freq is above zero. For two neighbours seen 2 times
  // each with nFreq 4, p is 0.5 twice and the sum is ln 2, about 0.693. Zero counts add nothing.
  double dSum = 0;
  for (const _word_freq& item : list) {
    const double p = static_cast<double>(item.freq) / nFreq;
    if (p > 0) dSum -= p * std::log(p);
  }
  return dSum;
}

// A word with nothing visible: blanks, or what stands in for bytes that were
// not text in the caller's encoding. Never a keyword or a new word.
bool IsBlankWord(const std::string& sWord) {
  // An empty word never enters the loop and so counts as blank. A lone 0xA1 byte at the end, or
  // one followed by any other byte, makes the word visible.
  for (size_t i = 0; i < sWord.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(sWord[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '^') continue;
    if (c == 0xA1 && i + 1 < sWord.size() && static_cast<unsigned char>(sWord[i + 1]) == 0xA1) {
      ++i;  // the full-width blank
      continue;
    }
    return false;
  }
  return true;
}

std::string Lowered(const std::string& s) {
  std::string sOut(s);
  // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values,
  // which the C library does not accept.
  for (char& c : sOut) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return sOut;
}
}  // namespace

CKeyWordFinder::WordFacts* CKeyWordFinder::SteadyFacts(const std::vector<_tWordAV>& vecWordAV,
                                                        size_t i) {
  // Cached facts exist only for entries of m_vecWordAV itself, compared by address, and only while
  // m_nSteady is nonzero. Any other vector, such as m_vecNewWordInfo, gets nullptr, and the
  // callers then compute without a cache.
  if (m_nSteady == 0 || &vecWordAV != &m_vecWordAV || i >= m_vecFacts.size()) return nullptr;
  return &m_vecFacts[i];
}

bool CKeyWordFinder::IsDictWord(const std::vector<_tWordAV>& vecWordAV, size_t i) {
  WordFacts* pFacts = SteadyFacts(vecWordAV, i);
  if (pFacts == nullptr) return CMainSystem::IsWord(vecWordAV[i].word.c_str());
  // The stored answer is tagged with the m_nSteady value it was computed under, so a new m_nSteady
  // value forces one fresh dictionary lookup per entry.
  if (pFacts->nDictRequest != m_nSteady) {
    pFacts->nDictRequest = m_nSteady;
    pFacts->bDictWord = CMainSystem::IsWord(vecWordAV[i].word.c_str());
  }
  return pFacts->bDictWord;
}

// Public entry point that neither reads nor fills the per-entry cache.
double CKeyWordFinder::ComputeAVEntropy(_tWordAV& word) { return AVEntropy(word, nullptr); }

double CKeyWordFinder::AVEntropy(_tWordAV& word, WordFacts* pFacts) {
  // Excluded are stopwords and blank words. Also excluded are words joined from several units that
  // occur at most once, are two bytes or shorter without a tag starting with x, or have three or
  // fewer distinct neighbours in all.
  const bool bOut =
      word.is_stopword || IsBlankWord(word.word) ||
      (word.unit_count > 1 &&
       (word.freq <= 1 || (word.word.size() <= 2 && (word.pos.empty() || word.pos[0] != 'x')) ||
        word.vecLV.size() + word.vecRV.size() <= 3));
  if (bOut) {
    // The -1 weight is what ComputeKeyWord tests to leave the word out of the ranking.
    word.weight = -1;
    return -1;
  }
  // The score builds on the word's stored weight, which for a joined candidate is the estimate
  // SetNewWord gave it. It then adds the shorter neighbour list's length and the unit count.
  double dScore = word.weight + static_cast<double>(std::min(word.vecLV.size(), word.vecRV.size())) +
                  word.unit_count;
  if (word.freq > 0) {
    double dLeft = 0;
    double dRight = 0;
    // Cached entropies are reused only when the request, the frequency and both neighbour list
    // sizes all match. A change to any of them means the lists may differ, so both sums are
    // recomputed and stored again.
    if (pFacts != nullptr && pFacts->nEntropyRequest == m_nSteady &&
        pFacts->nEntropyFreq == word.freq && pFacts->nLeft == word.vecLV.size() &&
        pFacts->nRight == word.vecRV.size()) {
      dLeft = pFacts->dLeft;
      dRight = pFacts->dRight;
    } else {
      dLeft = NeighbourEntropy(word.vecLV, word.freq);
      dRight = NeighbourEntropy(word.vecRV, word.freq);
      if (pFacts != nullptr) {
        pFacts->nEntropyRequest = m_nSteady;
        pFacts->nEntropyFreq = word.freq;
        pFacts->nLeft = word.vecLV.size();
        pFacts->nRight = word.vecRV.size();
        pFacts->dLeft = dLeft;
        pFacts->dRight = dRight;
      }
    }
    dScore += dLeft;
    dScore += dRight;
  }
  const size_t nLen = word.word.size();
  // Short single units and long words of more than three units are divided by one plus
  // |trunc(len/2 - 3)|. For example, 2 bytes gives a = -2 and divides by 3, 3 bytes gives -1 and
  // divides by 2, and 12 bytes gives 3 and divides by 4.
  if ((word.unit_count == 1 && nLen <= 3) || (word.unit_count > 3 && nLen > 10)) {
    const int a = static_cast<int>(nLen / 2.0 - 3.0);
    dScore /= (std::abs(a) + 1.0);
  }
  word.weight = dScore;
  return dScore;
}

// Scores every entry, ranks the positive ones, prunes and damps them, then merges English case
// variants; it returns 1 on every path.
int CKeyWordFinder::ComputeKeyWord(std::vector<_tWordAV>& vecWordAV,
                                   std::vector<_tWordAVWeight>& vecWordAVWeight,
                                   bool bNewWordExtract) {
  vecWordAVWeight.clear();
  for (size_t i = 0; i < vecWordAV.size(); ++i) {
    _tWordAV& w = vecWordAV[i];
    double dScore = AVEntropy(w, SteadyFacts(vecWordAV, i));
    if (dScore < 0) continue;
    const bool bDictWord = IsDictWord(vecWordAV, i);
    // Entity and time words gain 10 percent, and a further factor of 3 when the dictionary lacks
    // them. In English text a word starting with two capitals is doubled instead, and any other
    // unknown word gains 20 percent.
    if (tag_id::IsEntityOrTimeTag(w.pos_id)) {
      dScore *= 1.1;
      if (!bDictWord) dScore *= 3.0;
    } else if (m_bEnglishText && w.word.size() > 2 && IsCapital(w.word[0]) &&
               IsCapital(w.word[1])) {
      dScore *= 2;
    } else if (!bDictWord) {
      dScore *= 1.2;
    }
    // An empty tag gives 0 and so falls into the last branch; scores of 100 or more escape that
    // 0.3 cut.
    const char c = w.pos.empty() ? 0 : w.pos[0];
    if (c == 'a') dScore *= 0.5;
    else if (c == 'd') dScore *= 0.4;
    else if (c != 'n' && c != 'v' && dScore < 100.0) dScore *= 0.3;
    // Frequent bigrams are cut to a tenth only during new-word extraction.
    if (w.is_freq_bigram && bNewWordExtract) dScore *= 0.1;
    // One unit scales by 0.8 and several by 0.6 per unit, so a three-unit word scales by 1.8.
    dScore *= w.unit_count == 1 ? 0.8 : w.unit_count * 0.6;
    w.weight = dScore;
    // Zero and negative scores never enter the ranking, but the weight is still written back to
    // the entry.
    if (dScore > 0.0) vecWordAVWeight.emplace_back(static_cast<int>(i), dScore);
  }
  // The order comes from _tWordAVWeight's own comparison. IsExist and the English merge below
  // depend on it, since they look only at entries placed before the current one.
  std::sort(vecWordAVWeight.begin(), vecWordAVWeight.end());

  int nPersons = 0;
  int nPlaces = 0;
  int nOrganisations = 0;
  int nTimes = 0;
  // The first word of a kind is untouched, the second is divided by 1.2 and the third by 2.2, so
  // repeated entities of one kind lose ground.
  auto Damp = [](_tWordAV& w, int nCounter) {
    if (nCounter >= 2) w.weight /= (nCounter - 0.8);
  };
  for (size_t k = 0; k < vecWordAVWeight.size(); ++k) {
    const int i = vecWordAVWeight[k].index;
    _tWordAV& w = vecWordAV[i];
    // A joined word is dropped by setting weight -1 in both places when it has fewer than two
    // distinct neighbours on either side, or when it is found inside an entry placed before it. It
    // stays in the vector, and a list of a single entry is never pruned.
    if (vecWordAV.size() > 1 && w.unit_count > 1 &&
        (w.vecLV.size() < 2 || w.vecRV.size() < 2 ||
         IsExist(vecWordAV, vecWordAVWeight, static_cast<int>(k)))) {
      w.weight = -1;
      vecWordAVWeight[k].weight = -1;
      continue;
    }
    // Person words of two bytes or less are neither passed to RecognizeAuthor nor counted.
    if (tag_id::IsPersonTag(w.pos_id)) {
      if (w.word.size() > 2) {
        RecognizeAuthor(vecWordAV, i);
        Damp(vecWordAV[i], ++nPersons);
      }
    } else if (tag_id::IsPlaceTag(w.pos_id)) {
      // Places and organisations are appended only when the caller asked for that function and
      // m_bEntityLists is not set.
      if ((m_nFuncRequired & FUNC_LOCATION) && !m_bEntityLists)
        AppendToList(EXTRACT_LOCATION, w.word, 1, true);
      Damp(w, ++nPlaces);
    } else if (w.pos_id == tag_id::kOrganisation) {
      if ((m_nFuncRequired & FUNC_ORGANIZATION) && !m_bEntityLists)
        AppendToList(EXTRACT_ORGANIZATION, w.word, 1, true);
      Damp(w, ++nOrganisations);
    } else if (w.pos_id == tag_id::kTime) {
      Damp(w, ++nTimes);
    }
    // Copying the damped weight back lets the second sort reflect the damping and pruning.
    vecWordAVWeight[k].weight = vecWordAV[i].weight;
  }
  std::sort(vecWordAVWeight.begin(), vecWordAVWeight.end());
  MergeEnglishSameWords(vecWordAV, vecWordAVWeight);
  return 1;
}

// Rescores ranked entries by byte length and tag. It needs vecWordAVWeight filled by
// ComputeKeyWord and leaves weights above 1.0 unchanged.
size_t CKeyWordFinder::ComputeSingleKeyWord(std::vector<_tWordAV>& vecWordAV,
                                            std::vector<_tWordAVWeight>& vecWordAVWeight) {
  for (_tWordAVWeight& entry : vecWordAVWeight) {
    _tWordAV& w = vecWordAV[entry.index];
    if (w.weight > 1.0) continue;
    const double dLen = static_cast<double>(w.word.size());
    double dScore = 0;
    // Stopwords, words starting with @, URLs and other strings score -1, or -1.5 after the
    // unknown-word factor, so they stay negative.
    if (w.is_stopword || (!w.word.empty() && w.word[0] == '@') || w.pos_id == tag_id::kUrl ||
        w.pos_id == tag_id::kOtherString) {
      dScore = -1;
    } else if (w.pos.size() > 2 && w.pos[0] == 'k' && w.pos[1] == 'e') {
      dScore = 10.5;
    } else if (!w.word.empty() && isalpha(static_cast<unsigned char>(w.word[0]))) {
      dScore = dLen * 0.5;
    } else {
      // Other words use a factor by tag: a 6-byte organisation scores 6.0, a 4-byte plain noun
      // 1.2, and any tag not listed gets 0.1 per byte.
      double dFactor = 0.1;
      if (tag_id::IsPersonTag(w.pos_id)) dFactor = 0.8;
      else if (tag_id::IsPlaceTag(w.pos_id) || w.pos_id == tag_id::kOtherName ||
               w.pos_id == tag_id::kVerbNoun)
        dFactor = 0.6;
      else if (w.pos_id == tag_id::kOrganisation) dFactor = 1.0;
      else if (w.pos_id == tag_id::kTime) dFactor = 0.4;
      else if (w.pos_id == tag_id::kNoun) dFactor = 0.3;
      dScore = dLen * dFactor;
    }
    // Unknown words gain half again, applied after the tag factor.
    if (!IsDictWord(vecWordAV, static_cast<size_t>(entry.index))) dScore *= 1.5;
    w.weight = dScore;
    entry.weight = dScore;
  }
  std::sort(vecWordAVWeight.begin(), vecWordAVWeight.end());
  // At most four entries survive, taken from the front of the re-sorted ranking.
  if (vecWordAVWeight.size() > 4) vecWordAVWeight.resize(4, _tWordAVWeight(0, 0));
  return vecWordAVWeight.size();
}

int CKeyWordFinder::MergeEnglishSameWords(std::vector<_tWordAV>& vecWordAV,
                                          std::vector<_tWordAVWeight>& vecWordAVWeight) {
  // Case merging applies only to English text, and it needs at least two entries to have anything
  // to merge.
  if (!m_bEnglishText || vecWordAVWeight.size() < 2) return 0;
  // The first ranking entry of every base form; entries before the one being
  // merged are never removed, so the first one stays valid.
  std::unordered_map<std::string, size_t> mapFirst;
  // emplace never replaces an existing key, so each lower-cased original word maps to its first
  // ranking position.
  for (size_t k = 0; k < vecWordAVWeight.size(); ++k)
    mapFirst.emplace(Lowered(vecWordAV[vecWordAVWeight[k].index].original_word), k);
  std::vector<bool> vecRemoved(vecWordAVWeight.size(), false);
  int nRemoved = 0;
  // Walking backwards folds later duplicates into earlier ones. With at least two entries, i
  // starts at 1 or more and the loop stops once i reaches 0, so entry 0 is never a merge source.
  for (size_t i = vecWordAVWeight.size() - 1; i >= 1; --i) {
    // Entries below 1.0 are neither merged nor removed.
    if (vecWordAVWeight[i].weight < 1.0) continue;
    _tWordAV& wi = vecWordAV[vecWordAVWeight[i].index];
    const size_t j = mapFirst[Lowered(wi.original_word)];
    // j equals i when this entry is itself the first of its form.
    if (j >= i) continue;
    _tWordAV& wj = vecWordAV[vecWordAVWeight[j].index];
    // The first entry absorbs the duplicate's entry weight, frequency and ranking weight.
    wj.weight += wi.weight;
    wj.freq += wi.freq;
    vecWordAVWeight[j].weight += vecWordAVWeight[i].weight;
    vecRemoved[i] = true;
    ++nRemoved;
  }
  size_t nKept = 0;
  // Survivors are compacted in place and keep their order.
  for (size_t k = 0; k < vecWordAVWeight.size(); ++k)
    if (!vecRemoved[k]) vecWordAVWeight[nKept++] = vecWordAVWeight[k];
  vecWordAVWeight.resize(nKept, _tWordAVWeight(0, 0));
  return nRemoved;
}

// Returns true when the current entry's word occurs, as found by GbkFind, inside any word placed
// before it. An out-of-range index returns false.
bool CKeyWordFinder::IsExist(std::vector<_tWordAV>& vecWord,
                             std::vector<_tWordAVWeight>& vecWordAVWeight, int nCurIndex) {
  if (nCurIndex < 0 || static_cast<size_t>(nCurIndex) >= vecWordAVWeight.size()) return false;
  const std::string& sWord = vecWord[vecWordAVWeight[nCurIndex].index].word;
  for (int k = 0; k < nCurIndex; ++k)
    if (GbkFind(vecWord[vecWordAVWeight[k].index].word, sWord) != std::string::npos) return true;
  return false;
}

const char* CKeyWordFinder::GetKeyWordListEx(std::vector<_tWordAV>& vecWordAV,
                                             bool bArgumentOutput, int nMaxLimt, bool bGetVector) {
  // New words are discovered first, because SetNewWord appends them to m_vecWordAV and they must
  // be scored alongside ordinary entries.
  GenerateNewWordList();
  ComputeKeyWord(m_vecWordAV, m_vecWordAVWeight, false);
  // When even the second ranked entry is below 1.0, ComputeSingleKeyWord rescores by length and
  // tag. With one entry or none there is no fallback.
  if (m_vecWordAVWeight.size() > 1 && m_vecWordAVWeight[1].weight < 1.0)
    ComputeSingleKeyWord(m_vecWordAV, m_vecWordAVWeight);
  // vecWordAV is only handed to GenerateResultString; the scoring above works on the member
  // vectors.
  return GenerateResultString(nMaxLimt, m_vecWordAV, m_vecWordAVWeight, vecWordAV, bGetVector,
                              bArgumentOutput);
}

const char* CKeyWordFinder::GetKeyWordList(bool bArgumentOutput, int nMaxLim) {
  // The scratch vector is discarded after the call, and bGetVector is passed as false.
  std::vector<_tWordAV> vecScratch;
  return GetKeyWordListEx(vecScratch, bArgumentOutput, nMaxLim, false);
}
