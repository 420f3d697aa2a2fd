#include "text/gbk_search.h"

#include <cstring>

namespace {
// Whether nPos is a character boundary of sText. Characters are read forward
// from an anchor: the nearest position at or after nFrom that follows a byte
// below 0x40, which never ends a double-byte character (GBK second bytes are
// 0x40 or more), so only the stretch since then is walked.
bool IsBoundary(const char* sText, size_t nFrom, size_t nPos) {
  size_t i = nPos;
  while (i > nFrom && static_cast<unsigned char>(sText[i - 1]) >= 0x40) --i;
  while (i < nPos) i += static_cast<unsigned char>(sText[i]) >= 0x80 ? 2 : 1;
  return i == nPos;
}
}  // namespace

size_t GbkFind(const char* sText, size_t nText, const char* sWord, size_t nWord, size_t nFrom) {
  if (sText == nullptr || sWord == nullptr || nWord == 0 || nFrom > nText || nWord > nText - nFrom)
    return std::string::npos;
  const char* pEnd = sText + nText;
  const char* p = sText + nFrom;
  while (static_cast<size_t>(pEnd - p) >= nWord) {
    const char* pHit = static_cast<const char*>(memmem(p, pEnd - p, sWord, nWord));
    if (pHit == nullptr) return std::string::npos;
    const size_t nPos = pHit - sText;
    if (IsBoundary(sText, nFrom, nPos)) return nPos;
    p = pHit + 1;
  }
  return std::string::npos;
}
