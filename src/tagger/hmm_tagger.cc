/*
 * Labels a sentence with the Viterbi method over each word's candidate tags. Tagging first gathers
 * every word's candidate records from the POS table into per-word arrays. It then fills the
 * per-candidate score and back-pointer arrays word by word, scoring each step with the transition
 * logs of CContextStat plus a smoothed emission. Finally it walks the back-pointers from the last
 * word to the first. The emission numerator comes from a shared table of small frequencies, and
 * its denominator is precomputed per tag id in the constructor.
 */
#include "tagger/hmm_tagger.h"

#include <cmath>

#include "segment/engine_globals.h"
#include "tagger/context_stat.h"

namespace {

// Added to each frequency so that a zero frequency still gives a finite log, and multiplied by N
// in each tag's denominator.
const double kEmissionSmoothing = 0.02;

bool IsPunctuationType(unsigned char nType) { return nType >= 1 && nType <= 4; }

// ln(f + 0.02) of the small frequencies most records have, computed once.
const int kEmissionTableSize = 4096;
const std::vector<double>& EmissionLogTable() {
  // Built once, on first use, by the lambda; a function-local static is initialized only once,
  // even when callers arrive concurrently.
  static const std::vector<double> vecTable = [] {
    std::vector<double> vec(kEmissionTableSize);
    for (int f = 0; f < kEmissionTableSize; ++f) vec[f] = std::log(static_cast<double>(f) + kEmissionSmoothing);
    return vec;
  }();
  return vecTable;
}

// ln(f + 0.02) for a record's frequency; a negative frequency from a damaged
// table counts as 0 rather than turning the score into NaN.
inline double EmissionLog(const double* pTable, int nFreq) {
  if (nFreq <= 0) return pTable[0];
  // Frequencies of 4096 or more fall through to a direct ln.
  if (nFreq < kEmissionTableSize) return pTable[nFreq];
  return std::log(static_cast<double>(nFreq) + kEmissionSmoothing);
}

}  // namespace

CHMMTagger::CHMMTagger(CPOS* pPOSData, CContextStat* pContextData, double dItemCount, int nDefaultPos)
    : m_pPOSData(pPOSData),
      m_pContextData(pContextData),
      m_dTotalItemCount(dItemCount),
      m_nDefaultPOS(nDefaultPos) {
  // The fallback candidates carry frequency 0, so their emission numerator is ln 0.02.
  m_POSDefault.POS_id = static_cast<unsigned char>(nDefaultPos);
  m_POSDefault.freq = 0;
  m_POSPunctuation.POS_id = kPunctuationPOS;
  m_POSPunctuation.freq = 0;
  // The emission's denominator ln(C(t) + N * 0.02) for every tag id.
  m_vecTagLog.resize(256);
  // All 256 ids are filled so any POS_id byte indexes the table; ids with row total 0 get ln(N *
  // 0.02). Example: C(t) = 1000 and N = 50000 give ln(1000 + 1000) = ln 2000.
  for (int t = 0; t < 256; ++t) {
    double dTagFreq = m_pContextData != nullptr ? m_pContextData->GetFrequency(static_cast<unsigned char>(t)) : 0;
    m_vecTagLog[t] = std::log(dTagFreq + m_dTotalItemCount * kEmissionSmoothing);
  }
}

CHMMTagger::~CHMMTagger() = default;

int CHMMTagger::Tagging(word_t* pWords, int nCount) {
  if (pWords == nullptr || nCount <= 0) return 0;
  const size_t n = static_cast<size_t>(nCount);
  m_nItemCount = nCount;
  // The three per-word arrays grow together and never shrink, so entries past nCount may hold an
  // earlier sentence's data and are not read.
  if (m_pCounter.size() < n) {
    m_pCounter.resize(n);
    m_pCandidatePOS.resize(n);
    m_pFirstCandidate.resize(n);
  }

  // Candidates of every word, laid out one word after another.
  size_t nTotal = 0;
  for (size_t i = 0; i < n; ++i) {
    int nPOSCount = 0;
    const POS_info* pPOS = m_pPOSData != nullptr ? m_pPOSData->GetPOS(pWords[i].handle, &nPOSCount) : nullptr;
    // Covers a missing POS table, an out-of-range handle and a handle without records.
    if (pPOS == nullptr || nPOSCount <= 0) {
      pPOS = IsPunctuationType(pWords[i].type) ? &m_POSPunctuation : &m_POSDefault;
      nPOSCount = 1;
    }
    m_pCandidatePOS[i] = pPOS;
    m_pCounter[i] = nPOSCount;
    // These are offsets into m_pWeight and m_pPrevIdx. Words with 2, 3 and 1 candidates get
    // offsets 0, 2 and 5, and nTotal becomes 6.
    m_pFirstCandidate[i] = static_cast<int>(nTotal);
    nTotal += static_cast<size_t>(nPOSCount);
  }
  if (m_pWeight.size() < nTotal) {
    m_pWeight.resize(nTotal);
    m_pPrevIdx.resize(nTotal);
  }

  // The first word's candidates start equal, with no emission and no transition, and -1 marks the
  // start of the path.
  for (int j = 0; j < m_pCounter[0]; ++j) {
    m_pWeight[j] = 0;
    m_pPrevIdx[j] = -1;
  }
  const double* pEmission = EmissionLogTable().data();
  // The same floor as CContextStat's smallest probability, used when there is no transition table.
  const double dNoContext = std::log(0.00001);
  for (size_t i = 1; i < n; ++i) {
    const POS_info* pPrev = m_pCandidatePOS[i - 1];
    const POS_info* pCur = m_pCandidatePOS[i];
    const double* pPrevWeight = &m_pWeight[m_pFirstCandidate[i - 1]];
    double* pWeight = &m_pWeight[m_pFirstCandidate[i]];
    int* pPrevIdx = &m_pPrevIdx[m_pFirstCandidate[i]];
    const int nPrevCount = m_pCounter[i - 1];
    for (int j = 0; j < m_pCounter[i]; ++j) {
      const unsigned char nTag = pCur[j].POS_id;
      double dBest = 0;
      int nBest = 0;
      for (int k = 0; k < nPrevCount; ++k) {
        double dLog = m_pContextData != nullptr ? m_pContextData->GetLogContextPossibility(pPrev[k].POS_id, nTag)
                                                : dNoContext;
        double dScore = pPrevWeight[k] + dLog;
        // k == 0 seeds the best from the first predecessor; the strict comparison keeps the
        // earlier predecessor on ties.
        if (k == 0 || dScore > dBest) {
          dBest = dScore;
          nBest = k;
        }
      }
      // The emission does not depend on the predecessor, so it is added once, after the best
      // transition is chosen.
      pWeight[j] = dBest + EmissionLog(pEmission, pCur[j].freq) - m_vecTagLog[nTag];
      pPrevIdx[j] = nBest;
    }
  }

  // The traceback starts at the best candidate of the last word.
  const double* pLastWeight = &m_pWeight[m_pFirstCandidate[n - 1]];
  int nCur = 0;
  // Strict > again keeps the earliest of equally scored last candidates.
  for (int j = 1; j < m_pCounter[n - 1]; ++j) {
    if (pLastWeight[j] > pLastWeight[nCur]) nCur = j;
  }
  // Counts i down from n - 1 to 0; testing before the decrement keeps the unsigned index from
  // wrapping before its last use.
  for (size_t i = n; i-- > 0;) {
    word_t& w = pWords[i];
    w.POS_id = m_pCandidatePOS[i][nCur].POS_id;
    // An absent name handle (-1) must not catch the words without a handle.
    if (gUnknown_nr_ID >= 0 && w.handle == gUnknown_nr_ID) {
      w.POS_id = w.type;
      w.type = kTypePerson;
    }
    // Steps to the chosen predecessor. At the first word this reads its -1 marker, which the loop
    // never uses.
    nCur = m_pPrevIdx[m_pFirstCandidate[i] + nCur];
  }
  return 0;
}
