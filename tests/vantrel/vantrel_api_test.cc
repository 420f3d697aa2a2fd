// The Vantrel library through its C interface, as a caller uses it: the
// elements of a news text in UTF-8, GBK and per-text recognition, the mask
// bits, cut elements, threads, sentiment and its dictionary import, and the
// exported symbols. Each test runs in a process of its own (CTest), so the
// library starts afresh.
#include "vantrel/vantrel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/gbk_text.h"
#include "common/test_files.h"

extern "C" int VantrelHeaderCompilesAsC(void);

namespace {

namespace fs = std::filesystem;

const char kInitPath[] = KAVEL_BINARY_DIR;
const unsigned int kEvery = 0xffff;

std::string NewsText() { return ReadAll(KAVEL_TEST_SOURCE_DIR "/samples/news.txt"); }

std::string Element(DOC_PARSER_HANDLE h, int nType) {
  const char* s = VT_GetResult(h, nType);
  return s != nullptr ? s : "<null>";
}

std::vector<std::string> Entries(const std::string& sList) {
  std::vector<std::string> vec;
  size_t nStart = 0;
  for (size_t nHash; (nHash = sList.find('#', nStart)) != std::string::npos; nStart = nHash + 1)
    vec.push_back(sList.substr(nStart, nHash - nStart));
  if (nStart < sList.size()) vec.push_back(sList.substr(nStart));
  return vec;
}

bool Has(const std::string& sList, const std::string& sEntry) {
  for (const std::string& s : Entries(sList))
    if (s == sEntry) return true;
  return false;
}

bool IsUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

TEST(VantrelBeforeInitTest, EveryCallAnswersItsEmptyResult) {
  EXPECT_EQ(VT_ParseDocE("\xE5\xA5\xBD", "", true, kEvery), 0u);
  EXPECT_EQ(VT_GetResult(0, 3), nullptr);
  EXPECT_EQ(VT_GetSentimentScore(0), 0);
  VT_ReleaseHandle(0);
  EXPECT_EQ(VT_ComputeSentimentDoc("\xE5\xA5\xBD"), 0);
  EXPECT_EQ(VT_ImportSentimentDict("missing.txt"), 0u);
  EXPECT_EQ(VT_AddUserWord("x"), 0);
  EXPECT_EQ(VantrelHeaderCompilesAsC(), 1);
}

// A failed start names the data directory or the encoding and the reason.
TEST(VantrelBeforeInitTest, FailedStartsSayWhy) {
  EXPECT_EQ(VT_Init("/nonexistent/kavel", 1, nullptr), 0);
  EXPECT_STREQ(VT_GetLastErrMsg(),
               "No data set in /nonexistent/kavel: /nonexistent/kavel/Data: No such file or directory");
  for (int nEncoding : {5, 99}) {
    EXPECT_EQ(VT_Init(kInitPath, nEncoding, nullptr), 0) << nEncoding;
    EXPECT_NE(std::string(VT_GetLastErrMsg()).find("Unknown encoding " + std::to_string(nEncoding)),
              std::string::npos);
  }
}

TEST(VantrelTest, ElementsOfANewsTextInUtf8) {
  ASSERT_EQ(VT_Init(kInitPath, 1, nullptr), 1) << VT_GetLastErrMsg();
  const std::string sText = NewsText();
  DOC_PARSER_HANDLE h = VT_ParseDocE(sText.c_str(), "a#v#gms", true, kEvery);
  ASSERT_NE(h, 0u);
  EXPECT_TRUE(Has(Element(h, 0), "王建国")) << Element(h, 0);
  EXPECT_TRUE(Has(Element(h, 1), "北京")) << Element(h, 1);
  EXPECT_TRUE(Has(Element(h, 4), "王建国")) << Element(h, 4);  // 记者王建国
  EXPECT_EQ(Element(h, 5), "新华社#");
  // Countries and provinces: "#" between names, none after the last.
  EXPECT_TRUE(Has(Element(h, 6), "中国") && Has(Element(h, 6), "日本")) << Element(h, 6);
  EXPECT_TRUE(Has(Element(h, 7), "广东省") && Has(Element(h, 7), "北京市")) << Element(h, 7);
  EXPECT_NE(Element(h, 7).back(), '#');
  EXPECT_FALSE(Element(h, 8).empty());
  EXPECT_LE(Element(h, 8).size(), 600u);
  EXPECT_NE(Element(h, 9).find("/"), std::string::npos);  // "word/score#"
  EXPECT_EQ(Element(h, 11), sText);                         // no markup to remove
  EXPECT_TRUE(Has(Element(h, 12), "今年")) << Element(h, 12);
  EXPECT_TRUE(Has(Element(h, 13), "不错")) << Element(h, 13);  // category "a"
  EXPECT_TRUE(Has(Element(h, 14), "满意")) << Element(h, 14);  // category "v"
  EXPECT_EQ(Element(h, 15), "");                               // "gms": none here
  EXPECT_EQ(VT_GetResult(h, 16), nullptr);
  EXPECT_EQ(VT_GetResult(h, -1), nullptr);
  const std::vector<std::string> vecKeywords = Entries(Element(h, 3));
  EXPECT_GE(vecKeywords.size(), 1u);
  EXPECT_LE(vecKeywords.size(), 5u);
  for (int i = 0; i <= 15; ++i) EXPECT_TRUE(IsUtf8(Element(h, i))) << i;
  EXPECT_GT(VT_GetSentimentScore(h), 0);
  VT_ReleaseHandle(h);
  EXPECT_EQ(VT_ParseDocE(nullptr, "", true, kEvery), 0u);
  VT_Exit();
  EXPECT_EQ(VT_ParseDocE(sText.c_str(), "", true, kEvery), 0u);
}

// The same text in GBK with a GBK start, and in both encodings with per-text
// recognition (whose results are UTF-8), gives the same elements.
TEST(VantrelTest, PlacesNamedInsideLongerNamesArePlacesToo) {
  ASSERT_EQ(VT_Init(kInitPath, 1, nullptr), 1) << VT_GetLastErrMsg();
  DOC_PARSER_HANDLE h =
      VT_ParseDocE("他在北京大学读书，毕业以后去了中国人民银行工作。", "", false, kEvery);
  ASSERT_NE(h, 0u);
  EXPECT_TRUE(Has(Element(h, 2), "北京大学") && Has(Element(h, 2), "中国人民银行"))
      << Element(h, 2);
  EXPECT_TRUE(Has(Element(h, 1), "北京") && Has(Element(h, 1), "中国")) << Element(h, 1);
  EXPECT_TRUE(Has(Element(h, 6), "中国")) << Element(h, 6);
  VT_ReleaseHandle(h);
  VT_Exit();
}

TEST(VantrelTest, GbkStartAndPerTextRecognition) {
  const std::string sText = NewsText();
  ASSERT_EQ(VT_Init(kInitPath, 1, nullptr), 1);
  DOC_PARSER_HANDLE h = VT_ParseDocE(sText.c_str(), "", false, kEvery);
  std::vector<std::string> vecUtf8;
  for (int i = 0; i <= 12; ++i) vecUtf8.push_back(Element(h, i));
  VT_ReleaseHandle(h);
  VT_Exit();

  ASSERT_EQ(VT_Init(kInitPath, 0, nullptr), 1);
  h = VT_ParseDocE(Gbk(sText).c_str(), "", false, kEvery);
  for (int i = 0; i <= 12; ++i) EXPECT_EQ(Element(h, i), Gbk(vecUtf8[i])) << i;
  VT_ReleaseHandle(h);
  VT_Exit();

  ASSERT_EQ(VT_Init(kInitPath, -1, nullptr), 1);
  for (const std::string& sInput : {sText, Gbk(sText)}) {
    h = VT_ParseDocE(sInput.c_str(), "", false, kEvery);
    for (int i : {0, 1, 3, 4, 5, 6, 7, 12}) EXPECT_EQ(Element(h, i), vecUtf8[i]) << i;
    VT_ReleaseHandle(h);
  }
  VT_Exit();
}

TEST(VantrelTest, MaskBitsChooseTheElements) {
  ASSERT_EQ(VT_Init(kInitPath, 1, nullptr), 1);
  const std::string sText = "<p>" + NewsText() + "</p>";
  struct Case {
    unsigned int nMask;
    bool bSummary;
    std::vector<int> vecFilled;  // every other element of 0..12 is empty
  };
  const Case kCases[] = {
      {0, true, {3}},  // keywords only: no countries, provinces or plain text
      {0x1, false, {0, 3, 11}},
      {0x2, false, {1, 3, 6, 7, 11}},
      {0x10, false, {3, 4, 11}},
      {0x100, false, {3, 5, 11}},
      {0x800, false, {3, 11}},  // no summary unless asked for
      {0x800, true, {3, 8, 11}},
      {0x2000, false, {3, 11}},  // the score without the word lists
      {0x3000, false, {3, 9, 10, 11}},
      {0x4000, false, {3, 11, 12}},
  };
  for (const Case& c : kCases) {
    DOC_PARSER_HANDLE h = VT_ParseDocE(sText.c_str(), "", c.bSummary, c.nMask);
    for (int i = 0; i <= 12; ++i) {
      const bool bFilled =
          std::find(c.vecFilled.begin(), c.vecFilled.end(), i) != c.vecFilled.end();
      EXPECT_EQ(!Element(h, i).empty(), bFilled) << "mask " << c.nMask << " element " << i;
    }
    EXPECT_EQ(VT_GetSentimentScore(h) != 0, (c.nMask & 0x2000) != 0) << c.nMask;
    if (c.nMask != 0) {
      EXPECT_EQ(Element(h, 11).find('<'), std::string::npos);
    }
    VT_ReleaseHandle(h);
  }
  VT_Exit();
}

// A list that grows past the buffer in UTF-8 is cut whole characters short of
// 600 bytes.
TEST(VantrelTest, ConvertedElementsAreCutOnACharacterBoundary) {
  const char* kCities[] = {"石家庄", "太原", "沈阳", "长春", "哈尔滨", "南京", "杭州", "合肥",
                           "福州", "南昌", "济南", "郑州", "武汉", "长沙", "广州", "南宁",
                           "海口", "成都", "贵阳", "昆明", "拉萨", "西安", "兰州", "西宁",
                           "银川", "乌鲁木齐", "呼和浩特", "大连", "青岛", "宁波", "厦门",
                           "深圳", "苏州", "无锡", "温州", "洛阳", "桂林", "三亚", "大理",
                           "丽江", "延安", "敦煌", "喀什", "吉林", "烟台", "徐州", "扬州",
                           "美国", "英国", "法国", "德国", "日本", "韩国", "俄罗斯", "印度",
                           "巴西", "加拿大", "澳大利亚", "意大利", "西班牙", "埃及", "南非",
                           "墨西哥", "阿根廷", "泰国", "越南", "新加坡", "马来西亚", "菲律宾",
                           "土耳其", "伊朗", "希腊", "瑞典", "挪威", "芬兰", "丹麦", "荷兰",
                           "比利时", "瑞士", "奥地利", "波兰", "葡萄牙", "新西兰", "智利"};
  std::string sText;
  for (const char* sCity : kCities) sText += std::string("记者从") + sCity + "了解到，" + sCity + "的天气晴朗。";
  ASSERT_EQ(VT_Init(kInitPath, 1, nullptr), 1);
  DOC_PARSER_HANDLE h = VT_ParseDocE(sText.c_str(), "", true, kEvery);
  const std::string sPlaces = Element(h, 1);
  EXPECT_GT(sPlaces.size(), 590u);  // the GBK list was longer than 600 bytes in UTF-8
  for (int i = 0; i <= 12; ++i) {
    if (i == 11) continue;
    EXPECT_LE(Element(h, i).size(), 599u) << i;
    EXPECT_TRUE(IsUtf8(Element(h, i))) << i;
  }
  VT_ReleaseHandle(h);
  VT_Exit();
}

// Documents analysed on several threads at once equal those of one thread,
// and a handle may be read and released on another thread than its own.
TEST(VantrelTest, ThreadsShareTheLibrary) {
  ASSERT_EQ(VT_Init(kInitPath, 1, nullptr), 1);
  const std::string sText = NewsText();
  std::vector<std::string> vecTexts;
  for (size_t nStart = 0, nEnd; (nEnd = sText.find('\n', nStart)) != std::string::npos; nStart = nEnd + 1)
    vecTexts.push_back(sText.substr(nStart, nEnd - nStart));
  auto Describe = [](DOC_PARSER_HANDLE h) {
    std::string s = std::to_string(VT_GetSentimentScore(h));
    for (int i = 0; i <= 13; ++i) s += "|" + Element(h, i);
    return s;
  };
  std::vector<std::string> vecExpected;
  for (const std::string& s : vecTexts) {
    DOC_PARSER_HANDLE h = VT_ParseDocE(s.c_str(), "a", true, kEvery);
    vecExpected.push_back(Describe(h));
    VT_ReleaseHandle(h);
  }
  const int kThreads = 4, kRounds = 10;
  std::vector<std::vector<DOC_PARSER_HANDLE>> vecHandles(kThreads);
  std::vector<std::thread> vecThreads;
  for (int t = 0; t < kThreads; ++t)
    vecThreads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r)
        for (const std::string& s : vecTexts)
          vecHandles[t].push_back(VT_ParseDocE(s.c_str(), "a", true, kEvery));
    });
  for (std::thread& thread : vecThreads) thread.join();
  vecThreads.clear();
  // Each thread reads and releases the handles another thread made.
  std::atomic<int> nMismatches(0);
  for (int t = 0; t < kThreads; ++t)
    vecThreads.emplace_back([&, t] {
      const std::vector<DOC_PARSER_HANDLE>& vec = vecHandles[(t + 1) % kThreads];
      for (size_t k = 0; k < vec.size(); ++k) {
        if (Describe(vec[k]) != vecExpected[k % vecTexts.size()]) nMismatches++;
        VT_ReleaseHandle(vec[k]);
      }
    });
  for (std::thread& thread : vecThreads) thread.join();
  EXPECT_EQ(nMismatches.load(), 0);
  VT_Exit();
}

TEST(VantrelTest, SentimentOfNegatedAndStrengthenedWords) {
  ASSERT_EQ(VT_Init(kInitPath, 1, nullptr), 1);
  struct Case {
    const char* sText;
    int nSign;
  };
  const Case kCases[] = {
      {"房间很干净，服务很周到，非常满意。", 1},
      {"房间不干净，前台态度不好，很不满意。", -1},
      {"没有热水，空调也坏了，太失望了。", -1},
      {"价格不贵，位置没什么问题。", 1},
      {"房间有点脏，位置不错。", 1},  // a softened complaint weighs less
      {"房间没有问题。", 1},          // 没有 negates here, it is no complaint itself
      {"明天下午三点在二楼开会。", 0},
      {"", 0},
  };
  for (const Case& c : kCases) {
    const int nScore = VT_ComputeSentimentDoc(c.sText);
    EXPECT_EQ((nScore > 0) - (nScore < 0), c.nSign) << c.sText << " " << nScore;
  }
  EXPECT_EQ(VT_ComputeSentimentDoc(nullptr), 0);
  DOC_PARSER_HANDLE h = VT_ParseDocE("服务员很不热情。", "", false, 0x3000);
  EXPECT_NE(Element(h, 10).find("热情/-"), std::string::npos) << Element(h, 10);
  VT_ReleaseHandle(h);
  VT_Exit();
}

// A data directory of links to the built data set with copies of the two
// sentiment files, which an import replaces.
class SentimentImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path source = fs::path(kInitPath) / "Data";
    fs::create_directory(m_dir.Path("Data"));
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
      const fs::path target = fs::path(m_dir.Path("Data")) / entry.path().filename();
      const std::string sName = entry.path().filename().string();
      if (sName == "sentiment.pdat" || sName == "sentiment.ung") fs::copy_file(entry.path(), target);
      else fs::create_symlink(entry.path(), target);
    }
    WriteAll(m_dir.Path("list.txt"), "开会 5\n\n讨论 -3\n开会 7\n");
  }
  ScopedTempDir m_dir;
};

TEST_F(SentimentImportTest, ReplacesTheTablesAndKeepsThemOnFailure) {
  ASSERT_EQ(VT_Init(m_dir.Dir().c_str(), 1, nullptr), 1);
  const char* kMeeting = "下午开会。";
  const char* kClean = "房间干净。";
  EXPECT_EQ(VT_ComputeSentimentDoc(kMeeting), 0);
  const std::string sOldTable = ReadAll(m_dir.Path("Data/sentiment.pdat"));

  EXPECT_EQ(VT_ImportSentimentDict(m_dir.Path("list.txt").c_str()), 3u);  // three words read
  EXPECT_GT(VT_ComputeSentimentDoc(kMeeting), 0);  // a later line wins: 7
  EXPECT_EQ(VT_ComputeSentimentDoc(kClean), 0);    // the old words are gone
  EXPECT_NE(ReadAll(m_dir.Path("Data/sentiment.pdat")), sOldTable);
  // The manifest follows the saved tables: a restart takes them.
  VT_Exit();
  ASSERT_EQ(VT_Init(m_dir.Dir().c_str(), 1, nullptr), 1) << VT_GetLastErrMsg();
  EXPECT_GT(VT_ComputeSentimentDoc(kMeeting), 0);
  EXPECT_EQ(VT_ImportSentimentDict(m_dir.Path("absent.txt").c_str()), 0u);
  EXPECT_GT(VT_ComputeSentimentDoc(kMeeting), 0);

  // The data directory disappears: the import cannot save, and the tables
  // in use and the files stay as they were.
  const std::string sSaved = ReadAll(m_dir.Path("Data/sentiment.ung"));
  fs::rename(m_dir.Path("Data"), m_dir.Path("Moved"));
  WriteAll(m_dir.Path("other.txt"), "干净 3\n");
  EXPECT_EQ(VT_ImportSentimentDict(m_dir.Path("other.txt").c_str()), 0u);
  EXPECT_EQ(std::string(VT_GetLastErrMsg()).rfind("Cannot Save sentiment tables " + m_dir.Path("Data/sentiment.pdat"), 0), 0u)
      << VT_GetLastErrMsg();
  EXPECT_GT(VT_ComputeSentimentDoc(kMeeting), 0);
  EXPECT_EQ(VT_ComputeSentimentDoc(kClean), 0);
  EXPECT_EQ(ReadAll(m_dir.Path("Moved/sentiment.ung")), sSaved);
  VT_Exit();
}

// A damaged gazetteer file stops the start, and the message names it.
TEST_F(SentimentImportTest, DamagedGazetteerIsNamed) {
  const std::string sPath = m_dir.Path("Data/location.pdat");
  fs::remove(sPath);
  WriteAll(sPath, std::string(64, '\x5a'));
  EXPECT_EQ(VT_Init(m_dir.Dir().c_str(), 1, nullptr), 0);
  EXPECT_EQ(std::string(VT_GetLastErrMsg()).rfind("Cannot open file " + sPath + ": damaged", 0), 0u)
      << VT_GetLastErrMsg();
}

// Analyses running while the tables are replaced finish on the tables they
// started with (run under the thread sanitizer to see the point); later
// analyses see the last table.
TEST_F(SentimentImportTest, ReplacingTheTablesWhileAnalysesRun) {
  ASSERT_EQ(VT_Init(m_dir.Dir().c_str(), 1, nullptr), 1);
  WriteAll(m_dir.Path("positive.txt"), "开会 5\n");
  WriteAll(m_dir.Path("negative.txt"), "开会 -5\n");
  std::atomic<bool> bStop(false);
  std::atomic<int> nRuns(0);
  std::vector<std::thread> vecThreads;
  for (int t = 0; t < 3; ++t)
    vecThreads.emplace_back([&] {
      while (!bStop) {
        DOC_PARSER_HANDLE h = VT_ParseDocE("下午开会，大家很满意。", "", false, 0x3000);
        if (h != 0) nRuns++;
        VT_ReleaseHandle(h);
      }
    });
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(VT_ImportSentimentDict(m_dir.Path(k % 2 ? "positive.txt" : "negative.txt").c_str()), 1u);
  bStop = true;
  for (std::thread& thread : vecThreads) thread.join();
  EXPECT_GT(nRuns.load(), 0);
  EXPECT_GT(VT_ComputeSentimentDoc("下午开会。"), 0);  // the last table imported
  VT_Exit();
}

TEST(VantrelLibraryTest, ExportsTheCInterfaceOnly) {
  FILE* fp = popen("nm -D --defined-only " VANTREL_LIBRARY_FILE, "r");
  ASSERT_NE(fp, nullptr);
  std::set<std::string> setSymbols;
  char sLine[512];
  while (fgets(sLine, sizeof(sLine), fp) != nullptr) {
    char sAddress[64], sType[8], sName[400];
    if (sscanf(sLine, "%63s %7s %399s", sAddress, sType, sName) == 3) setSymbols.insert(sName);
  }
  ASSERT_EQ(pclose(fp), 0);
  const std::set<std::string> kExpected = {
      "VT_Init",          "VT_Exit",          "VT_GetLastErrMsg",      "VT_ParseDocE",
      "VT_GetResult",     "VT_GetSentimentScore", "VT_ReleaseHandle",  "VT_ComputeSentimentDoc",
      "VT_ImportSentimentDict", "VT_ImportUserDict", "VT_ImportKeyBlackList", "VT_AddUserWord",
      "VT_CleanUserWord", "VT_SaveTheUsrDic", "VT_DelUsrWord",         "GetCountryProvince"};
  EXPECT_EQ(setSymbols, kExpected);
}

}  // namespace
