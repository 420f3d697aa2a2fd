// Short everyday reviews through the C interface, with the built data set:
// the sign of VT_ComputeSentimentDoc for complaints, praise, negated praise,
// negated complaints, double negations, diminished complaints and product
// words that evaluate nothing, for a caller working in UTF-8 and for one
// working in GBK. Each test runs in a process of its own (CTest), so the
// library starts afresh.
#include <gtest/gtest.h>

#include <string>

#include "common/gbk_text.h"
#include "vantrel/vantrel.h"

namespace {

struct Review {
  const char* sText;  // UTF-8
  int nSign;
};

const Review kReviews[] = {
    // Plain complaints and praise of a few words.
    {"送餐太慢，饭菜都凉了。", -1},
    {"味道一般，分量也少。", -1},
    {"难吃，再也不买了。", -1},
    {"用了两天就坏了。", -1},
    {"发货很快，包装完好，五星好评！", 1},
    {"屏幕清晰，运行流畅，很满意。", 1},
    // Negated praise and negated complaints.
    {"这件衣服不好看。", -1},
    {"屏幕不清晰。", -1},
    {"一点也不满意。", -1},
    {"价格不贵。", 1},
    {"电池不差。", 1},
    {"没有异味，挺好。", 1},
    {"没有任何问题。", 1},
    // Two negations cancel.
    {"不是不好吃，就是有点贵。", 1},
    {"我没有不满意的地方。", 1},
    // A diminished complaint weighs less than the praise beside it.
    {"颜色有点暗，但是穿着很舒服。", 1},
    // Words that only name a product, a topic or a place evaluate nothing.
    {"手机", 0},
    {"水果", 0},
    {"酒店", 0},
    {"书", 0},
    {"洗发水", 0},
    {"明天下午三点在二楼开会。", 0},
};

int Sign(int n) { return (n > 0) - (n < 0); }

class SentimentReviewTest : public ::testing::TestWithParam<int> {};

TEST_P(SentimentReviewTest, ShortReviewsScoreWithTheirSign) {
  const int nEncoding = GetParam();
  ASSERT_EQ(VT_Init(KAVEL_BINARY_DIR, nEncoding, nullptr), 1) << VT_GetLastErrMsg();
  for (const Review& r : kReviews) {
    const std::string sText = nEncoding == 0 ? Gbk(r.sText) : std::string(r.sText);
    EXPECT_EQ(Sign(VT_ComputeSentimentDoc(sText.c_str())), r.nSign) << r.sText;
  }
  VT_Exit();
}

// 1: UTF-8, 0: GBK.
INSTANTIATE_TEST_SUITE_P(Encodings, SentimentReviewTest, ::testing::Values(1, 0));

}  // namespace
