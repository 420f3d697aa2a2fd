// The worker pool, the buffer keeper and the processing calls.
#include <json/json.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/buffer_manager.h"
#include "engine/engine_fixture.h"
#include "engine/worker_pool.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"

namespace {
// Adding 20,001 buffers frees nothing. The 20,002nd pushes past the limit and the oldest 10,000 go
// at once, leaving 20,002 − 10,000 = 10,002. AddBuffer hands back the pointer it got, which is why
// vecKept[10000] can still be read.
TEST(BufferManagerTest, FreesTheOldestBatchOnlyPastTheLimit) {
  CBufferManager keeper;
  std::vector<char*> vecKept;
  for (int k = 0; k < 20001; ++k) {
    char* p = new char[16];
    snprintf(p, 16, "%d", k);
    vecKept.push_back(keeper.AddBuffer(p));
  }
  EXPECT_EQ(keeper.GetBufferCount(), 20001u);
  keeper.AddBuffer(new char[1]);
  // The oldest 10,000 went; the 10,001st result (index 10000) is still kept.
  EXPECT_EQ(keeper.GetBufferCount(), 10002u);
  EXPECT_STREQ(vecKept[10000], "10000");
  // ReleaseBuf(true) empties the keeper completely.
  keeper.ReleaseBuf(true);
  EXPECT_EQ(keeper.GetBufferCount(), 0u);
}

// This plain test makes no init call. Every call returns its empty value ("" for text, nullptr for
// pointers, 0 or -1 for numbers) and no worker is made. nCount starts at 7 so that its reset to 0
// is visible.
TEST(StoppedEngineTest, CallsAnswerEmptyAndMakeNoWorker) {
  int nCount = 7;
  EXPECT_STREQ(KAVEL_ParagraphProcess("text", 1), "");
  EXPECT_EQ(KAVEL_ParagraphProcessA("text", &nCount, true), nullptr);
  EXPECT_EQ(nCount, 0);
  EXPECT_EQ(KAVEL_GetParagraphProcessAWordCount("text"), 0);
  EXPECT_EQ(KAVEL_FileProcess("a", "b", 1), 0);
  EXPECT_STREQ(KAVEL_WordFreqStat("text", true), "");
  EXPECT_STREQ(KAVEL_FileWordFreqStat("a", true), "");
  EXPECT_EQ(KAVEL_FinerSegment("text"), nullptr);
  EXPECT_EQ(KAVEL_GetEngWordOrign("went"), nullptr);
  EXPECT_STREQ(KAVEL_Tokenizer4IR("text"), "");
  EXPECT_EQ(KAVEL_AddUserWord("word n"), 0);
  EXPECT_EQ(KAVEL_DelUsrWord("word"), -1);
  EXPECT_EQ(KAVEL_SaveTheUsrDic(), 0);
  EXPECT_EQ(KAVEL_ImportUserDict("a", false), 0u);
  EXPECT_EQ(KAVEL_ImportKeyBlackList("a", "#n#"), 0u);
  EXPECT_EQ(KAVEL_GetWordPOS("word"), nullptr);
  EXPECT_EQ(KAVEL_GetUniProb("word"), 0);
  EXPECT_EQ(GetWorkerCount(), 0u);
}

using PoolTest = EngineTest;

// A held worker is unavailable, and a second request while it is held makes another; handles count
// from 1. Releasing both and asking again reuses one of them, so the count stays 2.
TEST_F(PoolTest, ConcurrentCallsGetTheirOwnWorkersWhichAreReused) {
  CKAVEL* pFirst = GetActiveInstance();
  CKAVEL* pSecond = GetActiveInstance();
  EXPECT_NE(pFirst, pSecond);
  EXPECT_FALSE(pFirst->IsAvailable());
  EXPECT_FALSE(pFirst->SetAvailable(false));  // held already
  EXPECT_EQ(pFirst->GetHandle(), 1u);
  EXPECT_EQ(pSecond->GetHandle(), 2u);
  pFirst->SetAvailable(true);
  pSecond->SetAvailable(true);
  CKAVEL* pThird = GetActiveInstance();
  EXPECT_TRUE(pThird == pFirst || pThird == pSecond);
  pThird->SetAvailable(true);
  EXPECT_EQ(GetWorkerCount(), 2u);

  // Four more at once: the fifth concurrent worker takes slot 5 and the slot
  // array grows from 5 to 10 entries.
  std::vector<CKAVEL*> vecHeld;
  // The two released workers serve the first two requests and three more are made, the last with
  // handle 5. Slot 5 does not fit in 5 entries (0 to 4), which forces the growth. Releasing them
  // leaves 5 workers.
  for (int k = 0; k < 5; ++k) vecHeld.push_back(GetActiveInstance());
  EXPECT_EQ(vecHeld.back()->GetHandle(), 5u);
  EXPECT_EQ(g_nCopyMemSize, 10u);
  EXPECT_EQ(g_vecKAVEL[5], vecHeld.back()->GetSystem());
  for (CKAVEL* pWorker : vecHeld) pWorker->SetAvailable(true);
  EXPECT_EQ(GetWorkerCount(), 5u);
}

// The engine call must give exactly what a directly built CMainSystem returns with the same flag.
// The pointer it returns must stay readable and unchanged after the worker's next call.
TEST_F(PoolTest, ResultsMatchTheProcessorAndOutliveTheWorkersNextCall) {
  const char* sText = "我们在北京大学读书。";
  const char* sFirst = KAVEL_ParagraphProcess(sText, 1);
  const std::string sCopy = sFirst;
  CMainSystem direct;
  EXPECT_EQ(sCopy, direct.Process(sText, 1, true));
  EXPECT_NE(sCopy.find("北京/ns"), std::string::npos) << sCopy;
  KAVEL_ParagraphProcess("另一句话。", 0);
  EXPECT_EQ(sCopy, sFirst);  // still readable, unchanged

  int nCount = 0;
  const result_t* pRecords = KAVEL_ParagraphProcessA(sText, &nCount, true);
  ASSERT_NE(pRecords, nullptr);
  ASSERT_GT(nCount, 3);
  std::string sJoined;
  // Records come in order, and their start and length index the caller's UTF-8 bytes. Joining them
  // gives back the sentence, so they leave no gap and no overlap.
  for (int k = 0; k < nCount; ++k) sJoined.append(sText + pRecords[k].start, pRecords[k].length);
  EXPECT_EQ(sJoined, sText);  // records cover the caller's UTF-8 bytes
  // Starting at 5 makes the reset to 0 on empty input visible.
  int nEmpty = 5;
  EXPECT_EQ(KAVEL_ParagraphProcessA("", &nEmpty, true), nullptr);
  EXPECT_EQ(nEmpty, 0);
}

// The copy call writes only when the count matches the one just reported. The array, filled with
// 0x5A, must stay byte for byte the same when one more record is asked for. With the exact count,
// the first record starts at byte 0.
TEST_F(PoolTest, WordCountAndRecordCopyPair) {
  const int nCount = KAVEL_GetParagraphProcessAWordCount("我们在北京大学读书。");
  ASSERT_GT(nCount, 0);
  std::vector<result_t> vecRecords(nCount + 1);
  memset(vecRecords.data(), 0x5A, sizeof(result_t) * vecRecords.size());
  const std::vector<result_t> vecUntouched = vecRecords;
  KAVEL_ParagraphProcessAW(nCount + 1, vecRecords.data());
  EXPECT_EQ(memcmp(vecRecords.data(), vecUntouched.data(), sizeof(result_t) * vecRecords.size()), 0);
  KAVEL_ParagraphProcessAW(nCount, vecRecords.data());
  EXPECT_EQ(vecRecords[0].start, 0);
  EXPECT_GT(vecRecords[0].length, 0);
}

TEST_F(PoolTest, FilesAndWordFrequencies) {
  const std::string sSource = TextFile("in.txt", "今天天气很好。\n今天我们去公园。\n");
  const std::string sResult = m_root.Path("out.txt");
  // A processed file returns a positive value, and a missing input returns 0.
  EXPECT_GT(KAVEL_FileProcess(sSource.c_str(), sResult.c_str(), 1), 0);
  EXPECT_NE(ReadAll(sResult).find("公园/"), std::string::npos);
  EXPECT_EQ(KAVEL_FileProcess(m_root.Path("missing.txt").c_str(), sResult.c_str(), 1), 0);

  // 今天 occurs twice and must come first as "今天/2#"; the text form of the same content gives the
  // same string.
  const std::string sFreq = KAVEL_FileWordFreqStat(sSource.c_str(), false);
  EXPECT_EQ(sFreq.find("今天/2#"), 0u) << sFreq;
  EXPECT_EQ(sFreq, KAVEL_WordFreqStat(ReadAll(sSource).c_str(), false));
  // Without the stop words: time words, pronouns and punctuation go.
  EXPECT_STREQ(KAVEL_FileWordFreqStat(sSource.c_str(), true), "天气/1#好/1#去/1#公园/1#");
  EXPECT_STREQ(KAVEL_FileWordFreqStat(m_root.Path("missing.txt").c_str(), true), "");
}

TEST_F(PoolTest, FinerSplitBaseFormAndTokenList) {
  // Finer pieces are separated by blanks, not '#'; a word with no finer split gives the empty
  // string.
  const std::string sFiner = KAVEL_FinerSegment("中华人民共和国");
  EXPECT_FALSE(sFiner.empty());
  EXPECT_EQ(sFiner.find('#'), std::string::npos);  // blanks for converted callers
  EXPECT_STREQ(KAVEL_FinerSegment("公园"), "");    // no finer split
  // Case is folded and irregular forms are mapped: Went gives go.
  EXPECT_STREQ(KAVEL_GetEngWordOrign("Went"), "go");
  EXPECT_STREQ(KAVEL_GetEngWordOrign("Table"), "table");

  // Positions count characters, not bytes: 我 is 0 to 1, 爱 1 to 2 and the blank 2 to 3, so the
  // seven characters of 中华人民共和国 run from 3 to 10. The three bytes in front count nothing, as 我
  // still begins at 0.
  const std::string sJson = KAVEL_Tokenizer4IR("\xEF\xBB\xBF我爱 中华人民共和国");
  Json::Value tokens;
  ASSERT_TRUE(Json::Reader().parse(sJson, tokens)) << sJson;
  ASSERT_TRUE(tokens.isArray());
  ASSERT_GE(tokens.size(), 3u);
  EXPECT_EQ(tokens[0]["text"].asString(), "我");
  EXPECT_EQ(tokens[0]["begin"].asInt(), 0);
  EXPECT_EQ(tokens[0]["end"].asInt(), 1);
  // The blank between the words counts one position; the long word follows
  // with its finer pieces (empty "pos") inside its own span.
  int nWord = -1;
  for (Json::ArrayIndex k = 0; k < tokens.size(); ++k)
    if (tokens[k]["text"].asString() == "中华人民共和国") nWord = static_cast<int>(k);
  ASSERT_GE(nWord, 0) << sJson;
  EXPECT_EQ(tokens[nWord]["begin"].asInt(), 3);
  EXPECT_EQ(tokens[nWord]["end"].asInt(), 10);
  ASSERT_GT(static_cast<int>(tokens.size()), nWord + 1);
  // The entry right after the long word is one of its finer pieces, with an empty pos and the same
  // begin.
  EXPECT_EQ(tokens[nWord + 1]["pos"].asString(), "");
  EXPECT_EQ(tokens[nWord + 1]["begin"].asInt(), 3);
  EXPECT_STREQ(KAVEL_Tokenizer4IR(""), "");
}

TEST_F(PoolTest, BadInputGivesEmptyResults) {
  // The explicit length keeps the zero byte inside the string, though readers of c_str() stop at
  // it.
  const std::string sBinary("\xFF\xFE\x00\x81\x30", 5);
  const std::string sInvalid = "\xC3\x28\xE2\x82 abc \xF0\x9F\x98";
  // Each call must merely return on null, empty, binary and broken UTF-8 input; only the file
  // calls' results are checked afterwards.
  for (const char* sText : {static_cast<const char*>(nullptr), "", sBinary.c_str(), sInvalid.c_str()}) {
    int nCount = 0;
    KAVEL_ParagraphProcess(sText, 1);
    KAVEL_ParagraphProcessA(sText, &nCount, true);
    KAVEL_WordFreqStat(sText, false);
    KAVEL_FinerSegment(sText);
    KAVEL_GetEngWordOrign(sText);
    KAVEL_Tokenizer4IR(sText);
    KAVEL_GetWordPOS(sText);
    KAVEL_IsWord(sText);
    KAVEL_IsUserWord(sText, false);
    KAVEL_GetUniProb(sText);
    KAVEL_DelUsrWord(sText);
  }
  EXPECT_EQ(KAVEL_FileProcess(nullptr, nullptr, 1), 0);
  EXPECT_STREQ(KAVEL_FileWordFreqStat(nullptr, true), "");
}
}  // namespace
