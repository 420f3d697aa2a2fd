// Character tables built from the C library's converters.
#include "encoding/code_table.h"

#include <iconv.h>

#include <cstring>
#include <vector>

// Each direction is opened on its own; one the C library cannot open is not stored, and Decode or
// Encode then fail.
CharsetCodec::CharsetCodec(const char* sCharset) {
  iconv_t dec = iconv_open("UTF-32LE", sCharset);
  iconv_t enc = iconv_open(sCharset, "UTF-32LE");
  if (dec != reinterpret_cast<iconv_t>(-1)) m_pDecoder = dec;
  if (enc != reinterpret_cast<iconv_t>(-1)) m_pEncoder = enc;
}

CharsetCodec::~CharsetCodec() {
  if (m_pDecoder != nullptr) iconv_close(static_cast<iconv_t>(m_pDecoder));
  if (m_pEncoder != nullptr) iconv_close(static_cast<iconv_t>(m_pEncoder));
}

bool CharsetCodec::Decode(const char* pBytes, size_t nLen, uint32_t* pCodePoint) {
  if (m_pDecoder == nullptr || pBytes == nullptr || nLen == 0 || nLen > 8) return false;
  iconv_t cd = static_cast<iconv_t>(m_pDecoder);
  // Resets the shift state so no earlier call affects this character.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // A local copy because iconv takes a non-const input pointer; at most 8 bytes fit.
  char in[8];
  memcpy(in, pBytes, nLen);
  char out[16];
  char* pIn = in;
  char* pOut = out;
  size_t nIn = nLen;
  size_t nOut = sizeof(out);
  // Success needs all input used and, after the flush, exactly one 4-byte UTF-32LE unit, assembled
  // little-endian from out[3] down.
  if (iconv(cd, &pIn, &nIn, &pOut, &nOut) == static_cast<size_t>(-1) || nIn != 0) return false;
  if (iconv(cd, nullptr, nullptr, &pOut, &nOut) == static_cast<size_t>(-1)) return false;
  if (pOut - out != 4) return false;
  uint32_t cp = 0;
  for (int k = 3; k >= 0; --k) cp = cp * 256 + static_cast<unsigned char>(out[k]);
  *pCodePoint = cp;
  return true;
}

// pOut must hold up to 8 bytes; returns the count written, 0 when the charset has no code for the
// code point or the encoder is missing.
size_t CharsetCodec::Encode(uint32_t nCodePoint, char* pOut) {
  if (m_pEncoder == nullptr || pOut == nullptr) return 0;
  iconv_t cd = static_cast<iconv_t>(m_pEncoder);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[4];
  for (int k = 0; k < 4; ++k) in[k] = static_cast<char>((nCodePoint >> (8 * k)) & 0xFF);
  char out[8];
  char* pIn = in;
  char* pDst = out;
  size_t nIn = 4;
  size_t nOut = sizeof(out);
  if (iconv(cd, &pIn, &nIn, &pDst, &nOut) == static_cast<size_t>(-1) || nIn != 0) return 0;
  size_t nLen = static_cast<size_t>(pDst - out);
  memcpy(pOut, out, nLen);
  return nLen;
}

namespace {

// Every well-formed pair of the encoding into its table; the first pair seen
// for a code unit wins in the reverse table (when one is given). GBK and BIG5
// keep no state between characters, so one conversion call per pair gives
// what CharsetCodec::Decode gives, without its resets.
void FillDoubleByte(const char* sCharset, std::vector<unsigned short>& toUnicode,
                    std::vector<unsigned short>* pFromUnicode) {
  iconv_t cd = iconv_open("UTF-32LE", sCharset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return;
  // Leads 0x81..0xFE, trails 0x40..0xFE without 0x7F; a failed pair resets the converter and is
  // skipped, as is any result that is not one code unit from 1 to 0xFFFF.
  for (int first = 0x81; first <= 0xFE; ++first) {
    for (int second = 0x40; second <= 0xFE; ++second) {
      if (second == 0x7F) continue;
      char pair[2] = {static_cast<char>(first), static_cast<char>(second)};
      unsigned char out[16];
      char* pIn = pair;
      char* pOut = reinterpret_cast<char*>(out);
      size_t nIn = 2;
      size_t nOut = sizeof(out);
      if (iconv(cd, &pIn, &nIn, &pOut, &nOut) == static_cast<size_t>(-1)) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        continue;
      }
      if (nIn != 0 || sizeof(out) - nOut != 4) continue;
      // out[3] is widened before the shift, so a byte of 0x80 or more cannot overflow a signed
      // int.
      const uint32_t cp = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<uint32_t>(out[3]) << 24);
      if (cp == 0 || cp > 0xFFFF) continue;
      toUnicode[DoubleByteIndex(static_cast<unsigned char>(first),
                                static_cast<unsigned char>(second))] = static_cast<unsigned short>(cp);
      // Leads and trails ascend, so the pair kept is the smallest pair code of that code unit.
      if (pFromUnicode != nullptr && (*pFromUnicode)[cp] == 0) {
        (*pFromUnicode)[cp] = static_cast<unsigned short>(first * 256 + second);
      }
    }
  }
  iconv_close(cd);
}

// Each encoding's tables are built on first use, so a program that reads one
// encoding does not pay for the other.
struct GbkTables {
  std::vector<unsigned short> unicodeToGbk = std::vector<unsigned short>(65536, 0);
  std::vector<unsigned short> gbkToUnicode = std::vector<unsigned short>(kDoubleByteTableSize, 0);
};

const GbkTables& GetGbkTables() {
  // A function-local static is initialized once even with many threads; the tables are never
  // freed, so they outlive other static objects.
  static const GbkTables* pTables = [] {
    GbkTables* t = new GbkTables;
    // ASCII maps to itself; the pair scan only fills code units still zero.
    for (int c = 0; c < 0x80; ++c) t->unicodeToGbk[c] = static_cast<unsigned short>(c);
    FillDoubleByte("GBK", t->gbkToUnicode, &t->unicodeToGbk);
    // If no pair maps to U+20AC, that code unit gets the single byte 0x80.
    if (t->unicodeToGbk[0x20AC] == 0) t->unicodeToGbk[0x20AC] = 0x80;
    return t;
  }();
  return *pTables;
}

const std::vector<unsigned short>& GetBig5Table() {
  static const std::vector<unsigned short>* pTable = [] {
    auto* t = new std::vector<unsigned short>(kDoubleByteTableSize, 0);
    FillDoubleByte("BIG5", *t, nullptr);
    return t;
  }();
  return *pTable;
}

}  // namespace

// Indexed by code unit; a value of 0x100 or more holds the lead byte high and the trail low.
const unsigned short* CodeTable() { return GetGbkTables().unicodeToGbk.data(); }
const unsigned short* GbkToUnicodeTable() { return GetGbkTables().gbkToUnicode.data(); }
const unsigned short* Big5ToUnicodeTable() { return GetBig5Table().data(); }
