// Keywords, new words and summaries of written documents over the real data
// set, through the processor's requests (UTF-8 caller).
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "document/key_word_finder.h"
#include "engine/kavel.h"
#include "segment/engine_globals.h"
#include "system/data_dir.h"
#include "system/main_system.h"
#include "system/started_engine.h"
#include "common/gbk_text.h"
#include "common/test_files.h"
#include "document_texts.h"
#include "result_entries.h"

namespace {
class AnalysisTest : public StartedEngineTest<1> {
 protected:
  void SetUp() override {
    StartedEngineTest::SetUp();
    if (IsSkipped()) return;
    m_pSystem = g_pKAVEL;
  }
  // A fresh analysis object holding the scanned text.
  std::unique_ptr<CKeyWordFinder> Analyse(const char* sText, unsigned int nMask = FUNC_KEYWORD) {
    std::unique_ptr<CKeyWordFinder> pFinder(new CKeyWordFinder(g_pUnigram, nullptr, nMask));
    m_pSystem->Scan(sText, pFinder.get(), false, true, false);
    return pFinder;
  }
  CMainSystem* m_pSystem = nullptr;
};

TEST_F(AnalysisTest, KeywordsOfANewsText) {
  const std::vector<Entry> vecEntries = Parse(m_pSystem->GetKeyWords(kPhoneNews, 5, false));
  ASSERT_EQ(vecEntries.size(), 5u);
  EXPECT_EQ(vecEntries[0].sWord, "折叠屏手机");
  EXPECT_EQ(vecEntries[0].sPos, "n_new");
  EXPECT_EQ(vecEntries[0].nFreq, 7);
  bool bSmartphone = false;
  for (size_t k = 0; k < vecEntries.size(); ++k) {
    bSmartphone |= vecEntries[k].sWord == "智能手机";
    if (k > 0) {
      EXPECT_LE(vecEntries[k].dWeight, vecEntries[k - 1].dWeight);
    }
  }
  EXPECT_TRUE(bSmartphone);
}

TEST_F(AnalysisTest, KeywordScoringFillsPersonsAuthorsAndPlaces) {
  auto pFinder = Analyse(kPhoneNews, FUNC_KEYWORD | FUNC_PERSON | FUNC_AUTHOR | FUNC_LOCATION);
  pFinder->GetKeyWordList(false, 5);
  // The reporter directly follows the marker; the other person is far from it.
  EXPECT_EQ(Utf8(pFinder->GetExtractElement(EXTRACT_AUTHOR)), "王小明#");
  const std::string sPersons = Utf8(pFinder->GetExtractElement(EXTRACT_PERSON));
  EXPECT_NE(sPersons.find("王小明#"), std::string::npos) << sPersons;
  EXPECT_NE(sPersons.find("张伟#"), std::string::npos) << sPersons;
  const std::string sPlaces = Utf8(pFinder->GetExtractElement(EXTRACT_LOCATION));
  EXPECT_NE(sPlaces.find("北京#"), std::string::npos) << sPlaces;
  EXPECT_NE(sPlaces.find("上海#"), std::string::npos) << sPlaces;
  // The result string empties the accumulated text.
  EXPECT_TRUE(pFinder->GetText().empty());
}

TEST_F(AnalysisTest, ResultLimits) {
  const std::vector<Entry> vecAll = Parse(Analyse(kPhoneNews)->GetKeyWordList(false, -1));
  ASSERT_GT(vecAll.size(), 3u);
  for (size_t k = 2; k < vecAll.size(); ++k) EXPECT_GE(vecAll[k].dWeight, 1.0);
  // Other negative limits do not limit either.
  EXPECT_EQ(Parse(Analyse(kPhoneNews)->GetKeyWordList(false, -2)).size(), vecAll.size());
  EXPECT_EQ(Parse(Analyse(kPhoneNews)->GetKeyWordList(false, 1)).size(), 1u);
  // No entry: the first word of the document stands alone, without a count.
  const std::string sNone = Utf8(Analyse(kPhoneNews)->GetKeyWordList(false, 0));
  EXPECT_EQ(sNone.find('#'), std::string::npos);
  const std::vector<Entry> vecNone = Parse(sNone);
  ASSERT_EQ(vecNone.size(), 1u);
  EXPECT_EQ(vecNone[0].sWord, "新华社");
  EXPECT_EQ(vecNone[0].nFreq, -1);
  EXPECT_STREQ(m_pSystem->GetKeyWords("", 5, false), "");
  EXPECT_STREQ(m_pSystem->GetKeyWords(nullptr, 5, true), "");
}

TEST_F(AnalysisTest, JsonFormIsAnArrayOfFourMembers) {
  Json::Value root;
  Json::Reader reader;
  ASSERT_TRUE(reader.parse(m_pSystem->GetKeyWords(kPhoneNews, 3, true), root));
  ASSERT_TRUE(root.isArray());
  ASSERT_EQ(root.size(), 3u);
  for (const Json::Value& item : root)
    EXPECT_EQ(item.getMemberNames(), (std::vector<std::string>{"freq", "pos", "weight", "word"}));
  EXPECT_EQ(root[0]["word"].asString(), "折叠屏手机");
  EXPECT_EQ(root[0]["freq"].asInt(), 7);
  EXPECT_GT(root[0]["weight"].asDouble(), root[1]["weight"].asDouble());
}

TEST_F(AnalysisTest, ScoresCarryOverBetweenRequests) {
  auto pFinder = Analyse(kPhoneNews);
  const double dFirst = Parse(pFinder->GetKeyWordList(false, 1))[0].dWeight;
  const double dSecond = Parse(pFinder->GetKeyWordList(false, 1))[0].dWeight;
  EXPECT_GT(dSecond, dFirst);
}

TEST_F(AnalysisTest, NewWordsOfATextAndTheLongerCandidateFirst) {
  // The phone news with a screen of our own coinage, 弯折屏, which no word
  // list knows (折叠屏 is a word of the lexicon).
  std::string sText = kPhoneNews;
  for (size_t at = sText.find("折叠屏"); at != std::string::npos; at = sText.find("折叠屏", at))
    sText.replace(at, std::string("折叠屏").size(), "弯折屏");
  const std::vector<Entry> vecEntries = Parse(m_pSystem->GetNewWords(sText.c_str(), 10, false));
  ASSERT_EQ(vecEntries.size(), 2u);
  EXPECT_EQ(vecEntries[0].sWord, "弯折屏手机");
  // The two-unit step is contained in the longer candidate: out, but the
  // first two entries are always written.
  EXPECT_EQ(vecEntries[1].sWord, "弯折屏");
  EXPECT_EQ(vecEntries[1].dWeight, -1.0);
  // Seen once, a term is no new word.
  EXPECT_STREQ(m_pSystem->GetNewWords("厂商推出弯折屏手机。", 10, false), "");
  EXPECT_STREQ(m_pSystem->GetNewWords(nullptr, 10, false), "");
}

TEST_F(AnalysisTest, EnglishWordsMergeByCaseAndBaseForm) {
  const std::vector<Entry> vecEntries = Parse(m_pSystem->GetKeyWords(kEnglishNews, -1, false));
  ASSERT_FALSE(vecEntries.empty());
  EXPECT_EQ(vecEntries[0].sWord, "apple phone");
  int nApple = 0;
  for (const Entry& entry : vecEntries) {
    EXPECT_NE(entry.sWord.find_first_not_of(".#-^"), std::string::npos) << entry.sWord;
    if (entry.sWord == "apple") nApple = entry.nFreq;
  }
  EXPECT_EQ(nApple, 4);
  // English text has no document length: a ratio gives no summary.
  EXPECT_STREQ(m_pSystem->GetSummary(kEnglishNews, 0, 0.5, false), "");
}

TEST_F(AnalysisTest, HtmlIsReducedToTextBeforeTheScan) {
  std::string sPage = "<html><body><p>";
  while (sPage.size() < 1000) sPage += "厂商推出<b>折叠屏手机</b>，用户喜欢折叠屏手机。";
  sPage += "</p></body></html>";
  std::unique_ptr<CKeyWordFinder> pFinder(new CKeyWordFinder(g_pUnigram, nullptr, FUNC_KEYWORD));
  m_pSystem->Scan(sPage.c_str(), pFinder.get(), false, true, true);
  // The plain text (caller's encoding) outgrows the 601-byte element.
  const std::string sPlain = pFinder->GetExtractElement(EXTRACT_TEXT);
  EXPECT_GT(sPlain.size(), 600u);
  EXPECT_EQ(sPlain.find('<'), std::string::npos);
  EXPECT_GE(pFinder->FindWord(Gbk("手机").c_str()), 0);
  for (const char* sMarkup : {"<b>", "b", "p", "html", "body"}) EXPECT_EQ(pFinder->FindWord(sMarkup), -1);
}

TEST_F(AnalysisTest, ExportWritesWordsAndSentences) {
  auto pFinder = Analyse(kDatelineNews);
  pFinder->GetKeyWordList(false, 5);
  ScopedTempDir dir;
  const std::string sFile = dir.Path("words.txt");
  std::vector<_tWordAV> vecWords = pFinder->GetWordList();
  ASSERT_TRUE(pFinder->Export(vecWords, sFile.c_str()));
  const std::string sDump = Utf8(ReadAll(sFile));
  EXPECT_EQ(sDump.find("No:1\tword=末##末\tpos=\tfreq="), 0u) << sDump.substr(0, 80);
  EXPECT_NE(sDump.find("word=折叠屏手机\tpos=n_new"), std::string::npos);
  EXPECT_NE(sDump.find(" Sentence Information:\nNo:1\tline本报讯 今天下雨。\nweight="), std::string::npos);
  EXPECT_FALSE(pFinder->Export(vecWords, dir.Path("no/such/dir/words.txt").c_str()));
}

TEST_F(AnalysisTest, SummaryChoosesSentencesWithinTheBudget) {
  struct Case {
    const char* sText;
    int nLimit;
    double dRatio;
    const char* sExpected;
  } kCases[] = {
      // The dateline multiplies the first sentence's score by five.
      {kDatelineNews, 60, 0, "本报讯 今天下雨。"},
      {kPlainNews, 60, 0, "折叠屏手机厂商在上海发布折叠屏手机，折叠屏手机很贵。"},
      {kPlainNews, 400, 1.0, "今天下雨。折叠屏手机厂商在上海发布折叠屏手机，折叠屏手机很贵。"},
      {kPlainNews, 400, 0.3, "今天下雨。"},
      {kPlainNews, 0, 0, ""},
      // No sentence qualifies: the whole text when it fits, else its leading
      // whole sentences, else the first sentence cut at its last comma.
      {"好，。好，。", 100, 0, "好，。好，。"},
      {"好，。好，好好好好好。", 8, 0, "好，。"},
      {"好，。好，。", 5, 0, "好"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(m_pSystem->GetSummary(c.sText, c.nLimit, c.dRatio, false), std::string(c.sExpected))
        << c.sText << " " << c.nLimit << " " << c.dRatio;
}
}  // namespace
