/*
 * Exercises CPOSmap, which loads one tag name per line and gives ids by position. Lookups by name
 * ignore case, and unknown names and ids answer 255 and "n". A failed load leaves the previous
 * names in place, and BaseTagOf and BuildBaseTags map tags past the engine's fixed ids to a fixed
 * base by name.
 */
#include "tagger/pos_map.h"

#include "tagger/tag_base.h"
#include "tagger/tag_set_check.h"
#include "temp_dir.h"

namespace {

using PosMapTest = TempDirTest;

TEST_F(PosMapTest, IdsCountOnlyLinesWithATokenAndNamesMatchInAnyCase) {
  // Only lines with a token get an id, and only their first token counts, with the CR and the
  // blanks around it dropped: a is 0, wl 1, Nr 2, and the final v without a newline is 3.
  WriteAll(Path("tags.map"), "a\r\n\n   \nwl  first-token-only\n\tNr\n\nv");
  CPOSmap map;
  ASSERT_TRUE(map.Load(Path("tags.map").c_str()));
  EXPECT_EQ(4, map.GetItemCount());
  struct Case {
    const char* sName;
    int nId;
  } cases[] = {{"a", 0}, {"A", 0}, {"wl", 1}, {"WL", 1}, {"nr", 2}, {"NR", 2}, {"v", 3},
               {"first-token-only", 255}, {"", 255}, {nullptr, 255}, {"x", 255}};
  for (const Case& c : cases) EXPECT_EQ(c.nId, map.GetID(c.sName)) << (c.sName ? c.sName : "null");

  EXPECT_STREQ("Nr", map.GetPOS(2));
  char sPOS[100];
  EXPECT_TRUE(map.GetPOS(3, sPOS));
  EXPECT_STREQ("v", sPOS);
  // Ids from the item count up to 255 have no name. Both forms answer "n", and the buffer form
  // still writes it while returning false.
  for (unsigned char nId : {4, 100, 254, 255}) {
    EXPECT_STREQ("n", map.GetPOS(nId));
    EXPECT_FALSE(map.GetPOS(nId, sPOS));
    EXPECT_STREQ("n", sPOS);
  }
}

TEST_F(PosMapTest, FailedLoadsKeepThePreviousNames) {
  WriteAll(Path("tags.map"), "a\nb\n");
  std::string sTooMany;
  for (int i = 0; i < 256; ++i) sTooMany += "t" + std::to_string(i) + "\n";
  WriteAll(Path("toomany.map"), sTooMany);
  // Cut just before t255, the file keeps 255 names, t0 to t254, the most a load accepts; the 256
  // names of toomany.map are one too many.
  WriteAll(Path("max.map"), sTooMany.substr(0, sTooMany.rfind("t255")));

  CPOSmap map;
  EXPECT_STREQ("n", map.GetPOS(0));  // an empty set names nothing
  ASSERT_TRUE(map.Load(Path("tags.map").c_str()));
  EXPECT_FALSE(map.Load(nullptr));
  EXPECT_FALSE(map.Load(Path("missing.map").c_str()));
  EXPECT_FALSE(map.Load(Path("toomany.map").c_str()));
  EXPECT_EQ(2, map.GetItemCount());
  EXPECT_EQ(1, map.GetID("B"));

  ASSERT_TRUE(map.Load(Path("max.map").c_str()));
  EXPECT_EQ(255, map.GetItemCount());
  EXPECT_STREQ("t254", map.GetPOS(254));
  EXPECT_STREQ("n", map.GetPOS(255));
}

// Tags after the fixed ids named "BASE.KEY" stand for the fixed tag BASE;
// any other id is its own base.
TEST_F(PosMapTest, WordBoundTagsStandForTheirFixedTag) {
  std::string sText;
  for (int i = 0; i < kEngineTagCount; ++i)
    sText += (i == 34 ? std::string("p") : i == 69 ? std::string("v") : "t" + std::to_string(i)) + "\n";
  WriteAll(Path("good.map"), sText + "p.wei\nV.wei\n");
  // After p.wei, the case table expects q.x (no fixed tag q), .x (empty base) and the bare v (no
  // dot) to be their own bases.
  WriteAll(Path("bad.map"), sText + "p.wei\nq.x\n.x\nv\n");
  CPOSmap map;
  ASSERT_TRUE(map.Load(Path("bad.map").c_str()));
  const struct {
    int nTag, nBase;
  } cases[] = {{34, 34}, {69, 69}, {109, 34}, {110, 110}, {111, 111}, {112, 112}, {113, 113},
               {200, 200}, {255, 255}};
  unsigned char aBase[256];
  BuildBaseTags(&map, aBase);
  for (const auto& c : cases) {
    EXPECT_EQ(c.nBase, BaseTagOf(&map, static_cast<unsigned char>(c.nTag))) << c.nTag;
    EXPECT_EQ(c.nBase, aBase[c.nTag]) << c.nTag;
  }
  // Without a map every id is its own base.
  EXPECT_EQ(110, BaseTagOf(nullptr, 110));

  ASSERT_TRUE(map.Load(Path("good.map").c_str()));
  EXPECT_EQ(69, BaseTagOf(&map, 110));  // names match in any case
}

}  // namespace
