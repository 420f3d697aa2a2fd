/*
 * Byte-level helpers for double-byte and UTF-8 text: reading one character, packing a double-byte
 * character into a code, counting characters and cutting a string at a character boundary. The
 * readers stop at a NUL rather than read past it.
 */
#include "text/gbk_char.h"

#include <cstring>

size_t Getchar(const char* sBuffer, char* sChar) {
  if (sBuffer == nullptr || sBuffer[0] == 0) {
    if (sChar != nullptr) sChar[0] = 0;
    return 0;
  }
  // A byte of 0x80 or above starts a two-byte character unless the next byte is the terminator;
  // sChar needs room for 3 bytes.
  size_t nLen = (static_cast<unsigned char>(sBuffer[0]) >= 0x80 && sBuffer[1] != 0) ? 2 : 1;
  if (sChar != nullptr) {
    memcpy(sChar, sBuffer, nLen);
    sChar[nLen] = 0;
  }
  return nLen;
}

size_t GetUTF8Char(const char* sBuffer, char* sChar) {
  if (sBuffer == nullptr || sBuffer[0] == 0) {
    if (sChar != nullptr) sChar[0] = 0;
    return 0;
  }
  unsigned char c = static_cast<unsigned char>(sBuffer[0]);
  size_t nLen = 1;
  // The length comes from the lead byte, and a stray continuation byte (0x80 to 0xBF) is taken as
  // one byte.
  if (c >= 0xFC) {
    nLen = 6;
  } else if (c >= 0xF8) {
    nLen = 5;
  } else if (c >= 0xF0) {
    nLen = 4;
  } else if (c >= 0xE0) {
    nLen = 3;
  } else if (c >= 0xC0) {
    nLen = 2;
  }
  size_t nAvail = 1;
  while (nAvail < nLen && sBuffer[nAvail] != 0) nAvail++;
  // A character cut short by the terminator is returned with the bytes present: an 0xE4 lead
  // followed by one byte and a NUL gives 2.
  if (nLen > nAvail) nLen = nAvail;
  if (sChar != nullptr) {
    memcpy(sChar, sBuffer, nLen);
    sChar[nLen] = 0;
  }
  return nLen;
}

size_t GetCharCode(const char* sLine, size_t& i, size_t nSize) {
  if (sLine == nullptr || i >= nSize) {
    // Nothing to read; still advance so that a caller's loop ends.
    i += 1;
    return 0;
  }
  unsigned char c = static_cast<unsigned char>(sLine[i]);
  if (c >= 0x80 && i + 1 < nSize) {
    // The two bytes form one code, high byte first: 0xB0 then 0xA1 gives 0xB0A1.
    size_t nCode = c * 256u + static_cast<unsigned char>(sLine[i + 1]);
    i += 2;
    return nCode;
  }
  i += 1;
  // ASCII capitals fold to lower case, so 'A' and 'a' give the same code.
  if (c >= 0x41 && c <= 0x5A) c += 0x20;
  return c;
}

const char* CC_Find(const char* string, const char* strCharSet) {
  if (string == nullptr || strCharSet == nullptr || *strCharSet == 0) return nullptr;
  const char* p = strstr(string, strCharSet);
  // When every character is two bytes, a match at an odd offset would start inside a character, so
  // only even offsets count.
  if (p == nullptr || (p - string) % 2 != 0) return nullptr;
  return p;
}

int CharStat(const char* sText, size_t& nSingleCharCount, size_t& nMultiCharCount, bool bUTF8) {
  nSingleCharCount = 0;
  nMultiCharCount = 0;
  if (sText == nullptr) return 0;
  char sChar[8];
  const char* p = sText;
  while (*p != 0) {
    size_t nLen = bUTF8 ? GetUTF8Char(p, sChar) : Getchar(p, sChar);
    if (nLen == 0) break;
    // Single-byte white space counts in neither total.
    if (nLen > 1) {
      nMultiCharCount++;
    } else if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
      nSingleCharCount++;
    }
    p += nLen;
  }
  return static_cast<int>(nSingleCharCount + nMultiCharCount);
}

size_t CharBoundaryPrefix(const char* sText, size_t nLen, size_t nMax, bool bUTF8) {
  if (sText == nullptr) return 0;
  // Nothing is cut when the whole text fits; otherwise p[nMax] exists, and the UTF-8 branch reads
  // it.
  if (nLen <= nMax) return nLen;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(sText);
  if (bUTF8) {
    // Back up over continuation bytes to the start of the character that
    // the cut falls in; keep it only when it ends at or before the cut.
    size_t nStart = nMax;
    while (nStart > 0 && nMax - nStart < 4 && (p[nStart] & 0xC0) == 0x80) nStart--;
    if ((p[nStart] & 0xC0) == 0x80) return nMax;  // no lead byte near: malformed run
    size_t nChar = p[nStart] >= 0xF0 ? 4 : p[nStart] >= 0xE0 ? 3 : p[nStart] >= 0xC0 ? 2 : 1;
    // Example: a three-byte character at offset 2 with nMax 4 gives 2 + 3 > 4, so the cut moves
    // back to 2.
    return nStart + nChar <= nMax ? nStart + nChar : nStart;
  }
  size_t i = 0;
  while (i < nMax) {
    size_t nChar = 1;
    if (p[i] >= 0x80 && i + 1 < nLen) {
      nChar = 2;
      // A digit second byte and a digit fourth byte, after a third byte of 0x81 or above, make a
      // four-byte GB18030 character.
      if (p[i + 1] >= 0x30 && p[i + 1] <= 0x39 && i + 3 < nLen && p[i + 2] >= 0x81 &&
          p[i + 3] >= 0x30 && p[i + 3] <= 0x39)
        nChar = 4;
    }
    // Stops before a character that would end past nMax, so the prefix never ends mid-character.
    if (i + nChar > nMax) break;
    i += nChar;
  }
  return i;
}
