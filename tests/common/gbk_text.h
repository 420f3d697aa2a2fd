// GBK test texts written as UTF-8 in the sources, and GBK results shown as
// UTF-8.
#ifndef KAVEL_TESTS_COMMON_GBK_TEXT_H_
#define KAVEL_TESTS_COMMON_GBK_TEXT_H_

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <string>

// UTF-8 to GBK (bytes that are not valid UTF-8 pass through unchanged).
inline std::string Gbk(const std::string& sUtf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  std::string sOut;
  char sBuf[8];
  size_t i = 0;
  while (i < sUtf8.size()) {
    unsigned char c = static_cast<unsigned char>(sUtf8[i]);
    size_t nLen = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    char* pIn = const_cast<char*>(sUtf8.data() + i);
    size_t nIn = std::min(nLen, sUtf8.size() - i);
    char* pOut = sBuf;
    size_t nOut = sizeof(sBuf);
    if (c >= 0x80 && iconv(cd, &pIn, &nIn, &pOut, &nOut) != static_cast<size_t>(-1)) {
      sOut.append(sBuf, pOut - sBuf);
      i += nLen;
    } else {
      sOut.push_back(sUtf8[i++]);
    }
  }
  iconv_close(cd);
  return sOut;
}

// GBK back to UTF-8 for readable failure messages and expectations.
inline std::string Utf8(const std::string& sGbk) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  std::string sOut;
  size_t i = 0;
  while (i < sGbk.size()) {
    unsigned char c = static_cast<unsigned char>(sGbk[i]);
    size_t nLen = (c >= 0x80 && i + 1 < sGbk.size()) ? 2 : 1;
    char sBuf[8];
    char* pIn = const_cast<char*>(sGbk.data() + i);
    size_t nIn = nLen;
    char* pOut = sBuf;
    size_t nOut = sizeof(sBuf);
    if (c >= 0x80 && iconv(cd, &pIn, &nIn, &pOut, &nOut) != static_cast<size_t>(-1)) {
      sOut.append(sBuf, pOut - sBuf);
    } else {
      char sHex[8];
      snprintf(sHex, sizeof(sHex), c >= 0x80 ? "<%02X>" : "%c", c);
      sOut += sHex;
      nLen = 1;
    }
    i += nLen;
  }
  iconv_close(cd);
  return sOut;
}

#endif  // KAVEL_TESTS_COMMON_GBK_TEXT_H_
