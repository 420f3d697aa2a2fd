// Numbers, dates, times, letter strings, symbols and credit lines come out of
// the real data set as the words a reader expects: the character types and the trained
// lexicon together decide this, so the table runs the whole pipeline.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/kavel.h"
#include "data_dir.h"
#include "started_engine.h"

namespace {

class ExpressionsTest : public StartedEngineTest<0> {
 protected:
  // The words of a UTF-8 sentence, each converted back to UTF-8.
  static std::vector<std::string> Words(const std::string& sUtf8) {
    std::vector<std::string> vecWords;
    for (auto& word : TaggedWords(sUtf8)) vecWords.push_back(std::move(word.first));
    return vecWords;
  }
};

TEST_F(ExpressionsTest, EachExpressionIsOneWord) {
  const struct {
    const char* sSentence;
    const char* sWord;
  } cases[] = {
      {"他于1998年毕业", "1998年"},
      {"他于２００８年毕业", "２００８年"},
      {"二〇〇八年春天", "二〇〇八年"},
      {"3月份的数据", "3月份"},
      {"百分之五十的票", "百分之五十"},
      {"第3名", "第3"},
      {"第三名", "第三"},
      {"数百人", "数百"},
      {"圆周率是3.14左右", "3.14"},
      {"增长50%以上", "50%"},
      {"共1,000元", "1,000"},
      {"上午10:30开会", "10:30"},
      {"日期2016-01-02到", "2016-01-02"},
      {"气温－5度", "－5"},
      {"见①项", "①"},
      {"一张A4纸", "A4"},
      {"买了iPhone15手机", "iPhone15"},
      {"来自U.S.的消息", "U.S."},
      {"发e-mail给他", "e-mail"},
      {"他说——不", "——"},
      {"等等……好", "……"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> vecWords = Words(c.sSentence);
    std::string sJoined;
    for (const std::string& s : vecWords) sJoined += s + "|";
    EXPECT_NE(std::find(vecWords.begin(), vecWords.end(), c.sWord), vecWords.end())
        << c.sSentence << " -> " << sJoined;
  }
}

TEST_F(ExpressionsTest, DatesAndClockTimesKeepTheirUnitsApart) {
  // The segmentation standard writes year, month, day, hour and minute as
  // words of their own.
  const struct {
    const char* sSentence;
    std::vector<std::string> vecWords;
  } cases[] = {
      {"12月31日晚上", {"12月", "31日", "晚上"}},
      {"下午3点30分开会", {"下午", "3点", "30分", "开会"}},
      {"2001年1月1日", {"2001年", "1月", "1日"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Words(c.sSentence), c.vecWords) << c.sSentence;
}

TEST_F(ExpressionsTest, NumeralRunsEndWhereTheNumberEnds) {
  // A numeral that opens a dictionary word (一个, 几个, 一岁) still closes
  // the number before it; a word whose second character is a numeral or the
  // fraction mark (千万, 之一) carries the number on.
  const struct {
    const char* sSentence;
    std::vector<std::string> vecWords;
  } cases[] = {
      {"前十一个月", {"前", "十一", "个", "月"}},
      {"一百一十一个人", {"一百一十一", "个", "人"}},
      {"来了十几个人", {"来", "了", "十几", "个", "人"}},
      {"二十一世纪", {"二十一", "世纪"}},
      {"三分之一的人", {"三分之一", "的", "人"}},
      {"占三分之二", {"占", "三分之二"}},
      {"十分之九", {"十分之九"}},
      {"三千万元", {"三千万", "元"}},
      {"九十一岁的老人", {"九十一", "岁", "的", "老人"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Words(c.sSentence), c.vecWords) << c.sSentence;
}

TEST_F(ExpressionsTest, PhotoCreditStaysApartFromTheName) {
  // A two-character name is complete: the credit mark after it is a word of
  // its own, not a third character of the name.
  const std::vector<std::string> vecWords = Words("（新华社记者陶明摄）");
  EXPECT_NE(std::find(vecWords.begin(), vecWords.end(), "陶明"), vecWords.end());
  EXPECT_NE(std::find(vecWords.begin(), vecWords.end(), "摄"), vecWords.end());
}

TEST_F(ExpressionsTest, BlanksAndLineBreaksAreWordsOfTheirOwn) {
  std::vector<std::string> vecWords = Words("中国 北京\n上海");
  std::vector<std::string> vecExpected = {"中国", " ", "北京", "\n", "上海"};
  EXPECT_EQ(vecWords, vecExpected);
}

}  // namespace
