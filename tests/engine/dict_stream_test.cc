// Dictionary changes while processing calls run: one thread imports field
// dictionaries and blacklists, adds, deletes and saves user words while six
// threads process texts without any of those words. Every result must equal
// the single-thread one (and the thread sanitizer build must stay silent).
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/worker_pool.h"

namespace {
// Number of processing threads; the test body itself is the one writing thread.
const int kProcessingThreads = 6;

const char* const kTexts[] = {
    "今天下午我们在公园里散步，天气很好。",
    "这家公司去年的收入增长了百分之十五。",
    "研究人员发现，多读书有助于提高语言能力。",
    "火车在2024年3月15日上午9点到达上海。",
    "他买了一台新的电脑和两本关于历史的书。",
    "The meeting starts at 10:30 in room 42.",
    "孩子们喜欢在雪地里玩耍，笑声传得很远。",
    "城市的交通越来越方便，地铁线路也在增加。",
    "请把这份文件发到我的邮箱：test@example.com。",
    "科学技术的发展改变了人们的生活方式。",
};

// An invented word none of the texts holds.
std::string RareWord(int k) { return "龘" + std::to_string(k) + "靐"; }

using DictStreamTest = EngineTest;

TEST_F(DictStreamTest, ChangesNeverDisturbOtherTexts) {
  const size_t nTexts = sizeof(kTexts) / sizeof(kTexts[0]);
  std::vector<std::string> vecReference;
  std::vector<std::string> vecRecords;
  for (const char* sText : kTexts) {
    // References are taken before any dictionary change, in both forms: tagged text and the raw
    // result_t records.
    vecReference.push_back(KAVEL_ParagraphProcess(sText, 1));
    int nCount = 0;
    const result_t* pRecords = KAVEL_ParagraphProcessA(sText, &nCount, true);
    // Records are kept as sizeof(result_t) * nCount raw bytes, so later comparisons are byte for
    // byte.
    vecRecords.emplace_back(reinterpret_cast<const char*>(pRecords), sizeof(result_t) * nCount);
  }

  // nReady makes the writer wait until every thread has started; bWriting ends their loops once it
  // has finished.
  std::atomic<bool> bWriting{true};
  std::atomic<int> nReady{0};
  std::vector<int> vecMismatch(kProcessingThreads, 0);
  std::vector<int> vecRuns(kProcessingThreads, 0);
  std::vector<std::thread> vecThreads;
  for (int t = 0; t < kProcessingThreads; ++t) {
    vecThreads.emplace_back([&, t] {
      ++nReady;
      // The r == 0 test forces at least one full pass even if writing ends first.
      for (int r = 0; r == 0 || bWriting; ++r) {
        for (size_t k = 0; k < nTexts; ++k) {
          // Offsetting by t has the threads start on different texts.
          const size_t n = (k + t) % nTexts;
          // Each thread writes only its own slot, and the slots are read only after join, so plain
          // ints suffice.
          ++vecRuns[t];
          if (vecReference[n] != KAVEL_ParagraphProcess(kTexts[n], 1)) ++vecMismatch[t];
          int nCount = 0;
          const result_t* pRecords = KAVEL_ParagraphProcessA(kTexts[n], &nCount, true);
          if (std::string(reinterpret_cast<const char*>(pRecords), sizeof(result_t) * nCount) !=
              vecRecords[n])
            ++vecMismatch[t];
        }
      }
    });
  }
  while (nReady < kProcessingThreads) std::this_thread::yield();
  const std::string sField = m_root.Path("field.txt");
  const std::string sBlack = m_root.Path("black.txt");
  // Each round adds RareWord(k); odd rounds delete the word of the round before; every fifth round
  // imports a two-word field dictionary and a one-word blacklist, alternating the second argument
  // and tag, then saves.
  for (int k = 0; k < 40; ++k) {
    EXPECT_EQ(KAVEL_AddUserWord((RareWord(k) + " nz").c_str()), 1);
    if (k % 2 == 1) {
      EXPECT_GE(KAVEL_DelUsrWord(RareWord(k - 1).c_str()), 0);
    }
    if (k % 5 == 0) {
      WriteAll(sField, RareWord(1000 + k) + " nt\n" + RareWord(2000 + k) + "\n");
      EXPECT_EQ(KAVEL_ImportUserDict(sField.c_str(), k % 10 == 0), 2u);
      WriteAll(sBlack, RareWord(3000 + k) + "\n");
      EXPECT_EQ(KAVEL_ImportKeyBlackList(sBlack.c_str(), k % 10 == 0 ? "#n#" : "#v#"), 1u);
      EXPECT_EQ(KAVEL_SaveTheUsrDic(), 1);
    }
  }
  bWriting = false;
  for (std::thread& thread : vecThreads) thread.join();
  for (int t = 0; t < kProcessingThreads; ++t) {
    EXPECT_GT(vecRuns[t], 0);
    EXPECT_EQ(vecMismatch[t], 0) << "thread " << t;
  }
  // The worker count never exceeds the six callers running at once.
  EXPECT_LE(GetWorkerCount(), static_cast<size_t>(kProcessingThreads));
  // 39 is odd, so its word stays; 38 was deleted in round 39.
  EXPECT_EQ(KAVEL_IsUserWord(RareWord(39).c_str(), false), 1);
  EXPECT_EQ(KAVEL_IsUserWord(RareWord(38).c_str(), false), 0);
}
}  // namespace
