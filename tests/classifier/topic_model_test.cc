/*
 * Tests CTopicModel reading its tab-separated text form. A classes record comes first, then bias,
 * feature-bias and one record per n-gram with class:weight pairs; format 2 adds each feature's idf
 * and its normalised weights. A feature is looked up by parsing its text into symbols, hashing
 * them with NgramKey and calling Find. Its weights are then the entries from Begin(f) up to
 * End(f), read through ClassAt and WeightAt. Every damaged text must leave the model empty, with a
 * message that names the file and the line.
 */
#include "classifier/topic_model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "classifier/features.h"
#include "classifier/tiny_data.h"

namespace kaveltc {
namespace {

// Returns -2 when the text is not an n-gram, which keeps it apart from the -1 that Find gives for
// an unknown one.
int32_t FindGram(const CTopicModel& model, const std::string& sGram) {
  std::vector<uint32_t> vec;
  if (!ParseNgram(sGram, &vec)) return -2;
  return model.Find(NgramKey(vec.data(), static_cast<int>(vec.size())));
}

TEST(TopicModelTest, ReadsTheTextForm) {
  CTopicModel model;
  std::string sError;
  // Adds "\b猫\e" with no weights and "\s\\" with two pairs, class 1 written before class 0.
  ASSERT_TRUE(model.Parse(std::string(TinyModelText()) + "\\b猫\\e\t\n\\s\\\\\t1:-2.5e-1 0:3\n",
                          "tiny", &sError))
      << sError;
  ASSERT_EQ(2, model.ClassCount());
  EXPECT_EQ("dog", model.ClassName(1));
  // Four features: 猫 and 狗 from the tiny model plus the two added.
  EXPECT_EQ(4u, model.FeatureCount());
  EXPECT_EQ(0.5, model.FeatureBias()[1]);
  const int32_t f = FindGram(model, "\\s\\\\");
  ASSERT_GE(f, 0);
  ASSERT_EQ(2u, model.End(f) - model.Begin(f));
  // The entry for class 1 comes first, so pairs keep the order they were written in. "-2.5e-1"
  // gives -0.25.
  EXPECT_EQ(1, model.ClassAt(model.Begin(f)));
  EXPECT_FLOAT_EQ(-0.25f, model.WeightAt(model.Begin(f)));
  const int32_t g = FindGram(model, "\\b猫\\e");
  ASSERT_GE(g, 0);
  EXPECT_EQ(model.Begin(g), model.End(g));  // known, without weights
  EXPECT_EQ(-1, FindGram(model, "猫猫"));
}

// Format 2 adds each feature's idf and its normalised weights, stored after
// the class's linear weights under class index + class count.
TEST(TopicModelTest, ReadsTheNormalisedPart) {
  CTopicModel model;
  std::string sError;
  // x has linear weight 0:1, idf 3 and normalised weights 1:-2 and 0:0.5. y has empty weight
  // fields and idf 0.
  ASSERT_TRUE(model.Parse("format\t2\nclasses\ta\tb\nbias\t0 0\nfeature-bias\t0 0\n"
                          "x\t0:1\t3\t1:-2 0:0.5\ny\t\t0\t\n",
                          "f2", &sError))
      << sError;
  ASSERT_TRUE(model.Normalised());
  const int32_t x = FindGram(model, "x"), y = FindGram(model, "y");
  ASSERT_GE(x, 0);
  ASSERT_GE(y, 0);
  // The model keeps the idf squared: 3 * 3 = 9.
  EXPECT_EQ(9.0f, model.SquaredIdf(x));
  EXPECT_EQ(0.0f, model.SquaredIdf(y));
  ASSERT_EQ(3u, model.End(x) - model.Begin(x));
  EXPECT_EQ(0, model.ClassAt(model.Begin(x)));
  // The normalised weight of class 1 is stored under 1 + 2 = 3, after the linear entry. The 0:0.5
  // pair follows under 0 + 2 = 2.
  EXPECT_EQ(3, model.ClassAt(model.Begin(x) + 1));
  EXPECT_EQ(-2.0f, model.WeightAt(model.Begin(x) + 1));
  EXPECT_EQ(2, model.ClassAt(model.Begin(x) + 2));
  EXPECT_EQ(model.Begin(y), model.End(y));
  // A model without the format record is format 1.
  ASSERT_TRUE(model.Parse(TinyModelText(), "tiny", &sError)) << sError;
  EXPECT_FALSE(model.Normalised());
}

// Weights are read to the same float as the C library's strtod gives, in
// the plain decimal form the trainer writes and in every other form.
TEST(TopicModelTest, WeightsReadAsStrtodReadsThem) {
  // Includes digit strings longer than a double holds exactly, to catch parsers that round
  // differently from strtod.
  const char* kWeights[] = {"0.1", "-0.12", "+1.25", "5.", ".5", "-0", "0.3333333333333",
                            "123456789012345", "1234567890123456", "9007199254740993",
                            "0.000000000000001", "2.5e-1", "-7E2"};
  for (const char* sWeight : kWeights) {
    CTopicModel model;
    std::string sError;
    ASSERT_TRUE(model.Parse(std::string(TinyModelText()) + "x\t1:" + sWeight + "\n", "w", &sError))
        << sWeight << ": " << sError;
    const int32_t f = FindGram(model, "x");
    ASSERT_GE(f, 0);
    // strtod gives a double that is then narrowed to float, so the parser must arrive at the same
    // float by the same two roundings.
    EXPECT_EQ(static_cast<float>(std::strtod(sWeight, nullptr)), model.WeightAt(model.Begin(f)))
        << sWeight;
  }
  // Malformed numbers, including hex and a decimal comma, must make Parse fail.
  for (const char* sBad : {".", "-", "1.2.3", "1-2", "+-1", "0x10", "1,5"}) {
    CTopicModel model;
    std::string sError;
    EXPECT_FALSE(model.Parse(std::string(TinyModelText()) + "x\t1:" + sBad + "\n", "w", &sError))
        << sBad;
  }
}

TEST(TopicModelTest, DamagedModelsAreRefused) {
  // The smallest valid head for two classes; each case adds to it or breaks it.
  const std::string sHead = "classes\ta\tb\nbias\t0 0\nfeature-bias\t0 0\n";
  struct Case {
    const char* sName;
    std::string sText;
    const char* sMessage;
  } kCases[] = {
      {"empty", "", "no classes"},
      {"one class", "classes\ta\n", "2 to 64"},
      {"classes twice", sHead + "classes\ta\tb\n", "twice"},
      {"features first", "x\t0:1\n" + sHead, "classes must come first"},
      {"bias count", "classes\ta\tb\nbias\t0\n", "expected 2 numbers"},
      {"bias with comma", "classes\ta\tb\nbias\t0,5 1\n", "expected 2 numbers"},
      {"bias not finite", "classes\ta\tb\nbias\t1e999 0\n", "expected 2 numbers"},
      {"no feature bias", "classes\ta\tb\nbias\t0 0\nx\t0:1\n", "missing"},
      {"no features", sHead, "no features"},
      {"class out of range", sHead + "x\t2:1\n", "out of range"},
      {"negative class", sHead + "x\t-1:1\n", "out of range"},
      {"fractional class", sHead + "x\t0.5:1\n", "out of range"},
      {"no colon", sHead + "x\t01\n", "class:weight"},
      {"bad weight", sHead + "x\t0:1x\n", "class:weight"},
      {"repeated n-gram", sHead + "x\t0:1\nx\t1:1\n", "repeated"},
      {"bad n-gram", sHead + "abcd\t0:1\n", "not an n-gram"},
      {"three fields", sHead + "x\t0:1\tmore\n", "two tab-separated"},
      {"newer format", "format\t3\n" + sHead, "model format 3 is not one this library reads"},
      {"format after the classes", sHead + "format\t2\n", "format must come first"},
      {"format 2, two fields", "format\t2\n" + sHead + "x\t0:1\n", "four tab-separated"},
      {"format 2, five fields", "format\t2\n" + sHead + "x\t0:1\t1\t0:1\t\n", "four tab-separated"},
      {"negative idf", "format\t2\n" + sHead + "x\t0:1\t-1\t\n", "idf"},
      {"missing idf", "format\t2\n" + sHead + "x\t0:1\t\t0:1\n", "idf"},
      {"normalised class out of range", "format\t2\n" + sHead + "x\t\t1\t2:1\n", "out of range"},
  };
  for (const Case& c : kCases) {
    CTopicModel model;
    std::string sError;
    // Loading a good model first shows that a failed Parse clears the previous content.
    ASSERT_TRUE(model.Parse(TinyModelText(), "tiny", &sError));
    EXPECT_FALSE(model.Parse(c.sText, "m.model", &sError)) << c.sName;
    EXPECT_NE(std::string::npos, sError.find(c.sMessage)) << c.sName << ": " << sError;
    // Every parse error names the file and the line, so the test looks for "m.model at line".
    EXPECT_NE(std::string::npos, sError.find("m.model at line")) << c.sName << ": " << sError;
    EXPECT_EQ(0, model.ClassCount()) << c.sName;
    EXPECT_EQ(0u, model.FeatureCount()) << c.sName;
    EXPECT_EQ(-1, FindGram(model, "猫")) << c.sName;
  }
  CTopicModel model;
  std::string sError;
  EXPECT_FALSE(model.Load("/nonexistent/topics.model", true, &sError));
  // A file that cannot be opened gives exactly this message, with the path as given.
  EXPECT_EQ("Cannot open file /nonexistent/topics.model", sError);
}

}  // namespace
}  // namespace kaveltc
