// The classification library through its C interface, with the tiny data
// set, whose scores can be worked out by hand, and with the shipped model
// on titles written for these tests.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "classifier/kaveltc.h"
#include "classifier/tiny_data.h"
#include "common/test_files.h"

namespace {

class FileProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteTinyData(m_dir.Dir());
    ASSERT_EQ(1, KAVELTC_Init(m_dir.Dir().c_str(), KAVELTC_ENCODING_UTF8))
        << KAVELTC_GetLastErrorMsg();
  }
  void TearDown() override { KAVELTC_Exit(); }

  // Classifies sText and returns the result file's text.
  std::string Run(const std::string& sText, int nMode, int* pCount = nullptr) {
    WriteAll(m_dir.Path("in.txt"), sText);
    const int n = KAVELTC_FileProcess(m_dir.Path("in.txt").c_str(), m_dir.Path("out.txt").c_str(),
                                      nMode);
    if (pCount != nullptr) *pCount = n;
    return n < 0 ? "(failed: " + std::string(KAVELTC_GetLastErrorMsg()) + ")"
                 : ReadAll(m_dir.Path("out.txt"));
  }

  ScopedTempDir m_dir{"kaveltc"};
};

// With the tiny model a document's known features are among 猫 and 狗;
// score(cat) = [猫], score(dog) = [狗] + 0.5 * (number of known features).
//   猫:    cat 1, dog 0.5 -> p(cat) = 1 / (1 + e^-0.5) = 0.6225
//   狗:    cat 0, dog 1.5 -> p(dog) = 0.8176
//   猫猫:  the same feature counts once -> as 猫
//   鱼:    nothing known -> 0.5 each, ties in model order
//   猫狗:  cat 1, dog 2 -> p(dog) = 0.7311
TEST_F(FileProcessTest, ScoresAndLineFormat) {
  int n = 0;
  EXPECT_EQ("cat\t0.6225\tdog\t0.3775\n"
            "dog\t0.8176\tcat\t0.1824\n"
            "cat\t0.6225\tdog\t0.3775\n"
            "cat\t0.5000\tdog\t0.5000\n"
            "dog\t0.7311\tcat\t0.2689\n",
            Run("猫\n狗\n猫猫\n鱼\n猫狗\n", KAVELTC_MODE_LINES, &n));
  EXPECT_EQ(5, n);
}

// A model with the normalised part (format 2): 猫 has idf 3, v(cat) 6; 狗
// idf 4, v(dog) 8; the v sums are divided by sqrt(sum of idf^2).
//   猫:    cat 1 + 6/3, dog 0 -> p(cat) = 1 / (1 + e^-3) = 0.9526
//   狗:    dog 8/4 -> p(dog) = 0.8808
//   猫狗:  cat 1 + 6/5, dog 8/5 -> p(cat) = 1 / (1 + e^-0.6) = 0.6457
//   鱼:    nothing known, no norm -> 0.5 each
TEST_F(FileProcessTest, NormalisedPartScores) {
  WriteAll(m_dir.Path("topics.model"),
           "format\t2\nclasses\tcat\tdog\nbias\t0 0\nfeature-bias\t0 0\n"
           "猫\t0:1\t3\t0:6\n狗\t\t4\t1:8\n");
  ASSERT_EQ(1, KAVELTC_Init(m_dir.Dir().c_str(), KAVELTC_ENCODING_UTF8)) << KAVELTC_GetLastErrorMsg();
  EXPECT_EQ("cat\t0.9526\tdog\t0.0474\n"
            "dog\t0.8808\tcat\t0.1192\n"
            "cat\t0.6457\tdog\t0.3543\n"
            "cat\t0.5000\tdog\t0.5000\n",
            Run("猫\n狗\n猫狗\n鱼\n", KAVELTC_MODE_LINES));
}

TEST_F(FileProcessTest, LinesAndWholeFile) {
  struct Case {
    const char* sInput;
    int nMode;
    int nCount;
    const char* sResult;
  } kCases[] = {
      // Blank lines keep their place; "\r\n" ends a line; a final line
      // without "\n" counts, nothing after the last "\n" does.
      {"\xEF\xBB\xBF猫\r\n\n \t\n狗", 1, 4,
       "cat\t0.6225\tdog\t0.3775\n\n\ndog\t0.8176\tcat\t0.1824\n"},
      {"猫\n", 1, 1, "cat\t0.6225\tdog\t0.3775\n"},
      {"", 1, 0, ""},
      {"\n", 1, 1, "\n"},
      // The whole file as one document: 猫 and 狗 both known.
      {"猫\n\n狗\n", 0, 1, "dog\t0.7311\tcat\t0.2689\n"},
      {"", 0, 1, "\n"},
  };
  for (const Case& c : kCases) {
    int n = -2;
    EXPECT_EQ(c.sResult, Run(c.sInput, c.nMode, &n)) << c.sInput;
    EXPECT_EQ(c.nCount, n) << c.sInput;
  }
}

TEST_F(FileProcessTest, GbkInput) {
  ASSERT_EQ(1, KAVELTC_Init(m_dir.Dir().c_str(), KAVELTC_ENCODING_GBK));
  // 猫; a byte pair the table lacks (a blank) and 狗; a lone lead byte.
  EXPECT_EQ("cat\t0.6225\tdog\t0.3775\ndog\t0.8176\tcat\t0.1824\n\n",
            Run("\xC3\xA8\n\xB0\xA1\xB9\xB7\n\xB9", KAVELTC_MODE_LINES));
}

TEST_F(FileProcessTest, FailedCallsLeaveTheOldResult) {
  WriteAll(m_dir.Path("out.txt"), "old");
  std::filesystem::create_directory(m_dir.Path("subdir"));
  // A directory opens but cannot be read.
  EXPECT_EQ(-1, KAVELTC_FileProcess(m_dir.Path("subdir").c_str(), m_dir.Path("out.txt").c_str(), 1));
  EXPECT_EQ("Cannot read file " + m_dir.Path("subdir"), KAVELTC_GetLastErrorMsg());
  EXPECT_EQ("old", ReadAll(m_dir.Path("out.txt")));
  size_t nFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(m_dir.Dir())) {
    (void)entry;
    ++nFiles;
  }
  EXPECT_EQ(4u, nFiles);  // topics.model, gbk.table, out.txt, subdir: no temporary file left
}

TEST_F(FileProcessTest, DamagedDataKeepsTheRunningModel) {
  ScopedTempDir bad("kaveltc_bad");
  WriteAll(bad.Path("topics.model"), "classes\ta\tb\nbias\t0 0\n");
  WriteAll(bad.Path("gbk.table"), TinyGbkTableText());
  EXPECT_EQ(0, KAVELTC_Init(bad.Dir().c_str(), KAVELTC_ENCODING_UTF8));
  EXPECT_NE(nullptr, std::strstr(KAVELTC_GetLastErrorMsg(), "Damaged model file"));
  WriteTinyData(bad.Dir());
  WriteAll(bad.Path("gbk.table"), TinyGbkTableText().substr(0, 1000));
  EXPECT_EQ(0, KAVELTC_Init(bad.Dir().c_str(), KAVELTC_ENCODING_UTF8));
  EXPECT_NE(nullptr, std::strstr(KAVELTC_GetLastErrorMsg(), "Damaged GBK table"));
  EXPECT_EQ("cat\t0.6225\tdog\t0.3775\n", Run("猫", KAVELTC_MODE_LINES));
}

TEST_F(FileProcessTest, ThreadsClassifyWhileTheModelIsReplaced) {
  std::string sInput;
  for (int i = 0; i < 2000; ++i) sInput += i % 2 ? "猫\n" : "狗猫 x\n";
  std::string sExpected = Run(sInput, KAVELTC_MODE_LINES);
  std::vector<std::thread> vecThreads;
  std::vector<std::string> vecResults(4);
  for (int t = 0; t < 4; ++t) {
    vecThreads.emplace_back([&, t] {
      const std::string sIn = m_dir.Path("t" + std::to_string(t) + ".txt");
      const std::string sOut = sIn + ".out";
      WriteAll(sIn, sInput);
      for (int k = 0; k < 20; ++k) {
        if (KAVELTC_FileProcess(sIn.c_str(), sOut.c_str(), 1) != 2000) {
          vecResults[t] = KAVELTC_GetLastErrorMsg();
          return;
        }
        vecResults[t] = ReadAll(sOut);
        if (vecResults[t] != sExpected) return;
      }
    });
  }
  for (int k = 0; k < 10; ++k) KAVELTC_Init(m_dir.Dir().c_str(), KAVELTC_ENCODING_UTF8);
  for (std::thread& t : vecThreads) t.join();
  for (const std::string& s : vecResults) EXPECT_EQ(sExpected, s);
}

// The shipped model on titles of today's kind, written for this test (none
// is from the training corpus). A model that got much worse, or features
// computed differently from training, shows here.
TEST(ShippedModelTest, ClassifiesTitlesWrittenForTheTest) {
  const std::string sData = std::string(KAVEL_BINARY_DIR) + "/kavel-tc";
  ASSERT_EQ(1, KAVELTC_Init(sData.c_str(), KAVELTC_ENCODING_UTF8)) << KAVELTC_GetLastErrorMsg();
  const std::vector<std::pair<std::string, std::string>> kTitles = {
      {"多地楼市限购松绑 新房成交面积环比上涨", "realty"},
      {"一线城市二手房挂牌量创新高 房价松动", "realty"},
      {"创业板指数午后跳水 半导体板块跌幅居前", "stocks"},
      {"沪指低开高走 券商股集体涨停", "stocks"},
      {"教育部：中小学每天体育活动不少于两小时", "education"},
      {"高考志愿填报指南出炉 考生家长需注意这几点", "education"},
      {"小区电梯突然坠落 三名居民受伤送医", "society"},
      {"外交部发言人就中美关系答记者问", "politics"},
      {"梅西梅开二度 阿根廷两球战胜墨西哥⚽", "sports"},
      {"NBA季后赛：湖人主场击败勇士 詹姆斯砍下40分", "sports"},
      {"新赛季天梯排位开启 玩家可领取限定皮肤🎮", "game"},
      {"《原神》新版本上线 新角色抽卡池曝光", "game"},
      {"电影首映礼星光熠熠 女主角红毯造型惊艳全场", "entertainment"},
      {"某歌手新专辑发布 MV播放量破亿", "entertainment"},
      {"苹果发布新款iPhone 搭载自研AI芯片", "science"},
      {"央行宣布降准0.5个百分点 释放长期资金", "finance"},
  };
  ScopedTempDir dir("kaveltc_shipped");
  std::string sInput, sExpected;
  for (const auto& title : kTitles) sInput += title.first + "\n";
  WriteAll(dir.Path("in.txt"), sInput);
  ASSERT_EQ(static_cast<int>(kTitles.size()),
            KAVELTC_FileProcess(dir.Path("in.txt").c_str(), dir.Path("out.txt").c_str(), 1));
  const std::string sOut = ReadAll(dir.Path("out.txt"));
  size_t nPos = 0, nRight = 0;
  std::string sWrong;
  for (const auto& title : kTitles) {
    const size_t nEnd = sOut.find('\n', nPos);
    const std::string sClass = sOut.substr(nPos, sOut.find('\t', nPos) - nPos);
    if (sClass == title.second) ++nRight;
    else sWrong += title.first + " -> " + sClass + "\n";
    nPos = nEnd + 1;
  }
  KAVELTC_Exit();
  EXPECT_GE(nRight, kTitles.size() * 3 / 4) << sWrong;
}

}  // namespace
