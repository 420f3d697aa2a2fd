// Sentiment words in context: negation and degree words before them (GBK).
#include "document/sentiment_negation.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

const char kNot[] = "\xB2\xBB";                 // 不
const char kNotHave[] = "\xC3\xBB\xD3\xD0";     // 没有
const char kVery[] = "\xBA\xDC";                // 很
const char kThatMuch[] = "\xC4\xC7\xC3\xB4";    // 那么
const char kRoom[] = "\xB7\xBF\xBC\xE4";        // 房间
const char kIs[] = "\xCA\xC7";                  // 是
const char kABit[] = "\xD3\xD0\xB5\xE3";        // 有点

TEST(SentimentInContextTest, NegationTurnsRoundDegreeDoublesDiminisherHalves) {
  struct Case {
    int nScore;
    const char* sPrev;
    const char* sPrevPrev;
    int nExpected;
  };
  const Case kCases[] = {
      {3, kNot, nullptr, -3},       // 不 好
      {-3, kNotHave, kRoom, 3},     // 房间 没有 问题
      {5, kVery, kNot, -5},         // 不 很 满意
      {5, kThatMuch, kNotHave, -5}, // 没有 那么 干净
      {3, kIs, kNot, -3},           // 不 是 好
      {3, kVery, kRoom, 6},         // 房间 很 好: stronger
      {-3, kVery, nullptr, -6},     // 很 差
      {3, kIs, kRoom, 3},           // a link word alone changes nothing
      {3, kRoom, kNot, 3},          // 不 房间 好: the negation is too far
      {3, kVery, kVery, 6},
      {3, nullptr, nullptr, 3},     // first word of a sentence
      {0, kNot, nullptr, 0},
      {-5, kABit, kRoom, -2},       // 房间 有点 脏: milder
      {5, kABit, kNot, -5},         // 不 有点 满意: still negated
  };
  for (const Case& c : kCases)
    EXPECT_EQ(SentimentInContext(c.nScore, c.sPrev, c.sPrevPrev), c.nExpected)
        << c.nScore << " " << (c.sPrev ? c.sPrev : "-") << " " << (c.sPrevPrev ? c.sPrevPrev : "-");
  EXPECT_EQ(NegatorDistance(kNot, kRoom), 1);
  EXPECT_EQ(NegatorDistance(kVery, kNot), 2);
  EXPECT_EQ(NegatorDistance(kRoom, kNot), 0);
  EXPECT_EQ(NegatorDistance(nullptr, kNot), 0);
  EXPECT_FALSE(IsNegationWord(""));
  EXPECT_FALSE(IsDegreeWord(nullptr));
}

// The rules read the lists through a table of packed texts: every listed word
// has its parts there, and texts around them (prefixes, extensions, other
// characters, long texts) have none they do not have in the lists.
TEST(SentimentRolesTest, TableAgreesWithTheLists) {
  EXPECT_EQ(SentimentRoles(kNot), unsigned(kNegationRole));
  EXPECT_EQ(SentimentRoles(kVery), unsigned(kDegreeRole));
  EXPECT_EQ(SentimentRoles(kABit), unsigned(kDiminisherRole));
  EXPECT_EQ(SentimentRoles(kIs), unsigned(kLinkRole));
  EXPECT_EQ(SentimentRoles(kThatMuch), unsigned(kDegreeRole));
  EXPECT_EQ(SentimentRoles(kRoom), 0u);
  EXPECT_EQ(SentimentRoles(""), 0u);
  EXPECT_EQ(SentimentRoles(nullptr), 0u);
  // Texts made of the characters of listed words, up to five characters.
  const std::string kChars[] = {kNot, kVery, "\xCC\xAB", "\xC3\xBB", "\xD3\xD0", "\xB5\xE3",
                                "\xCA\xC7", "\xC9\xCF", "a", "\xB6\xF9"};
  const unsigned kSeed = 7;
  std::mt19937 random(kSeed);
  for (int k = 0; k < 20000; ++k) {
    std::string sText;
    const int nChars = 1 + static_cast<int>(random() % 5);
    for (int c = 0; c < nChars; ++c) sText += kChars[random() % (sizeof(kChars) / sizeof(kChars[0]))];
    const unsigned nRoles = SentimentRoles(sText.c_str());
    ASSERT_EQ((nRoles & kNegationRole) != 0, IsNegationWord(sText.c_str())) << sText;
    ASSERT_EQ((nRoles & kDegreeRole) != 0, IsDegreeWord(sText.c_str())) << sText;
  }
}

}  // namespace
