// Persons, places and organisations of the real data set: whole spans over
// several words, the caller's byte offsets, the "Merge" setting, and input
// the engine cannot represent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/kavel.h"
#include "data_dir.h"
#include "started_engine.h"

namespace {

class EntitiesTest : public StartedEngineTest<1> {
 protected:
  void SetUp() override {
    StartedEngineTest<1>::SetUp();
    if (!HasDataFile("entity.model")) GTEST_SKIP() << "no entity model";
  }
  // "text/TYPE@start" of every entity of a UTF-8 text, blank-separated.
  static std::string Entities(const std::string& sText) {
    int nCount = -1;
    const entity_t* pEntities = KAVEL_ParagraphEntities(sText.c_str(), &nCount);
    std::string sOut;
    for (int k = 0; k < nCount; ++k) {
      const entity_t& e = pEntities[k];
      EXPECT_EQ(e.type, std::string("PER LOC ORG").find(e.sType) / 4);
      sOut += (k > 0 ? " " : "") + sText.substr(e.start, e.length) + "/" + e.sType + "@" +
              std::to_string(e.start);
    }
    return sOut;
  }
};

TEST_F(EntitiesTest, NamesAreWholeSpansWithTheirType) {
  const struct {
    const char* sText;
    const char* sExpected;
  } cases[] = {
      // Organisations of several words, one of them with a place in front.
      {"国家统计局今天发布了新的数据。", "国家统计局/ORG@0"},
      {"中国人民银行行长在上海发表讲话。", "中国人民银行/ORG@0 上海/LOC@27"},
      {"中国共产党中央委员会召开全体会议。", "中国共产党中央委员会/ORG@0"},
      // A place inside an organisation's name is no entity of its own.
      {"他毕业于北京大学，后来去了清华大学任教。", "北京大学/ORG@12 清华大学/ORG@39"},
      // A person inside an organisation's name.
      {"宋庆龄基金会向灾区捐款。", "宋庆龄基金会/ORG@0"},
      // Adjacent entities of one type, joined by a conjunction.
      {"张伟和李娜昨天去了南京和杭州。", "张伟/PER@0 李娜/PER@9 南京/LOC@27 杭州/LOC@36"},
      // Latin letters in a name.
      {"微软公司和IBM公司签署了合作协议。", "微软公司/ORG@0 IBM公司/ORG@15"},
      {"今天天气很好。", ""},
      // A person's name inside a word: the word stays whole, the name is cut
      // out of it (MSRA marks the surname alone in 郭某).
      {"我们学习邓小平理论。", "邓小平/PER@12"},
      {"郭某今天被捕，王某在场。", "郭/PER@0 王/PER@21"},
  };
  for (const auto& c : cases) EXPECT_EQ(Entities(c.sText), c.sExpected) << c.sText;
}

TEST_F(EntitiesTest, EmptyAndOddInputGiveNoEntities) {
  int nCount = -1;
  EXPECT_EQ(KAVEL_ParagraphEntities(nullptr, &nCount), nullptr);
  EXPECT_EQ(nCount, 0);
  EXPECT_EQ(KAVEL_ParagraphEntities("", &nCount), nullptr);
  EXPECT_EQ(nCount, 0);
  EXPECT_EQ(KAVEL_ParagraphEntities("\xFF\xFE\x80\x81", nullptr), nullptr);
  // A long paragraph: entities of every line, offsets into the whole text.
  std::string sLong;
  for (int k = 0; k < 50; ++k) sLong += "国家统计局今天发布了新的数据。\n";
  KAVEL_ParagraphEntities(sLong.c_str(), &nCount);
  EXPECT_EQ(nCount, 50);
  const entity_t* pLast = KAVEL_ParagraphEntities(sLong.c_str(), &nCount);
  ASSERT_NE(pLast, nullptr);
  EXPECT_EQ(sLong.substr(pLast[nCount - 1].start, pLast[nCount - 1].length), "国家统计局");
}

// "Merge" on writes places and organisations as one word; off (the default)
// keeps the segmentation standard.
TEST_F(EntitiesTest, MergeJoinsPlacesAndOrganisationsIntoOneWord) {
  const std::string sText = "国家统计局和中国人民银行在北京开会，张伟参加了。";
  const std::string sOff = KAVEL_ParagraphProcess(sText.c_str(), 1);
  EXPECT_EQ(sOff.find("国家统计局/nt"), std::string::npos) << sOff;
  g_bWordMerged = true;
  const std::string sOn = KAVEL_ParagraphProcess(sText.c_str(), 1);
  int nCount = 0;
  const result_t* pRecords = KAVEL_ParagraphProcessA(sText.c_str(), &nCount);
  g_bWordMerged = false;
  for (const char* sWord : {"国家统计局/nt ", " 中国人民银行/nt ", " 北京/ns ", " 张伟/nr "})
    EXPECT_NE(sOn.find(sWord), std::string::npos) << sWord << " in " << sOn;
  ASSERT_GT(nCount, 0);
  EXPECT_EQ(sText.substr(pRecords[0].start, pRecords[0].length), "国家统计局");
  EXPECT_STREQ(pRecords[0].sPOS, "nt");
  EXPECT_EQ(KAVEL_ParagraphProcess(sText.c_str(), 1), sOff);
}

}  // namespace
