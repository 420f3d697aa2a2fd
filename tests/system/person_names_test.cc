// Person names come out of the real data set as one word tagged as a name,
// in the places where a one-month corpus is thin: rare given-name characters,
// a name right before punctuation, transliterated names joined by a middle
// dot.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "encoding/unicode_convert.h"
#include "engine/kavel.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"
#include "data_dir.h"
#include "started_engine.h"

namespace {

class PersonNamesTest : public StartedEngineTest<0> {
 protected:
  // The words of a UTF-8 sentence (in UTF-8) with their tags.
  static std::vector<std::pair<std::string, std::string>> Tagged(const std::string& sUtf8) {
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
    for (const auto& word : Tagged(c.sSentence))
      if (word.first == c.sName) bFound = IsNameTag(word.second);
    EXPECT_TRUE(bFound) << c.sSentence;
  }
}

}  // namespace
