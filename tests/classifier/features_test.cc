/*
 * Tests the feature extractor on UTF-8 text decoded to code points and fed to CFeatureExtractor
 * between Begin and End, comparing the emitted keys and their n-gram texts with expected lists.
 * The cases show case and full-width folding, digit runs becoming "0", blanks collapsing into
 * "\s", and the markers "\b" and "\e" framing the document. Other tests check that feeding the
 * codes one at a time gives the same keys, and that ParseNgram and NgramText turn texts and
 * symbols into each other.
 */
#include "classifier/features.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classifier/text_decoder.h"

namespace kaveltc {
namespace {

std::vector<uint32_t> Codes(const std::string& sUtf8) {
  std::vector<uint32_t> vec;
  // UTF-8 mode needs no GBK table. Finish is called so that the bytes of a character cut at the
  // end still yield codes.
  CTextDecoder decoder(true, nullptr);
  decoder.Decode(sUtf8.data(), sUtf8.size(), &vec);
  decoder.Finish(&vec);
  return vec;
}

// The n-gram texts of a document, in the order the extractor emits them.
std::vector<std::string> Grams(const std::string& sUtf8, size_t* pSymbols = nullptr) {
  std::vector<uint64_t> vecKeys;
  std::vector<std::string> vecTexts;
  CFeatureExtractor extractor;
  // The sink receives one text per emitted key, so the check below can compare the two vectors
  // length for length.
  extractor.SetTextSink(&vecTexts);
  const std::vector<uint32_t> vecCodes = Codes(sUtf8);
  extractor.Begin(&vecKeys);
  extractor.Add(vecCodes.data(), vecCodes.size(), &vecKeys);
  extractor.End(&vecKeys);
  // The symbol count is read after End, once the whole document has gone through.
  if (pSymbols != nullptr) *pSymbols = extractor.Symbols();
  EXPECT_EQ(vecKeys.size(), vecTexts.size());
  return vecTexts;
}

TEST(FeaturesTest, FoldsAndFramesTheText) {
  struct Case {
    const char* sInput;
    std::vector<std::string> vecGrams;
  } kCases[] = {
      {"Ab", {"a", "\\ba", "b", "ab", "\\bab", "b\\e", "ab\\e"}},
      // Full-width letters and digits fold; a run of digits is one "0".
      {"Ａ１２3", {"a", "\\ba", "0", "a0", "\\ba0", "0\\e", "a0\\e"}},
      // Blanks of every kind collapse into one and vanish at both ends.
      {" \tx \t\xE3\x80\x80y  ", {"x", "\\bx", "x\\s", "\\bx\\s", "y", "\\sy", "x\\sy", "y\\e", "\\sy\\e"}},
      // Undecodable bytes count as blanks; a backslash is escaped.
      {"a\xFF\\", {"a", "\\ba", "a\\s", "\\ba\\s", "\\\\", "\\s\\\\", "a\\s\\\\", "\\\\\\e",
                   "\\s\\\\\\e"}},
      {"", {"\\b\\e"}},
      {" \r\n ", {"\\b\\e"}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Grams(c.sInput), c.vecGrams) << c.sInput;
  }
  // Starts at 1 so that the expected 0 can only come from the extractor.
  size_t nSymbols = 1;
  // Only blanks and a UTF-8 byte-order mark, so no symbol is counted.
  Grams("  \xEF\xBB\xBF ", &nSymbols);
  EXPECT_EQ(0u, nSymbols);
  // Two characters with a blank between them count as 2: the blank is not a symbol.
  Grams("中 文", &nSymbols);
  EXPECT_EQ(2u, nSymbols);
}

TEST(FeaturesTest, PiecesGiveTheSameKeysAsTheWhole) {
  const std::vector<uint32_t> vecCodes = Codes("Ｎｅｗｓ 2024年  新款手机🚀发布 ok ");
  CFeatureExtractor extractor;
  std::vector<uint64_t> vecWhole, vecPieces;
  extractor.Begin(&vecWhole);
  extractor.Add(vecCodes.data(), vecCodes.size(), &vecWhole);
  extractor.End(&vecWhole);
  extractor.Begin(&vecPieces);
  // One code per Add call, so any n-gram state must carry over between calls.
  for (uint32_t c : vecCodes) extractor.Add(&c, 1, &vecPieces);
  extractor.End(&vecPieces);
  EXPECT_EQ(vecWhole, vecPieces);
}

TEST(FeaturesTest, NgramTextsParseBackToTheirKeys) {
  for (const std::string& s : Grams("Hi, 中文\\ 🚀 3")) {
    std::vector<uint32_t> vecSymbols;
    ASSERT_TRUE(ParseNgram(s, &vecSymbols)) << s;
    EXPECT_EQ(s, NgramText(vecSymbols.data(), static_cast<int>(vecSymbols.size())));
  }
  std::vector<uint32_t> vec;
  // Refused: empty text, a lone or unknown escape, four symbols, a raw space, a cut UTF-8
  // character and an invalid byte.
  for (const char* s : {"", "\\", "\\x", "abcd", "a b", "\xE4\xB8", "\xFF"}) {
    EXPECT_FALSE(ParseNgram(s, &vec)) << s;
  }
  const uint32_t ab[] = {'a', 'b'};
  // A key depends both on the length and on the symbols.
  EXPECT_NE(NgramKey(ab, 2), NgramKey(ab, 1));
  EXPECT_NE(NgramKey(ab, 1), NgramKey(ab + 1, 1));
}

}  // namespace
}  // namespace kaveltc
