// A started engine over a private data directory (links to the built data
// set), UTF-8 callers, the working directory moved there so that log files
// land in it.
#ifndef KAVEL_TESTS_ENGINE_ENGINE_FIXTURE_H_
#define KAVEL_TESTS_ENGINE_ENGINE_FIXTURE_H_

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "base/log.h"
#include "common/test_files.h"
#include "engine/engine_data.h"
#include "engine/kavel.h"

class EngineTest : public ::testing::Test {
 protected:
  // The configuration every test starts with: tagging, the user and the
  // field dictionaries on.
  static constexpr const char* kConfig =
      "<Configure><TagSet>KAVEL.map</TagSet><UserDict>on</UserDict><FieldDict>on</FieldDict>"
      "</Configure>";

  void SetUp() override {
    ASSERT_FALSE(m_root.Dir().empty());
    m_sData = m_root.Path("Data");
    mkdir(m_sData.c_str(), 0755);
    if (!LinkDataSet(m_sData)) GTEST_SKIP() << "data set not built";
    WriteAll(DataFile("Configure.xml"), kConfig);
    char sCwd[4096];
    ASSERT_NE(getcwd(sCwd, sizeof(sCwd)), nullptr);
    m_sOldCwd = sCwd;
    ASSERT_EQ(chdir(m_root.Dir().c_str()), 0);
    g_sLogPath = m_root.Dir();
    ASSERT_EQ(KAVEL_Init(m_root.Dir().c_str(), 1, nullptr), 1) << KAVEL_GetLastErrorMsg();
  }
  void TearDown() override {
    KAVEL_Exit();
    if (!m_sOldCwd.empty()) {
      ASSERT_EQ(chdir(m_sOldCwd.c_str()), 0);
    }
  }
  std::string DataFile(const std::string& sName) const { return m_sData + "/" + sName; }
  // A file of the root directory with the given text.
  std::string TextFile(const std::string& sName, const std::string& sText) const {
    WriteAll(m_root.Path(sName), sText);
    return m_root.Path(sName);
  }
  static std::string Process(const char* sText, int bTagged = 1) {
    return KAVEL_ParagraphProcess(sText, bTagged);
  }

  ScopedTempDir m_root{"kavel_engine"};
  std::string m_sData;
  std::string m_sOldCwd;
};

#endif  // KAVEL_TESTS_ENGINE_ENGINE_FIXTURE_H_
