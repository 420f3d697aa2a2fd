// File requests and the batch of a processor over the real data set (UTF-8
// caller): whole lines, however long, and the batch's life cycle.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/gbk_text.h"
#include "common/test_files.h"
#include "document/key_word_finder.h"
#include "engine/kavel.h"
#include "segment/engine_globals.h"
#include "system/data_dir.h"
#include "system/main_system.h"
#include "system/started_engine.h"
#include "document_texts.h"
#include "result_entries.h"

namespace {
class FilesTest : public StartedEngineTest<1> {
 protected:
  void SetUp() override {
    StartedEngineTest::SetUp();
    if (IsSkipped()) return;
    m_pSystem = g_pKAVEL;
  }
  std::string Write(const char* sName, const std::string& sText) {
    WriteAll(m_dir.Path(sName), sText);
    return m_dir.Path(sName);
  }
  CMainSystem* m_pSystem = nullptr;
  ScopedTempDir m_dir;
};

// One line of about 13,000 bytes whose characters straddle every multiple of
// 4096 and 10240 (one ASCII byte in front of three-byte characters).
std::string LongLine() {
  std::string sLine = "x";
  while (sLine.size() < 13000) sLine += "厂商推出折叠屏手机，用户购买折叠屏手机。分析人士说折叠屏手机很贵。";
  return sLine + "\n";
}

TEST_F(FilesTest, FileRequestsReadWholeLines) {
  const std::string sText = std::string(kPhoneNews) + LongLine();
  const std::string sFile = Write("news.txt", sText);
  EXPECT_EQ(std::string(m_pSystem->GetFileKeyWords(sFile.c_str(), 10, false)),
            std::string(m_pSystem->GetKeyWords(sText.c_str(), 10, false)));
  const std::string sNewWords = m_pSystem->GetNewWords(sText.c_str(), -1, false);
  EXPECT_EQ(std::string(m_pSystem->GetFileNewWords(sFile.c_str(), -1, false)), sNewWords);
  // No word holds a broken character.
  for (const Entry& entry : Parse(sNewWords)) EXPECT_EQ(Utf8(Gbk(entry.sWord)), entry.sWord);
  EXPECT_EQ(Parse(sNewWords)[0].sWord, "折叠屏手机");
  EXPECT_FALSE(std::string(m_pSystem->GetFileSummary(sFile.c_str(), 200, 0, false)).empty());
}

TEST_F(FilesTest, MissingFilesGiveEmptyResults) {
  const std::string sMissing = m_dir.Path("missing.txt");
  EXPECT_STREQ(m_pSystem->GetFileKeyWords(sMissing.c_str(), 10, false), "");
  EXPECT_STREQ(m_pSystem->GetFileNewWords(sMissing.c_str(), 10, true), "");
  EXPECT_STREQ(m_pSystem->GetFileSummary(sMissing.c_str(), 100, 0, false), "");
  EXPECT_STREQ(m_pSystem->GetFileKeyWords(nullptr, 10, false), "");
}

TEST_F(FilesTest, BatchAccumulatesUntilStart) {
  ASSERT_TRUE(m_pSystem->NWI_Start());
  const std::string sFile = Write("batch.txt", LongLine() + LongLine());
  EXPECT_EQ(m_pSystem->NWI_AddFile(m_dir.Path("missing.txt").c_str()), 0u);
  EXPECT_EQ(m_pSystem->NWI_AddFile(sFile.c_str()), ReadAll(sFile).size());
  EXPECT_GT(m_pSystem->NWI_AddMem(kPhoneNews), 0u);
  EXPECT_EQ(m_pSystem->NWI_AddMem(""), 0u);
  EXPECT_TRUE(m_pSystem->NWI_Complete());
  const std::string sFirst = m_pSystem->NWI_GetResult(false);
  const std::vector<Entry> vecFirst = Parse(sFirst);
  ASSERT_FALSE(vecFirst.empty());
  EXPECT_EQ(vecFirst[0].sWord, "折叠屏手机");
  // Scoring goes on from the stored scores: the same words, other weights.
  const std::vector<Entry> vecSecond = Parse(m_pSystem->NWI_GetResult(false));
  ASSERT_FALSE(vecSecond.empty());
  EXPECT_EQ(vecSecond[0].sWord, "折叠屏手机");
  EXPECT_NE(vecSecond[0].dWeight, vecFirst[0].dWeight);
  const std::vector<_tWordAV> vecRecords = m_pSystem->NWI_Result2UserDict();
  ASSERT_FALSE(vecRecords.empty());
  EXPECT_EQ(Utf8(vecRecords[0].word), "折叠屏手机");
  EXPECT_EQ(vecRecords[0].pos, "n_new");
  EXPECT_FALSE(Parse(m_pSystem->NWI_GetKeyWordResult(5, false)).empty());
  // A new batch starts empty.
  ASSERT_TRUE(m_pSystem->NWI_Start());
  EXPECT_STREQ(m_pSystem->NWI_GetResult(false), "");
}
}  // namespace
