/*
 * Builds the text of the library's GBK table by asking iconv to convert every double-byte code to
 * UTF-32LE. GbkTableText opens one conversion descriptor, walks lead and trail bytes in the ranges
 * its header names, calls Convert once per pair and closes the descriptor; an empty string means
 * iconv offers no GBK conversion.
 */
#include "classifier_trainer/gbk_table_writer.h"

#include <iconv.h>

#include <cstdint>
#include <cstdio>

#include "classifier/text_decoder.h"

namespace kaveltc {

namespace {
// The code point of one GBK double-byte code, 0 when it has none.
uint32_t Convert(iconv_t cd, unsigned char nLead, unsigned char nTrail) {
  char sIn[2] = {static_cast<char>(nLead), static_cast<char>(nTrail)};
  unsigned char sOut[8];
  char* pIn = sIn;
  char* pOut = reinterpret_cast<char*>(sOut);
  size_t nIn = 2, nOut = sizeof(sOut);
  // Resets the conversion state so the previous code leaves nothing behind.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // A code counts only when both bytes are consumed and exactly one 4-byte UTF-32 unit comes out;
  // otherwise 0.
  if (iconv(cd, &pIn, &nIn, &pOut, &nOut) == static_cast<size_t>(-1) || nIn != 0 ||
      sizeof(sOut) - nOut != 4) {
    return 0;
  }
  // Assembles the little-endian unit into a code point.
  const uint32_t v = sOut[0] | sOut[1] << 8 | sOut[2] << 16 | static_cast<uint32_t>(sOut[3]) << 24;
  return v >= 0xE000 && v <= 0xF8FF ? 0 : v;  // private-use codes carry no text
}
}  // namespace

std::string GbkTableText() {
  iconv_t cd = iconv_open("UTF-32LE", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  std::string sOut =
      "# GBK to Unicode: per lead byte 81..FE, the code points of trail bytes\n"
      "# 40..7E and 80..FE in hex (0: no character).\n";
  char s[16];
  for (int nLead = 0x81; nLead <= 0xFE; ++nLead) {
    std::snprintf(s, sizeof(s), "%02X\t", nLead);
    sOut += s;
    for (int nTrail = 0x40; nTrail <= 0xFE; ++nTrail) {
      if (nTrail == 0x7F) continue;
      // The first value has no leading space, the rest one each, so a line is the lead byte, a tab
      // and 190 values.
      std::snprintf(s, sizeof(s), nTrail == 0x40 ? "%X" : " %X",
                    Convert(cd, static_cast<unsigned char>(nLead), static_cast<unsigned char>(nTrail)));
      sOut += s;
    }
    sOut += "\n";
  }
  iconv_close(cd);
  return sOut;
}

}  // namespace kaveltc
