#include "system/foreign_roles.h"

#include "tagger/pos.h"

namespace {
// Roles of the first, inner and last piece of a transliterated name.
const unsigned char kRoleForeignFirst = 6;
const unsigned char kRoleForeignLast = 8;
}  // namespace

ForeignRoleCounts CountForeignRoles(const CPOS* pRoles, int nHandle) {
  ForeignRoleCounts counts;
  if (pRoles == nullptr || nHandle < 0) return counts;
  int nCount = 0;
  const POS_info* pInfo = pRoles->GetPOS(nHandle, &nCount);
  for (int k = 0; pInfo != nullptr && k < nCount; ++k) {
    // A negative count from a damaged table counts as 0.
    const long long f = pInfo[k].freq > 0 ? pInfo[k].freq : 0;
    counts.nAll += f;
    if (pInfo[k].POS_id >= kRoleForeignFirst && pInfo[k].POS_id <= kRoleForeignLast)
      counts.nForeign += f;
  }
  return counts;
}
