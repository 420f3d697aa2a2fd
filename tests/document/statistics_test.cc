// Word statistics of an analysis object over hand-built processing records,
// without a data set: neighbour lists, entries, sentences, element hooks and
// the sentiment score.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_files.h"
#include "document/key_word_finder.h"
#include "lexicon/pdat.h"
#include "lexicon/unigram.h"
#include "segment/engine_globals.h"
#include "record_text.h"

namespace {
const TaggedWord kGood = {"好", "a", 0};
const TaggedWord kWalk = {"走", "v", 69};
const TaggedWord kWe = {"我们", "rr", 42};

// Returns the stored text of a handle in UTF-8, so it can be compared with the test's literals.
std::string Entry(const CKeyWordFinder& finder, int nHandle) {
  return Utf8(finder.GetWordList()[nHandle].word);
}

TEST(NeighbourListTest, StaysSortedAndCounts) {
  std::vector<_word_freq> list;
  // Add keeps the list sorted by handle and raises the count of a handle already present, so
  // 5,2,9,2,0,5,5 gives four items.
  for (int h : {5, 2, 9, 2, 0, 5, 5}) Add(h, list);
  std::vector<std::pair<int, int>> vecGot;
  for (const _word_freq& item : list) vecGot.emplace_back(item.handle, item.freq);
  EXPECT_EQ(vecGot, (std::vector<std::pair<int, int>>{{0, 1}, {2, 2}, {5, 3}, {9, 1}}));
  // Absent handles report where they belong.
  const std::pair<int, int> kPlaces[] = {{-1, 0}, {1, 1}, {3, 2}, {6, 3}, {10, 4}};
  for (const auto& place : kPlaces) {
    // On a miss, Find returns false and sets nIndex to the insertion place; for example, 6 lies
    // between 5 at index 2 and 9 at index 3, giving 3.
    int nIndex = -7;
    EXPECT_FALSE(Find(place.first, list, nIndex));
    EXPECT_EQ(nIndex, place.second) << place.first;
  }
  int nIndex = -1;
  EXPECT_TRUE(Find(9, list, nIndex));
  EXPECT_EQ(nIndex, 3);
}

TEST(WordEntryTest, TagsDecideStopWordsAndKeyWeight) {
  struct Case {
    const char* sWord;
    const char* sPos;
    bool bStop;
    double dWeight;
  } kCases[] = {
      {"de", "ude1", true, 0},   {"x", "wd", true, 0},     {"<b>", "n", true, 0},
      {">", "v", true, 0},       {"ok", "KEYword", false, 1000}, {"is", "vshi", true, 0},
      {"go", "v", false, 0},     {"it", "rr", true, 0},    {"m", "", false, 0},
  };
  for (const Case& c : kCases) {
    // The stop flag and key weight come from the tag and the text alone: the ude1, wd, vshi and rr
    // tags and texts with angle brackets stop, a KEYword tag weighs 1000, and an empty tag does
    // neither.
    _tWordAV entry(c.sWord, c.sPos, 1, 1);
    EXPECT_EQ(entry.is_stopword, c.bStop) << c.sWord << "/" << c.sPos;
    EXPECT_EQ(entry.weight, c.dWeight) << c.sWord << "/" << c.sPos;
  }
}

TEST(ElementRecordTest, UserTagsGetListsFromThirteen) {
  // The three user tags of "a#v#gms" take element lists in the order given, EXTRACT_USER to
  // EXTRACT_USER + 2, and the list count becomes 16.
  CKeyWordFinder finder(nullptr, "a#v#gms", FUNC_KEYWORD);
  const _tVantrelData* pData = finder.GetVantrelData();
  EXPECT_EQ(pData->entity_count, 16u);
  EXPECT_EQ(pData->GetElement(-1), nullptr);
  EXPECT_EQ(pData->GetElement(16), nullptr);
  RecordText doc{{"游戏", "gms", 44}, kWalk, kFullStop, {"游戏", "gms", 44}};
  finder.Scan(doc.Text(), doc.Count(), doc.Records());
  // Each list holds a text once, followed by '#', although 游戏 occurs twice; no word carried the
  // adjective tag, so its list is empty.
  EXPECT_EQ(Utf8(finder.GetExtractElement(EXTRACT_USER + 2)), "游戏#");
  EXPECT_EQ(Utf8(finder.GetExtractElement(EXTRACT_USER + 1)), "走#");
  EXPECT_STREQ(finder.GetExtractElement(EXTRACT_USER), "");
}

TEST(ScanTest, SentencesAboveSixBytesAndTheLastPieceFromTwo) {
  CKeyWordFinder finder(nullptr, nullptr, FUNC_TIME);
  // Positions run from 今天 at 0 to 。 at 4, then 好 5, 。 6, 我们 7 and 走 8; end_pos is the position of
  // the sentence's last word.
  RecordText doc{{"今天", "t", 52}, {"天气", "n", 21}, {"很", "d", 3}, kGood, kFullStop,
                 kGood, kFullStop, kWe, kWalk};
  EXPECT_EQ(finder.Scan(doc.Text(), doc.Count(), doc.Records()), strlen(doc.Text()));
  const std::vector<_tSentenceInfo>& vecSent = finder.GetSentences();
  // Only two sentences remain: "好。" is four GBK bytes, under the six needed, while the unfinished
  // last piece of six bytes is kept.
  ASSERT_EQ(vecSent.size(), 2u);
  EXPECT_EQ(Utf8(vecSent[0].line), "今天天气很好。");
  EXPECT_EQ(vecSent[0].start_pos, 0);
  EXPECT_EQ(vecSent[0].end_pos, 4);
  EXPECT_EQ(Utf8(vecSent[1].line), "我们走");  // "好。" alone is too short
  EXPECT_EQ(vecSent[1].start_pos, 7);
  EXPECT_EQ(vecSent[1].end_pos, 8);
  EXPECT_EQ(Utf8(finder.GetExtractElement(EXTRACT_TIME)), "今天#");
  EXPECT_EQ(finder.GetDocLength(), strlen(doc.Text()));
  // Handle 0 is the sentence-end word; positions index the handle sequence.
  EXPECT_EQ(Entry(finder, 0), "末##末");
  const int nGood = finder.FindWord(Gbk("好").c_str());
  EXPECT_EQ(finder.GetWordList()[nGood].vecInvertList, (std::vector<int>{3, 5}));
  // A second scan goes on at the next position.
  RecordText more{kGood, kGood, kGood, kFullStop};
  finder.Scan(more.Text(), more.Count(), more.Records());
  // The second scan's first word takes position 9, right after 走 at 8.
  EXPECT_EQ(finder.GetSentences().back().start_pos, 9);
}

TEST(ScanTest, BreaksAfterABoundaryAddNoPositions) {
  CKeyWordFinder finder(nullptr, nullptr, FUNC_KEYWORD);
  RecordText doc{kGood, kFullStop, kBreak, kBreak, kBreak, {"  ", "", 255}, kGood};
  finder.Scan(doc.Text(), doc.Count(), doc.Records());
  // The first break follows the full stop and counts; the others move the
  // boundary along. Blank runs are breaks too.
  EXPECT_EQ(finder.GetWordIDList(), (std::vector<int>{1, 2, 0, 1}));
  // Handles are 好 1, 。 2 and the sentence-end word 0, and the list holds only these three; the
  // sentence-end word is counted five times although it appears once in the sequence.
  EXPECT_EQ(finder.GetWordList()[0].freq, 5);
  EXPECT_EQ(finder.GetWordList().size(), 3u);
}

TEST(ScanTest, QuotationMarksJoinSentencesAndNeighbours) {
  CKeyWordFinder finder(nullptr, nullptr, FUNC_KEYWORD);
  RecordText doc{{"他", "rr", 42}, {"说", "v", 69}, {"“", "wyz", 92}, kWalk,
                 {"吧", "y", 94}, kFullStop, {"”", "wyy", 91}, kWe, kWalk, kFullStop};
  finder.Scan(doc.Text(), doc.Count(), doc.Records());
  ASSERT_FALSE(finder.GetSentences().empty());
  // The closing mark after 。 still belongs to the sentence, so the sentence ends at position 6
  // instead of 5.
  EXPECT_EQ(Utf8(finder.GetSentences()[0].line), "他说“走吧。”");
  EXPECT_EQ(finder.GetSentences()[0].end_pos, 6);
  const std::vector<_tWordAV>& vecWords = finder.GetWordList();
  const int nSay = finder.FindWord(Gbk("说").c_str());
  const int nWalk = finder.FindWord(Gbk("走").c_str());
  const int nQuote = finder.FindWord(Gbk("“").c_str());
  // The word after the opening mark is counted once more by the look-ahead,
  // and is a right neighbour of the word before the mark.
  EXPECT_EQ(vecWords[nWalk].freq, 3);
  std::vector<int> vecRight;
  for (const _word_freq& item : vecWords[nSay].vecRV) vecRight.push_back(item.handle);
  // Neighbour lists are sorted by handle, and “ was seen before 走, so it has the smaller handle.
  EXPECT_EQ(vecRight, (std::vector<int>{nQuote, nWalk}));
  // ... and the word before the mark a left neighbour of the word after it.
  int nIndex = 0;
  // Find takes a non-const list, hence the const_cast; nothing is changed.
  EXPECT_TRUE(Find(nSay, const_cast<_tWordAV&>(vecWords[nWalk]).vecLV, nIndex));
}

TEST(ScanTest, WordTextsAndCase) {
  CKeyWordFinder finder(nullptr, nullptr, FUNC_KEYWORD);
  RecordText doc{{"Apple", "nx", 93},   {"apple", "nx", 93}, {"APPLE", "nx", 93},
                 {"IBM", "nx", 93},     {"Ibm", "nx", 93},   {"New York", "nx", 93},
                 {"C#", "nx", 93},
                 {"一二三四五六七八九十一二三四五六", "n", 21}};
  finder.Scan(doc.Text(), doc.Count(), doc.Records());
  const std::vector<_tWordAV>& vecWords = finder.GetWordList();
  // Lookups ignore ASCII case, yet the stored spelling is not always the first one seen: Apple is
  // kept lowered, while IBM is kept as written.
  const int nApple = finder.FindWord("APPLE");
  ASSERT_GE(nApple, 0);
  EXPECT_EQ(vecWords[nApple].word, "apple");
  EXPECT_EQ(vecWords[nApple].freq, 3);
  const int nIbm = finder.FindWord("ibm");
  EXPECT_EQ(vecWords[nIbm].word, "IBM");
  EXPECT_EQ(vecWords[nIbm].freq, 2);
  EXPECT_EQ(vecWords[finder.FindWord("new york")].word, "New York");
  // A word holding "#" never enters a result list.
  EXPECT_TRUE(vecWords[finder.FindWord("c#")].is_stopword);
  // A Chinese word above 30 bytes counts as the sentence-end word.
  EXPECT_EQ(finder.GetWordIDList().back(), 0);
  // Five entries: the sentence-end word, apple, IBM, New York and C#; the 32-byte Chinese word
  // gets no entry of its own.
  EXPECT_EQ(vecWords.size(), 5u);
}

TEST(ScanTest, MediaNamesOnlyNearEitherEnd) {
  CKeyWordFinder finder(nullptr, nullptr, FUNC_MEDIA);
  // 日报 sits at position 0, 晚报 at 41 in the middle and 周刊 at 82 at the end; only the two at the
  // ends are listed.
  RecordText doc{{"日报", "gn", 102}};
  for (int k = 0; k < 40; ++k) doc.Append({kGood});
  doc.Append({{"晚报", "gn", 102}});
  for (int k = 0; k < 40; ++k) doc.Append({kGood});
  doc.Append({{"周刊", "gw", 103}});
  finder.Scan(doc.Text(), doc.Count(), doc.Records());
  EXPECT_EQ(Utf8(finder.GetExtractElement(EXTRACT_MEDIA)), "日报#周刊#");
}

TEST(ScanTest, EmptyInputScansNothing) {
  CKeyWordFinder finder(nullptr, nullptr, FUNC_KEYWORD);
  RecordText doc{kGood};
  // Null text, empty text, zero count and null records each scan nothing and add no words.
  EXPECT_EQ(finder.Scan(nullptr, doc.Count(), doc.Records()), 0u);
  EXPECT_EQ(finder.Scan("", doc.Count(), doc.Records()), 0u);
  EXPECT_EQ(finder.Scan(doc.Text(), 0, doc.Records()), 0u);
  EXPECT_EQ(finder.Scan(doc.Text(), doc.Count(), nullptr), 0u);
  EXPECT_TRUE(finder.GetWordList().empty());
  EXPECT_EQ(finder.Scan(doc.Text(), nullptr), 0u);  // English scan without a parser
}

// A sentiment dictionary of two words with scores, installed for one test.
class SentimentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dictionary holds 好 and 坏 in GBK; their scores are written and imported for each case by
    // Install.
    m_dict.AddWordInit();
    m_dict.AddWord(Gbk("好").c_str());
    m_dict.AddWord(Gbk("坏").c_str());
    m_dict.AddWordComplete();
  }
  void TearDown() override {
    // The globals point into this fixture, so they are cleared before its members are destroyed.
    g_pSentiDict = nullptr;
    g_pSentiScore = nullptr;
  }
  // Scores "好" and "坏" and installs the tables.
  void Install(int nGood, int nBad) {
    WriteAll(m_dir.Path("scores.txt"), Gbk("好 ") + std::to_string(nGood) + "\n" + Gbk("坏 ") +
                                           std::to_string(nBad) + "\n");
    m_scores.Import(m_dir.Path("scores.txt").c_str(), &m_dict, 2);
    g_pSentiDict = &m_dict;
    g_pSentiScore = &m_scores;
  }
  ScopedTempDir m_dir;
  CPDAT m_dict;
  CUnigram m_scores{-1};
};

TEST_F(SentimentTest, ScoreScaledByPositionsKeepsSignAndBounds) {
  struct Case {
    int nGood;
    int nBad;
    int nFiller;
    int nExpected;
  } kCases[] = {{3, 0, 998, 1}, {0, -3, 998, -1}, {2000, 0, 998, 100},
                {0, -2000, 998, -100}, {10, 0, 998, 2}, {3, -3, 998, 0}};
  for (const Case& c : kCases) {
    Install(c.nGood, c.nBad);
    CKeyWordFinder finder(nullptr, nullptr, FUNC_SENTIMENT_SCORE | FUNC_SENTIMENT_WORDS);
    RecordText doc{kGood, {"坏", "a", 0}};
    for (int k = 0; k < c.nFiller; ++k) doc.Append({kWalk});
    finder.Scan(doc.Text(), doc.Count(), doc.Records());
    EXPECT_EQ(finder.GetVantrelData()->sentiment_score, c.nExpected) << c.nGood << " " << c.nBad;
    // A word is listed only on the side its own score points to, as word/score#, so a score of 0
    // lists it nowhere.
    const std::string sGood = c.nGood > 0 ? "好/" + std::to_string(c.nGood) + "#" : "";
    const std::string sBad = c.nBad < 0 ? "坏/" + std::to_string(c.nBad) + "#" : "";
    EXPECT_EQ(Utf8(finder.GetExtractElement(EXTRACT_POSITIVE)), sGood);
    EXPECT_EQ(Utf8(finder.GetExtractElement(EXTRACT_NEGATIVE)), sBad);
  }
}
}  // namespace
