/*
 * Counts non-ASCII characters and the invalid ones among them. Input is checked in its engine
 * encoding, and UTF-8 output is checked for U+FFFD. Both Add methods feed the same two counters,
 * which Warning turns into a hint.
 */
#include "programs/program_support/encoding_check.h"

#include <cstdint>

#include "encoding/code_table.h"
#include "encoding/unicode_convert.h"

namespace {
// Fewer bad characters than this never warn: a stray byte is no encoding.
const size_t kMinBad = 8;
}  // namespace

void EncodingCheck::AddInput(const char* pText, size_t nLen) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pText);
  size_t i = 0;
  while (i < nLen) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    ++m_nChars;
    size_t nChar = 0;
    if (m_nEncoding == 1) {
      uint32_t nCodePoint = 0;
      nChar = DecodeUtf8Char(p + i, nLen - i, &nCodePoint);
    } else if (m_nEncoding == 0 || m_nEncoding == 2) {
      // A double-byte character needs a valid pair with a nonzero table entry. Otherwise the lead
      // byte alone counts as bad and the scan moves on one byte.
      if (i + 1 < nLen && IsDoubleBytePair(p[i], p[i + 1])) {
        const unsigned short* pTable = m_nEncoding == 0 ? GbkToUnicodeTable() : Big5ToUnicodeTable();
        if (pTable[DoubleByteIndex(p[i], p[i + 1])] != 0) nChar = 2;
      }
    } else {
      return;
    }
    if (nChar == 0) {
      ++m_nBad;
      nChar = 1;
    }
    // A character split across two pieces would count as bad, which is why pieces should end on a
    // line break.
    i += nChar;
  }
}

void EncodingCheck::AddOutput(const char* pText, size_t nLen) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pText);
  for (size_t i = 0; i < nLen; ++i) {
    // Counting only bytes of 0xC0 and above counts each multi-byte character once. EF BF BD is
    // U+FFFD in UTF-8.
    if (p[i] < 0xC0) continue;  // ASCII or a continuation byte
    ++m_nChars;
    if (p[i] == 0xEF && i + 2 < nLen && p[i + 1] == 0xBF && p[i + 2] == 0xBD) ++m_nBad;
  }
}

std::string EncodingCheck::Warning() const {
  // Silent below 8 bad characters or when under half are bad: 10 of 20 warns, 10 of 21 does not.
  if (m_nBad < kMinBad || m_nBad * 2 < m_nChars) return std::string();
  const char* sName = m_nEncoding == 0 ? "GBK" : m_nEncoding == 2 ? "BIG5" : "UTF-8";
  const char* sOther = m_nEncoding == 1 ? "-e 0 reads GBK, -e 2 BIG5" : "-e utf8 reads UTF-8";
  return std::to_string(m_nBad) + " of " + std::to_string(m_nChars) +
         " characters are not valid " + sName + "; " + sOther +
         ", -e -1 recognises the encoding";
}
