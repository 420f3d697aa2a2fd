// Construction, destruction and the word index of CKeyWordFinder.
#include "document/key_word_finder.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "lexicon/pdat.h"
#include "lexicon/unigram.h"
#include "text/str_token.h"

namespace {
}  // namespace

CKeyWordFinder::CKeyWordFinder(CUnigram* pUnigram, const char* sUserPosLists,
                               unsigned int nFuncRequired)
    : m_nFuncRequired(nFuncRequired), m_pUnigram(pUnigram) {
  // An empty table leaves the threshold at 0 and avoids a division by zero; e.g. total 1000 over
  // 50 items gives 200.
  if (pUnigram != nullptr && pUnigram->GetItemCount() > 0) {
    const int64_t nThreshold =
        static_cast<int64_t>(pUnigram->GetTotalFreq()) * 10 / pUnigram->GetItemCount();
    // Computed in 64 bits and clamped to int's largest value.
    m_nCnWordThreshold = nThreshold > std::numeric_limits<int>::max()
                             ? std::numeric_limits<int>::max()
                             : static_cast<int>(nThreshold);
  }
  std::vector<std::string> vecTags;
  if (sUserPosLists != nullptr && sUserPosLists[0] != 0)
    GetStrVector(sUserPosLists, "# \t", vecTags);
  if (!vecTags.empty()) {
    // The user tags go into their own dictionary; m_pVecUserPosHandle[k] is the handle of tag k.
    m_pUserDefPos = new CPDAT();
    m_pUserDefPos->AddWordInit();
    m_pVecUserPosHandle = new int[vecTags.size()];
    for (size_t k = 0; k < vecTags.size(); ++k)
      m_pVecUserPosHandle[k] = m_pUserDefPos->AddWord(vecTags[k].c_str());
    m_pUserDefPos->AddWordComplete();
  }
  // One element record, sized by the number of tags split out (0 when none).
  m_pVantrelData = new _tVantrelData(static_cast<unsigned int>(vecTags.size()));
}

CKeyWordFinder::~CKeyWordFinder() {
  // Frees what the constructor allocated; both tag members stay null when no tags were given.
  delete[] m_pVecUserPosHandle;
  delete m_pUserDefPos;
  delete m_pVantrelData;
}

void CKeyWordFinder::Reset() {
  m_vecWordAV.clear();
  m_vecNewWordInfo.clear();
  m_vecSentInfo.clear();
  m_vecWordIDList.clear();
  // Each ring slot goes back to position -1, which matches no real position.
  for (SentimentAdded& added : m_aSentimentAdded) added = SentimentAdded();
  m_setRefused.clear();
  // Cleared with the word list so there stays one WordFacts per entry.
  m_vecFacts.clear();
  m_index.Clear();
  m_nDocLength = 0;
}

int CKeyWordFinder::FindWord(const char* sWord) const {
  // -1 for a null or empty word, without asking the index.
  if (sWord == nullptr || sWord[0] == 0) return -1;
  return m_index.Find(sWord, strlen(sWord));
}

int CKeyWordFinder::AddEntry(const std::string& sWord, _tWordAV&& entry) {
  const int nHandle = m_index.Add(sWord.data(), sWord.size());
  // The index hands out handles in order, so a new word's handle is the
  // size of the word list; anything else means the index refused the text.
  if (nHandle != static_cast<int>(m_vecWordAV.size())) return nHandle;
  m_vecWordAV.push_back(std::move(entry));
  // Appended with the entry, keeping m_vecFacts parallel to m_vecWordAV.
  m_vecFacts.emplace_back();
  return nHandle;
}

int CKeyWordFinder::SentenceEndHandle() {
  // sizeof minus one is the array's length without its terminating NUL.
  const int nHandle = m_index.Find(kSentenceEndWord, sizeof(kSentenceEndWord) - 1);
  if (nHandle >= 0) return nHandle;
  // The entry is built only when the index does not know the word yet, and it is marked a stop
  // word.
  _tWordAV entry(kSentenceEndWord, "", 1, 1);
  entry.original_word = kSentenceEndWord;
  entry.is_stopword = true;
  return AddEntry(kSentenceEndWord, std::move(entry));
}
