// User words, the field dictionary, the keyword blacklist, the tag-set choice
// and the word queries, through the engine interface.
#include <sys/stat.h>

#include <regex>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "common/failing_writes.h"
#include "engine/engine_fixture.h"
#include "lexicon/pdat.h"
#include "lexicon/trie.h"
#include "segment/engine_globals.h"

namespace {
// An invented word that no dictionary of the data set holds.
const char kNewWord[] = "凯维智能";
// The sample sentence opens with kNewWord, so each check below looks for "凯维智能/" followed by a
// tag; while no dictionary holds the word, that slice does not appear in the output.
const char kNewWordText[] = "凯维智能发布了新产品。";

// A plain substring search; an empty sPart would always match, which is why every call passes a
// word with its "/" and usually a tag.
bool Contains(const std::string& sText, const std::string& sPart) {
  return sText.find(sPart) != std::string::npos;
}

using UserDictTest = EngineTest;

// Takes one word through add, re-add, delete, add without a tag and a full clean. The add results
// are: -1 for an empty line, 1 for a new word and 2 when the word is already there.
TEST_F(UserDictTest, AddedWordsAreUsedDeletedAndCleaned) {
  EXPECT_FALSE(Contains(Process(kNewWordText), "凯维智能/"));
  EXPECT_EQ(KAVEL_AddUserWord(""), -1);
  EXPECT_EQ(KAVEL_AddUserWord("凯维智能 nz"), 1);
  EXPECT_EQ(KAVEL_AddUserWord("凯维智能 nt"), 2);  // there already; its POS replaced
  EXPECT_TRUE(Contains(Process(kNewWordText), "凯维智能/nt")) << Process(kNewWordText);
  EXPECT_EQ(KAVEL_IsUserWord(kNewWord, false), 1);
  // Only a non-negative result is demanded; the IsUserWord check that follows is what shows the
  // word went.
  EXPECT_GE(KAVEL_DelUsrWord("凯维智能  \n"), 0);  // trailing blanks and line feed ignored
  EXPECT_EQ(KAVEL_IsUserWord(kNewWord, false), 0);
  EXPECT_FALSE(Contains(Process(kNewWordText), "凯维智能/"));

  EXPECT_GT(KAVEL_AddUserWord("凯维智能"), 0);  // POS "n" by default
  EXPECT_TRUE(Contains(Process(kNewWordText), "凯维智能/n"));
  // Cleaning drops the user dictionary object itself, as the null global shows. Deleting then
  // answers -1 and saving answers 0, while adding again answers 1 on a fresh, empty dictionary.
  EXPECT_EQ(KAVEL_CleanUserWord(), 0);
  EXPECT_EQ(g_pUserDict, nullptr);
  EXPECT_EQ(KAVEL_DelUsrWord(kNewWord), -1);  // no dictionary
  EXPECT_EQ(KAVEL_SaveTheUsrDic(), 0);
  EXPECT_EQ(KAVEL_AddUserWord("凯维智能 nz"), 1);  // a new, empty dictionary
}

// A save followed by exit and a new init from the same root must bring the word back with the tag
// it was saved with.
TEST_F(UserDictTest, SavedWordsComeBackAfterRestart) {
  ASSERT_EQ(KAVEL_AddUserWord("凯维智能 nz"), 1);
  ASSERT_EQ(KAVEL_SaveTheUsrDic(), 1);
  KAVEL_Exit();
  ASSERT_EQ(KAVEL_Init(m_root.Dir().c_str(), 1, nullptr), 1);
  EXPECT_EQ(KAVEL_IsUserWord(kNewWord, false), 1);
  EXPECT_TRUE(Contains(Process(kNewWordText), "凯维智能/nz"));
}

TEST_F(UserDictTest, FailedSavesKeepTheWordsInUseAndTheOldFiles) {
  ASSERT_EQ(KAVEL_AddUserWord("凯维智能 nz"), 1);
  ASSERT_EQ(KAVEL_SaveTheUsrDic(), 1);
  const std::string sOldUser = ReadAll(DataFile("UserDict.pdat"));
  const std::string sWords = TextFile("field.txt", "维克多光电 nt\n");
  ASSERT_EQ(KAVEL_ImportUserDict(sWords.c_str(), true), 1u);
  const std::string sOldField = ReadAll(DataFile("FieldDict.pdat"));
  const std::string sOldPOS = ReadAll(DataFile("FieldDict.pos"));
  const std::string sBlack = TextFile("black.txt", "发布\n");
  ASSERT_EQ(KAVEL_ImportKeyBlackList(sBlack.c_str(), nullptr), 1u);
  const std::string sOldBlack = ReadAll(DataFile("KeyBlackList.pdat"));
  // Held so the test can show that the failed blacklist import did not put a new list object in
  // place.
  const CPDAT* pBlackList = g_pKeyBlackList;

  // Added after the last good save, so this word lives only in memory and the failing save must
  // not drop it.
  ASSERT_EQ(KAVEL_AddUserWord("卡维尔科技 nt"), 1);
  const std::string sOther = TextFile("field2.txt", "新光电所 nt\n");
  const std::string sBlack2 = TextFile("black2.txt", "产品\n");
  {
    // Each failure says what could not be saved, and where.
    FailingWrites failing(m_sData);
    // The failing writes last only for this block; the final save outside it must succeed again.
    EXPECT_EQ(KAVEL_SaveTheUsrDic(), 0);
    EXPECT_EQ(KAVEL_GetLastErrorMsg(),
              "Cannot Save user dictionary " + DataFile("UserDict.pdat"));
    // Even without overwrite, the failed field import must add nothing: 新光电所 is still not a user
    // word afterwards.
    EXPECT_EQ(KAVEL_ImportUserDict(sOther.c_str(), false), 0u);
    EXPECT_EQ(KAVEL_GetLastErrorMsg(),
              "Cannot Save field dictionary " + DataFile("FieldDict.pdat"));
    EXPECT_EQ(KAVEL_ImportKeyBlackList(sBlack2.c_str(), nullptr), 0u);
    EXPECT_EQ(KAVEL_GetLastErrorMsg(),
              "Cannot Save keyword blacklist " + DataFile("KeyBlackList.pdat"));
  }
  EXPECT_EQ(ReadAll(DataFile("UserDict.pdat")), sOldUser);
  EXPECT_EQ(ReadAll(DataFile("FieldDict.pdat")), sOldField);
  EXPECT_EQ(ReadAll(DataFile("FieldDict.pos")), sOldPOS);
  EXPECT_EQ(ReadAll(DataFile("KeyBlackList.pdat")), sOldBlack);
  EXPECT_EQ(g_pKeyBlackList, pBlackList);
  // Every word added before the failures is still in use.
  const std::string sResult = Process("卡维尔科技和维克多光电合作，凯维智能发布了新产品。");
  EXPECT_TRUE(Contains(sResult, "卡维尔科技/nt")) << sResult;
  EXPECT_TRUE(Contains(sResult, "维克多光电/nt")) << sResult;
  EXPECT_TRUE(Contains(sResult, "凯维智能/nz")) << sResult;
  EXPECT_EQ(KAVEL_IsUserWord("新光电所", false), 0);
  EXPECT_EQ(KAVEL_SaveTheUsrDic(), 1);  // writable again
}

// The cases share one engine and run in order, so each sees what the earlier ones left. "kept
// without overwrite" still expects 维克多光电/nz from the case before it, and the next case's overwrite
// leaves 新光电所 alone, now tagged nt. The expected counts are words taken: the third file holds a
// punctuation line, one word and an empty line, and counts 1.
TEST_F(UserDictTest, FieldDictionaryImport) {
  struct Case {
    const char* sName;
    const char* sFile;
    bool bOverwrite;
    unsigned int nExpected;
    const char* sText;
    const char* sExpected;  // in the tagged result
  };
  const Case cases[] = {
      {"bracketed word with blanks", "\xEF\xBB\xBF[Kavel   Lab] nt\n", true, 1, "访问Kavel Lab。",
       "[Kavel Lab]nt"},
      {"word alone gets n", "维克多光电\n", true, 1, "维克多光电很好。", "维克多光电/n"},
      {"punctuation skipped, not counted", "。 w\n维克多光电 nz\n\n", true, 1, "维克多光电很好。",
       "维克多光电/nz"},
      {"kept without overwrite", "新光电所 nt\n", false, 1, "维克多光电和新光电所",
       "维克多光电/nz"},
      {"second file alone with overwrite", "新光电所 nt\n", true, 1, "维克多光电和新光电所",
       "新光电所/nt"},
      {"a frequency is never the tag", "新光电所 100 nt\n", true, 1, "新光电所", "新光电所/nt"},
  };
  // The same field.txt path is rewritten for each case.
  for (const Case& c : cases) {
    const std::string sFile = TextFile("field.txt", c.sFile);
    EXPECT_EQ(KAVEL_ImportUserDict(sFile.c_str(), c.bOverwrite), c.nExpected) << c.sName;
    const std::string sResult = Process(c.sText);
    EXPECT_TRUE(Contains(sResult, c.sExpected)) << c.sName << ": " << sResult;
  }
  // Once the later overwrites replace the set, 维克多光电 is no longer a user word.
  EXPECT_EQ(KAVEL_IsUserWord("维克多光电", false), 0);  // gone with the overwrite
  EXPECT_EQ(KAVEL_IsUserWord("新光电所", false), 1);
  EXPECT_EQ(KAVEL_ImportUserDict(m_root.Path("missing.txt").c_str(), true), 0u);
  EXPECT_EQ(KAVEL_IsUserWord("新光电所", false), 1);  // a failed import keeps the old words
}

// The user-dictionary import keeps each line's tag, reports bad lines, saves
// the words for the next start, and a failed import changes nothing.
TEST_F(UserDictTest, UserWordFilesKeepTagsAndAreSaved) {
  // A three-field line is word, frequency, tag. With tag and frequency swapped, the line is
  // refused with -1 and the error names the field that is not a number.
  EXPECT_EQ(KAVEL_AddUserWord("阿里巴巴 100 nt"), 1);
  EXPECT_TRUE(Contains(Process("阿里巴巴发布了新产品。"), "阿里巴巴/nt"));
  EXPECT_EQ(KAVEL_AddUserWord("阿里巴巴 nt 100"), -1);
  EXPECT_TRUE(Contains(KAVEL_GetLastErrorMsg(), "\"nt\" is not a frequency"));

  // The second line has four fields and is reported by its number while the others are still
  // taken, giving 3. The third line separates its fields by tabs, and the fourth has no tag and so
  // gets n.
  const std::string sFile =
      TextFile("words.txt", "凯维智能 5 nz\n坏词 1 2 3\n卡维尔科技\t\tnt\n维克多光电\n");
  EXPECT_EQ(KAVEL_ImportUserWords(sFile.c_str(), true), 3u);
  EXPECT_TRUE(Contains(KAVEL_GetLastErrorMsg(), "line 2: more than three fields"))
      << KAVEL_GetLastErrorMsg();
  EXPECT_EQ(KAVEL_IsUserWord("阿里巴巴", false), 0);  // replaced by the file's words
  const std::string sText = "凯维智能和卡维尔科技、维克多光电合作。";
  const std::string sResult = Process(sText.c_str());
  // The blank after "/n" keeps the check from passing on a longer tag such as nz or nt.
  for (const char* sWord : {"凯维智能/nz", "卡维尔科技/nt", "维克多光电/n "})
    EXPECT_TRUE(Contains(sResult, sWord)) << sWord << " in " << sResult;

  // The import saved the file; a failed import afterwards must leave both its bytes and the words
  // in memory as they were.
  const std::string sSaved = ReadAll(DataFile("UserDict.pdat"));
  EXPECT_EQ(KAVEL_ImportUserWords(m_root.Path("missing.txt").c_str(), true), 0u);
  EXPECT_TRUE(Contains(KAVEL_GetLastErrorMsg(), "missing.txt: No such file"))
      << KAVEL_GetLastErrorMsg();
  EXPECT_EQ(ReadAll(DataFile("UserDict.pdat")), sSaved);
  EXPECT_EQ(KAVEL_IsUserWord("凯维智能", false), 1);

  // After a restart the whole output must equal the one from before, so the saved tags came back
  // too.
  KAVEL_Exit();
  ASSERT_EQ(KAVEL_Init(m_root.Dir().c_str(), 1, nullptr), 1);
  EXPECT_EQ(Process(sText.c_str()), sResult);
}

// The POS string is replaced only when one is given: a null second argument keeps "#v#", while
// "#n#" replaces it. A word file replaces the whole word list, and a POS string alone imports 0
// words.
TEST_F(UserDictTest, KeywordBlacklistIsReplacedNeverMerged) {
  EXPECT_EQ(KAVEL_ImportKeyBlackList(nullptr, "#v#"), 0u);
  EXPECT_EQ(g_pKeyPOSBlacklist, "#v#");
  // The empty line is not counted, so two words are taken; the lookup of 发布 below succeeds
  // although its line carries a second field.
  const std::string sFirst = TextFile("black.txt", "发布 v\n产品\n\n");
  EXPECT_EQ(KAVEL_ImportKeyBlackList(sFirst.c_str(), nullptr), 2u);
  EXPECT_EQ(g_pKeyPOSBlacklist, "#v#");
  // Find answers non-negative for a held key and negative otherwise, and the keys are GBK bytes.
  EXPECT_GE(g_pKeyBlackList->Find("\xB7\xA2\xB2\xBC"), 0);  // 发布: UTF-8 in the file, GBK here
  const std::string sSecond = TextFile("black2.txt", "公司\n");
  EXPECT_EQ(KAVEL_ImportKeyBlackList(sSecond.c_str(), "#n#"), 1u);
  EXPECT_EQ(g_pKeyPOSBlacklist, "#n#");
  EXPECT_LT(g_pKeyBlackList->Find("\xB2\xFA\xC6\xB7"), 0);  // 产品 (GBK) replaced
  // A file that cannot be read changes nothing and is named with the reason.
  const std::pair<std::string, const char*> kUnreadable[] = {
      {m_root.Path("missing.txt"), "missing.txt: No such file or directory"},
      {m_root.Dir(), ": is a directory"}};
  // A missing path and a directory must both give 0, name the reason and leave 公司 in the list.
  for (const auto& bad : kUnreadable) {
    EXPECT_EQ(KAVEL_ImportKeyBlackList(bad.first.c_str(), nullptr), 0u);
    EXPECT_TRUE(Contains(KAVEL_GetLastErrorMsg(), bad.second)) << KAVEL_GetLastErrorMsg();
    EXPECT_GE(g_pKeyBlackList->Find("\xB9\xAB\xCB\xBE"), 0);  // 公司 still there
  }
}

// Compares whole outputs of one sentence across tag-set choices: 4 is ignored, 2 selects a coarser
// set that tags 我们 as r, and 0 brings back the first output.
TEST_F(UserDictTest, TagSetChoiceAndWordQueries) {
  const std::string sFine = Process("我们研究语言。");
  // The return value is 0 for the ignored choice too, so only the unchanged output shows it had no
  // effect.
  EXPECT_EQ(KAVEL_SetPOSmap(4), 0);  // ignored
  EXPECT_EQ(Process("我们研究语言。"), sFine);
  EXPECT_EQ(KAVEL_SetPOSmap(2), 0);
  const std::string sCoarse = Process("我们研究语言。");
  EXPECT_NE(sCoarse, sFine);
  EXPECT_TRUE(Contains(sCoarse, "我们/r")) << sCoarse;
  EXPECT_EQ(KAVEL_SetPOSmap(0), 0);
  EXPECT_EQ(Process("我们研究语言。"), sFine);

  // IsWord covers the core dictionary, English words included, but not kNewWord.
  EXPECT_EQ(KAVEL_IsWord("研究"), 1);
  EXPECT_EQ(KAVEL_IsWord("computer"), 1);
  EXPECT_EQ(KAVEL_IsWord(kNewWord), 0);
  EXPECT_GT(KAVEL_GetUniProb("研究"), KAVEL_GetUniProb(kNewWord));
  EXPECT_GT(KAVEL_GetUniProb(kNewWord), 0);  // smoothed
  EXPECT_GT(KAVEL_GetUniProb("the"), KAVEL_GetUniProb("zebra"));

  // Each tag appears as "/tag/number#". 研究 has at least two, among them v and vn, and an unknown
  // word gives the empty string.
  const std::string sPOS = KAVEL_GetWordPOS("研究");
  EXPECT_TRUE(std::regex_match(sPOS, std::regex("(/[a-z]+/[0-9]+#){2,}"))) << sPOS;
  EXPECT_TRUE(Contains(sPOS, "/v/") && Contains(sPOS, "/vn/")) << sPOS;
  EXPECT_TRUE(std::regex_match(std::string(KAVEL_GetWordPOS("computer")),
                               std::regex("(/[a-z]+/[0-9]+#)+")));
  EXPECT_STREQ(KAVEL_GetWordPOS(kNewWord), "");
}
}  // namespace
