/*
 * Checks the byte-level character helpers for GBK and UTF-8: the byte length of one character, the
 * code of the next character, a search aligned to two-byte codes, counts of single- and multi-byte
 * characters, and the longest prefix that ends on a character boundary.
 */
#include "text/gbk_char.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(GetcharTest, TakesOneOrTwoBytes) {
  char sChar[8];
  EXPECT_EQ(Getchar("\xD6\xD0x", sChar), 2u);
  EXPECT_STREQ(sChar, "\xD6\xD0");
  EXPECT_EQ(Getchar("\xD6", sChar), 1u);  // lone high byte at the end
  EXPECT_EQ(Getchar("", sChar), 0u);
  // Empty and null text both give 0 bytes.
  EXPECT_EQ(Getchar(nullptr, sChar), 0u);
  EXPECT_EQ(GetUTF8Char("\xE4\xB8\xAD!", sChar), 3u);
  EXPECT_EQ(GetUTF8Char("\xE4\xB8", sChar), 2u);  // cut to the bytes left
  EXPECT_EQ(GetUTF8Char("\xFC", sChar), 1u);
}

TEST(GetCharCodeTest, PairsFoldsAndStopsAtTheEnd) {
  const char sText[] = "\xB0\xA1Z\xC4";
  size_t i = 0;
  // A pair gives high byte * 256 + low byte and moves i past both bytes; the ASCII Z comes back
  // lower-case and moves i by one.
  EXPECT_EQ(GetCharCode(sText, i, 4), 0xB0A1u);
  EXPECT_EQ(i, 2u);
  EXPECT_EQ(GetCharCode(sText, i, 4), static_cast<size_t>('z'));
  EXPECT_EQ(GetCharCode(sText, i, 4), 0xC4u);  // last byte stands alone
  EXPECT_EQ(i, 4u);
  // At the end the code is 0 and i stays at 4.
  EXPECT_EQ(GetCharCode(sText, i, 4), 0u);
  size_t j = 0;
  EXPECT_EQ(GetCharCode(nullptr, j, 3), 0u);
  // Null text still moves the index by one.
  EXPECT_EQ(j, 1u);
}

TEST(CCFindTest, OnlyAlignedFirstOccurrence) {
  // "\xA1\xA2\xA1\xA3": the code A2 A1 first occurs at offset 1.
  const char sTable[] = "\xA1\xA2\xA1\xA3\xA2\xA1";
  // A2A1 also sits at the aligned offset 4, yet the search gives null: only the first occurrence
  // is taken, and it starts at an odd offset.
  EXPECT_EQ(CC_Find(sTable, "\xA1\xA3"), sTable + 2);
  EXPECT_EQ(CC_Find(sTable, "\xA2\xA1"), nullptr);
  EXPECT_EQ(CC_Find(sTable, "\xB0\xA1"), nullptr);
  EXPECT_EQ(CC_Find(sTable, ""), nullptr);
  EXPECT_EQ(CC_Find(nullptr, "a"), nullptr);
}

TEST(CharStatTest, CountsGbkAndUtf8Units) {
  size_t nSingle = 9, nMulti = 9;
  // The units counted are a, b and two pairs; the blank, the tab and CR LF are not counted, and
  // both counters start over from 9. The result is the sum, 2 + 2 = 4.
  EXPECT_EQ(CharStat("a \xD6\xD0\t\xCE\xC4\r\nb", nSingle, nMulti, false), 4);
  EXPECT_EQ(nSingle, 2u);
  EXPECT_EQ(nMulti, 2u);
  EXPECT_EQ(CharStat("\xE4\xB8\xAD" "a", nSingle, nMulti, true), 2);
  EXPECT_EQ(CharStat(nullptr, nSingle, nMulti, true), 0);
}

TEST(CharBoundaryPrefixTest, NeverEndsInsideACharacter) {
  struct Case {
    const char* sText;
    size_t nMax;
    bool bUTF8;
    size_t nExpected;
  };
  const Case kCases[] = {
      {"ab\xD6\xD0", 3, false, 2},          // GBK pair cut in half
      {"ab\xD6\xD0", 4, false, 4},          // fits whole
      {"\x81\x30\x81\x30x", 3, false, 0},  // GB18030 four-byte unit
      {"\x81\x30\x81\x30x", 4, false, 4},
      {"a\xE4\xB8\xAD" "b", 3, true, 1},      // three-byte UTF-8 cut
      {"a\xE4\xB8\xAD" "b", 4, true, 4},
      {"\xF0\x9F\x98\x80z", 2, true, 0},  // emoji
      {"\x80\x80\x80\x80\x80\x80", 3, true, 3},  // malformed: cut where asked
      {"short", 99, true, 5},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(CharBoundaryPrefix(c.sText, strlen(c.sText), c.nMax, c.bUTF8), c.nExpected)
        << c.sText << " max " << c.nMax;
}

}  // namespace
