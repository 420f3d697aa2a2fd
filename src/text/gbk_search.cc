#include "text/gbk_search.h"

#include <cstring>

size_t GbkFind(const char* sText, size_t nText, const char* sWord, size_t nWord, size_t nFrom) {
  if (sText == nullptr || sWord == nullptr || nWord == 0 || nWord > nText) return std::string::npos;
  const unsigned char cFirst = static_cast<unsigned char>(sWord[0]);
  size_t i = nFrom;
  while (i + nWord <= nText) {
    const unsigned char c = static_cast<unsigned char>(sText[i]);
    if (c == cFirst && memcmp(sText + i, sWord, nWord) == 0) return i;
    i += (c >= 0x80 && i + 1 < nText) ? 2 : 1;
  }
  return std::string::npos;
}
