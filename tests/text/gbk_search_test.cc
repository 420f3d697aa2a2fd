#include "text/gbk_search.h"

#include <string>

#include <gtest/gtest.h>

namespace {
TEST(GbkFindTest, MatchesOnlyOnCharacterBoundaries) {
  // "中国" is D6 D0 B9 FA; the bytes D0 B9 straddle its two characters.
  const std::string sText = "\xD6\xD0\xB9\xFA" "ab\xD6\xD0";
  struct Case {
    std::string sWord;
    size_t nFrom;
    size_t nExpected;
  } kCases[] = {
      {"\xD0\xB9", 0, std::string::npos},  // trailing byte + leading byte
      {"\xB9\xFA", 0, 2},
      {"\xD6\xD0", 0, 0},
      {"\xD6\xD0", 2, 6},
      {"b\xD6", 0, 5},
      {"", 0, std::string::npos},
      {sText + "x", 0, std::string::npos},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(GbkFind(sText, c.sWord, c.nFrom), c.nExpected) << c.sWord << " from " << c.nFrom;
  // A lone lead byte at the end is a character of its own.
  EXPECT_EQ(GbkFind(std::string("a\xD6"), std::string("\xD6")), 1u);
}
}  // namespace
