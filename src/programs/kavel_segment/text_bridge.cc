#include "programs/kavel_segment/text_bridge.h"

#include <cstdint>

#include "encoding/code_table.h"
#include "encoding/unicode_convert.h"

namespace {
const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Double-byte text is read in the engine's units: a byte of 0x81 or more and
// the byte after it form one character, so a word never splits a unit.
void AppendDoubleByte(const unsigned char* p, size_t nLen, const unsigned short* pToUnicode,
                      bool bGbk, std::string& sOut) {
  for (size_t i = 0; i < nLen;) {
    if (p[i] < 0x80) {
      sOut += static_cast<char>(p[i++]);
    } else if (p[i] == 0x80 && bGbk) {
      ::AppendUtf8(0x20AC, sOut);  // the euro sign's one-byte code
      ++i;
    } else if (i + 1 < nLen) {
      const unsigned short u =
          IsDoubleBytePair(p[i], p[i + 1]) ? pToUnicode[DoubleByteIndex(p[i], p[i + 1])] : 0;
      if (u != 0) ::AppendUtf8(u, sOut);
      else sOut += kReplacement;
      i += 2;
    } else {
      sOut += kReplacement;
      ++i;
    }
  }
}

void AppendUtf16(const unsigned char* p, size_t nLen, std::string& sOut) {
  for (size_t i = 0; i + 1 < nLen; i += 2) {
    uint32_t u = p[i] | (p[i + 1] << 8);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < nLen) {
      const uint32_t lo = p[i + 2] | (p[i + 3] << 8);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        ::AppendUtf8(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00), sOut);
        i += 2;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) sOut += kReplacement;
    else ::AppendUtf8(u, sOut);
  }
  if (nLen % 2 != 0) sOut += kReplacement;
}
}  // namespace

void Utf8LineToGbk(const char* pLine, size_t nLen, std::string& sGBK, std::vector<int>& vecOffset) {
  sGBK.clear();
  vecOffset.clear();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pLine);
  size_t i = 0;
  while (i < nLen) {
    const size_t nBefore = sGBK.size();
    size_t nChar = 1;
    if (p[i] >= 0x80) {
      uint32_t nCode = 0;
      nChar = DecodeUtf8Char(p + i, nLen - i, &nCode);
      if (nChar == 0) {
        nChar = 1;
        sGBK += kGbkStandIn;
      } else {
        Utf8ToGbk(pLine + i, nChar, sGBK);
        // The euro sign's one-byte code would pair with the next byte.
        if (sGBK.size() == nBefore + 1) {
          sGBK.pop_back();
          sGBK += kGbkStandIn;
        }
      }
    } else if (p[i] == 0) {
      sGBK += kGbkStandIn;
    } else {
      sGBK += static_cast<char>(p[i]);
    }
    vecOffset.insert(vecOffset.end(), sGBK.size() - nBefore, static_cast<int>(i));
    i += nChar;
  }
  vecOffset.push_back(static_cast<int>(nLen));
}

void WithoutNul(const char* pLine, size_t nLen, std::string& sOut) {
  sOut.assign(pLine, nLen);
  for (char& c : sOut)
    if (c == 0) c = ' ';
}

void AppendUtf8(const char* pText, size_t nLen, TextCode nCode, std::string& sOut) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pText);
  switch (nCode) {
    case TextCode::kGbk:
      AppendDoubleByte(p, nLen, GbkToUnicodeTable(), true, sOut);
      return;
    case TextCode::kBig5:
      AppendDoubleByte(p, nLen, Big5ToUnicodeTable(), false, sOut);
      return;
    case TextCode::kUtf16Le:
      AppendUtf16(p, nLen, sOut);
      return;
    case TextCode::kUtf8:
      break;
  }
  size_t nRun = 0;  // bytes of well-formed text not yet appended
  for (size_t i = 0; i < nLen;) {
    uint32_t nCodePoint = 0;
    const size_t nChar = p[i] < 0x80 ? 1 : DecodeUtf8Char(p + i, nLen - i, &nCodePoint);
    if (nChar != 0) {
      nRun += nChar;
      i += nChar;
      continue;
    }
    sOut.append(pText + i - nRun, nRun);
    nRun = 0;
    sOut += kReplacement;
    ++i;
  }
  sOut.append(pText + nLen - nRun, nRun);
}
