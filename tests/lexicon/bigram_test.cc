/*
 * Exercises CBigram, a table of frequencies for pairs of word handles. Pairs come in from a text
 * file read against a CPDAT dictionary, or through AddItem on a writable table. Save writes the
 * file that Load reads back and checks. GetFreq answers either by first handle or by the group
 * that GetGroup returns for it. As the tests read the file, it holds the pair count and the handle
 * bound, then each pair's second handle and frequency sorted by first and then second handle, then
 * for each first handle the start and end of its run of pairs. Most tests check both the table
 * just built and a copy loaded from disk.
 */
#include "lexicon/bigram.h"

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "lexicon/word_list.h"
#include "table_fixture.h"

namespace {

// Each test starts from a dictionary of four words, and the expectations below take alpha, beta,
// gamma and delta as handles 0 to 3.
class BigramTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    m_pDict = MakeDict({"alpha", "beta", "gamma", "delta"});
  }
  // Writes the text to pairs.txt in the test's directory and imports it; the result is the number
  // of pairs taken. bAtLink selects lines written as first@second followed by the frequency.
  int Import(CBigram* pBigram, const std::string& sText, bool bAtLink) {
    WriteAll(Path("pairs.txt"), sText);
    return pBigram->Import(Path("pairs.txt").c_str(), m_pDict.get(), bAtLink);
  }
  // alpha beta twice, alpha gamma, gamma alpha; beta and delta have no pairs.
  int ImportSample(CBigram* pBigram) {
    // Four of the eight lines are taken, and a blank or a tab may separate the fields. The unknown
    // word, the line with no second word, the pair with no frequency and the empty line are
    // skipped.
    return Import(pBigram,
                  "alpha beta 5\nalpha gamma 2\ngamma alpha 9\nalpha  beta\t4\n"
                  "unknown beta 3\nbeta\nbeta gamma\n\n",
                  false);
  }
  std::unique_ptr<CPDAT> m_pDict;
};

TEST_F(BigramTest, ImportBuildsTheExactFile) {
  CBigram bigram(true, 0);
  ASSERT_EQ(ImportSample(&bigram), 4);
  ASSERT_TRUE(bigram.Save(Path("b.big").c_str()));
  const std::string sFile = ReadAll(Path("b.big"));
  // The bound must cover every dictionary handle, so it is at least 4 and at least the
  // dictionary's lower bound. The file is then an 8-byte header, 8 bytes per pair and 8 bytes per
  // handle of the index.
  const int nBound = Field(sFile, 4);
  EXPECT_GE(nBound, 4);
  EXPECT_GE(nBound, m_pDict->GetLowerBound());
  ASSERT_EQ(sFile.size(), 8u + 8 * 4 + 8 * nBound);
  EXPECT_EQ(Field(sFile, 0), 4);
  // Pairs sorted by first, then second handle; the duplicate is kept.
  EXPECT_EQ(Field(sFile, 8), 1);
  EXPECT_EQ(Field(sFile, 16), 1);
  // The two alpha beta records hold 5 and 4 in an order the test leaves open, so only their sum is
  // checked.
  EXPECT_EQ(Field(sFile, 12) + Field(sFile, 20), 9);
  EXPECT_EQ(Field(sFile, 24), 2);
  EXPECT_EQ(Field(sFile, 28), 2);
  EXPECT_EQ(Field(sFile, 32), 0);
  EXPECT_EQ(Field(sFile, 36), 9);
  const int nIndex = 40;
  // Index entries are the first and last pair positions: alpha owns pairs 0 to 2 and gamma owns
  // pair 3. Beta and delta have no pairs and are marked -1.
  const int expected[][2] = {{0, 2}, {-1, -1}, {3, 3}, {-1, -1}};
  for (int h = 0; h < 4; ++h) {
    EXPECT_EQ(Field(sFile, nIndex + 8 * h), expected[h][0]) << h;
    EXPECT_EQ(Field(sFile, nIndex + 8 * h + 4), expected[h][1]) << h;
  }
  for (int h = 4; h < nBound; ++h) EXPECT_EQ(Field(sFile, nIndex + 8 * h), -1) << h;
}

TEST_F(BigramTest, LookupsFindPairsAndAnswerZeroOtherwise) {
  CBigram imported(true, 0);
  ImportSample(&imported);
  ASSERT_TRUE(imported.Save(Path("b.big").c_str()));
  CBigram loaded(true, 0);
  ASSERT_TRUE(loaded.Load(Path("b.big").c_str()));
  const int nBound = loaded.GetBound();
  struct Case {
    int h1, h2, freq;
  } cases[] = {
      {0, 2, 2}, {2, 0, 9},        // present
      {1, 0, 0}, {3, 3, 0},        // first word without pairs
      {0, 3, 0}, {0, 0, 0},        // absent second word
      {0, -1, 0}, {-1, 1, 0},      // negative handles
      {nBound, 0, 0}, {0, nBound + 1, 0},
  };
  for (CBigram* pBigram : {&imported, &loaded}) {
    for (const Case& c : cases) EXPECT_EQ(pBigram->GetFreq(c.h1, c.h2), c.freq) << c.h1 << "," << c.h2;
    // With the alpha beta pair stored twice, a lookup may land on either record, so both
    // frequencies are accepted.
    const int nTwice = pBigram->GetFreq(0, 1);
    EXPECT_TRUE(nTwice == 5 || nTwice == 4) << nTwice;
  }
}

TEST_F(BigramTest, AtLinkedImportSplitsAtTheFirstAt) {
  CBigram bigram(true, 0);
  // Only alpha@beta is taken. In beta@ and @gamma one side is empty, nolink has no @, and
  // gamma@delta@x splits at its first @ into delta@x, which the dictionary lacks.
  ASSERT_EQ(Import(&bigram, "alpha@beta 5\nbeta@ 3\nnolink 4\n@gamma 1\ngamma@delta@x 2\n", true), 1);
  EXPECT_EQ(bigram.GetFreq(0, 1), 5);
  EXPECT_EQ(bigram.Import(Path("missing").c_str(), m_pDict.get(), true), 0);
}

TEST_F(BigramTest, WritableTableAccumulatesAndDropsRarePairsWhenSaved) {
  // A writable table with bound 4 answers AddItem with the pair's position inside its first
  // handle's group, which is kept sorted by second handle, or with -1 for a handle outside 0 to 3.
  // For example, (0,1) goes in front of (0,2), so adding to (0,2) again reports position 1.
  CBigram table(false, 4);
  EXPECT_EQ(table.AddItem(0, 2, 1), 0);
  EXPECT_EQ(table.AddItem(0, 1, 1), 0);  // inserted before handle 2
  EXPECT_EQ(table.AddItem(0, 2, 2), 1);  // accumulated: 3
  EXPECT_EQ(table.AddItem(0, 3, 2), 2);
  EXPECT_EQ(table.AddItem(2, 1, 5), 0);
  EXPECT_EQ(table.AddItem(4, 1, 5), -1);
  EXPECT_EQ(table.AddItem(0, -1, 5), -1);
  // There are four distinct pairs, since the repeated (0,2) was summed into one.
  EXPECT_EQ(table.GetItemCount(), 4);

  ASSERT_TRUE(table.Save(Path("w.big").c_str()));
  // Save drops the pairs below frequency 3, namely (0,1) with 1 and (0,3) with 2, from the table
  // itself and not only from the file.
  EXPECT_EQ(table.GetItemCount(), 2);
  // Groups are laid out in handle order; empty ones have end = start - 1.
  EXPECT_EQ(ReadAll(Path("w.big")),
            Ints({2, 4, 2, 3, 1, 5, 0, 0, 1, 0, 1, 1, 2, 1}));
  CBigram loaded(true, 0);
  ASSERT_TRUE(loaded.Load(Path("w.big").c_str()));
  EXPECT_EQ(loaded.GetFreq(0, 2), 3);
  EXPECT_EQ(loaded.GetFreq(0, 3), 0);  // frequency 2 is below the threshold
  EXPECT_EQ(loaded.GetFreq(0, 1), 0);
  EXPECT_EQ(loaded.GetFreq(1, 0), 0);  // empty group
  EXPECT_EQ(loaded.GetFreq(2, 1), 5);
  EXPECT_EQ(loaded.AddItem(0, 2, 1), 0);  // loaded tables are read-only
  EXPECT_EQ(loaded.GetFreq(0, 2), 3);

  // Export names the handles through a word list built on the same dictionary, writing first word,
  // second word and frequency separated by tabs. It fails when the target directory does not
  // exist.
  CWordList words(false, m_pDict.get());
  for (const char* w : {"alpha", "beta", "gamma", "delta"}) words.AddWord(w);
  words.AddWordComplete();
  ASSERT_TRUE(loaded.Export(Path("out.txt").c_str(), &words));
  EXPECT_EQ(ReadAll(Path("out.txt")), "alpha\tgamma\t3\ngamma\tbeta\t5\n");
  EXPECT_FALSE(loaded.Export(Path("no/dir/out.txt").c_str(), &words));
}

// Groups of every size from 0 to 40 at shifting offsets, so that large groups
// start and end at every position within a block of the lookup samples.
TEST_F(BigramTest, LargeGroupsAnswerEveryPairAndOnlyThose) {
  // A bound of 400 leaves room for the highest second handle, 3 * 39 + 1 = 118, and every
  // frequency is at least 3, so Save drops none.
  const int nBound = 400;
  CBigram table(false, nBound);
  for (int h1 = 0; h1 <= 40; ++h1)
    for (int k = 0; k < h1; ++k) table.AddItem(h1, 3 * k + h1 % 3, 3 + h1 * 100 + k);
  ASSERT_TRUE(table.Save(Path("large.big").c_str()));
  CBigram loaded(true, 0);
  ASSERT_TRUE(loaded.Load(Path("large.big").c_str()));
  for (CBigram* pBigram : {&table, &loaded}) {
    for (int h1 = 0; h1 <= 40; ++h1) {
      for (int h2 = 0; h2 < nBound; ++h2) {
        // Inverts the way pairs were added. For h1 5 the second handles 2, 5, 8, 11 and 14 are
        // present, and h2 8 gives k 2 and frequency 3 + 500 + 2 = 505. The h2 >= h1 % 3 test must
        // come first because a negative difference would truncate to k 0.
        const int k = (h2 - h1 % 3) / 3;
        const bool bPresent = h2 >= h1 % 3 && (h2 - h1 % 3) % 3 == 0 && k < h1;
        ASSERT_EQ(pBigram->GetFreq(h1, h2), bPresent ? 3 + h1 * 100 + k : 0) << h1 << "," << h2;
        ASSERT_EQ(pBigram->GetFreq(pBigram->GetGroup(h1), h2), bPresent ? 3 + h1 * 100 + k : 0) << h1 << "," << h2;
      }
    }
  }
}

// At threshold 3 the pair with frequency 3 stays and only the one with 2 goes. Dynamic2Static then
// turns the writable table into the lookup form, and it fails on a table built read-only.
TEST_F(BigramTest, FilterKeepsPairsAtTheThreshold) {
  CBigram table(false, 3);
  table.AddItem(0, 1, 2);
  table.AddItem(0, 2, 3);
  table.AddItem(1, 0, 7);
  table.FilterWithThreshold(3);
  EXPECT_EQ(table.GetItemCount(), 2);
  ASSERT_TRUE(table.Dynamic2Static());
  EXPECT_EQ(table.GetFreq(0, 1), 0);
  EXPECT_EQ(table.GetFreq(0, 2), 3);
  EXPECT_EQ(table.GetFreq(1, 0), 7);
  EXPECT_FALSE(CBigram(true, 0).Dynamic2Static());
}

TEST_F(BigramTest, LoaderRejectsDamagedFilesAndKeepsItsContents) {
  CBigram good(true, 0);
  ImportSample(&good);
  ASSERT_TRUE(good.Save(Path("good").c_str()));
  const std::string sGood = ReadAll(Path("good"));
  // Returns a copy of the good file with four-byte integers overwritten at the given byte offsets.
  auto With = [&sGood](std::initializer_list<std::pair<size_t, int32_t>> changes) {
    std::string s = sGood;
    for (const auto& change : changes) memcpy(&s[change.first], &change.second, 4);
    return s;
  };
  const size_t nIndex = 40;  // index entry h at nIndex + 8 * h
  struct Case {
    const char* name;
    std::string data;
  };
  // Offsets 0 and 4 are the pair count and the bound, while 8 and 32 are the second handles of
  // pairs 0 and 3. nIndex + 16 and + 20 are the start and end of handle 2's group, and + 24 and +
  // 28 those of handle 3.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"cut in the header", sGood.substr(0, 6)},
      {"cut in the pairs", sGood.substr(0, 20)},
      {"extra bytes", sGood + Ints({-1, -1})},
      {"size larger than the file", With({{0, 5}})},
      {"negative size", With({{0, -1}})},
      {"negative bound", With({{4, -1}})},
      {"group beyond the pairs", With({{nIndex + 16, 3}, {nIndex + 20, 4}})},
      {"negative start", With({{nIndex, -2}})},
      {"end before start - 1", With({{nIndex + 16, 3}, {nIndex + 20, 1}})},
      {"overlapping groups", With({{nIndex + 16, 2}})},
      {"groups out of handle order", With({{nIndex + 24, 0}, {nIndex + 28, 0}})},
      {"second handles descending", With({{8, 2}})},
      {"negative second handle", With({{32, -1}})},
  };
  CBigram bigram(true, 0);
  ASSERT_TRUE(bigram.Load(Path("good").c_str()));
  EXPECT_FALSE(bigram.Load(Path("missing").c_str()));
  // Each rejected file must leave the earlier good load in place, with gamma alpha still 9 and
  // four pairs.
  for (const Case& c : cases) {
    WriteAll(Path("bad"), c.data);
    EXPECT_FALSE(bigram.Load(Path("bad").c_str())) << c.name;
    EXPECT_EQ(bigram.GetFreq(2, 0), 9) << c.name;
    EXPECT_EQ(bigram.GetItemCount(), 4) << c.name;
  }
}

// The lookup structures built at load (groups, per-group filters, samples)
// against a plain reading of the built data set's file: every stored pair,
// then random probes, many of them successors of words that have pairs.
TEST_F(BigramTest, BuiltTableAnswersWhatItsFileHolds) {
  const std::string sFile = std::string(KAVEL_DATA_DIR) + "/BiWord.big";
  CBigram table(true, 0);
  if (!table.Load(sFile.c_str())) GTEST_SKIP() << "data set not built: " << sFile;
  const std::string sData = ReadAll(sFile);
  const int nSize = Field(sData, 0), nBound = Field(sData, 4);
  std::map<std::pair<int, int>, int> pairs;
  std::vector<int> vecFirst;
  for (int h = 0; h < nBound; ++h) {
    // The index entry of handle h sits after the header and the nSize pairs. A start below 0 or an
    // end below the start marks an empty group.
    const int nStart = Field(sData, 8 + 8 * nSize + 8 * h), nEnd = Field(sData, 12 + 8 * nSize + 8 * h);
    if (nStart >= 0 && nEnd >= nStart) vecFirst.push_back(h);
    for (int i = nStart; nStart >= 0 && i <= nEnd; ++i)
      pairs[{h, Field(sData, 8 + 8 * i)}] = Field(sData, 12 + 8 * i);
  }
  ASSERT_FALSE(vecFirst.empty());
  for (const auto& pair : pairs) {
    const CBigram::group_t group = table.GetGroup(pair.first.first);
    ASSERT_EQ(table.GetFreq(group, pair.first.second), pair.second) << pair.first.first << "," << pair.first.second;
  }
  // The seed changes per run and is printed with any failure, so a failing run can be repeated.
  const unsigned nSeed = std::random_device()();
  std::mt19937 random(nSeed);
  SCOPED_TRACE("seed " + std::to_string(nSeed));
  for (int n = 0; n < 1000000; ++n) {
    // Half of the probes take a first handle that has pairs. The other probes, and every second
    // handle, range from -1 to past the bound, so out-of-range handles are tried too.
    const int h1 = n % 2 == 0 ? vecFirst[random() % vecFirst.size()] : static_cast<int>(random() % (nBound + 2)) - 1;
    const int h2 = static_cast<int>(random() % (nBound + 3)) - 1;
    const auto it = pairs.find({h1, h2});
    const int nExpected = it == pairs.end() ? 0 : it->second;
    ASSERT_EQ(table.GetFreq(h1, h2), nExpected) << h1 << "," << h2;
    ASSERT_EQ(table.GetFreq(table.GetGroup(h1), h2), nExpected) << h1 << "," << h2;
  }
}

}  // namespace
