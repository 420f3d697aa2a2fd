// The logarithms the taggers read from tables must be the very doubles the
// formulas give: a last-bit difference can flip a tie between two paths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "tagger/context_stat.h"

namespace {

// Bitwise equality: EXPECT_EQ on doubles would let -0.0 pass for 0.0.
bool SameBits(double a, double b) { return memcmp(&a, &b, sizeof(double)) == 0; }

int CountDifferentCells(const CContextStat& stat) {
  int nDifferent = 0;
  // Ids up to 255 include those beyond the table, which take the floor.
  for (int p = 0; p < 256; ++p) {
    for (int c = 0; c < 256; ++c) {
      const auto nPrev = static_cast<unsigned char>(p), nCur = static_cast<unsigned char>(c);
      if (!SameBits(std::log(stat.GetContextPossibility(nPrev, nCur)), stat.GetLogContextPossibility(nPrev, nCur)))
        ++nDifferent;
    }
  }
  return nDifferent;
}

TEST(LogTableTest, TransitionLogsOfTheBuiltTablesEqualTheFormula) {
  const std::string sData = KAVEL_DATA_DIR;
  for (const char* sName : {"/KAVEL.ctx", "/nr.ctx"}) {
    CContextStat stat;
    if (!stat.Load((sData + sName).c_str(), false)) GTEST_SKIP() << "data set not built: " << sData;
    ASSERT_GT(stat.GetTableLen(), 0) << sName;
    EXPECT_EQ(0, CountDifferentCells(stat)) << sName;
    // A change after the load must not leave stale logs behind.
    ASSERT_TRUE(stat.Add(0, 1, 1000));
    EXPECT_EQ(0, CountDifferentCells(stat)) << sName << " after a change";
  }
}

}  // namespace
