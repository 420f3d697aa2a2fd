/*
 * Appends JSON values to a string without building a tree. AppendJsonString copies each run of
 * bytes that needs no escape in one append and escapes quotes, backslashes and control bytes. It
 * writes U+FFFD for any byte at or above 0x80 that DecodeUtf8Char does not accept as the start of
 * a character.
 */
#include "programs/kavel_segment/json_writer.h"

#include <cstdint>

#include "encoding/unicode_convert.h"

void AppendJsonString(const char* pText, size_t nLen, std::string& sOut) {
  static const char kHex[] = "0123456789abcdef";
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pText);
  sOut += '"';
  size_t nRun = 0;  // bytes that need no escape, not yet appended
  auto flush = [&](size_t i) {
    sOut.append(pText + i - nRun, nRun);
    nRun = 0;
  };
  for (size_t i = 0; i < nLen;) {
    const unsigned char c = p[i];
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      ++nRun;
      ++i;
      continue;
    }
    if (c >= 0x80) {
      uint32_t nCode = 0;
      // A zero length means no character starts here, so that one byte falls through to U+FFFD.
      const size_t nChar = DecodeUtf8Char(p + i, nLen - i, &nCode);
      if (nChar != 0) {
        nRun += nChar;
        i += nChar;
        continue;
      }
    }
    flush(i);
    switch (c) {
      case '"': sOut += "\\\""; break;
      case '\\': sOut += "\\\\"; break;
      case '\n': sOut += "\\n"; break;
      case '\r': sOut += "\\r"; break;
      case '\t': sOut += "\\t"; break;
      default:
        if (c < 0x20) {
          sOut += "\\u00";
          sOut += kHex[c >> 4];
          sOut += kHex[c & 15];
        } else {
          sOut += "\xEF\xBF\xBD";
        }
    }
    ++i;
  }
  flush(nLen);
  sOut += '"';
}

void AppendJsonInt(long long nValue, std::string& sOut) {
  // Digits are written from the end of the buffer and appended in one go.
  char sDigits[24];
  char* pEnd = sDigits + sizeof(sDigits);
  char* p = pEnd;
  // Negating in unsigned arithmetic keeps the most negative value exact, although its negation
  // overflows long long; its 19 digits and the sign fit in the 24 bytes.
  unsigned long long u = nValue < 0 ? 0ULL - static_cast<unsigned long long>(nValue)
                                    : static_cast<unsigned long long>(nValue);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (nValue < 0) *--p = '-';
  sOut.append(p, static_cast<size_t>(pEnd - p));
}
