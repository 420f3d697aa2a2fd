/*
 * Tests the converters between GBK, BIG5, UTF-8 and UTF-16 code units. The first test round-trips
 * GBK and UTF-8 pairs and checks malformed bytes, characters outside GBK, null input and a few
 * CodeTable entries. The second compares every double-byte table entry with a CharsetCodec
 * decoding of that pair alone, and checks that CodeTable gives the lowest GBK pair for each code
 * point. The rest cover UTF-16 unit arrays allocated by the converters and released by the caller
 * with free, single code points of up to six UTF-8 bytes, and hex pairs read by x2c.
 */
#include "encoding/unicode_convert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "encoding/code_table.h"

namespace {

TEST(UnicodeConvertTest, GbkAndUtf8WithoutLocale) {
  struct Case {
    std::string gbk, utf8;
  } cases[] = {
      {"\xD6\xD0\xCE\xC4 abc\r\n", "中文 abc\r\n"},
      {"", ""},
      {"\xA3\xAC\xA1\xA3", "，。"},
  };
  for (const Case& c : cases) {
    std::string s;
    ANSIToUTF8(c.gbk.c_str(), s);
    EXPECT_EQ(s, c.utf8);
    // s still holds the UTF-8 text from the line above, so this check also shows that UTF8ToANSI
    // replaces the string's content rather than appending to it.
    EXPECT_EQ(UTF8ToANSI(c.utf8.c_str(), s), 1u);
    EXPECT_EQ(s, c.gbk);
  }
  std::string s;
  // A character outside GBK becomes the stand-in, a malformed byte "?".
  UTF8ToANSI("a😀b\xE4\xB8\xAD\xE4", s);
  EXPECT_EQ(s, "a\xA1\xFE" "b\xD6\xD0?");
  UTF8ToANSI("\xEF\xBB\xBF\xC0\xAFx", s);
  EXPECT_EQ(s, "??x");
  // The last lead byte 0xD6 has no trail byte and becomes "?", while the complete pair before it
  // still decodes; the call returns 2 here.
  EXPECT_EQ(ANSIToUTF8("\xD6\xD0\xD6", s), 2u);
  EXPECT_EQ(s, "中?");
  // Null input returns 0 and empties s, which held "中?" before.
  EXPECT_EQ(ANSIToUTF8(nullptr, s), 0u);
  EXPECT_EQ(s, "");
  // CodeTable is indexed by code point and gives the GBK code as a number: ASCII maps to itself,
  // 0x20AC to the single byte 0x80, and a code point with no GBK code to 0.
  EXPECT_EQ(CodeTable()['A'], 'A');
  EXPECT_EQ(CodeTable()[0x4E2D], 0xD6D0);
  EXPECT_EQ(CodeTable()[0x20AC], 0x80);
  EXPECT_EQ(CodeTable()[0xE000 + 0x1800], 0);  // private use without GBK code
}

// The tables are filled with one conversion per pair; every entry must be
// what decoding that pair alone gives, and the reverse table must name the
// first pair of each code unit.
TEST(UnicodeConvertTest, DoubleByteTablesEqualDecodingEachPair) {
  for (const char* sCharset : {"GBK", "BIG5"}) {
    const bool bGbk = strcmp(sCharset, "GBK") == 0;
    const unsigned short* pTable = bGbk ? GbkToUnicodeTable() : Big5ToUnicodeTable();
    CharsetCodec codec(sCharset);
    ASSERT_TRUE(codec.IsOpen());
    // Loops run lead-major and ascending, so the first pair stored for a code point is its lowest
    // pair, stored as lead * 256 + trail.
    std::vector<unsigned short> vecFirstPair(65536, 0);
    int nFilled = 0;
    for (int first = 0x81; first <= 0xFE; ++first) {
      for (int second = 0x40; second <= 0xFE; ++second) {
        if (second == 0x7F) continue;
        const char pair[2] = {static_cast<char>(first), static_cast<char>(second)};
        uint32_t cp = 0;
        // A pair the codec rejects, or one decoding above 0xFFFF, must show as 0 in the table.
        if (!codec.Decode(pair, 2, &cp) || cp > 0xFFFF) cp = 0;
        ASSERT_EQ(pTable[DoubleByteIndex(first, second)], cp) << sCharset << " " << first << " " << second;
        nFilled += cp != 0;
        if (cp != 0 && vecFirstPair[cp] == 0) vecFirstPair[cp] = static_cast<unsigned short>(first * 256 + second);
      }
    }
    // The lower bound keeps a nearly empty table and codec from passing the equality checks.
    EXPECT_GT(nFilled, 13000) << sCharset;
    if (!bGbk) continue;
    for (uint32_t cp = 0x80; cp < 65536; ++cp) {
      // The euro sign has a one-byte GBK code, so it is skipped unless some pair decodes to it.
      if (cp == 0x20AC && vecFirstPair[cp] == 0) continue;  // the one-byte euro sign
      ASSERT_EQ(CodeTable()[cp], vecFirstPair[cp]) << cp;
    }
  }
}

TEST(UnicodeConvertTest, Utf16Units) {
  unsigned short* units = nullptr;
  size_t size = 0;
  utf8_to_unicode(reinterpret_cast<unsigned char*>(const_cast<char*>("a中😀\xE4\xB8")), &units, &size);
  ASSERT_NE(units, nullptr);
  // size counts bytes: four 16-bit units make 8, two of them the surrogate pair for the emoji.
  ASSERT_EQ(size, 8u);  // the cut-off sequence ends the decoding
  EXPECT_EQ(units[0], 'a');
  EXPECT_EQ(units[1], 0x4E2D);
  EXPECT_EQ(units[2], 0xD83D);
  EXPECT_EQ(units[3], 0xDE00);
  unsigned char* utf8 = nullptr;
  unicode_to_utf8(units, size, &utf8);
  EXPECT_STREQ(reinterpret_cast<char*>(utf8), "a中😀");
  free(utf8);

  char gbk[2 * 4 + 2];
  utoGbk(reinterpret_cast<const char*>(units), gbk, 4);
  EXPECT_EQ(std::string(gbk, 6), "a\xD6\xD0\xA1\xA1" + std::string(1, '\0'));
  EXPECT_EQ(gbk[6], 0);
  free(units);

  // Even with null input a units pointer comes back and is given to free.
  utf8_to_unicode(nullptr, &units, &size);
  EXPECT_EQ(size, 0u);
  free(units);
  unicode_to_utf8(nullptr, 4, &utf8);
  EXPECT_STREQ(reinterpret_cast<char*>(utf8), "");
  free(utf8);
}

TEST(UnicodeConvertTest, OneCodePointAndHex) {
  struct Case {
    unsigned long cp;
    std::string bytes;
  } cases[] = {
      {0x41, "A"},           {0x4E2D, "\xE4\xB8\xAD"},         {0x1F600, "\xF0\x9F\x98\x80"},
      {0x200000, "\xF8\x88\x80\x80\x80"}, {0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF"},
  };
  for (const Case& c : cases) {
    unsigned char buf[6];
    int n = unicode_to_utf8_one(c.cp, buf, 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), n), c.bytes);
  }
  unsigned char buf[8];
  EXPECT_EQ(unicode_to_utf8_one(0x41, buf, 5), 0);
  EXPECT_EQ(unicode_to_utf8_one(0x80000000UL, buf, 8), 0);
  EXPECT_EQ(x2c("4e"), 'N');
  EXPECT_EQ(static_cast<unsigned char>(x2c("FF")), 0xFF);
  EXPECT_EQ(x2c(nullptr), 0);
  EXPECT_EQ(x2c(""), 0);
}

}  // namespace
