// The fingerprint: the hash, with values worked out by hand (h = h * 31 +
// byte, 32-bit), and the fingerprint of texts through the engine.
#include "document/fingerprint.h"

#include <gtest/gtest.h>

#include <string>

#include "common/gbk_text.h"
#include "engine/kavel.h"

namespace {

TEST(StrhashTest, MultipliesBy31AndWrapsAt32Bits) {
  EXPECT_EQ(CHash::Strhash(""), 0ul);
  EXPECT_EQ(CHash::Strhash(nullptr), 0ul);
  EXPECT_EQ(CHash::Strhash("abc"), 96354ul);  // (97 * 31 + 98) * 31 + 99
  // High bytes count as unsigned: GBK 中国 (D6 D0 B9 FA).
  EXPECT_EQ(CHash::Strhash("\xD6\xD0\xB9\xFA"), 6581147ul);
  // Long enough to wrap more than once.
  EXPECT_EQ(CHash::Strhash("the quick brown fox jumps over the lazy dog"), 2212148595ul);
  EXPECT_EQ(CHash::Strhash("a\0b", 3), (97ul * 31 + 0) * 31 + 98);
}

}  // namespace

namespace {

// The fingerprint of a text through the engine: equal for the same words
// whatever the caller's encoding, different for another text, 0 without
// words or before start-up.
TEST(FingerPrintTest, HashOfTheLeadingKeywords) {
  const std::string sText = "国家统计局发布数据显示，工业增加值同比增长。统计局说，工业生产平稳。";
  EXPECT_EQ(KAVEL_FingerPrint(sText.c_str()), 0ul);
  ASSERT_EQ(KAVEL_Init(KAVEL_BINARY_DIR, 1, nullptr), 1) << KAVEL_GetLastErrorMsg();
  const unsigned long nPrint = KAVEL_FingerPrint(sText.c_str());
  EXPECT_NE(nPrint, 0ul);
  EXPECT_EQ(KAVEL_FingerPrint(sText.c_str()), nPrint);
  EXPECT_NE(KAVEL_FingerPrint("市民王小明说，今天天气很好，骑自行车上班。"), nPrint);
  EXPECT_EQ(KAVEL_FingerPrint(""), 0ul);
  EXPECT_EQ(KAVEL_FingerPrint(nullptr), 0ul);
  KAVEL_Exit();
  ASSERT_EQ(KAVEL_Init(KAVEL_BINARY_DIR, 0, nullptr), 1);
  EXPECT_EQ(KAVEL_FingerPrint(Gbk(sText).c_str()), nPrint);
  KAVEL_Exit();
}

}  // namespace
