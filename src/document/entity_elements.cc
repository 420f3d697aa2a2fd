// The place and organisation lists of a document, taken from its entities.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/key_word_finder.h"

namespace {
// nFirst records first-occurrence order, which stable_sort already keeps among equal counts.
struct Ranked {
  std::string sName;
  int nCount;
  int nFirst;
};

void FillList(const std::vector<std::string>& vecNames,
              const std::function<bool(const std::string&)>& append) {
  // Maps a name to its slot in vecRanked, so a repeat only raises that slot's count.
  std::map<std::string, size_t> mapIndex;
  std::vector<Ranked> vecRanked;
  for (const std::string& sName : vecNames) {
    auto it = mapIndex.find(sName);
    if (it != mapIndex.end()) {
      ++vecRanked[it->second].nCount;
      continue;
    }
    mapIndex.emplace(sName, vecRanked.size());
    vecRanked.push_back({sName, 1, static_cast<int>(vecRanked.size())});
  }
  // Count descending, ties in order of first occurrence: A, B, B, C gives B(2), A(1), C(1).
  std::stable_sort(vecRanked.begin(), vecRanked.end(),
                   [](const Ranked& a, const Ranked& b) { return a.nCount > b.nCount; });
  // The result of append is ignored: a name that does not fit is skipped and later, shorter ones
  // are still tried.
  for (const Ranked& r : vecRanked) append(r.sName);
}
}  // namespace

void CKeyWordFinder::SetEntityLists(const std::vector<std::string> (&vecNames)[3]) {
  // Set even when the mask asks for neither list.
  m_bEntityLists = true;
  const struct {
    unsigned int nBit;
    int nElement;
    int nType;
  } kLists[] = {{FUNC_LOCATION, EXTRACT_LOCATION, 1}, {FUNC_ORGANIZATION, EXTRACT_ORGANIZATION, 2}};
  for (const auto& list : kLists) {
    if (!(m_nFuncRequired & list.nBit)) continue;
    FillList(vecNames[list.nType],
             [&](const std::string& sName) { return AppendToList(list.nElement, sName, 1, false); });
  }
}
