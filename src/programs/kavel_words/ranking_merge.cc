/*
 * Merges several keyword rankings into one list ranked by summed weight. Add parses each result in
 * the form fixed at construction, JSON or "word/tag/weight/count#" text, and passes every entry to
 * AddEntry. AddEntry keeps one Entry per word in m_vecEntries, with m_mapIndex holding its
 * position, so the vector stays in order of first appearance. Result sorts positions rather than
 * entries and writes the list back out in the same form.
 */
#include "programs/kavel_words/ranking_merge.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include <json/json.h>

void RankingMerge::AddEntry(const std::string& sWord, const std::string& sPos, double dWeight,
                            long nFreq) {
  if (sWord.empty()) return;
  // emplace inserts only for a new word, storing the index the entry is about to get. A repeated
  // word finds its old index, so its first tag stays while weights and counts add up.
  const auto found = m_mapIndex.emplace(sWord, m_vecEntries.size());
  if (found.second) m_vecEntries.push_back(Entry{sWord, sPos, 0, 0});
  Entry& entry = m_vecEntries[found.first->second];
  entry.dWeight += dWeight;
  entry.nFreq += nFreq;
}

void RankingMerge::Add(const char* sResult) {
  if (sResult == nullptr || sResult[0] == 0) return;
  if (m_bJson) {
    Json::Value entries;
    // A result that does not parse or is not an array adds nothing.
    if (!Json::Reader().parse(sResult, entries) || !entries.isArray()) return;
    for (const Json::Value& entry : entries)
      AddEntry(entry["word"].asString(), entry["pos"].asString(), entry["weight"].asDouble(),
               entry["freq"].asInt());
    return;
  }
  // Entries "word/tag/weight/count" end in "#"; the word may hold "/". A
  // result without "#" is the lone fallback entry "word/tag/weight".
  const std::string sText = sResult;
  const bool bCounted = sText.find('#') != std::string::npos;
  // With "#", "a/b/n/2.5/3#" yields count 3, then weight 2.5, tag "n" and word "a/b", since each
  // cut takes the last "/".
  for (size_t nStart = 0; nStart < sText.size();) {
    size_t nEnd = bCounted ? sText.find('#', nStart) : sText.size();
    if (nEnd == std::string::npos) nEnd = sText.size();
    std::string sEntry = sText.substr(nStart, nEnd - nStart);
    nStart = nEnd + 1;
    long nFreq = 0;
    if (bCounted) {
      const size_t nSlash = sEntry.rfind('/');
      if (nSlash == std::string::npos) continue;
      nFreq = strtol(sEntry.c_str() + nSlash + 1, nullptr, 10);
      sEntry.resize(nSlash);
    }
    const size_t nWeight = sEntry.rfind('/');
    // A slash at position 0 leaves no room for a tag, and rfind from nWeight - 1 needs nWeight
    // above 0.
    if (nWeight == std::string::npos || nWeight == 0) continue;
    const size_t nPos = sEntry.rfind('/', nWeight - 1);
    if (nPos == std::string::npos) continue;
    AddEntry(sEntry.substr(0, nPos), sEntry.substr(nPos + 1, nWeight - nPos - 1),
             strtod(sEntry.c_str() + nWeight + 1, nullptr), nFreq);
  }
}

std::string RankingMerge::Result() const {
  std::vector<size_t> vecOrder(m_vecEntries.size());
  std::iota(vecOrder.begin(), vecOrder.end(), 0);
  // stable_sort keeps first-appearance order among equal weights. Sorting indices leaves
  // m_vecEntries, and so m_mapIndex, untouched.
  std::stable_sort(vecOrder.begin(), vecOrder.end(), [this](size_t a, size_t b) {
    return m_vecEntries[a].dWeight > m_vecEntries[b].dWeight;
  });
  if (m_bJson) {
    Json::Value root(Json::arrayValue);
    for (size_t k : vecOrder) {
      const Entry& entry = m_vecEntries[k];
      Json::Value item;
      item["word"] = entry.sWord;
      item["pos"] = entry.sPos;
      item["weight"] = entry.dWeight;
      item["freq"] = static_cast<Json::Int64>(entry.nFreq);
      root.append(item);
    }
    return Json::StyledWriter().write(root);
  }
  std::string sText;
  char sNumbers[96];
  for (size_t k : vecOrder) {
    const Entry& entry = m_vecEntries[k];
    // Weights are printed with two decimals, so merged results lose finer precision.
    snprintf(sNumbers, sizeof(sNumbers), "/%.2lf/%ld#", entry.dWeight, entry.nFreq);
    sText += entry.sWord + "/" + entry.sPos + sNumbers;
  }
  return sText;
}
