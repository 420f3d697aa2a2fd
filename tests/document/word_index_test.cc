// The per-document word index against a plain map of ASCII-folded texts, on
// seeded random texts that share prefixes, differ in case and grow the table
// several times.
#include "document/word_index.h"

#include <random>
#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

namespace {

std::string Folded(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

TEST(WordIndexTest, HandsOutHandlesInOrderAndFindsThemWhateverTheCase) {
  const unsigned kSeed = 20261213;
  std::mt19937 random(kSeed);
  // Few distinct pieces, so that texts repeat, share prefixes and differ
  // only in the case of a letter.
  const std::string kPieces[] = {"a", "A", "b", "B", "#", " ", "\xC4\xA9", "\xBA\xC3",
                                 "\xB2\xBB", "\x81\x40", "z", "Z"};
  CWordIndex index;
  std::unordered_map<std::string, int> mapReference;
  for (int k = 0; k < 20000; ++k) {
    std::string sText;
    const int nPieces = 1 + static_cast<int>(random() % 6);
    for (int p = 0; p < nPieces; ++p) sText += kPieces[random() % (sizeof(kPieces) / sizeof(kPieces[0]))];
    auto it = mapReference.find(Folded(sText));
    const int nExpected = it != mapReference.end() ? it->second : -1;
    ASSERT_EQ(index.Find(sText.data(), sText.size()), nExpected) << "seed " << kSeed << " " << sText;
    if (random() % 2 == 0) continue;  // looked up only
    const int nHandle = index.Add(sText.data(), sText.size());
    if (nExpected < 0) {
      ASSERT_EQ(nHandle, static_cast<int>(mapReference.size())) << sText;
      mapReference.emplace(Folded(sText), nHandle);
    } else {
      ASSERT_EQ(nHandle, nExpected) << sText;
    }
    ASSERT_EQ(index.Size(), mapReference.size());
  }
  EXPECT_GT(mapReference.size(), 2000u);  // the table grew several times
  for (const auto& entry : mapReference)
    EXPECT_EQ(index.Find(entry.first.data(), entry.first.size()), entry.second) << entry.first;

  // Texts the index never holds.
  const std::string sLong(CWordIndex::kMaxBytes, 'x');
  EXPECT_EQ(index.Add(sLong.data(), sLong.size()), -1);
  EXPECT_EQ(index.Add("", 0), -1);
  EXPECT_EQ(index.Add(nullptr, 3), -1);
  EXPECT_EQ(index.Find(sLong.data(), sLong.size()), -1);
  const std::string sLongest(CWordIndex::kMaxBytes - 1, 'X');
  EXPECT_EQ(index.Add(sLongest.data(), sLongest.size()), static_cast<int>(mapReference.size()));
  EXPECT_EQ(index.Find(Folded(sLongest).data(), sLongest.size()),
            static_cast<int>(mapReference.size()));

  // A cleared index starts again from handle 0.
  index.Clear();
  EXPECT_EQ(index.Size(), 0u);
  EXPECT_EQ(index.Find("a", 1), -1);
  EXPECT_EQ(index.Add("B", 1), 0);
  EXPECT_EQ(index.Find("b", 1), 0);
}

}  // namespace
