// The entity model and labeller on hand-made models of a few features: the
// best labelling forms whole spans, names inside listed words are cut out of
// them, the binary form keeps every weight, and damaged files are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/gbk_text.h"
#include "common/test_files.h"
#include "entity/entity_model.h"
#include "entity/entity_tagger.h"

namespace {
// Labels: O 0; PER B1 I2 E3 S4; LOC B5 I6 E7 S8; ORG B9 I10 E11 S12.
struct Case {
  // Printed with each failing comparison.
  const char* sName;
  // Each line is a feature, a tab, then blank-separated label:weight items; an empty list gets one
  // zero-weight line before import.
  std::vector<std::string> vecModel;  // lines of the text form (UTF-8)
  std::vector<std::pair<std::string, std::string>> vecWords;  // word, tag
  // Written as {first, last, type} or {first, last, type, cut start, cut end}. As the cases show,
  // type 0 is a person, 1 a place and 2 an organisation.
  std::vector<EntitySpan> vecExpected;
};

// Fills all kEntityLabels × kEntityLabels weights with 0 except row nFrom, column nTo. Pairs(0, 9,
// -20) puts -20 at index 0 × 13 + 9 = 9, the step from O to B-ORG.
std::string Pairs(int nFrom, int nTo, int nWeight) {
  std::string s = "@pairs\t";
  for (int k = 0; k < kEntityLabels * kEntityLabels; ++k)
    s += (k > 0 ? " " : "") + std::to_string(k == nFrom * kEntityLabels + nTo ? nWeight : 0);
  return s;
}

// Lines are converted to GBK before writing, since feature keys are taken from GBK text; on
// failure pProblem receives the reason.
bool ImportLines(const std::vector<std::string>& vecLines, CEntityModel& model, std::string* pProblem,
                 const ScopedTempDir& dir) {
  std::string sText;
  for (const std::string& s : vecLines) sText += Gbk(s) + "\n";
  WriteAll(dir.Path("model.txt"), sText);
  return model.ImportText(dir.Path("model.txt").c_str(), pProblem);
}

// vecGbk is filled completely before any token points into it, so its growth cannot move the bytes
// the tokens use. A new tagger is made for every call.
std::vector<EntitySpan> Find(const CEntityModel& model,
                             const std::vector<std::pair<std::string, std::string>>& vecWords) {
  std::vector<std::string> vecGbk;
  for (const auto& w : vecWords) vecGbk.push_back(Gbk(w.first));
  std::vector<EntityToken> vecTokens;
  for (size_t i = 0; i < vecWords.size(); ++i)
    vecTokens.push_back({vecGbk[i].data(), static_cast<int>(vecGbk[i].size()), vecWords[i].second.c_str()});
  CEntityTagger tagger(&model);
  std::vector<EntitySpan> vecSpans;
  tagger.Find(vecTokens.data(), static_cast<int>(vecTokens.size()), vecSpans);
  return vecSpans;
}

// Cuts are printed only when one is nonzero, so {a, b, t} and {a, b, t, 0, 0} print alike.
std::string Show(const std::vector<EntitySpan>& vecSpans) {
  std::string s;
  for (const EntitySpan& span : vecSpans)
    s += "[" + std::to_string(span.nFirst) + "," + std::to_string(span.nLast) + "]" +
         EntityTypeName(span.nType) +
         (span.nCutStart != 0 || span.nCutEnd != 0
              ? "-" + std::to_string(span.nCutStart) + "-" + std::to_string(span.nCutEnd)
              : std::string()) +
         " ";
  return s;
}

// Indices 0 to 5; the cases name words by these positions.
const std::vector<std::pair<std::string, std::string>> kSentence = {
    {"国家", "n"}, {"统计局", "n"}, {"和", "c"}, {"王小明", "nr"}, {"在", "p"}, {"北京", "ns"}};

TEST(EntityTaggerTest, TheBestLabellingFormsWholeSpans) {
  // Cut items give characters, while the spans hold bytes of the GBK word. In "a listed word holds
  // a name", 1:0 2:2 leaves out nothing before and two characters after, so the span ends with a
  // cut of 4 bytes. After the one-byte A, 1:1 gives a start cut of 1.
  const Case cases[] = {
      {"no weights, no entities", {}, kSentence, {}},
      {"a tag feature gives single-word spans",
       {"t=nr\t4:10", "t=ns\t8:10"}, kSentence, {{3, 3, 0}, {5, 5, 1}}},
      // 统计局 alone scores nothing, yet B-ORG must be closed: the span runs on.
      {"a begin is closed by the next word", {"w=国家\t9:5"}, kSentence, {{0, 1, 2}}},
      {"head character and previous word make a two-word organisation",
       {"e1=局\t11:4", "w+1=统计局\t9:4"}, kSentence, {{0, 1, 2}}},
      // A costly O -> B-ORG pair outweighs the word scores.
      {"pair weights count", {"w=国家\t9:5", Pairs(0, 9, -20)}, kSentence, {}},
      {"an inside label cannot open a sentence", {"w=国家\t10:50"}, kSentence, {}},
      {"a sentence of one word", {"t=ns\t8:3"}, {{"上海", "ns"}}, {{0, 0, 1}}},
      {"words outside GBK range and empty tags are just words",
       {"b\t0:1"}, {{"\x01", ""}, {"", ""}}, {}},
      // Names inside words: "cut=" gives the characters left out before and
      // after the name, taken in bytes of the word (GBK).
      {"a listed word holds a name", {"cut=邓小平理论|n\t1:0 2:2"},
       {{"学习", "v"}, {"邓小平理论", "n"}}, {{1, 1, 0, 0, 4}}},
      {"the name takes the place of the word's own person span, between other spans",
       {"t=nr\t4:10", "t=ns\t8:10", "cut=郭某|nr\t1:0 2:1"},
       {{"北京", "ns"}, {"郭某", "nr"}, {"上海", "ns"}}, {{0, 0, 1}, {1, 1, 0, 0, 2}, {2, 2, 1}}},
      {"a name after a one-byte character", {"cut=A张|nr\t1:1 2:0"}, {{"A张", "nr"}}, {{0, 0, 0, 1, 0}}},
      {"an entry counts for its tag only", {"cut=郭某|n\t1:0 2:1"}, {{"郭某", "nr"}}, {}},
      {"a word inside a longer span stays in it", {"w=国家\t9:5", "cut=统计局|n\t1:0 2:1"},
       kSentence, {{0, 1, 2}}},
      // Words tagged as names without an entry of their own fall back on
      // their last character, then their first.
      {"a name-tagged word by its last or first character",
       {"cute=nr|某\t1:0 2:1", "cuts=nr|老\t1:1 2:0", "cuts=nr|郭\t1:0 2:1"},
       {{"郭某", "nr"}, {"老张", "nr"}, {"老某", "nr"}, {"郭某", "n"}, {"某", "nr"}},
       {{0, 0, 0, 0, 2}, {1, 1, 0, 2, 0}, {2, 2, 0, 0, 2}}},
      {"a word's own entry comes first, and may keep it whole",
       {"cuts=nr|老\t1:1 2:0", "cut=老舍|nr\t3:1", "cut=老张|nr\t1:0 2:1"},
       {{"老舍", "nr"}, {"老张", "nr"}}, {{1, 1, 0, 0, 2}}},
      {"an entry that leaves nothing or reads backwards is passed over",
       {"cut=郭某|nr\t1:1 2:1", "cut=王某|nr\t1:-1 2:1", "cut=李|nr\t2:1"},
       {{"郭某", "nr"}, {"王某", "nr"}, {"李", "nr"}}, {}},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    CEntityModel model;
    std::string sProblem;
    std::vector<std::string> vecModel = c.vecModel;
    // Import needs at least one line, so an empty model gets a b line with weight 0 on O, which
    // scores nothing.
    if (vecModel.empty()) vecModel.push_back("b\t0:0");
    ASSERT_TRUE(ImportLines(vecModel, model, &sProblem, dir)) << c.sName << ": " << sProblem;
    EXPECT_EQ(Show(Find(model, c.vecWords)), Show(c.vecExpected)) << c.sName;
  }
}

// The best labelling found by trying every allowed one, ties to the labelling
// whose labels are lower read from the last word back.
std::vector<int> BestByTrying(const std::vector<int>& vecScores, int nCount, const int* pPairs) {
  // Runs through every labelling as a counter in base kEntityLabels, with the first word's label
  // as the lowest digit: 13^4 = 28,561 labellings for four words. A labelling counts only if its
  // last label may end a sentence and every step is allowed, the first checked from -1. The first
  // word's pair weight is read from row 0, that of O.
  std::vector<int> vecLabels(nCount, 0), vecBest;
  long long nBest = 0;
  for (;;) {
    bool bAllowed = EntityEndAllowed(vecLabels[nCount - 1]);
    long long nTotal = 0;
    for (int i = 0; i < nCount && bAllowed; ++i) {
      const int nFrom = i > 0 ? vecLabels[i - 1] : -1;
      bAllowed = EntityPairAllowed(nFrom, vecLabels[i]);
      nTotal += vecScores[i * kEntityLabels + vecLabels[i]] + pPairs[(nFrom < 0 ? 0 : nFrom) * kEntityLabels + vecLabels[i]];
    }
    // Comparing the reversed vectors prefers the lower label at the last word, then at the one
    // before, and so on.
    if (bAllowed && (vecBest.empty() || nTotal > nBest ||
                     (nTotal == nBest && std::lexicographical_compare(vecLabels.rbegin(), vecLabels.rend(),
                                                                      vecBest.rbegin(), vecBest.rend())))) {
      nBest = nTotal;
      vecBest = vecLabels;
    }
    int k = 0;
    while (k < nCount && ++vecLabels[k] == kEntityLabels) vecLabels[k++] = 0;
    if (k == nCount) return vecBest;
  }
}

// Small random weights tie often, so this checks the tie rule as well as the
// totals, including weights at the model's limit.
TEST(EntityTaggerTest, TheBestLabellingIsTheBestOfAllAllowedOnes) {
  // The fixed seed keeps the 300 trials the same on every run.
  std::mt19937 random(18);
  for (int nTrial = 0; nTrial < 300; ++nTrial) {
    const int nCount = 1 + nTrial % 4;
    // Every third trial draws from the full limit and multiplies word scores by 25; the others
    // draw from -2 to 2, where equal totals are common.
    const int nRange = nTrial % 3 == 0 ? kEntityWeightLimit : 2;
    std::uniform_int_distribution<int> weight(-nRange, nRange);
    int aPairs[kEntityLabels * kEntityLabels];
    for (int& n : aPairs) n = weight(random);
    std::vector<int> vecScores(nCount * kEntityLabels);
    for (int& n : vecScores) n = weight(random) * (nRange > 2 ? 25 : 1);
    std::vector<int> vecLabels(nCount), vecScratch;
    EntityBestLabels(vecScores.data(), nCount, aPairs, vecLabels.data(), vecScratch);
    ASSERT_EQ(vecLabels, BestByTrying(vecScores, nCount, aPairs)) << "trial " << nTrial;
  }
}

// The labeller keeps sums of weights from one sentence to the next (and not
// those beyond 16 bits, which weights at the model's limit reach); a sentence
// must come out as it does from a labeller that saw nothing before.
TEST(EntityTaggerTest, ASentenceGetsTheSameEntitiesWhateverTheLabellerSawBefore) {
  // Builds 120 random feature lines and nine fixed ones. It then checks 400 random sentences of 1
  // to 12 words on one reused tagger against a fresh one each time.
  const std::vector<std::string> vecWords = {"国家", "统计局", "和", "王小明", "在", "北京", "大学", "局"};
  const std::vector<std::string> vecTags = {"n", "nr", "ns", "v"};
  std::mt19937 random(21);
  auto pick = [&random](const std::vector<std::string>& vec) { return vec[random() % vec.size()]; };
  std::vector<std::string> vecModel;
  std::uniform_int_distribution<int> label(1, kEntityLabels - 1);
  for (int k = 0; k < 120; ++k) {
    static const char* const kForms[] = {"w=%", "w-1=%", "w+1=%", "w-2=%", "ww=%|%", "wn=%|%", "wt=%|@",
                                         "t=@", "tt=@|@", "tn=@|@", "ttt=@|@|@", "e1=局", "b"};
    std::string sFeature;
    // % takes a word and @ a tag; the 13 forms match the % 13.
    for (const char* p = kForms[random() % 13]; *p != 0; ++p)
      sFeature += *p == '%' ? pick(vecWords) : *p == '@' ? pick(vecTags) : std::string(1, *p);
    // Every fourth line gets the weight limit, and the rest draw from -100 to 99. Each line's
    // second item carries minus half the first weight.
    const int nWeight = k % 4 == 0 ? kEntityWeightLimit : static_cast<int>(random() % 200) - 100;
    // Labels are drawn from 1 to 12, so no random line weights O.
    vecModel.push_back(sFeature + "\t" + std::to_string(label(random)) + ":" + std::to_string(nWeight) + " " +
                       std::to_string(label(random)) + ":" + std::to_string(-nWeight / 2));
  }
  // Sums beyond 16 bits: 局 tagged n, and 大学 tagged v after 北京.
  for (const char* sLine : {"w=局\t1:16383", "t=n\t1:16383", "e1=局\t1:16383", "wt=局|n\t1:16383",
                            "w=大学\t2:-16383", "t=v\t2:-16383", "w-1=北京\t3:-16383", "ww=北京|大学\t3:-16383",
                            "tt=ns|v\t3:-16383"})
    vecModel.push_back(sLine);
  // 局 tagged n collects w=局, t=n, e1=局 and wt=局|n: 4 × 16383 = 65,532 on label 1, well past
  // 32,767.
  ScopedTempDir dir;
  CEntityModel model;
  std::string sProblem;
  ASSERT_TRUE(ImportLines(vecModel, model, &sProblem, dir)) << sProblem;
  CEntityTagger reused(&model);
  for (int nTrial = 0; nTrial < 400; ++nTrial) {
    std::vector<std::pair<std::string, std::string>> vecSentence;
    for (int n = 1 + nTrial % 12; n > 0; --n) vecSentence.emplace_back(pick(vecWords), pick(vecTags));
    std::vector<std::string> vecGbk;
    for (const auto& w : vecSentence) vecGbk.push_back(Gbk(w.first));
    std::vector<EntityToken> vecTokens;
    for (size_t i = 0; i < vecSentence.size(); ++i)
      vecTokens.push_back({vecGbk[i].data(), static_cast<int>(vecGbk[i].size()), vecSentence[i].second.c_str()});
    std::vector<EntitySpan> vecSpans;
    reused.Find(vecTokens.data(), static_cast<int>(vecTokens.size()), vecSpans);
    ASSERT_EQ(Show(vecSpans), Show(Find(model, vecSentence))) << "trial " << nTrial;
  }
}

// Import skips the comment and the empty line. The two w=国家 lines merge into one key, so three
// features are counted, the pair line not among them. Weights are compared label by label after a
// save and load, including those of w=其他, which no line names.
TEST(EntityModelTest, TheBinaryFormKeepsEveryWeight) {
  ScopedTempDir dir;
  CEntityModel model;
  std::string sProblem;
  ASSERT_TRUE(ImportLines({"# comment", "", "w=国家\t9:5 0:-3", "e1=局\t11:4", "t=nr\t4:10",
                           Pairs(4, 0, 2), "w=国家\t1:1"},
                          model, &sProblem, dir))
      << sProblem;
  ASSERT_TRUE(model.Save(dir.Path("entity.model").c_str()));
  CEntityModel loaded;
  ASSERT_TRUE(loaded.Load(dir.Path("entity.model").c_str(), &sProblem)) << sProblem;
  EXPECT_EQ(loaded.FeatureCount(), 3u);
  EXPECT_EQ(loaded.PairWeight(4, 0), 2);
  for (const char* sFeature : {"w=国家", "e1=局", "t=nr", "w=其他"}) {
    const std::string sGbk = Gbk(sFeature);
    int aOld[kEntityLabels] = {}, aNew[kEntityLabels] = {};
    model.AddWeights(EntityFeatureKey(sGbk.data(), sGbk.size()), aOld);
    loaded.AddWeights(EntityFeatureKey(sGbk.data(), sGbk.size()), aNew);
    for (int k = 0; k < kEntityLabels; ++k) EXPECT_EQ(aOld[k], aNew[k]) << sFeature << " label " << k;
  }
  // A feature given twice adds up; scores are relative to O's weight (-3).
  const std::string sCountry = Gbk("w=国家");
  int aScores[kEntityLabels] = {};
  loaded.AddWeights(EntityFeatureKey(sCountry.data(), sCountry.size()), aScores);
  // w=国家 holds 9:5, 0:-3 and 1:1. Against O's -3 that gives label 9 5 + 3 = 8, label 0 0, label 1
  // 1 + 3 = 4, and label 2, with no weight of its own, 0 + 3 = 3.
  EXPECT_EQ(aScores[9], 8);
  EXPECT_EQ(aScores[0], 0);
  EXPECT_EQ(aScores[1], 4);
  EXPECT_EQ(aScores[2], 3);
}

// Saves a good two-feature model, then loads copies damaged in eight ways. Each must fail with
// "damaged" in the reason, leave the model empty and find no spans.
TEST(EntityModelTest, DamagedFilesAreRefused) {
  ScopedTempDir dir;
  CEntityModel model;
  std::string sProblem;
  ASSERT_TRUE(ImportLines({"w=a\t1:1", "w=b\t2:2 3:3"}, model, &sProblem, dir));
  ASSERT_TRUE(model.Save(dir.Path("good").c_str()));
  const std::string sGood = ReadAll(dir.Path("good"));
  // Header: a mark, 2 counts and 169 pair weights; then 2 keys of 12 bytes;
  // 3 items.
  const size_t nKeys = 12 + 4 * kEntityLabels * kEntityLabels;
  const size_t nItems = nKeys + 24;
  std::string sSwapped = sGood;
  // Swapping the two key records breaks the order of the keys.
  sSwapped.replace(nKeys, 12, sGood.substr(nKeys + 12, 12));
  sSwapped.replace(nKeys + 12, 12, sGood.substr(nKeys, 12));
  std::string sBadLabel = sGood;
  // The first byte of the first item is its label; 13 is one past the last label, 12.
  sBadLabel[nItems] = 13;
  std::string sTooMany = sGood;
  // The last 4 bytes of the first key record hold its item count; 7 asks for more items than the
  // file's three.
  sTooMany.replace(nKeys + 8, 4, Int32Bytes(7));
  const struct {
    const char* sName;
    std::string sData;
  } cases[] = {
      {"empty", ""},
      {"header cut", sGood.substr(0, 100)},
      {"last item cut", sGood.substr(0, sGood.size() - 1)},
      {"a byte more", sGood + "x"},
      {"keys out of order", sSwapped},
      {"a label out of range", sBadLabel},
      {"item counts beyond the items", sTooMany},
      {"no mark (keys of another kind)", sGood.substr(4)},
  };
  for (const auto& c : cases) {
    WriteAll(dir.Path("bad"), c.sData);
    CEntityModel loaded;
    EXPECT_FALSE(loaded.Load(dir.Path("bad").c_str(), &sProblem)) << c.sName;
    EXPECT_NE(sProblem.find("damaged"), std::string::npos) << c.sName << ": " << sProblem;
    EXPECT_TRUE(loaded.Empty()) << c.sName;
    EXPECT_TRUE(Find(loaded, kSentence).empty()) << c.sName;
  }
  CEntityModel missing;
  EXPECT_FALSE(missing.Load(dir.Path("none").c_str(), &sProblem));
  // A missing file is told apart from a damaged one by the reason "missing".
  EXPECT_EQ(sProblem, "missing");
}

TEST(EntityModelTest, BadTextLinesAreReportedByNumber) {
  const struct {
    const char* sLine;
    const char* sReason;
  } cases[] = {
      {"no tab here", "line 2: no feature and tab"},
      {"w=a\t13:1", "line 2: an item is not label:weight"},
      {"w=a\t1=1", "line 2: an item is not label:weight"},
      {"w=a\t1:", "line 2: an item has no weight"},
      {"@pairs\t1 2 3", "line 2: fewer than 169 pair weights"},
  };
  for (const auto& c : cases) {
    ScopedTempDir dir;
    CEntityModel model;
    std::string sProblem;
    EXPECT_FALSE(ImportLines({"w=ok\t0:1", c.sLine}, model, &sProblem, dir)) << c.sLine;
    EXPECT_EQ(sProblem.compare(0, strlen(c.sReason), c.sReason), 0) << c.sLine << ": " << sProblem;
  }
}
}  // namespace
