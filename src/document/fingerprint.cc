// The fingerprint hash.
#include "document/fingerprint.h"

#include <cstdint>
#include <cstring>

unsigned long CHash::Strhash(const char* str) {
  return str != nullptr ? Strhash(str, strlen(str)) : 0;
}

unsigned long CHash::Strhash(const char* str, size_t nLen) {
  uint32_t h = 0;
  // The uint32_t wraps modulo 2^32; bytes 0x41, 0x42 give 65 * 31 + 66 = 2081.
  for (size_t i = 0; i < nLen; ++i) h = h * 31u + static_cast<unsigned char>(str[i]);
  return h;
}
