// Named-entity grouping of capitalised terms, and the dictionary word test.
#include <cstring>

#include "english/english.h"
#include "lexicon/pdat.h"
#include "lexicon/unigram.h"
#include "tagger/pos.h"
#include "tagger/pos_map.h"

namespace {

const int kPOSLinking = 34;  // a linking word inside a name ("of")

// Word types 1 through 4, both ends included, count as parts of a name; NER extends a run with any
// of them.
bool IsNameWord(const english_term_result& t) { return t.word_type >= 1 && t.word_type <= 4; }

// A run may start only at a name word longer than one byte whose tag is not 52, 11, 9 or 10; a
// type-1 word is also refused when tagged as a linking word or with a tag from 40 to 50.
bool StartsName(const english_term_result& t) {
  if (!IsNameWord(t) || t.word.size() <= 1) return false;
  int p = t.iPOS;
  if (p == 52 || p == 11 || p == 9 || p == 10) return false;
  if (t.word_type == 1 && (p == kPOSLinking || (p >= 40 && p <= 50))) return false;
  return true;
}

}  // namespace

// Sums evidence over the nCount terms from iterStart: dCommon from unigram frequencies, and the NE
// dictionary's frequencies for tags 24, 29 or 30, 31 and 32. Returns the tag of the highest sum,
// or 0 when no entity is found.
int CEnglish::RecognizeNEType(std::vector<english_term_result>::iterator iterStart, size_t nCount) {
  RefreshTables();
  // A result of 0 makes NER keep the terms unmerged.
  if (nCount == 0 || m_tables.pNEDict == nullptr || m_tables.pNEPOS == nullptr) return 0;
  double dCommon = 0;
  double dPerson = 0, dPlace = 0, dOrg = 0, dOther = 0;
  bool bPlace29 = false;
  for (size_t k = 0; k < nCount; ++k) {
    const english_term_result& t = iterStart[k];
    int nFreq = m_tables.pUnigram != nullptr ? m_tables.pUnigram->GetFreq(t.word_ID) : 0;
    // Frequency 0 adds -145 and frequency 1450 adds 0, so rare terms pull dCommon down.
    dCommon += nFreq / 10.0 - 145;
    int nHandle = m_tables.pNEDict->Find(t.word.c_str(), static_cast<unsigned int>(t.word.size()));
    if (nHandle < 0) {
      // A term missing from the NE dictionary rejects the whole run, unless it is not the first
      // and is tagged 9, 18 or 54; such a term is skipped and adds nothing to the scores.
      if (k > 0 && (t.iPOS == 9 || t.iPOS == 18 || t.iPOS == 54)) continue;
      return 0;
    }
    dPerson += m_tables.pNEPOS->GetPOSFreq(nHandle, 24);
    int nPlace = m_tables.pNEPOS->GetPOSFreq(nHandle, 29);
    if (nPlace > 0) bPlace29 = true;
    // Tag 30's frequency is used only when tag 29's is zero; bPlace29 then decides which of the
    // two tags is reported.
    dPlace += nPlace > 0 ? nPlace : m_tables.pNEPOS->GetPOSFreq(nHandle, 30);
    dOrg += m_tables.pNEPOS->GetPOSFreq(nHandle, 31);
    dOther += m_tables.pNEPOS->GetPOSFreq(nHandle, 32);
  }
  // For a one-term run, dCommon is at least -145 whenever the frequency read is zero or more, and
  // the run is then rejected.
  if (nCount == 1 && dCommon >= -145) return 0;
  const double kScores[] = {dCommon, dPerson, dPlace, dOrg, dOther};
  const int kTypes[] = {0, 24, bPlace29 ? 29 : 30, 31, 32};
  int nBest = 0;
  // Strict ">" keeps the earlier entry on a tie, so a tie with dCommon returns 0.
  for (int k = 1; k < 5; ++k) {
    if (kScores[k] > kScores[nBest]) nBest = k;
  }
  // The best average per term must exceed -131: for example, two terms with a best sum of -270
  // average -135 and are rejected.
  if (kScores[nBest] / static_cast<double>(nCount) <= -131) return 0;
  return kTypes[nBest];
}

size_t CEnglish::NER() {
  RefreshTables();
  std::vector<english_term_result>& v = m_vecResult;
  size_t w = 0;
  for (size_t r = 0; r < v.size();) {
    size_t nEnd = r + 1;  // one past the run
    if (StartsName(v[r])) {
      while (nEnd < v.size()) {
        if (IsNameWord(v[nEnd])) {
          ++nEnd;
        } else if (v[nEnd].iPOS == kPOSLinking && nEnd + 1 < v.size() && IsNameWord(v[nEnd + 1])) {
          nEnd += 2;
        } else {
          break;
        }
      }
    }
    // Terms that start no run still reach here with a count of 1.
    int nType = nEnd > r ? RecognizeNEType(v.begin() + static_cast<long>(r), nEnd - r) : 0;
    if (nType > 0) {
      english_term_result& t = v[r];
      std::string sJoined;
      int nUnits = 0;
      for (size_t k = r; k < nEnd; ++k) {
        if (k > r) sJoined += ' ';
        sJoined += v[k].original_word;
        nUnits += v[k].unit_count;
      }
      // The span runs from the first term's start to the last term's end; starts 0 and 8 with last
      // length 5 give 13.
      t.length = v[nEnd - 1].start + v[nEnd - 1].length - t.start;
      t.word = sJoined;
      t.original_word = sJoined;
      t.iPOS = nType;
      t.sPOS[0] = 0;
      if (m_tables.pPOSmap != nullptr) {
        strncpy(t.sPOS, m_tables.pPOSmap->GetPOS(static_cast<unsigned char>(nType)), sizeof(t.sPOS) - 1);
      }
      t.word_ID = -1;
      t.word_type = kEngCapitalised;
      t.unit_count = nUnits;
    } else {
      // A rejected run keeps only its first term, and scanning resumes at the next term, which may
      // start a run of its own.
      nEnd = r + 1;
    }
    // w never passes r, so the move overwrites only terms already consumed.
    if (w != r) v[w] = std::move(v[r]);
    ++w;
    r = nEnd;
  }
  v.resize(w);
  return w;
}

// Tries the whole word, then the part before an apostrophe, then stems from stripping common
// endings.
bool CEnglish::IsEnglishWord(const char* sWord) {
  RefreshTables();
  if (sWord == nullptr || sWord[0] == 0 || m_tables.pDict == nullptr) return false;
  const CPDAT* pDict = m_tables.pDict;
  size_t n = strlen(sWord);
  if (pDict->Find(sWord, static_cast<unsigned int>(n)) >= 0) return true;
  const char* pApostrophe = strchr(sWord, '\'');
  if (pApostrophe != nullptr) {
    size_t nStem = static_cast<size_t>(pApostrophe - sWord);
    // With an apostrophe, only the stem is tried ("don't" looks up "don") and no endings are
    // stripped; a leading apostrophe gives false.
    return nStem > 0 && pDict->Find(sWord, static_cast<unsigned int>(nStem)) >= 0;
  }
  // Common endings, with the stem's final "y" or "e" restored where the
  // ending absorbed it.
  struct Ending {
    const char* suffix;
    const char* restore;
  };
  static const Ending kEndings[] = {
      {"ies", "y"}, {"ied", "y"}, {"ing", ""}, {"ing", "e"}, {"est", ""}, {"es", ""},
      {"ed", ""},   {"ed", "e"},  {"er", ""},  {"ly", ""},   {"s", ""},
  };
  std::string sStem;
  for (const Ending& e : kEndings) {
    size_t nSuffix = strlen(e.suffix);
    // At least two stem bytes must remain: "tries" gives "tr" + "y" = "try", but "dies" is not
    // tried with "ies". Paired rows such as "ing" let "making" try "mak" and then "make".
    if (n < nSuffix + 2 || strcmp(sWord + n - nSuffix, e.suffix) != 0) continue;
    sStem.assign(sWord, n - nSuffix);
    sStem += e.restore;
    if (pDict->Find(sStem.c_str(), static_cast<unsigned int>(sStem.size())) >= 0) return true;
  }
  return false;
}
