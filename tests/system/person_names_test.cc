// Person names come out of the real data set as one word tagged as a name,
// in the places where a one-month corpus is thin: rare given-name characters,
// a name right before punctuation, transliterated names joined by a middle
// dot, 老X and 小X forms of address, a function character before a foreign
// name. Transliterated places and brands, and places of surname shape, before
// their head word are not names.
#include <gtest/gtest.h>

#include <string>

#include "engine/kavel.h"
#include "data_dir.h"
#include "started_engine.h"

namespace {

class PersonNamesTest : public StartedEngineTest<0> {
 protected:
  static bool IsNameTag(const std::string& sTag) {
    return sTag == "nr" || sTag == "nrf" || sTag == "nrj";
  }
};

TEST_F(PersonNamesTest, NamesAreOneWordTaggedAsAName) {
  const struct {
    const char* sSentence;
    const char* sName;
  } cases[] = {
      // A name right before a comma or a full stop.
      {"本台记者韦琰，实习生蒋昊报道", "韦琰"},
      {"这次来的是谭珏。", "谭珏"},
      // Given-name characters that one month of news rarely shows.
      {"秘书长乔奕澄说", "乔奕澄"},
      // Transliterated names joined by a middle dot.
      {"作家亨利·梭罗的散文", "亨利·梭罗"},
      {"教练彼得·诺瓦克说", "彼得·诺瓦克"},
      // ... with parts that no name of the corpus has.
      {"教练马尔蒂尼奥·费雷拉说", "马尔蒂尼奥·费雷拉"},
      {"研究员卡塔丽娜·沃伊切霍夫斯卡发表了论文", "卡塔丽娜·沃伊切霍夫斯卡"},
      // A function character before a transliterated name stays apart.
      {"教练让卡尔森上场。", "卡尔森"},
      {"大家都说小穆罕默德很聪明。", "穆罕默德"},
      // Forms of address.
      {"老许笑着说，小金也来了。", "老许"},
      {"老许笑着说，小金也来了。", "小金"},
      {"老郭拿起电话，小杜跑了出去。", "小杜"},
  };
  for (const auto& c : cases) {
    bool bFound = false;
    for (const auto& word : TaggedWords(c.sSentence))
      if (word.first == c.sName) bFound = IsNameTag(word.second);
    EXPECT_TRUE(bFound) << c.sSentence;
  }
}

TEST_F(PersonNamesTest, PlacesAndBrandsBeforeTheirHeadWordAreNotNames) {
  const struct {
    const char* sSentence;
    const char* sWord;
    const char* sTag;
  } cases[] = {
      {"游客登上了马拉卡尼火山。", "马拉卡尼", "ns"},
      {"车队经过了伊万诺夫公路。", "伊万诺夫", "ns"},
      {"我们买了一辆桑德拉轿车。", "桑德拉", "nz"},
      {"他加入了卡兰蒂诺俱乐部。", "卡兰蒂诺", "nz"},
      {"双方签署了萨利诺协议。", "萨利诺", "nz"},
      {"昨天在韩楼乡召开大会。", "韩楼", "ns"},
  };
  for (const auto& c : cases) {
    std::string sTag = "(missing)";
    for (const auto& word : TaggedWords(c.sSentence))
      if (word.first == c.sWord) sTag = word.second;
    EXPECT_EQ(sTag, c.sTag) << c.sSentence;
  }
}

// A dot joins only pieces of transliterated names: a dynasty before a
// Chinese name stays apart.
TEST_F(PersonNamesTest, DotAfterADynastyJoinsNothing) {
  std::string sWords;
  for (const auto& word : TaggedWords("（清·龚自珍）")) sWords += word.first + " ";
  EXPECT_EQ(sWords, "（ 清 · 龚自珍 ） ");
}

}  // namespace
