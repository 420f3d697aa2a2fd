#include "programs/kavel_segment/text_bridge.h"

#include "encoding/code_table.h"
#include "encoding/unicode_convert.h"

namespace {
const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

size_t NextDoubleByte(const unsigned char* p, size_t nLeft, const unsigned short* pToUnicode,
                      int32_t* pnCodePoint) {
  *pnCodePoint = -1;
  if (nLeft < 2 || !IsDoubleBytePair(p[0], p[1])) return 1;
  const unsigned short u = pToUnicode[DoubleByteIndex(p[0], p[1])];
  if (u != 0) *pnCodePoint = u;
  return 2;
}

size_t NextUtf16(const unsigned char* p, size_t nLeft, int32_t* pnCodePoint) {
  *pnCodePoint = -1;
  if (nLeft < 2) return 1;
  const int32_t u = p[0] | (p[1] << 8);
  if (u >= 0xD800 && u <= 0xDBFF && nLeft >= 4) {
    const int32_t lo = p[2] | (p[3] << 8);
    if (lo >= 0xDC00 && lo <= 0xDFFF) {
      *pnCodePoint = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
      return 4;
    }
  }
  if (u < 0xD800 || u > 0xDFFF) *pnCodePoint = u;
  return 2;
}
}  // namespace

size_t NextChar(const unsigned char* p, size_t nLeft, TextCode nCode, int32_t* pnCodePoint) {
  if (nCode == TextCode::kUtf16Le) return NextUtf16(p, nLeft, pnCodePoint);
  if (p[0] < 0x80) {
    *pnCodePoint = p[0];
    return 1;
  }
  switch (nCode) {
    case TextCode::kGbk:
      if (p[0] == 0x80) {  // the euro sign's one-byte code
        *pnCodePoint = 0x20AC;
        return 1;
      }
      return NextDoubleByte(p, nLeft, GbkToUnicodeTable(), pnCodePoint);
    case TextCode::kBig5:
      return NextDoubleByte(p, nLeft, Big5ToUnicodeTable(), pnCodePoint);
    default: {
      uint32_t nCodePoint = 0;
      const size_t n = DecodeUtf8Char(p, nLeft, &nCodePoint);
      *pnCodePoint = n == 0 ? -1 : static_cast<int32_t>(nCodePoint);
      return n == 0 ? 1 : n;
    }
  }
}

void LineForEngine(const char* pLine, size_t nLen, TextCode nCode, std::string& sGBK,
                   std::vector<int>& vecOffset) {
  sGBK.clear();
  vecOffset.clear();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pLine);
  const unsigned short* pToGbk = CodeTable();
  for (size_t i = 0; i < nLen;) {
    int32_t nCodePoint = -1;
    const size_t nChar = NextChar(p + i, nLen - i, nCode, &nCodePoint);
    const size_t nBefore = sGBK.size();
    const unsigned nGbk = nCodePoint > 0 && nCodePoint <= 0xFFFF ? pToGbk[nCodePoint] : 0;
    if (nCodePoint > 0 && nCodePoint < 0x80) {
      sGBK += static_cast<char>(nCodePoint);
    } else if (nGbk >= 0x8100) {
      sGBK += static_cast<char>(nGbk >> 8);
      sGBK += static_cast<char>(nGbk & 0xFF);
    } else {
      sGBK += kGbkStandIn;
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
  size_t nRun = 0;  // input bytes copied as they are, not yet appended
  for (size_t i = 0; i < nLen;) {
    int32_t nCodePoint = -1;
    const size_t nChar = NextChar(p + i, nLen - i, nCode, &nCodePoint);
    if (nCode == TextCode::kUtf8 && nCodePoint >= 0) {
      nRun += nChar;
    } else {
      sOut.append(pText + i - nRun, nRun);
      nRun = 0;
      if (nCodePoint < 0) sOut += kReplacement;
      else if (nCodePoint < 0x80) sOut += static_cast<char>(nCodePoint);
      else ::AppendUtf8(static_cast<uint32_t>(nCodePoint), sOut);
    }
    i += nChar;
  }
  sOut.append(pText + nLen - nRun, nRun);
}
