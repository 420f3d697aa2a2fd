// Person names come out of the real data set as one word tagged as a name,
// in the places where a one-month corpus is thin: rare given-name characters,
// a name right before punctuation, transliterated names joined by a middle
// dot.
#include <gtest/gtest.h>

#include <string>

#include "engine/kavel.h"
#include "data_dir.h"
#include "started_engine.h"

namespace {

class PersonNamesTest : public StartedEngineTest<0> {
 protected:
  static bool IsNameTag(const std::string& sTag) {
    return sTag == "nr" || sTag == "nrf" || sTag == "nrj";
  }
};

TEST_F(PersonNamesTest, NamesAreOneWordTaggedAsAName) {
  const struct {
    const char* sSentence;
    const char* sName;
  } cases[] = {
      // A name right before a comma or a full stop.
      {"本台记者韦琰，实习生蒋昊报道", "韦琰"},
      {"这次来的是谭珏。", "谭珏"},
      // Given-name characters that one month of news rarely shows.
      {"秘书长乔奕澄说", "乔奕澄"},
      // Transliterated names joined by a middle dot.
      {"作家亨利·梭罗的散文", "亨利·梭罗"},
      {"教练彼得·诺瓦克说", "彼得·诺瓦克"},
  };
  for (const auto& c : cases) {
    bool bFound = false;
    for (const auto& word : TaggedWords(c.sSentence))
      if (word.first == c.sName) bFound = IsNameTag(word.second);
    EXPECT_TRUE(bFound) << c.sSentence;
  }
}

}  // namespace
