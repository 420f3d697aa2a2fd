// A test suite that starts the engine once on the built data set and stops it
// at the end; every test is skipped when the data set has not been built.
#ifndef KAVEL_TESTS_SYSTEM_STARTED_ENGINE_H_
#define KAVEL_TESTS_SYSTEM_STARTED_ENGINE_H_

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "encoding/unicode_convert.h"
#include "engine/kavel.h"
#include "segment/engine_globals.h"
#include "system/data_dir.h"
#include "system/main_system.h"

// nEncoding: the engine encoding the suite starts with (0 GBK, 1 UTF-8, ...).
template <int nEncoding>
class StartedEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string sRoot = InitPathOfDataSet();
    if (!sRoot.empty()) s_bStarted = KAVEL_Init(sRoot.c_str(), nEncoding, nullptr) == 1;
  }
  static void TearDownTestSuite() { KAVEL_Exit(); }
  void SetUp() override {
    if (!s_bStarted) GTEST_SKIP() << "data set not built";
  }
  // The words of a UTF-8 sentence through the whole pipeline of a GBK
  // start, each converted back to UTF-8, with its tag.
  static std::vector<std::pair<std::string, std::string>> TaggedWords(const std::string& sUtf8) {
    std::string sGbk;
    UTF8ToANSI(sUtf8.c_str(), sGbk);
    std::string sTrans;
    g_pKAVEL->ProcessA(sGbk.c_str(), sTrans, true, true, false);
    int nCount = 0;
    const result_t* pRecords = g_pKAVEL->GetResult(&nCount);
    std::vector<std::pair<std::string, std::string>> vecWords;
    for (int k = 0; k < nCount; ++k) {
      std::string sWord;
      ANSIToUTF8(sGbk.substr(pRecords[k].start, pRecords[k].length).c_str(), sWord);
      vecWords.emplace_back(sWord, pRecords[k].sPOS);
    }
    return vecWords;
  }
  static inline bool s_bStarted = false;
};

#endif  // KAVEL_TESTS_SYSTEM_STARTED_ENGINE_H_
