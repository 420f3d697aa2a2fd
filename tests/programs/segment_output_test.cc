// kavel-segment's output over the real data set: every character of the
// input comes back as itself in every output form and encoding, characters
// outside GBK are symbols, -j N keeps the input order, and the program
// reports failures instead of success.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <algorithm>
#include <string>
#include <vector>

#include "common/test_files.h"
#include "encoding/code_detect.h"
#include "encoding/code_table.h"
#include "encoding/unicode_convert.h"
#include "engine/kavel.h"
#include "programs/kavel_segment/line_reader.h"
#include "programs/kavel_segment/piece_runner.h"
#include "programs/kavel_segment/text_bridge.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"

namespace {

std::string InitPath() {
  const char* sEnv = getenv("KAVEL_DATA_DIR");
  std::string sData = sEnv != nullptr && sEnv[0] != 0 ? sEnv : KAVEL_DATA_DIR;
  while (!sData.empty() && sData.back() == '/') sData.pop_back();
  return sData.substr(0, sData.find_last_of('/'));
}

bool HasEntityModel() {
  const char* sEnv = getenv("KAVEL_DATA_DIR");
  const std::string sData = sEnv != nullptr && sEnv[0] != 0 ? sEnv : KAVEL_DATA_DIR;
  return ReadAll(sData + "/entity.model").size() > 0;
}

bool StartEngine(int nEncoding) {
  KAVEL_Exit();
  return KAVEL_Init(InitPath().c_str(), nEncoding, nullptr) == 1;
}

// The program's output for sInput, with nThreads processors.
std::string Segment(const std::string& sInput, const OutputOptions& options, int nThreads = 1) {
  ScopedTempDir dir;
  WriteAll(dir.Path("in"), sInput);
  FILE* fp = fopen(dir.Path("in").c_str(), "rb");
  std::vector<std::unique_ptr<CMainSystem>> vecOwned;
  std::vector<CMainSystem*> vecSystems{g_pKAVEL};
  for (int k = 1; k < nThreads; ++k) {
    vecOwned.emplace_back(new CMainSystem());
    vecSystems.push_back(vecOwned.back().get());
  }
  std::string sOut;
  LineReader reader(fp, ReaderModeFor(options));
  RunPieces(reader, options, vecSystems, [&](long, const std::string& s) {
    sOut += s;
    return true;
  });
  fclose(fp);
  return sOut;
}

struct Word {
  std::string sText, sPOS;
};

// Parses JSON output; checks that each line's words tile its bytes.
std::vector<std::vector<Word>> ParseJson(const std::string& sJson) {
  std::vector<std::vector<Word>> vecLines;
  std::istringstream in(sJson);
  std::string sLine;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> pReader(builder.newCharReader());
  while (std::getline(in, sLine)) {
    Json::Value line;
    std::string sErrors;
    EXPECT_TRUE(pReader->parse(sLine.data(), sLine.data() + sLine.size(), &line, &sErrors)) << sLine;
    EXPECT_EQ(line["line"].asInt(), static_cast<int>(vecLines.size() + 1));
    vecLines.emplace_back();
    int nAt = 0;
    for (const Json::Value& word : line["words"]) {
      EXPECT_EQ(word["start"].asInt(), nAt);
      EXPECT_GT(word["length"].asInt(), 0);
      nAt += word["length"].asInt();
      vecLines.back().push_back({word["word"].asString(), word["pos"].asString()});
    }
  }
  return vecLines;
}

// Checks both output forms of sInput against the expected UTF-8 lines; gives
// the words.
std::vector<std::vector<Word>> CheckEveryCharacterKept(const std::string& sInput,
                                                      const std::vector<std::string>& vecExpected,
                                                      OutputOptions options) {
  options.bJson = true;
  const std::vector<std::vector<Word>> vecLines = ParseJson(Segment(sInput, options));
  EXPECT_EQ(vecLines.size(), vecExpected.size());
  std::string sPlain;
  for (size_t k = 0; k < vecLines.size() && k < vecExpected.size(); ++k) {
    std::string sJoined;
    for (const Word& word : vecLines[k]) {
      sJoined += word.sText;
      sPlain += word.sText + (word.sPOS.empty() ? "" : "/" + word.sPOS) + " ";
    }
    EXPECT_EQ(sJoined, vecExpected[k]) << "line " << k + 1;
    sPlain += "\n";
  }
  options.bJson = false;
  EXPECT_EQ(Segment(sInput, options), sPlain);
  return vecLines;
}

// Random text over all planes: ASCII, CJK, Hangul, symbols, emoji, CJK
// Extension B, combining marks, direction marks, private use, blanks, NUL.
std::string RandomUnicodeLine(std::mt19937& rng) {
  static const uint32_t kRanges[][2] = {
      {0x20, 0x7E}, {0x4E00, 0x9FA5}, {0xAC00, 0xD7A3}, {0x2000, 0x206F}, {0x1F300, 0x1F64F},
      {0x20000, 0x2A6D6}, {0x0300, 0x036F}, {0xE000, 0xF8FF}, {0x3000, 0x303F}, {0x10000, 0x10FFFF}};
  std::string sLine;
  const int nChars = static_cast<int>(rng() % 60);
  for (int k = 0; k < nChars; ++k) {
    const auto& range = kRanges[rng() % (sizeof(kRanges) / sizeof(kRanges[0]))];
    uint32_t nCode = range[0] + rng() % (range[1] - range[0] + 1);
    if (nCode >= 0xD800 && nCode <= 0xDFFF) nCode = 0x4E00;
    if (rng() % 10 == 0) nCode = " \t"[rng() % 2];
    AppendUtf8(nCode, sLine);
  }
  return sLine;
}

class SegmentOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!StartEngine(0)) GTEST_SKIP() << "data set not built";
  }
  void TearDown() override { KAVEL_Exit(); }
};

TEST_F(SegmentOutputTest, EveryUtf8CharacterComesBackAsItself) {
  std::mt19937 rng(7);
  std::string sInput;
  std::vector<std::string> vecExpected;
  for (int k = 0; k < 300; ++k) {
    std::string sLine = RandomUnicodeLine(rng);
    if (k % 5 == 0) sLine.insert(rng() % (sLine.size() + 1), std::string("\xFF\0\x80\xE4\xB8", 5));
    sInput += sLine + "\n";
    std::string sExpected;
    AppendUtf8(sLine.data(), sLine.size(), TextCode::kUtf8, sExpected);
    vecExpected.push_back(sExpected);
  }
  // Mixed text of today: emoji, bullets, direction marks, Korean, a rare
  // character and a combining accent among ordinary words.
  const char* kMixed[] = {"今天😀天气很好•我们去公园", "价格100😀元，约合1•5美元",
                          "\xE2\x80\x8F" "北京𠀀大学的学生", "café 한국어 中文 ①②", ""};
  for (const char* sLine : kMixed) {
    sInput += std::string(sLine) + "\n";
    vecExpected.push_back(sLine);
  }
  const auto vecLines = CheckEveryCharacterKept(sInput, vecExpected, OutputOptions());
  // Characters outside GBK are symbols of their own, joined to no number.
  const std::vector<Word>& price = vecLines[vecLines.size() - 4];
  std::vector<std::string> vecWords;
  for (const Word& word : price) vecWords.push_back(word.sText);
  EXPECT_EQ(std::vector<std::string>(vecWords.begin(), vecWords.begin() + 4),
            (std::vector<std::string>{"价格", "100", "😀", "元"}));
  for (const auto& line : vecLines) {
    for (const Word& word : line) {
      if (word.sText == "😀" || word.sText == "•" || word.sText == "𠀀") {
        EXPECT_EQ(word.sPOS, "xx");
      }
    }
  }
}

TEST_F(SegmentOutputTest, GbkAndRecognisedInputKeepEveryCharacter) {
  // GBK text: every double-byte code of a few rows, ASCII, and stray bytes.
  std::mt19937 rng(5);
  std::string sGbk;
  std::vector<std::string> vecExpected;
  for (int k = 0; k < 100; ++k) {
    std::string sLine;
    for (int c = static_cast<int>(rng() % 40); c > 0; --c) {
      if (rng() % 4 == 0) {
        sLine += static_cast<char>(0x20 + rng() % 95);
      } else {
        sLine += static_cast<char>(0x81 + rng() % 126);
        sLine += static_cast<char>(0x40 + rng() % 191);
      }
    }
    if (k % 7 == 0) sLine += "\xFF";
    // The euro sign's one-byte code before a double-byte character, and a
    // lead byte without its second byte.
    if (k % 5 == 0) sLine.insert(0, "\x80\xD6\xD0\xE5" "a");
    sGbk += sLine + "\n";
    std::string sExpected;
    AppendUtf8(sLine.data(), sLine.size(), TextCode::kGbk, sExpected);
    vecExpected.push_back(sExpected);
  }
  OutputOptions gbk;
  gbk.bBridge = false;
  gbk.nEncoding = 0;
  CheckEveryCharacterKept(sGbk, vecExpected, gbk);

  // Per-text recognition: UTF-8 and GBK lines mixed, stray high bytes, and
  // characters outside GBK.
  ASSERT_EQ(CodeTrans_Initialize((g_sDataPath + "/CodeTrans.model").c_str()), 0);
  const std::string kLines[] = {"hello world \xFF", "price 100 \x80 yuan", "\xFD abc",
                                "纽约晴－2℃／5℃", "한국어 中文", "今天😀天气很好",
                                "\xBD\xF1\xCC\xEC\xCC\xEC\xC6\xF8\xBA\xDC\xBA\xC3"};
  std::string sMixed;
  vecExpected.clear();
  for (const std::string& sLine : kLines) {
    sMixed += sLine + "\n";
    std::string sExpected;
    bool bUtf8 = true;
    for (size_t i = 0; i < sLine.size() && bUtf8; ++i) {
      uint32_t nCode = 0;
      const size_t n = DecodeUtf8Char(reinterpret_cast<const unsigned char*>(sLine.data()) + i,
                                      sLine.size() - i, &nCode);
      bUtf8 = n != 0;
      if (n > 1) i += n - 1;
    }
    AppendUtf8(sLine.data(), sLine.size(), bUtf8 ? TextCode::kUtf8 : TextCode::kGbk, sExpected);
    vecExpected.push_back(sExpected);
  }
  OutputOptions detect;
  detect.bBridge = false;
  detect.nEncoding = -1;
  const auto vecLines = CheckEveryCharacterKept(sMixed, vecExpected, detect);
  EXPECT_EQ(vecLines.back().front().sText, "今天");
  // UTF-16 with a byte-order mark: every line, not only the first.
  const std::string sUtf16("\xFF\xFE\x02\x5E\x11\x6C\x02\x30\n\0\x17\x53\xAC\x4E\n\0", 16);
  CheckEveryCharacterKept(sUtf16, {"市民。", "北京"}, detect);
  CheckEveryCharacterKept(std::string("\xFF\xFE" "c\0a\0f\0\xE9\0", 10), {"café"}, detect);
  CodeTrans_Destroy();
}

TEST_F(SegmentOutputTest, ThreadsKeepTheInputOrder) {
  std::mt19937 rng(3);
  std::string sInput;
  for (int k = 0; k < 400; ++k) sInput += RandomUnicodeLine(rng) + "今天天气很好。\n";
  std::string sLong;
  while (sLong.size() < 3 * kPieceBytes) sLong += "我们参观了北京大学，";
  sInput += sLong + "\n";
  OutputOptions options;
  options.bJson = true;
  const std::string sOne = Segment(sInput, options, 1);
  EXPECT_EQ(ParseJson(sOne).size(), 401u);
  EXPECT_EQ(Segment(sInput, options, 3), sOne);
}

// Entities in both forms, on every line: a character outside GBK splits what
// is around it, a name inside a word is cut out of it, and a line read in several pieces (by several threads) keeps
// the entities of every piece, with offsets into the whole line.
TEST_F(SegmentOutputTest, EntitiesOfEveryLineInJsonAndPlainForm) {
  if (!HasEntityModel()) GTEST_SKIP() << "no entity model";
  std::string sLong;
  int nVisits = 0;
  for (; sLong.size() < 3 * kPieceBytes; ++nVisits) sLong += "我们参观了北京大学。";
  // CRLF line ends come back as they were, also after a line that spans
  // several pieces (its entities are written when the batches meet).
  const std::string sInput =
      "在北京\xF0\x9F\x98\x80国家统计局发布数据。\r\n今天天气很好。\n我们学习邓小平理论。\n" + sLong + "\r\n";
  OutputOptions options;
  options.bEntities = true;
  const std::string sPlain = Segment(sInput, options);
  std::string sVisits;
  for (int k = 0; k < nVisits; ++k) sVisits += (k > 0 ? "  " : "") + std::string("北京大学/ORG");
  EXPECT_EQ(sPlain, "北京/LOC  国家统计局/ORG\r\n\n邓小平/PER\n" + sVisits + "\r\n");
  EXPECT_EQ(Segment(sInput, options, 3), sPlain);
  options.bEntities = false;
  options.bJson = true;
  const std::string sJson = Segment(sInput, options, 3);
  EXPECT_EQ(Segment(sInput, options, 1), sJson);
  EXPECT_EQ(sJson.substr(sJson.size() - 4), "]}\r\n");
  std::istringstream in(sJson);
  std::vector<std::string> vecLines = {"在北京\xF0\x9F\x98\x80国家统计局发布数据。", "今天天气很好。",
                                       "我们学习邓小平理论。", sLong};
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> pReader(builder.newCharReader());
  std::string sLine;
  std::vector<std::string> vecFound;
  for (size_t n = 0; std::getline(in, sLine); ++n) {
    Json::Value line;
    ASSERT_TRUE(pReader->parse(sLine.data(), sLine.data() + sLine.size(), &line, nullptr)) << sLine.substr(0, 200);
    ASSERT_LT(n, vecLines.size());
    std::string sFound;
    for (const Json::Value& e : line["entities"]) {
      const std::string sText = e["text"].asString();
      EXPECT_EQ(vecLines[n].substr(e["start"].asUInt(), e["length"].asUInt()), sText);
      sFound += (sFound.empty() ? "" : "  ") + sText + "/" + e["type"].asString();
    }
    vecFound.push_back(sFound);
  }
  EXPECT_EQ(vecFound, (std::vector<std::string>{"北京/LOC  国家统计局/ORG", "", "邓小平/PER", sVisits}));
}

// The program as a user runs it: a failed write or an unreadable input is a
// failure with a message, never a silent success.
TEST(SegmentProgramTest, FailuresAreReportedAndEndTheProgramWithAnError) {
  if (!StartEngine(0)) GTEST_SKIP() << "data set not built";
  KAVEL_Exit();
  ScopedTempDir dir;
  WriteAll(dir.Path("in.txt"), "今天天气很好。\n");
  std::string sGbk;  // 今天天气很好。 in GBK
  for (int k = 0; k < 4; ++k) sGbk += "\xBD\xF1\xCC\xEC\xCC\xEC\xC6\xF8\xBA\xDC\xBA\xC3\xA1\xA3\n";
  WriteAll(dir.Path("gbk.txt"), sGbk);
  const std::string sProgram = std::string(KAVEL_TARGET_RUNNER) + " " + KAVEL_SEGMENT_PROGRAM + " -q --data " + InitPath();
  const struct {
    std::string sCommand;
    int nStatus;
    const char* sMessage;
  } cases[] = {
      {sProgram + " " + dir.Path("in.txt") + " >/dev/full", 1, "cannot write the output"},
      {sProgram + " -j 2 " + dir.Path("in.txt") + " >/dev/full", 1, "cannot write the output"},
      {sProgram + " " + dir.Dir() + " >/dev/null", 1, "is a directory"},
      {sProgram + " " + dir.Path("missing") + " >/dev/null", 1, "cannot open"},
      {sProgram + " -j 0 >/dev/null </dev/null", 2, "Usage"},
      {sProgram + " -j 2 " + dir.Path("in.txt") + " >/dev/null", 0, ""},
      // GBK read as UTF-8: one warning that names the option.
      {sProgram + " " + dir.Path("gbk.txt") + " >/dev/null", 0, "are not valid UTF-8; -e 0 reads GBK"},
  };
  for (const auto& c : cases) {
    const std::string sErr = dir.Path("err");
    const int nStatus = system((c.sCommand + " 2>" + sErr).c_str());
    ASSERT_TRUE(WIFEXITED(nStatus)) << c.sCommand;
    EXPECT_EQ(WEXITSTATUS(nStatus), c.nStatus) << c.sCommand;
    EXPECT_NE(ReadAll(sErr).find(c.sMessage), std::string::npos) << c.sCommand;
  }
}

// --user-dict: the file's words with their tags, bad lines and unreadable
// files reported; a file in another encoding gets one hint naming -e.
TEST(SegmentProgramTest, UserWordFiles) {
  if (!StartEngine(0)) GTEST_SKIP() << "data set not built";
  KAVEL_Exit();
  ScopedTempDir dir;
  WriteAll(dir.Path("in.txt"), "凯维智能和卡维尔科技合作。\n");
  WriteAll(dir.Path("words.txt"), "凯维智能 100 nz\n坏 1.5\n");
  WriteAll(dir.Path("more.txt"), "卡维尔科技 nt\n");
  std::string sGbk;  // six GBK lines of 阿里巴巴
  for (int k = 0; k < 6; ++k) sGbk += "\xB0\xA2\xC0\xEF\xB0\xCD\xB0\xCD nz\n";
  WriteAll(dir.Path("gbk.txt"), sGbk);
  const std::string sProgram = std::string(KAVEL_TARGET_RUNNER) + " " + KAVEL_SEGMENT_PROGRAM +
                               " -q --data " + InitPath() + " " + dir.Path("in.txt");
  const struct {
    std::string sArgs;
    int nStatus;
    const char* sOut;
    const char* sMessage;
  } cases[] = {
      {" --user-dict " + dir.Path("words.txt") + " --user-dict " + dir.Path("more.txt"), 0,
       "凯维智能/nz 和/cc 卡维尔科技/nt", "words.txt: line 2: \"1.5\" is neither"},
      {" --user-dict " + dir.Path("missing.txt"), 1, "", "missing.txt: No such file"},
      {" --user-dict " + dir.Path("gbk.txt"), 0, "", "6 lines are not valid in the chosen encoding"},
      {" -e gbk --user-dict " + dir.Path("gbk.txt") + " </dev/null", 0, "", ""},
  };
  for (const auto& c : cases) {
    const std::string sErr = dir.Path("err");
    const std::string sOut = dir.Path("out");
    const int nStatus = system((sProgram + c.sArgs + " >" + sOut + " 2>" + sErr).c_str());
    ASSERT_TRUE(WIFEXITED(nStatus)) << c.sArgs;
    EXPECT_EQ(WEXITSTATUS(nStatus), c.nStatus) << c.sArgs;
    EXPECT_NE(ReadAll(sOut).find(c.sOut), std::string::npos) << c.sArgs << ": " << ReadAll(sOut);
    EXPECT_NE(ReadAll(sErr).find(c.sMessage), std::string::npos) << c.sArgs << ": " << ReadAll(sErr);
    if (c.sMessage[0] == 0) {
      EXPECT_EQ(ReadAll(sErr), "") << c.sArgs;
    }
  }
}

// Line ends come back as they were; JSON records of several inputs name
// their input; the short form leaves out the word ids, types and weights.
TEST(SegmentProgramTest, LineEndsFileKeyAndShortJson) {
  if (!StartEngine(0)) GTEST_SKIP() << "data set not built";
  KAVEL_Exit();
  ScopedTempDir dir;
  const std::string sCrLf = "今天天气很好。\r\n第二行\n第三行\r\n";
  WriteAll(dir.Path("a.txt"), sCrLf);
  WriteAll(dir.Path("b.txt"), "市民说好。\n");
  const std::string sProgram = std::string(KAVEL_TARGET_RUNNER) + " " + KAVEL_SEGMENT_PROGRAM +
                               " -q --data " + InitPath();
  auto run = [&](const std::string& sArgs) {
    const int nStatus = system((sProgram + " " + sArgs + " >" + dir.Path("out")).c_str());
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << sArgs;
    return ReadAll(dir.Path("out"));
  };
  std::string sPlain = run("--no-tag " + dir.Path("a.txt"));
  sPlain.erase(std::remove(sPlain.begin(), sPlain.end(), ' '), sPlain.end());
  EXPECT_EQ(sPlain, sCrLf);

  const std::string sShort = run("--json=short " + dir.Path("a.txt") + " " + dir.Path("b.txt"));
  std::istringstream lines(sShort);
  std::string sLine;
  std::vector<std::string> vecFiles;
  while (std::getline(lines, sLine)) {
    Json::Value record;
    ASSERT_TRUE(Json::Reader().parse(sLine, record)) << sLine;
    vecFiles.push_back(record["file"].asString());
    ASSERT_GT(record["words"].size(), 0u) << sLine;
    EXPECT_TRUE(record["words"][0].isMember("start"));
    EXPECT_FALSE(record["words"][0].isMember("id"));
    EXPECT_FALSE(record["words"][0].isMember("weight"));
    EXPECT_TRUE(record["entities"].isArray()) << sLine;
  }
  EXPECT_EQ(vecFiles, (std::vector<std::string>{dir.Path("a.txt"), dir.Path("a.txt"),
                                                dir.Path("a.txt"), dir.Path("b.txt")}));
  // One input: the records as before, without "file".
  const std::string sFull = run("--json " + dir.Path("b.txt"));
  EXPECT_EQ(sFull.find("\"file\""), std::string::npos) << sFull;
  EXPECT_NE(sFull.find("\"weight\""), std::string::npos) << sFull;
}

}  // namespace
