// Countries and provinces from place names: the walk over the real
// gazetteer, a small gazetteer with a cycle, loading failures and the
// appending rule of the element lists.
#include "document/country_province.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/last_error.h"
#include "common/test_files.h"
#include "lexicon/id_maps.h"
#include "lexicon/pdat.h"
#include "lexicon/unigram.h"
#include "lexicon/word_list.h"

namespace {

// GBK names of the real gazetteer.
const std::string kChina = "\xD6\xD0\xB9\xFA";                    // 中国
const std::string kJapan = "\xC8\xD5\xB1\xBE";                    // 日本
const std::string kFrance = "\xB7\xA8\xB9\xFA";                   // 法国
const std::string kBeijingCity = "\xB1\xB1\xBE\xA9\xCA\xD0";      // 北京市
const std::string kHaidian = "\xBA\xA3\xB5\xED\xC7\xF8";          // 海淀区
const std::string kHaidianShort = "\xBA\xA3\xB5\xED";             // 海淀
const std::string kDongcheng = "\xB6\xAB\xB3\xC7\xC7\xF8";   // 东城区
const std::string kGuangdong = "\xB9\xE3\xB6\xAB\xCA\xA1";        // 广东省
const std::string kShenzhen = "\xC9\xEE\xDB\xDA\xCA\xD0";         // 深圳市

class RealGazetteerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(CountryDetect_Init(KAVEL_BINARY_DIR), 1); }
  static void TearDownTestSuite() { CountryDetect_Exit(); }
};

TEST_F(RealGazetteerTest, WalksFromPlacesToProvincesAndCountries) {
  struct Case {
    std::string sPlaces;
    std::vector<std::string> vecProvinces;
    std::vector<std::string> vecCountries;
  };
  const Case kCases[] = {
      // county -> province -> country; a short form walks through its full name
      {kHaidian, {kBeijingCity}, {kChina}},
      {kHaidianShort, {kBeijingCity}, {kChina}},
      // two places of one province give it once; order of first meeting
      {kShenzhen + "#" + kHaidian + "#" + kDongcheng + "#" + kGuangdong,
       {kGuangdong, kBeijingCity},
       {kChina}},
      {kJapan, {}, {kJapan}},
      {kJapan + "##" + "\xCE\xDE\xC3\xFB\xB5\xD8" + "#" + kFrance, {}, {kJapan, kFrance}},
      {"", {}, {}},
  };
  for (const Case& c : kCases) {
    std::vector<std::string> vecCountries{"stale"}, vecProvinces{"stale"};
    EXPECT_TRUE(CountryDetect_Compute(c.sPlaces.c_str(), vecCountries, vecProvinces));
    EXPECT_EQ(vecProvinces, c.vecProvinces) << c.sPlaces;
    EXPECT_EQ(vecCountries, c.vecCountries) << c.sPlaces;
  }
  std::vector<std::string> vecCountries, vecProvinces;
  EXPECT_TRUE(CountryDetect_Compute(nullptr, vecCountries, vecProvinces));
  EXPECT_TRUE(vecCountries.empty() && vecProvinces.empty());
  EXPECT_EQ(GetMapID(g_pLocationDict->Find(kHaidian.c_str())),
            g_pLocationDict->Find(kBeijingCity.c_str()));
  EXPECT_EQ(GetMapID(g_pLocationDict->Find(kChina.c_str())), -1);
}

// Writes a gazetteer of ASCII names into <dir>/Data: names with levels and
// child-parent pairs.
void WriteGazetteer(const ScopedTempDir& dir, const std::string& sLevels,
                    const std::string& sParents) {
  const std::string sData = dir.Path("Data");
  std::filesystem::create_directories(sData);
  WriteAll(dir.Path("levels.txt"), sLevels);
  WriteAll(dir.Path("parents.txt"), sParents);
  CPDAT dict(0);
  ASSERT_GT(dict.Import(dir.Path("levels.txt").c_str()), 0);
  ASSERT_TRUE(dict.Save((sData + "/location.pdat").c_str()));
  CWordList list(false, nullptr);
  ASSERT_GT(list.Import(dir.Path("levels.txt").c_str(), &dict), 0);
  ASSERT_TRUE(list.Save((sData + "/location.wordlist").c_str()));
  CUnigram levels(-1);
  ASSERT_GT(levels.Import(dir.Path("levels.txt").c_str(), &dict, 0), 0);
  ASSERT_TRUE(levels.Save((sData + "/location.ung").c_str()));
  CIDMaps map;
  ASSERT_GT(map.Import(dir.Path("parents.txt").c_str(), &dict, &dict), 0);
  ASSERT_TRUE(map.Save((sData + "/location.map").c_str()));
}

TEST(SmallGazetteerTest, ACycleInTheParentLinksEndsTheWalk) {
  ScopedTempDir dir;
  // town -> region -> land -> region: a damaged gazetteer.
  WriteGazetteer(dir, "town 4\nregion 2\nland 1\n", "town region\nregion land\nland region\n");
  ASSERT_EQ(CountryDetect_Init(dir.Dir().c_str()), 1);
  std::vector<std::string> vecCountries, vecProvinces;
  EXPECT_TRUE(CountryDetect_Compute("town#land", vecCountries, vecProvinces));
  EXPECT_EQ(vecProvinces, std::vector<std::string>{"region"});
  EXPECT_EQ(vecCountries, std::vector<std::string>{"land"});
  CountryDetect_Exit();
  EXPECT_EQ(g_pLocationMap, nullptr);
  // Without a gazetteer nothing is found.
  EXPECT_TRUE(CountryDetect_Compute("town", vecCountries, vecProvinces));
  EXPECT_TRUE(vecCountries.empty() && vecProvinces.empty());
}

TEST(SmallGazetteerTest, AMissingFileLoadsNothing) {
  ScopedTempDir dir;
  WriteGazetteer(dir, "town 4\nland 1\n", "town land\n");
  std::filesystem::remove(dir.Path("Data/location.map"));
  SetLastErrorMessage("");
  EXPECT_EQ(CountryDetect_Init(dir.Dir().c_str()), 0);
  EXPECT_EQ(std::string(GetLastErrorMessage()), "Cannot open file " + dir.Path("Data/location.map"));
  EXPECT_TRUE(g_pLocationDict == nullptr && g_pLocationWordList == nullptr &&
              g_pLocationMap == nullptr && g_pLocationUnigram == nullptr);
  // The first file too names itself.
  SetLastErrorMessage("");
  EXPECT_EQ(CountryDetect_Init((dir.Dir() + "/absent").c_str()), 0);
  EXPECT_EQ(std::string(GetLastErrorMessage()),
            "Cannot open file " + dir.Dir() + "/absent/Data/location.pdat");
  EXPECT_EQ(CountryDetect_Init(nullptr), 0);
}

TEST(AppendElementNamesTest, FitsNamesIntoTheElementBuffer) {
  char sElement[601] = "";
  AppendElementNames(sElement, {"alpha", "beta", "gamma"});
  EXPECT_STREQ(sElement, "alpha#beta#gamma");

  // 590 bytes held: a 10-byte name would reach 601 and is skipped, a shorter
  // one still fits.
  std::string sFull(590, 'x');
  strcpy(sElement, sFull.c_str());
  AppendElementNames(sElement, {"0123456789"});
  EXPECT_EQ(std::string(sElement), sFull);
  AppendElementNames(sElement, {"0123456789", "abc"});
  EXPECT_EQ(std::string(sElement), sFull + "abc");
  EXPECT_LE(strlen(sElement), 599u);
}

}  // namespace
