// A test suite that starts the engine once on the built data set and stops it
// at the end; every test is skipped when the data set has not been built.
#ifndef KAVEL_TESTS_SYSTEM_STARTED_ENGINE_H_
#define KAVEL_TESTS_SYSTEM_STARTED_ENGINE_H_

#include <string>

#include <gtest/gtest.h>

#include "engine/kavel.h"
#include "system/data_dir.h"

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
  static inline bool s_bStarted = false;
};

#endif  // KAVEL_TESTS_SYSTEM_STARTED_ENGINE_H_
