// kavel-words run as a program: commands, output forms and exit codes.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <json/json.h>

#include "common/test_files.h"
#include "system/data_dir.h"

namespace {
const char kNews[] =
    "折叠屏手机的销量翻了一番。厂商推出折叠屏手机，用户喜欢折叠屏手机。明年折叠屏手机会更便宜。\n"
    "无人配送车开进了小区。居民说无人配送车很方便，很多无人配送车在路上跑。公司打算增加无人配送车。\n";

struct ProgramRun {
  int nStatus;
  std::string sOut;
};

class KavelWordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sRoot = InitPathOfDataSet();
    if (m_sRoot.empty()) GTEST_SKIP() << "data set not built";
    WriteAll(m_dir.Path("news.txt"), kNews);
  }
  // Runs the program with the arguments (a shell fragment); standard error
  // is dropped.
  ProgramRun Words(const std::string& sArgs, const std::string& sEnv = "") {
    const std::string sCommand = sEnv + " " + std::string(KAVEL_TARGET_RUNNER) + " " + KAVEL_WORDS_PROGRAM + " " + sArgs + " --data " +
                                 m_sRoot + " 2>/dev/null";
    FILE* fp = popen(sCommand.c_str(), "r");
    ProgramRun run{-1, ""};
    if (fp == nullptr) return run;
    char sBuf[4096];
    size_t n = 0;
    while ((n = fread(sBuf, 1, sizeof(sBuf), fp)) > 0) run.sOut.append(sBuf, n);
    const int nWait = pclose(fp);
    run.nStatus = WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1;
    return run;
  }
  std::string m_sRoot;
  ScopedTempDir m_dir;
};

TEST_F(KavelWordsTest, CommandsAndForms) {
  const std::string sFile = m_dir.Path("news.txt");
  ProgramRun run = Words("newwords " + sFile);
  EXPECT_EQ(run.nStatus, 0);
  EXPECT_EQ(run.sOut.find("折叠屏手机/n_new/"), 0u) << run.sOut;
  run = Words("keywords -n 3 - < " + sFile);
  EXPECT_EQ(run.nStatus, 0);
  EXPECT_EQ(std::count(run.sOut.begin(), run.sOut.end(), '#'), 3) << run.sOut;
  // Two files in one batch: the counts add up.
  run = Words("batch -n 1 --json " + sFile + " " + sFile);
  ASSERT_EQ(run.nStatus, 0);
  Json::Value record;
  ASSERT_TRUE(Json::Reader().parse(run.sOut, record)) << run.sOut;
  ASSERT_EQ(record["words"].size(), 1u);
  EXPECT_EQ(record["words"][0]["word"].asString(), "折叠屏手机");
  EXPECT_EQ(record["words"][0]["freq"].asInt(), 8);
  run = Words("summary --json -l 60 " + sFile);
  ASSERT_TRUE(Json::Reader().parse(run.sOut, record)) << run.sOut;
  EXPECT_EQ(record["file"].asString(), sFile);
  EXPECT_FALSE(record["summary"].asString().empty());
}

TEST_F(KavelWordsTest, ExitCodes) {
  EXPECT_EQ(Words("").nStatus, 2);
  EXPECT_EQ(Words("rank " + m_dir.Path("news.txt")).nStatus, 2);
  EXPECT_EQ(Words("keywords -n x").nStatus, 2);
  EXPECT_EQ(Words("summary -r 2").nStatus, 2);
  // A missing file fails the run but the others are still analysed.
  const ProgramRun run = Words("keywords " + m_dir.Path("missing.txt") + " " + m_dir.Path("news.txt"));
  EXPECT_EQ(run.nStatus, 1);
  EXPECT_NE(run.sOut.find("n_new"), std::string::npos);
  EXPECT_EQ(Words("keywords " + m_dir.Path("news.txt") + " > /dev/full").nStatus, 1);
}

// A NUL byte is a blank and UTF-16 with a byte-order mark is text: the words
// after them count as in the plain UTF-8 text.
TEST_F(KavelWordsTest, NulBytesAndUtf16AreText) {
  const std::string sPlain = Words("keywords -n 5 " + m_dir.Path("news.txt")).sOut;
  ASSERT_NE(sPlain.find("配送"), std::string::npos) << sPlain;
  std::string sNul = kNews;
  sNul.replace(sNul.find('\n'), 1, std::string("\0", 1));
  WriteAll(m_dir.Path("nul.txt"), "x" + std::string("\0", 1) + sNul);
  // UTF-16 in both byte orders, built from the UTF-8 text.
  std::string sLittle = "\xFF\xFE", sBig = "\xFE\xFF";
  for (size_t i = 0; i < sizeof(kNews) - 1;) {
    const unsigned char c = static_cast<unsigned char>(kNews[i]);
    unsigned u = c;
    int nMore = 0;
    if (c >= 0xE0) u = c & 0x0F, nMore = 2;
    else if (c >= 0xC0) u = c & 0x1F, nMore = 1;
    for (int k = 1; k <= nMore; ++k) u = (u << 6) | (kNews[i + k] & 0x3F);
    i += 1 + nMore;
    sLittle += static_cast<char>(u & 0xFF);
    sLittle += static_cast<char>(u >> 8);
    sBig += static_cast<char>(u >> 8);
    sBig += static_cast<char>(u & 0xFF);
  }
  WriteAll(m_dir.Path("le.txt"), sLittle);
  WriteAll(m_dir.Path("be.txt"), sBig);
  for (const char* sName : {"le.txt", "be.txt"}) {
    EXPECT_EQ(Words(std::string("keywords -n 5 ") + m_dir.Path(sName)).sOut, sPlain) << sName;
  }
  const ProgramRun nul = Words("keywords -n 5 " + m_dir.Path("nul.txt"));
  EXPECT_EQ(nul.nStatus, 0);
  EXPECT_NE(nul.sOut.find("配送"), std::string::npos) << nul.sOut;
  const ProgramRun batch = Words("batch " + m_dir.Path("nul.txt"));
  EXPECT_NE(batch.sOut.find("折叠屏手机"), std::string::npos) << batch.sOut;
}

// Bytes that are not UTF-8 become blank stand-ins, which are never keywords,
// new words or a summary of their own.
TEST_F(KavelWordsTest, StandInsForInvalidBytesAreNeverResults) {
  const std::string sText = "\xFD\xFF\xFE " + std::string(kNews) + "\xFF\xFF\xFF\xFF \xFE\xFE\n";
  WriteAll(m_dir.Path("bad.txt"), sText);
  for (const char* sCommand : {"keywords -n -1", "newwords -n -1", "batch -n -1"}) {
    const std::string sOut = Words(std::string(sCommand) + " " + m_dir.Path("bad.txt")).sOut;
    SCOPED_TRACE(sCommand);
    EXPECT_FALSE(sOut.empty());
    EXPECT_EQ(sOut.find(" /"), std::string::npos) << sOut;
    EXPECT_NE(sOut[0], ' ') << sOut;
  }
  // A budget the stand-ins alone would fill.
  const std::string sSummary = Words("summary -l 4 " + m_dir.Path("bad.txt")).sOut;
  EXPECT_NE(sSummary.find_first_not_of(" \n"), std::string::npos) << sSummary;
}

// Every command treats an empty file and a directory alike: an error naming
// it, the other inputs still analysed. -n -1 lists only entries scoring at
// least 1.
TEST_F(KavelWordsTest, CommandsAgreeOnInputsAndLimits) {
  WriteAll(m_dir.Path("empty.txt"), "");
  for (const char* sCommand : {"keywords", "newwords", "batch", "summary"}) {
    for (const std::string& sBad : {m_dir.Path("empty.txt"), m_dir.Dir()}) {
      const ProgramRun run = Words(std::string(sCommand) + " " + sBad + " " + m_dir.Path("news.txt"));
      EXPECT_EQ(run.nStatus, 1) << sCommand << " " << sBad;
      EXPECT_FALSE(run.sOut.empty()) << sCommand << " " << sBad;
    }
  }
  for (const char* sCommand : {"keywords", "newwords"}) {
    for (const char* sForm : {"", " --json"}) {
      const ProgramRun run =
          Words(std::string(sCommand) + " -n -1" + sForm + " " + m_dir.Path("news.txt"));
      ASSERT_EQ(run.nStatus, 0);
      std::string sWeights;
      if (sForm[0] == 0) {
        // word/tag/weight/count#...
        for (size_t nStart = 0, nHash; (nHash = run.sOut.find('#', nStart)) != std::string::npos;
             nStart = nHash + 1) {
          const std::string sEntry = run.sOut.substr(nStart, nHash - nStart);
          const size_t nCount = sEntry.rfind('/');
          const size_t nWeight = sEntry.rfind('/', nCount - 1);
          EXPECT_GE(std::stod(sEntry.substr(nWeight + 1)), 1.0) << sEntry;
        }
      } else {
        Json::Value record;
        ASSERT_TRUE(Json::Reader().parse(run.sOut, record)) << run.sOut;
        for (const Json::Value& entry : record["words"])
          EXPECT_GE(entry["weight"].asDouble(), 1.0) << run.sOut;
      }
    }
  }
}

// A text longer than a part is ranked part by part and the rankings added
// up: three copies of a text, one a part, give every word three times the
// weight and count of one copy; a batch is ranked in rounds the same way.
TEST_F(KavelWordsTest, LongTextsAreRankedAsTheSumOfTheirParts) {
  const std::string sOne = m_dir.Path("news.txt");
  std::string sThree;
  for (int k = 0; k < 3; ++k) sThree += kNews;
  WriteAll(m_dir.Path("three.txt"), sThree);
  const std::string sParts = "KAVEL_WORDS_PART_BYTES=" + std::to_string(sizeof(kNews) - 1);
  struct Case {
    std::string sWhole, sParted;
    int nTimes;
  };
  const Case cases[] = {
      {"keywords -n -1 --json " + sOne, "keywords -n -1 --json " + m_dir.Path("three.txt"), 3},
      {"newwords -n -1 --json " + sOne, "newwords -n -1 --json " + m_dir.Path("three.txt"), 3},
      {"batch -n -1 --json " + sOne, "batch -n -1 --json " + sOne + " " + sOne, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sParted);
    Json::Value whole, parted;
    ASSERT_TRUE(Json::Reader().parse(Words(c.sWhole).sOut, whole));
    const ProgramRun run = Words(c.sParted, sParts);
    ASSERT_EQ(run.nStatus, 0);
    ASSERT_TRUE(Json::Reader().parse(run.sOut, parted)) << run.sOut;
    ASSERT_FALSE(whole["words"].empty());
    ASSERT_EQ(parted["words"].size(), whole["words"].size()) << run.sOut;
    for (Json::ArrayIndex i = 0; i < whole["words"].size(); ++i) {
      const Json::Value& w = whole["words"][i];
      const Json::Value& p = parted["words"][i];
      EXPECT_EQ(p["word"], w["word"]);
      EXPECT_EQ(p["freq"].asInt(), c.nTimes * w["freq"].asInt());
      EXPECT_NEAR(p["weight"].asDouble(), c.nTimes * w["weight"].asDouble(), 1e-6);
    }
  }
  // The summary of the parts' summaries is one line of the text's words.
  const ProgramRun summary = Words("summary -l 60 " + m_dir.Path("three.txt"), sParts);
  EXPECT_EQ(summary.nStatus, 0);
  EXPECT_NE(summary.sOut.find("折叠屏手机"), std::string::npos) << summary.sOut;
  EXPECT_EQ(summary.sOut.find('\n'), summary.sOut.size() - 1) << summary.sOut;
}

// A GBK text read as UTF-8 gets one warning naming the option that reads it.
TEST_F(KavelWordsTest, WrongEncodingIsNamed) {
  std::string sGbk;  // 折叠屏手机很好。 in GBK, several times
  for (int k = 0; k < 4; ++k) sGbk += "\xD5\xDB\xB5\xFE\xC6\xC1\xCA\xD6\xBB\xFA\xBA\xDC\xBA\xC3\xA1\xA3";
  WriteAll(m_dir.Path("gbk.txt"), sGbk);
  const std::string sCommand = std::string(KAVEL_TARGET_RUNNER) + " " + KAVEL_WORDS_PROGRAM +
                               " keywords --data " + m_sRoot + " " + m_dir.Path("gbk.txt") +
                               " 2>&1 >/dev/null";
  FILE* fp = popen(sCommand.c_str(), "r");
  ASSERT_NE(fp, nullptr);
  char sBuf[4096];
  const size_t n = fread(sBuf, 1, sizeof(sBuf), fp);
  pclose(fp);
  const std::string sErr(sBuf, n);
  EXPECT_NE(sErr.find("are not valid UTF-8; -e 0 reads GBK"), std::string::npos) << sErr;
  EXPECT_EQ(Words("keywords -e gbk " + m_dir.Path("gbk.txt")).nStatus, 0);
}
}  // namespace
