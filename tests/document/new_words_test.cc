// Joining new-word candidates (SetNewWord) over hand-built records, without
// a data set.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/key_word_finder.h"
#include "record_text.h"

namespace {
// Tag texts and ids are copied as given into each hand-built record; kGood's adjective tag is what
// makes RefusedPairs turn down 折叠+好.
const TaggedWord kFold = {"折叠", "v", 69};
const TaggedWord kScreen = {"屏", "n", 21};
const TaggedWord kPhone = {"手机", "n", 21};
const TaggedWord kBuy = {"买", "v", 69};
const TaggedWord kSell = {"卖", "v", 69};
const TaggedWord kAh = {"啊", "n", 21};
const TaggedWord kGood = {"好", "a", 0};

class NewWordTest : public ::testing::Test {
 protected:
  // The finder is built with two null arguments and FUNC_KEYWORD, and the one document is scanned
  // here, so every TEST_F starts from the same handles and counts.
  NewWordTest() : m_finder(nullptr, nullptr, FUNC_KEYWORD) {
    // "折叠 屏 手机" three times in different company, plus other pairs.
    RecordText doc{kBuy, kFold, kScreen, kPhone, kFullStop, kSell, kFold, kScreen, kPhone,
                   kGood, kFold, kScreen, kPhone, kBuy, kAh, kAh, {"New", "nx", 93},
                   {"York", "nx", 93}, {"苹果", "n", 21}, {"Pay", "nx", 93}, kFullStop};
    m_finder.Scan(doc.Text(), doc.Count(), doc.Records());
  }
  // Word texts are held in GBK, so Handle converts the UTF-8 test text first; Word needs a text
  // that is already in the list.
  int Handle(const char* sUtf8) { return m_finder.FindWord(Gbk(sUtf8).c_str()); }
  const _tWordAV& Word(const char* sUtf8) { return m_finder.GetWordList()[Handle(sUtf8)]; }
  size_t Size() { return m_finder.GetWordList().size(); }
  CKeyWordFinder m_finder;
};

TEST_F(NewWordTest, CandidatesGrowByJoiningAgain) {
  const size_t nBefore = Size();
  // A result of 0 alone does not show that a join happened; the list size does, here one new entry
  // for 折叠屏.
  EXPECT_EQ(m_finder.SetNewWord(Handle("折叠"), Handle("屏"), 3), 0);
  ASSERT_EQ(Size(), nBefore + 1);
  const _tWordAV& pair = Word("折叠屏");
  EXPECT_EQ(pair.unit_count, 2);
  EXPECT_EQ(pair.pos, "n_new");
  EXPECT_EQ(pair.pos_id, 32);
  EXPECT_EQ(pair.freq, 3);
  // A joined word takes the positions of its first part: 折叠 occurs three times and is always
  // followed by 屏.
  EXPECT_EQ(pair.vecInvertList, Word("折叠").vecInvertList);
  // Left neighbours: the words before each occurrence; right: after the pair.
  std::vector<int> vecLeft, vecRight;
  for (const _word_freq& item : pair.vecLV) vecLeft.push_back(item.handle);
  for (const _word_freq& item : pair.vecRV) vecRight.push_back(item.handle);
  // The three left neighbours are 买, 卖 and 好; the only right neighbour is 手机.
  EXPECT_EQ(vecLeft.size(), 3u);
  EXPECT_EQ(vecRight, std::vector<int>{Handle("手机")});

  // Joining the new pair with 手机 builds on the first join and gives a three-unit word.
  EXPECT_EQ(m_finder.SetNewWord(Handle("折叠屏"), Handle("手机"), 3), 0);
  const _tWordAV& triple = Word("折叠屏手机");
  EXPECT_EQ(triple.unit_count, 3);
  EXPECT_EQ(triple.vecInvertList, Word("折叠").vecInvertList);
  EXPECT_EQ(triple.vecRV.size(), 3u);  // 。 好 买 ... after each occurrence
  EXPECT_EQ(m_finder.GetNewWordInfo().size(), 2u);
  // Joining the same pair again changes nothing.
  EXPECT_EQ(m_finder.SetNewWord(Handle("折叠"), Handle("屏"), 3), 0);
  EXPECT_EQ(m_finder.GetNewWordInfo().size(), 2u);
}

TEST_F(NewWordTest, RefusedPairs) {
  struct Case {
    const char* sPrev;
    const char* sNext;
    int nResult;
  } kCases[] = {
      {"啊", "啊", 0},        // a doubled single character
      {"折叠", "好", 0},      // the second part is an adjective
      {"手机", "折叠", 0},    // never adjacent
      {"屏", "折叠", 0},      // never adjacent either
  };
  const size_t nBefore = Size();
  for (const Case& c : kCases)
    EXPECT_EQ(m_finder.SetNewWord(Handle(c.sPrev), Handle(c.sNext), 2), c.nResult)
        << c.sPrev << "+" << c.sNext;
  // Refused pairs also return 0, so only the unchanged size and the empty new-word info set them
  // apart from a join.
  EXPECT_EQ(Size(), nBefore);
  EXPECT_TRUE(m_finder.GetNewWordInfo().empty());
}

TEST(NewWordLimitTest, JoinedTextsAboveFortyBytesAreRefused) {
  CKeyWordFinder finder(nullptr, nullptr, FUNC_KEYWORD);
  // Eleven two-byte GBK characters make 22 bytes, so the two parts joined make 44.
  const TaggedWord kLeft = {"一二三四五六七八九十甲", "n", 21};  // 22 bytes
  const TaggedWord kRight = {"乙丙丁戊己庚辛壬癸子丑", "n", 21};
  RecordText doc{kLeft, kRight, kLeft, kRight};
  finder.Scan(doc.Text(), doc.Count(), doc.Records());
  // Handles 1 and 2 are kLeft and kRight, since handle 0 goes to the sentence-end word; unlike the
  // other refusals, this one returns -1.
  EXPECT_EQ(finder.SetNewWord(1, 2, 2), -1);
  EXPECT_TRUE(finder.GetNewWordInfo().empty());
}

TEST_F(NewWordTest, AsciiPartsJoinWithABlank) {
  // Capitalised words are counted lowered.
  EXPECT_EQ(m_finder.SetNewWord(m_finder.FindWord("new"), m_finder.FindWord("york"), 2), 0);
  EXPECT_EQ(m_finder.GetNewWordInfo().back().word, "new york");
  EXPECT_EQ(m_finder.SetNewWord(Handle("苹果"), m_finder.FindWord("pay"), 2), 0);
  // A Chinese part followed by an ASCII part joins without the blank.
  EXPECT_EQ(Utf8(m_finder.GetNewWordInfo().back().word), "苹果pay");
}

TEST_F(NewWordTest, ResetEmptiesTheStatistics) {
  m_finder.SetNewWord(Handle("折叠"), Handle("屏"), 3);
  m_finder.Reset();
  EXPECT_TRUE(m_finder.GetWordList().empty());
  EXPECT_TRUE(m_finder.GetNewWordInfo().empty());
  EXPECT_TRUE(m_finder.GetWordIDList().empty());
  EXPECT_EQ(m_finder.GetDocLength(), 0u);
  EXPECT_EQ(m_finder.FindWord(Gbk("折叠").c_str()), -1);
  RecordText doc{kFold, kScreen};
  m_finder.Scan(doc.Text(), doc.Count(), doc.Records());
  EXPECT_EQ(m_finder.FindWord(Gbk("折叠").c_str()), 1);  // handles start over after the sentence end
}
}  // namespace
