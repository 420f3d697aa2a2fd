/*
 * Decodes input text one character at a time in UTF-8, GBK, Big5 or UTF-16LE, and builds both
 * directions of the bridge on that. LineForEngine maps each code point through CodeTable to GBK
 * bytes while recording each byte's input offset, and AppendUtf8 writes input bytes back as UTF-8.
 * Both call NextUtf8 directly for UTF-8 input and NextChar otherwise. A piece that is no character
 * advances by at least one byte, so decoding always moves on.
 */
#include "programs/kavel_segment/text_bridge.h"

#include "encoding/code_table.h"
#include "encoding/unicode_convert.h"

namespace {
const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

size_t NextDoubleByte(const unsigned char* p, size_t nLeft, const unsigned short* pToUnicode,
                      int32_t* pnCodePoint) {
  *pnCodePoint = -1;
  // A lone lead byte consumes only itself, so the byte after it is read afresh; a pair whose table
  // entry is 0 consumes both bytes and reports -1.
  if (nLeft < 2 || !IsDoubleBytePair(p[0], p[1])) return 1;
  const unsigned short u = pToUnicode[DoubleByteIndex(p[0], p[1])];
  if (u != 0) *pnCodePoint = u;
  return 2;
}

size_t NextUtf16(const unsigned char* p, size_t nLeft, int32_t* pnCodePoint) {
  *pnCodePoint = -1;
  if (nLeft < 2) return 1;
  // Little-endian units: a high surrogate followed by a low one, such as 0xD83D 0xDE00, gives
  // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; an unpaired surrogate consumes two bytes and reports
  // -1, an odd last byte one.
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

// NextChar for UTF-8: ASCII and three-byte characters (the whole CJK range)
// decoded in place, everything else by the full decoder.
inline size_t NextUtf8(const unsigned char* p, size_t nLeft, int32_t* pnCodePoint) {
  const unsigned char c = p[0];
  if (c < 0x80) {
    *pnCodePoint = c;
    return 1;
  }
  if (c >= 0xE0 && c <= 0xEF && nLeft >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
    const int32_t cp = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    // Overlong forms below 0x800 and surrogates are left to the full decoder.
    if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
      *pnCodePoint = cp;
      return 3;
    }
  }
  uint32_t nCodePoint = 0;
  const size_t n = DecodeUtf8Char(p, nLeft, &nCodePoint);
  *pnCodePoint = n == 0 ? -1 : static_cast<int32_t>(nCodePoint);
  // A byte the decoder rejects is consumed alone, as -1.
  return n == 0 ? 1 : n;
}
}  // namespace

size_t NextChar(const unsigned char* p, size_t nLeft, TextCode nCode, int32_t* pnCodePoint) {
  // UTF-16 goes first, since there a byte below 0x80 is only half a code unit.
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
    default:
      return NextUtf8(p, nLeft, pnCodePoint);
  }
}

bool LineForEngine(const char* pLine, size_t nLen, TextCode nCode, std::string& sGBK,
                   std::vector<int>& vecOffset) {
  // No input byte gives more than two GBK bytes (a byte that is no character
  // becomes the two-byte stand-in), so both are written in place and cut to
  // size at the end.
  sGBK.resize(2 * nLen);
  vecOffset.resize(2 * nLen + 1);
  char* pOut = &sGBK[0];
  int* pOffset = vecOffset.data();
  size_t o = 0;
  bool bRead = true;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pLine);
  const unsigned short* pToGbk = CodeTable();
  const bool bUtf8 = nCode == TextCode::kUtf8;
  for (size_t i = 0; i < nLen;) {
    int32_t nCodePoint = -1;
    const size_t nChar = bUtf8 ? NextUtf8(p + i, nLen - i, &nCodePoint)
                               : NextChar(p + i, nLen - i, nCode, &nCodePoint);
    const int nInput = static_cast<int>(i);
    i += nChar;
    if (nCodePoint > 0 && nCodePoint < 0x80) {
      pOut[o] = static_cast<char>(nCodePoint);
      pOffset[o++] = nInput;
      continue;
    }
    if (nCodePoint < 0) bRead = false;
    const unsigned nGbk = nCodePoint > 0 && nCodePoint <= 0xFFFF ? pToGbk[nCodePoint] : 0;
    if (nGbk >= 0x8100) {
      pOut[o] = static_cast<char>(nGbk >> 8);
      pOut[o + 1] = static_cast<char>(nGbk & 0xFF);
    } else {
      pOut[o] = kGbkStandIn[0];
      pOut[o + 1] = kGbkStandIn[1];
    }
    // Both GBK bytes point at the start of their input character: a three-byte UTF-8 character at
    // input offset 5 gives offsets 5 and 5, and the next character starts at 8, so any GBK range
    // maps onto whole input characters.
    pOffset[o] = pOffset[o + 1] = nInput;
    o += 2;
  }
  // The final entry lets a range that ends at the end of the GBK text map to the end of the input.
  pOffset[o] = static_cast<int>(nLen);
  sGBK.resize(o);
  vecOffset.resize(o + 1);
  return bRead;
}

void WithoutNul(const char* pLine, size_t nLen, std::string& sOut) {
  sOut.assign(pLine, nLen);
  for (char& c : sOut)
    if (c == 0) c = ' ';
}

void AppendUtf8(const char* pText, size_t nLen, TextCode nCode, std::string& sOut) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pText);
  size_t nRun = 0;  // input bytes copied as they are, not yet appended
  const bool bUtf8 = nCode == TextCode::kUtf8;
  for (size_t i = 0; i < nLen;) {
    int32_t nCodePoint = -1;
    const size_t nChar = bUtf8 ? NextUtf8(p + i, nLen - i, &nCodePoint)
                               : NextChar(p + i, nLen - i, nCode, &nCodePoint);
    // Well-formed UTF-8 is not re-encoded but gathered into a run copied in one append: for
    // "ab\xFFc" the run "ab" is flushed at the bad byte, U+FFFD follows, and "c" is flushed after
    // the loop.
    if (bUtf8 && nCodePoint >= 0) {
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
