// The entity features as the labeller gathers them (by role, tag trigram,
// tag and word pairs, with the edges of the sentence) are exactly the
// features the trainer sees for each word, and their keys are those of their
// texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/gbk_text.h"
#include "entity/entity_features.h"

namespace {
struct Word {
  std::string sText;  // UTF-8
  const char* sTag;
};

// The keys of word i gathered the labeller's way.
std::vector<uint64_t> Gathered(const std::vector<EntityToken>& vecTokens, int i) {
  const int n = static_cast<int>(vecTokens.size());
  std::vector<EntityWord> vecWords(vecTokens.size() + 2);
  vecWords.front() = EntityEdgeWord(true);
  vecWords.back() = EntityEdgeWord(false);
  for (int k = 0; k < n; ++k) EntityWordOf(vecTokens[k], vecWords[k + 1]);
  const EntityWord* w = vecWords.data() + 1 + i;
  std::vector<uint64_t> vecKeys;
  uint64_t aKeys[kMaxEntityFeatures];
  auto take = [&](int nCount) { vecKeys.insert(vecKeys.end(), aKeys, aKeys + nCount); };
  take(EntityBiasFeatures(aKeys));
  take(EntityTagFeatures(w[-1], w[0], w[1], aKeys));
  EntityWordPairFeatures(w[-1], w[0], aKeys);
  vecKeys.push_back(aKeys[0]);  // "ww=" of word i
  EntityWordPairFeatures(w[0], w[1], aKeys);
  vecKeys.push_back(aKeys[1]);  // "wn=" of word i
  for (int nRole = 0; nRole < kEntityRoles; ++nRole) {
    const int k = i - EntityRoleOffset(nRole);
    if (k >= 0 && k < n)
      take(EntityWordFeatures(vecWords[k + 1], nRole, aKeys));
    else
      take(EntityEdgeFeatures(k < 0, nRole, aKeys));
  }
  std::sort(vecKeys.begin(), vecKeys.end());
  return vecKeys;
}

TEST(EntityFeaturesTest, GatheredByRoleTheyAreTheTrainersFeatures) {
  const std::vector<std::vector<Word>> sentences = {
      {{"上海", "ns"}},
      {{"国家", "n"}, {"统计局", "n"}, {"局长", "n"}, {"王小明", "nr"}, {"说", "v"}},
      // A word holding "|" and a blank, an empty word, an untagged word, a
      // lone byte of a cut character and one-character words.
      {{"a|b c", "nx"}, {"", ""}, {"局", nullptr}, {"\xB9", "x"}, {"在", "p"}},
  };
  for (const auto& words : sentences) {
    std::vector<std::string> vecGbk;
    for (const Word& w : words) vecGbk.push_back(Gbk(w.sText));
    std::vector<EntityToken> vecTokens;
    for (size_t k = 0; k < words.size(); ++k)
      vecTokens.push_back({vecGbk[k].data(), static_cast<int>(vecGbk[k].size()), words[k].sTag});
    const int n = static_cast<int>(vecTokens.size());
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(words[0].sText + " word " + std::to_string(i));
      uint64_t aKeys[kMaxEntityFeatures];
      std::vector<std::string> vecTexts;
      std::string sScratch;
      const int nCount = EntityFeatures(vecTokens.data(), n, i, aKeys, sScratch, &vecTexts);
      ASSERT_EQ(vecTexts.size(), static_cast<size_t>(nCount));
      for (int k = 0; k < nCount; ++k) {
        EXPECT_EQ(aKeys[k], EntityFeatureKey(vecTexts[k].data(), vecTexts[k].size())) << vecTexts[k];
        EXPECT_EQ(vecTexts[k].find_first_of(" \t\n"), std::string::npos) << vecTexts[k];
      }
      std::vector<uint64_t> vecAll(aKeys, aKeys + nCount);
      std::sort(vecAll.begin(), vecAll.end());
      EXPECT_EQ(Gathered(vecTokens, i), vecAll);
    }
  }
}

// Features of one word (and of one word pair) share the low bits of their
// keys, so that the model keeps them side by side.
TEST(EntityFeaturesTest, FeaturesOfOneWordShareTheirLowBits) {
  const uint64_t nMask = (1ULL << kEntityHomeBits) - 1;
  auto key = [](const std::string& s) {
    const std::string g = Gbk(s);
    return EntityFeatureKey(g.data(), g.size());
  };
  const uint64_t nWord = key("w=统计局") & nMask;
  for (const char* s : {"w-1=统计局", "w+1=统计局", "w-2=统计局", "w+2=统计局", "wt=统计局|n"})
    EXPECT_EQ(key(s) & nMask, nWord) << s;
  EXPECT_EQ(key("ww=国家|统计局") & nMask, key("wn=国家|统计局") & nMask);
  EXPECT_NE(key("w=统计局"), key("w-1=统计局"));
}

// A word's shape names the classes of its characters in order, repeats
// folded and cut after four: the dot of foreign names, Latin letters and
// digits in their narrow and full-width forms, characters of the extended
// GBK rows.
TEST(EntityFeaturesTest, AWordsShapeFoldsTheClassesOfItsCharacters) {
  const struct {
    const char* sWord;  // UTF-8
    const char* sShape;
  } kCases[] = {
      {"王小明", "H"},          {"约翰·史密斯", "HMH"}, {"Adleman", "A"},
      {"ＩＢＭ公司", "AH"},     {"F-16", "ASD"},        {"１９９８年", "DH"},
      {"亚当·斯密·Ｊ２", "HMHM"}, {"丄丅", "H"},          {"，", "S"},
  };
  for (const auto& c : kCases) {
    const std::string sWord = Gbk(c.sWord);
    const EntityToken token = {sWord.data(), static_cast<int>(sWord.size()), "n"};
    uint64_t aKeys[kMaxEntityFeatures];
    std::vector<std::string> vecTexts;
    std::string sScratch;
    EntityFeatures(&token, 1, 0, aKeys, sScratch, &vecTexts);
    EXPECT_NE(std::find(vecTexts.begin(), vecTexts.end(), std::string("sh=") + c.sShape), vecTexts.end())
        << c.sWord;
  }
}
}  // namespace
