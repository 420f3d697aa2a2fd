/*
 * Tests CTextDecoder on UTF-8 and on GBK, the latter through a CGbkTable parsed from the tiny
 * table text, and checks that damaged table texts are refused. Each input goes through two Decode
 * calls split at a byte offset and then Finish, so the results must not depend on where the split
 * falls. In the expected codes, X is kInvalidChar: in UTF-8 one X stands for each byte that forms
 * no character, and in GBK for an unmapped pair or a stray byte. A refused table must end up
 * empty, so lookups then give X.
 */
#include "classifier/text_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classifier/tiny_data.h"

namespace kaveltc {
namespace {

// Short name that keeps the expected code lists readable.
constexpr uint32_t X = kInvalidChar;

std::vector<uint32_t> Decode(const std::string& s, bool bUtf8, const CGbkTable* pGbk,
                             size_t nSplit = std::string::npos) {
  std::vector<uint32_t> vec;
  CTextDecoder decoder(bUtf8, pGbk);
  // With the default npos, the whole text goes to the first call and the second gets zero bytes.
  if (nSplit > s.size()) nSplit = s.size();
  decoder.Decode(s.data(), nSplit, &vec);
  decoder.Decode(s.data() + nSplit, s.size() - nSplit, &vec);
  decoder.Finish(&vec);
  return vec;
}

// Returned by value. If parsing fails, the test is marked failed and the table comes back empty.
CGbkTable TinyTable() {
  CGbkTable table;
  std::string sError;
  EXPECT_TRUE(table.Parse(TinyGbkTableText(), "tiny", &sError)) << sError;
  return table;
}

TEST(TextDecoderTest, Utf8) {
  struct Case {
    const char* sInput;
    std::vector<uint32_t> vecCodes;
  } kCases[] = {
      {"a中", {'a', 0x4E2D}},
      {"\xF0\x9F\x9A\x80", {0x1F680}},
      {"\xC0\xAF", {X, X}},            // overlong
      {"\xED\xA0\x80", {X, X, X}},     // surrogate
      {"\xF4\x90\x80\x80", {X, X, X, X}},  // above U+10FFFF
      {"\xE4\xB8" "a", {X, X, 'a'}},   // cut character inside the text
      {"a\xE4\xB8", {'a', X, X}},      // cut character at the end
      {"\x80\xFF", {X, X}},
  };
  for (const Case& c : kCases) EXPECT_EQ(Decode(c.sInput, true, nullptr), c.vecCodes) << c.sInput;
}

TEST(TextDecoderTest, Gbk) {
  const CGbkTable table = TinyTable();
  struct Case {
    const char* sInput;
    std::vector<uint32_t> vecCodes;
  } kCases[] = {
      {"\xD6\xD0\xCE\xC4" "a", {0x4E2D, 0x6587, 'a'}},
      {"\xB0\xA1", {X}},           // a code the table has no character for
      {"\x81\x30", {X, '0'}},      // trail byte out of range: the ASCII byte stays
      {"\x80" "a\xFF", {X, 'a', X}},
      {"a\xD6", {'a', X}},         // lead byte at the end
  };
  for (const Case& c : kCases) EXPECT_EQ(Decode(c.sInput, false, &table), c.vecCodes) << c.sInput;
}

TEST(TextDecoderTest, EverySplitGivesTheSameCodes) {
  const CGbkTable table = TinyTable();
  // Both texts hold multi-byte characters, cut sequences and invalid bytes, so some split offsets
  // fall inside a sequence. Every offset from 0 to the full length is tried.
  const std::string sUtf8 = "x中🚀\xE4\xB8 \xC0文";
  const std::string sGbk = "x\xD6\xD0\xCE\xC4\x81\x30\xC3\xA8\xD6";
  for (size_t i = 0; i <= sUtf8.size(); ++i) {
    EXPECT_EQ(Decode(sUtf8, true, nullptr), Decode(sUtf8, true, nullptr, i)) << i;
  }
  for (size_t i = 0; i <= sGbk.size(); ++i) {
    EXPECT_EQ(Decode(sGbk, false, &table), Decode(sGbk, false, &table, i)) << i;
  }
}

TEST(TextDecoderTest, DamagedTablesAreRefused) {
  const std::string sGood = TinyGbkTableText();
  // nSecond is where the line for lead byte 82 starts and nThird where the 83 line starts. Each
  // case splices text around these points.
  const size_t nSecond = sGood.find("\n82\t") + 1;
  const size_t nThird = sGood.find("\n83\t") + 1;
  struct Case {
    const char* sName;
    std::string sText;
    const char* sMessage;
  } kCases[] = {
      {"empty", "", "ends before"},
      {"truncated", sGood.substr(0, sGood.size() / 2), "line"},
      {"line missing", sGood.substr(0, nSecond) + sGood.substr(nThird), "in order"},
      {"short line", sGood.substr(0, nSecond - 3) + "\n" + sGood.substr(nSecond), "190"},
      {"long line", sGood.substr(0, nSecond - 1) + " 0\n" + sGood.substr(nSecond), "extra"},
      {"not hex", sGood.substr(0, nSecond - 2) + "G\n" + sGood.substr(nSecond), "190"},
      {"beyond Unicode", sGood.substr(0, nSecond - 2) + "110000\n" + sGood.substr(nSecond), "190"},
  };
  for (const Case& c : kCases) {
    // Starts from a good table, so the test shows that a failed Parse clears what was there.
    CGbkTable table = TinyTable();
    std::string sError;
    EXPECT_FALSE(table.Parse(c.sText, "t.table", &sError)) << c.sName;
    EXPECT_NE(std::string::npos, sError.find(c.sMessage)) << c.sName << ": " << sError;
    EXPECT_TRUE(table.Empty()) << c.sName;
    // 中 (D6D0) is mapped in the good table, so X here means its data is really gone.
    EXPECT_EQ(X, table.Lookup(0xD6, 0xD0)) << c.sName;
  }
}

}  // namespace
}  // namespace kaveltc
