// The Orbisk library driven through its C interface, as a user's program
// would: lifecycle, new words of texts and files, the batch and its user
// words, and the exported symbols.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/failing_writes.h"
#include "common/test_files.h"
#include "orbisk/orbisk.h"
#include "system/data_dir.h"

namespace {
// Three new words, each four times in varied company (UTF-8).
const char kThreeNewWords[] =
    "折叠屏手机的销量翻了一番。厂商推出折叠屏手机，用户喜欢折叠屏手机。明年折叠屏手机会更便宜。\n"
    "智能快递柜开进了小区。居民说智能快递柜很方便，很多智能快递柜在路上跑。公司打算增加智能快递柜。\n"
    "共享充电宝越来越多。商场里的共享充电宝可以扫码使用，我借了共享充电宝。有人丢了共享充电宝。\n";

// Returns false for a null text instead of building a string from it, so a null result from the
// library fails a check rather than crashing the test.
bool Contains(const char* sText, const char* sPart) {
  return sText != nullptr && std::string(sText).find(sPart) != std::string::npos;
}

// A data directory whose files link to the built data set, so that a saved
// user dictionary replaces a link and never the built file.
class OrbiskTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary root holding a Data directory of symbolic links to every file
  // of the built data set; without a built set the test is skipped.
  void SetUp() override {
    const std::string sRoot = InitPathOfDataSet();
    if (sRoot.empty()) GTEST_SKIP() << "data set not built";
    namespace fs = std::filesystem;
    fs::create_directory(m_dir.Path("Data"));
    for (const fs::directory_entry& entry : fs::directory_iterator(sRoot + "/Data"))
      fs::create_symlink(entry.path(), m_dir.Path("Data/" + entry.path().filename().string()));
  }
  // Ends every test uninitialized so the next one starts from scratch; calling OB_Exit when no
  // init happened just returns false, as the first test checks.
  void TearDown() override { OB_Exit(); }
  ScopedTempDir m_dir;
};

TEST_F(OrbiskTest, CallsBeforeInitAndAfterExitDoNothing) {
  // Before OB_Init every call gives an empty string or zero, and the last error names OB_Init as
  // the missing step.
  EXPECT_STREQ(OB_GetNewWords(kThreeNewWords, 10, false), "");
  EXPECT_TRUE(Contains(OB_GetLastErrorMsg(), "OB_Init")) << OB_GetLastErrorMsg();
  EXPECT_STREQ(OB_GetFileNewWords("/nonexistent", 10, false), "");
  EXPECT_EQ(OB_Batch_Start(), 0);
  EXPECT_EQ(OB_Batch_AddMem(kThreeNewWords), 0ul);
  EXPECT_STREQ(OB_Batch_GetResult(false), "");
  EXPECT_EQ(OB_Result2UserDict(), 0u);
  EXPECT_FALSE(OB_Exit());
  ASSERT_EQ(OB_Init(m_dir.Dir().c_str(), 1, nullptr), 1);
  // A second init while running still reports success, and one OB_Exit is then enough: the exit
  // after it returns false.
  EXPECT_EQ(OB_Init(m_dir.Dir().c_str(), 1, nullptr), 1);
  EXPECT_TRUE(OB_Exit());
  EXPECT_FALSE(OB_Exit());
  EXPECT_STREQ(OB_GetNewWords(kThreeNewWords, 10, false), "");
}

TEST_F(OrbiskTest, FailedInitSaysWhy) {
  // A root without a Data directory fails with 0, and the message carries the path and the
  // system's reason.
  EXPECT_EQ(OB_Init(m_dir.Path("nowhere").c_str(), 1, nullptr), 0);
  EXPECT_TRUE(Contains(OB_GetLastErrorMsg(), "nowhere/Data: No such file or directory"))
      << OB_GetLastErrorMsg();
  // Each of these encoding values is rejected with the same message, whatever its sign or size.
  for (int nEncoding : {5, 99, -2}) {
    EXPECT_EQ(OB_Init(m_dir.Dir().c_str(), nEncoding, nullptr), 0) << nEncoding;
    EXPECT_TRUE(Contains(OB_GetLastErrorMsg(), "Unknown encoding")) << OB_GetLastErrorMsg();
  }
}

// File calls name the file and the reason; nothing reaches standard output.
TEST_F(OrbiskTest, FileCallsSayWhyAndPrintNothing) {
  ASSERT_EQ(OB_Init(m_dir.Dir().c_str(), 1, nullptr), 1);
  const std::string sFile = m_dir.Path("text.txt");
  WriteAll(sFile, std::string(kThreeNewWords) + kThreeNewWords + kThreeNewWords);
  WriteAll(m_dir.Path("empty.txt"), "");
  // Standard output is flushed before fd 1 is redirected so that earlier buffered output is not
  // caught, and fd 1 is duplicated so it can be restored afterwards.
  fflush(stdout);
  const int nSaved = dup(1);
  const std::string sCaught = m_dir.Path("stdout.txt");
  FILE* fp = fopen(sCaught.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  dup2(fileno(fp), 1);
  const std::string sWords = OB_GetFileNewWords(sFile.c_str(), 10, false);
  OB_Batch_Start();
  const unsigned long nAdded = OB_Batch_AddFile(sFile.c_str());
  // Flushing before restoring fd 1 sends anything the library buffered into the capture file, so
  // an empty capture really means nothing was printed.
  fflush(stdout);
  dup2(nSaved, 1);
  close(nSaved);
  fclose(fp);
  EXPECT_TRUE(Contains(sWords.c_str(), "折叠屏手机")) << sWords;
  EXPECT_GT(nAdded, 0ul);
  EXPECT_EQ(ReadAll(sCaught), "");
  const struct {
    std::string sName;
    const char* sReason;
  } cases[] = {
      {m_dir.Path("missing.txt"), "missing.txt: No such file or directory"},
      {m_dir.Dir(), "is a directory"},
      {m_dir.Path("empty.txt"), "empty.txt: is empty"},
  };
  // For a missing file, a directory and an empty file, both the single-file call and the batch
  // call fail and leave the same reason in the last error.
  for (const auto& c : cases) {
    EXPECT_STREQ(OB_GetFileNewWords(c.sName.c_str(), 10, false), "") << c.sName;
    EXPECT_TRUE(Contains(OB_GetLastErrorMsg(), c.sReason)) << OB_GetLastErrorMsg();
    EXPECT_EQ(OB_Batch_AddFile(c.sName.c_str()), 0ul) << c.sName;
    EXPECT_TRUE(Contains(OB_GetLastErrorMsg(), c.sReason)) << OB_GetLastErrorMsg();
  }
}

TEST_F(OrbiskTest, NewWordsOfTextsAndFiles) {
  ASSERT_EQ(OB_Init(m_dir.Dir().c_str(), 1, nullptr), 1);
  // Plain-text results list each word as word/tag/..., so a new word shows up as "word/n_new/".
  const std::string sWords = OB_GetNewWords(kThreeNewWords, 10, false);
  EXPECT_TRUE(Contains(sWords.c_str(), "折叠屏手机/n_new/")) << sWords;
  EXPECT_TRUE(Contains(sWords.c_str(), "智能快递柜/n_new/"));
  EXPECT_TRUE(Contains(sWords.c_str(), "共享充电宝/n_new/"));
  const std::string sFile = m_dir.Path("text.txt");
  WriteAll(sFile, kThreeNewWords);
  // Reading the same text from a file must give exactly the same string as passing it in memory.
  EXPECT_EQ(std::string(OB_GetFileNewWords(sFile.c_str(), 10, false)), sWords);
  EXPECT_STREQ(OB_GetFileNewWords(m_dir.Path("missing.txt").c_str(), 10, false), "");
  // With a limit of 1 and JSON on, the top word's count is 4, matching the four times each word
  // appears in the text.
  EXPECT_TRUE(Contains(OB_GetNewWords(kThreeNewWords, 1, true), "\"freq\" : 4"));
}

TEST_F(OrbiskTest, NewWordsOnManyThreadsAtOnce) {
  ASSERT_EQ(OB_Init(m_dir.Dir().c_str(), 1, nullptr), 1);
  const std::string sExpected = OB_GetNewWords(kThreeNewWords, 10, false);
  ASSERT_FALSE(sExpected.empty());
  std::vector<std::string> vecResults(4);
  std::vector<std::thread> vecThreads;
  for (size_t k = 0; k < vecResults.size(); ++k)
    vecThreads.emplace_back([&vecResults, k] {
      // Each thread writes only its own slot k, so the threads share nothing but the library;
      // after five rounds each slot must equal the single-thread result.
      for (int n = 0; n < 5; ++n) vecResults[k] = OB_GetNewWords(kThreeNewWords, 10, false);
    });
  for (std::thread& thread : vecThreads) thread.join();
  for (const std::string& sResult : vecResults) EXPECT_EQ(sResult, sExpected);
}

TEST_F(OrbiskTest, BatchResultBecomesUserWordsThatARestartLoads) {
  ASSERT_EQ(OB_Init(m_dir.Dir().c_str(), 1, nullptr), 1);
  ASSERT_EQ(OB_Batch_Start(), 1);
  const std::string sFile = m_dir.Path("batch.txt");
  WriteAll(sFile, kThreeNewWords);
  // The count returned is the file's size in bytes, and a missing file adds 0 without ending the
  // batch.
  EXPECT_EQ(OB_Batch_AddFile(sFile.c_str()), std::string(kThreeNewWords).size());
  EXPECT_EQ(OB_Batch_AddFile(m_dir.Path("missing.txt").c_str()), 0ul);
  EXPECT_EQ(OB_Batch_Complete(), 1);
  EXPECT_TRUE(Contains(OB_Batch_GetResult(false), "共享充电宝/n_new/"));
  // All three new words of the batch result become user words.
  EXPECT_EQ(OB_Result2UserDict(), 3u);
  struct stat info;
  // lstat inspects the path itself rather than its target, so a regular file here shows that the
  // saved dictionary replaced the link.
  ASSERT_EQ(lstat(m_dir.Path("Data/UserDict.pdat").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));  // the link was replaced by the saved file
  ASSERT_TRUE(OB_Exit());

  // After a restart the three words are user words: single words of the
  // text, so no longer new.
  ASSERT_EQ(OB_Init(m_dir.Dir().c_str(), 1, nullptr), 1);
  EXPECT_STREQ(OB_GetNewWords(kThreeNewWords, 10, false), "");
}

// A save that fails reports 0 and the file; the words stay in use, and the
// next call, once writes work again, saves them.
TEST_F(OrbiskTest, FailedSaveOfTheBatchWordsIsReportedAndTheWordsKept) {
  ASSERT_EQ(OB_Init(m_dir.Dir().c_str(), 1, nullptr), 1);
  ASSERT_EQ(OB_Batch_Start(), 1);
  EXPECT_GT(OB_Batch_AddMem(kThreeNewWords), 0ul);
  EXPECT_EQ(OB_Batch_Complete(), 1);
  const std::string sUserDict = m_dir.Path("Data/UserDict.pdat");
  const std::string sOld = ReadAll(sUserDict);
  {
    // Writes into Data fail only while this object lives, so the first save fails and the later
    // one succeeds.
    FailingWrites failing(m_dir.Path("Data"));
    EXPECT_EQ(OB_Result2UserDict(), 0u);
  }
  EXPECT_EQ(OB_GetLastErrorMsg(), "Cannot Save user dictionary " + sUserDict);
  // The failed save leaves the dictionary file byte for byte as it was.
  EXPECT_EQ(ReadAll(sUserDict), sOld);
  EXPECT_STREQ(OB_GetNewWords(kThreeNewWords, 10, false), "");  // user words now
  // The batch result is still held after the failed save, so a second call can still save the
  // three words.
  EXPECT_EQ(OB_Result2UserDict(), 3u);
  ASSERT_TRUE(OB_Exit());
  ASSERT_EQ(OB_Init(m_dir.Dir().c_str(), 1, nullptr), 1);
  EXPECT_STREQ(OB_GetNewWords(kThreeNewWords, 10, false), "");
}

TEST(OrbiskLibraryTest, ExportsTheNewWordFamilyOnly) {
  // nm lists the library's defined dynamic symbols, and awk keeps the third column, the symbol
  // name.
  const std::string sCommand =
      std::string("nm -D --defined-only ") + ORBISK_LIBRARY_FILE + " | awk '{print $3}'";
  FILE* fp = popen(sCommand.c_str(), "r");
  ASSERT_NE(fp, nullptr);
  std::set<std::string> setSymbols;
  char sLine[512];
  while (fgets(sLine, sizeof(sLine), fp) != nullptr) {
    std::string sName(sLine);
    while (!sName.empty() && (sName.back() == '\n' || sName.back() == ' ')) sName.pop_back();
    if (!sName.empty()) setSymbols.insert(sName);
  }
  ASSERT_EQ(pclose(fp), 0);
  const std::set<std::string> setExpected = {
      "OB_Init",         "OB_Exit",          "OB_GetNewWords",     "OB_GetFileNewWords",
      "OB_Batch_Start",  "OB_Batch_AddFile", "OB_Batch_AddMem",    "OB_Batch_Complete",
      "OB_Batch_GetResult", "OB_Result2UserDict", "OB_GetLastErrorMsg"};
  // Exact equality makes any additional exported symbol fail, not only a missing one.
  EXPECT_EQ(setSymbols, setExpected);
}
}  // namespace
