/*
 * Finds the fixed tag a word-bound tag belongs to by matching the part of its name before the
 * first dot against the fixed names, case-insensitively and by exact length.
 */
#include "tagger/tag_base.h"

#include <strings.h>

#include <cstring>

#include "tagger/pos_map.h"
#include "tagger/tag_set_check.h"

unsigned char BaseTagOf(const CPOSmap* pMap, unsigned char nTag) {
  if (pMap == nullptr || nTag < kEngineTagCount || nTag >= pMap->GetItemCount()) return nTag;
  const char* sName = pMap->GetPOS(nTag);
  const char* pDot = strchr(sName, '.');
  // A name without a dot, or starting with one, has no base; no match also returns nTag.
  if (pDot == nullptr || pDot == sName) return nTag;
  const size_t nLen = static_cast<size_t>(pDot - sName);
  for (int nId = 0; nId < kEngineTagCount; ++nId) {
    const char* sBase = pMap->GetPOS(static_cast<unsigned char>(nId));
    if (strlen(sBase) == nLen && strncasecmp(sBase, sName, nLen) == 0)
      return static_cast<unsigned char>(nId);
  }
  return nTag;
}

void BuildBaseTags(const CPOSmap* pMap, unsigned char aBase[256]) {
  for (int nId = 0; nId < 256; ++nId)
    aBase[nId] = BaseTagOf(pMap, static_cast<unsigned char>(nId));
}
