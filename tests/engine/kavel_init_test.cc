// Start-up, exit and their failure paths, over small data directories built
// in the test from links to the real data set.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/data_manifest.h"
#include "base/log.h"
#include "engine/engine_data.h"
#include "engine/kavel.h"
#include "entity/entity_model.h"
#include "lexicon/pdat.h"
#include "segment/engine_globals.h"

namespace {
const char kFullConfig[] =
    "<Configure><Log>on</Log><TagSet>KAVEL.map</TagSet><Person>on</Person><Tagger>on</Tagger>"
    "<UserDict>on</UserDict><Sentiment>on</Sentiment></Configure>";

// A fresh "<root>/Data" in a temporary directory; the working directory is
// moved there too, so that log files land in it.
class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char sTemplate[] = "/tmp/kavel_init_XXXXXX";
    ASSERT_NE(mkdtemp(sTemplate), nullptr);
    m_sRoot = sTemplate;
    m_sData = m_sRoot + "/Data";
    mkdir(m_sData.c_str(), 0755);
    char sCwd[4096];
    ASSERT_NE(getcwd(sCwd, sizeof(sCwd)), nullptr);
    m_sOldCwd = sCwd;
    ASSERT_EQ(chdir(m_sRoot.c_str()), 0);
    g_sLogPath = m_sRoot;
  }
  void TearDown() override {
    KAVEL_Exit();
    ASSERT_EQ(chdir(m_sOldCwd.c_str()), 0);
    std::string sCommand = "rm -rf '" + m_sRoot + "'";
    ASSERT_EQ(system(sCommand.c_str()), 0);
  }
  void WriteConfig(const std::string& sText) {
    std::ofstream(m_sData + "/Configure.xml") << sText;
  }
  bool LinkRealData(const std::string& sOmit = "") { return LinkDataSet(m_sData, sOmit); }
  bool HasLogFiles() {
    DIR* pDir = opendir(m_sRoot.c_str());
    bool bFound = false;
    while (dirent* pEntry = readdir(pDir)) {
      const std::string sName = pEntry->d_name;
      if (sName.size() > 4 && (sName.rfind(".log") == sName.size() - 4 ||
                               sName.rfind(".err") == sName.size() - 4))
        bFound = true;
    }
    closedir(pDir);
    return bFound;
  }

  std::string m_sRoot;
  std::string m_sData;
  std::string m_sOldCwd;
};

TEST_F(StartUpTest, MissingOrEmptyConfigurationFailsAndCanBeRetried) {
  const std::string sExpected = "Cannot Open Configure file " + m_sData + "/Configure.xml";
  EXPECT_EQ(KAVEL_Init(m_sRoot.c_str(), 0, nullptr), 0);
  EXPECT_EQ(KAVEL_GetLastErrorMsg(), sExpected);
  EXPECT_TRUE(HasLogFiles());  // logging is on until a configuration says otherwise
  WriteConfig("");
  // A failed start-up leaves nothing behind: the next attempt runs again
  // instead of reporting a start-up in progress.
  EXPECT_EQ(KAVEL_Init(m_sRoot.c_str(), 0, nullptr), 0);
  EXPECT_EQ(KAVEL_GetLastErrorMsg(), sExpected);
  EXPECT_FALSE(g_bInitStart);
  EXPECT_FALSE(KAVEL_Exit());
}

TEST_F(StartUpTest, LogOffAndMissingCoreDictionaryWritesNoFiles) {
  WriteConfig("<Log>off</Log><Tagger>off</Tagger><Person>off</Person>");
  if (!LinkRealData("|CoreDict.pdat|")) GTEST_SKIP() << "data set not built";
  EXPECT_EQ(KAVEL_Init(m_sRoot.c_str(), 0, nullptr), 0);
  EXPECT_EQ(KAVEL_GetLastErrorMsg(), "Cannot open file " + m_sData + "/CoreDict.pdat");
  EXPECT_FALSE(HasLogFiles());
  // What was loaded before the failure is released again.
  EXPECT_EQ(g_pCharset, nullptr);
}

TEST_F(StartUpTest, TaggingWithoutTagSetIsRejected) {
  WriteConfig("<Tagger>on</Tagger><Person>off</Person>");
  if (!LinkRealData()) GTEST_SKIP() << "data set not built";
  EXPECT_EQ(KAVEL_Init(m_sRoot.c_str(), 0, nullptr), 0);
  EXPECT_EQ(KAVEL_GetLastErrorMsg(),
            "Cannot open file " + m_sData + "/: Configure.xml has no TagSet item");
  EXPECT_EQ(g_pCoreDict, nullptr);
  EXPECT_EQ(g_ppPOSmap, nullptr);
}

TEST_F(StartUpTest, FatalAndOptionalFiles) {
  struct Case {
    const char* sOmit;
    const char* sConfig;
    int nExpected;
    const char* sMessage;  // followed by the file's path
    const char* sFile;
  };
  const Case kCases[] = {
      {"|CoreDict.unig|", kFullConfig, 0, "Cannot open file ", "CoreDict.unig"},
      {"|PKU_First.map|", kFullConfig, 0, "Cannot open file ", "PKU_First.map"},
      {"|nr.fsa|", kFullConfig, 0, "Cannot open file ", "nr.fsa"},
      {"|ne.pos|", kFullConfig, 0, "Cannot open file ", "English/ne.pos"},
      // Without tagging and person names their files are not needed.
      {"|KAVEL.map|CoreDict.pos|nr.fsa|", "<Tagger>off</Tagger><Person>off</Person>", 1, nullptr,
       nullptr},
      // A user dictionary the configuration asks for holds saved words.
      {"|UserDict.pdat|", kFullConfig, 0, "Cannot open user dictionary ", "UserDict.pdat"},
      {"|sentiment.ung|", kFullConfig, 0, "Cannot open file ", "sentiment.ung"},
      // Without the user dictionary and sentiment their files are not needed.
      {"|UserDict.pdat|sentiment.pdat|sentiment.ung|", "<TagSet>KAVEL.map</TagSet>", 1, nullptr,
       nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sOmit);
    std::string sCommand = "rm -rf '" + m_sData + "' && mkdir '" + m_sData + "'";
    ASSERT_EQ(system(sCommand.c_str()), 0);
    WriteConfig(c.sConfig);
    if (!LinkRealData(c.sOmit)) GTEST_SKIP() << "data set not built";
    EXPECT_EQ(KAVEL_Init(m_sRoot.c_str(), 0, nullptr), c.nExpected);
    if (c.sMessage != nullptr) {
      EXPECT_EQ(KAVEL_GetLastErrorMsg(), c.sMessage + m_sData + "/" + c.sFile);
    }
    EXPECT_EQ(g_bActive, c.nExpected == 1);
    if (c.nExpected == 1) {
      EXPECT_EQ(g_pUserDict, nullptr);
    }
    KAVEL_Exit();
  }
}

// The entity model is optional: without it the start succeeds and finds no
// entities (a damaged one fails the start, see below), unless the data set's
// manifest lists it.
TEST_F(StartUpTest, MissingEntityModelLeavesEntitiesOut) {
  WriteConfig("<TagSet>KAVEL.map</TagSet><Tagger>on</Tagger>");
  if (!LinkRealData()) GTEST_SKIP() << "data set not built";
  const std::string sModel = m_sData + "/entity.model";
  ASSERT_EQ(remove(sModel.c_str()), 0);
  EXPECT_EQ(KAVEL_Init(m_sRoot.c_str(), 0, nullptr), 1);
  EXPECT_EQ(g_pEntityModel, nullptr);
  KAVEL_Exit();

  ASSERT_EQ(symlink((RealDataDir() + "/entity.model").c_str(), sModel.c_str()), 0);
  std::string sError;
  ASSERT_TRUE(WriteManifest(m_sData, {"entity.model"}, &sError)) << sError;
  ASSERT_EQ(remove(sModel.c_str()), 0);
  EXPECT_EQ(KAVEL_Init(m_sRoot.c_str(), 0, nullptr), 0);
  EXPECT_NE(std::string(KAVEL_GetLastErrorMsg()).find("entity.model"), std::string::npos)
      << KAVEL_GetLastErrorMsg();
  KAVEL_Exit();
}

// A model that the manifest vouches for is read at its first use; one the
// manifest does not list is read (and checked) at the start.
TEST_F(StartUpTest, EntityModelIsReadAtFirstUseOnlyWhenTheManifestVouchesForIt) {
  WriteConfig("<TagSet>KAVEL.map</TagSet><Tagger>on</Tagger>");
  if (!LinkRealData()) GTEST_SKIP() << "data set not built";
  for (const bool bListed : {true, false}) {
    SCOPED_TRACE(bListed);
    std::string sError;
    ASSERT_TRUE(WriteManifest(m_sData, {bListed ? "entity.model" : "CoreDict.unig"}, &sError)) << sError;
    ASSERT_EQ(KAVEL_Init(m_sRoot.c_str(), 0, nullptr), 1) << KAVEL_GetLastErrorMsg();
    EXPECT_EQ(g_pEntityModel == nullptr, bListed);
    EXPECT_NE(CurrentEntityModel(), nullptr);
    EXPECT_EQ(CurrentEntityModel(), g_pEntityModel);
    KAVEL_Exit();
    EXPECT_EQ(CurrentEntityModel(), nullptr);
  }
}

// Deferred only when the manifest vouches for every English file; then the
// first of several threads asking at once reads them and all see them.
TEST_F(StartUpTest, EnglishTablesAreReadAtFirstUseOnlyWhenTheManifestVouchesForThem) {
  WriteConfig(kFullConfig);
  if (!LinkRealData()) GTEST_SKIP() << "data set not built";
  std::vector<std::string> vecEnglish;
  for (const char* sName : {"English.pdat", "English.wordlist", "English.ung", "English.pos",
                            "Irrel2regular.map", "ne.pdat", "ne.pos"})
    vecEnglish.push_back(std::string("English/") + sName);
  for (const bool bAll : {true, false}) {
    SCOPED_TRACE(bAll);
    std::vector<std::string> vecListed = vecEnglish;
    if (!bAll) vecListed.pop_back();
    std::string sError;
    ASSERT_TRUE(WriteManifest(m_sData, vecListed, &sError)) << sError;
    ASSERT_EQ(KAVEL_Init(m_sRoot.c_str(), 0, nullptr), 1) << KAVEL_GetLastErrorMsg();
    EXPECT_EQ(g_pEnglishDict == nullptr, bAll);
    std::vector<std::string> vecPOS(4);
    std::vector<std::thread> vecThreads;
    for (size_t k = 0; k < vecPOS.size(); ++k)
      vecThreads.emplace_back([&vecPOS, k] { vecPOS[k] = KAVEL_GetWordPOS("the"); });
    for (std::thread& thread : vecThreads) thread.join();
    EXPECT_NE(vecPOS[0], "");
    for (const std::string& sPOS : vecPOS) EXPECT_EQ(sPOS, vecPOS[0]);
    EXPECT_NE(g_pEnglishDict, nullptr);
    EXPECT_NE(g_pEngNEPOS, nullptr);
    KAVEL_Exit();
    EXPECT_EQ(g_pEnglishDict, nullptr);
  }
}

TEST_F(StartUpTest, CoreDictionaryWithoutClassTokenIsDestroyed) {
  WriteConfig("<Tagger>off</Tagger><Person>off</Person>");
  if (!LinkRealData("|CoreDict.pdat|")) GTEST_SKIP() << "data set not built";
  CPDAT dict(0);
  dict.AddWordInit();
  // The sentence markers and every class token but the organisation one.
  for (const char* sWord : {"\xCA\xBC##\xCA\xBC", "\xC4\xA9##\xC4\xA9", "\xCE\xB4##\xB4\xAE",
                            "\xCE\xB4##\xC8\xCB", "\xCE\xB4##\xB5\xD8", "\xCE\xB4##\xCA\xB1",
                            "\xCE\xB4##\xCA\xFD", "\xCE\xB4##\xD7\xA8"})
    dict.AddWord(sWord);
  dict.AddWordComplete();
  ASSERT_TRUE(dict.Save((m_sData + "/CoreDict.pdat").c_str()));
  EXPECT_EQ(KAVEL_Init(m_sRoot.c_str(), 0, nullptr), 0);
  EXPECT_EQ(std::string(KAVEL_GetLastErrorMsg()), "The Core Dictionary has been destroyed! ");
}

TEST_F(StartUpTest, SettingsFromConfiguration) {
  if (!LinkRealData()) GTEST_SKIP() << "data set not built";
  struct Case {
    const char* sValue;
    bool bFiner;
  };
  for (const Case& c : {Case{"true", true}, Case{"T", true}, Case{"on", false}}) {
    WriteConfig(std::string(kFullConfig) + "<FinerSegCombined>" + c.sValue +
                "</FinerSegCombined><POSDelimiter>_</POSDelimiter><POS>upper</POS>");
    ASSERT_EQ(KAVEL_Init(m_sRoot.c_str(), 0, nullptr), 1);
    EXPECT_EQ(g_bFinerSegCombined, c.bFiner) << c.sValue;
    EXPECT_EQ(g_sPOSDelimiter, "_");
    EXPECT_EQ(g_nPOSPresent, 1);
    KAVEL_Exit();
  }
}

TEST_F(StartUpTest, LifecycleAndRestart) {
  EXPECT_FALSE(KAVEL_Exit());
  WriteConfig(kFullConfig);
  if (!LinkRealData()) GTEST_SKIP() << "data set not built";
  ASSERT_EQ(KAVEL_Init(m_sRoot.c_str(), 0, nullptr), 1);
  EXPECT_EQ(g_sDataPath, m_sData);
  EXPECT_GE(gOneID, 0);
  ASSERT_NE(g_pKAVEL, nullptr);
  EXPECT_EQ(g_nCopyMemSize, 5u);
  EXPECT_EQ(g_vecKAVEL[0], g_pKAVEL);
  // A second start-up changes nothing, whatever its arguments.
  EXPECT_EQ(KAVEL_Init("/nonexistent", 2, nullptr), 1);
  EXPECT_EQ(g_sDataPath, m_sData);
  EXPECT_EQ(g_pCodeTranslator, nullptr);
  EXPECT_TRUE(KAVEL_Exit());
  EXPECT_FALSE(KAVEL_Exit());
  EXPECT_EQ(g_pKAVEL, nullptr);
  EXPECT_EQ(g_nCopyMemSize, 0u);
  EXPECT_EQ(g_pCoreDict, nullptr);
  // Started again from the working directory.
  ASSERT_EQ(KAVEL_Init(nullptr, 0, nullptr), 1);
  EXPECT_EQ(g_sDefaultDir, m_sRoot);
  EXPECT_NE(g_pKAVEL, nullptr);
  EXPECT_TRUE(KAVEL_Exit());
}
}  // namespace

namespace {
std::string ReadFileText(const std::string& sPath) {
  std::ifstream in(sPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Damaged tag sets and character tables stop start-up; the row's message
// stays the same for every kind of fault, and the error log's next line
// names the file and says what was wrong with it.
TEST_F(StartUpTest, DamagedTagSetsAndCharsetAreRefusedWithTheReason) {
  const std::string sReal = RealDataDir();
  if (!Exists(sReal + "/KAVEL.map")) GTEST_SKIP() << "data set not built";
  const std::string sMap = ReadFileText(sReal + "/KAVEL.map");
  const std::string sCharset = ReadFileText(sReal + "/charset.type");
  std::string sFlipped = sMap;  // "n" of line 22 turned into "o"
  sFlipped[sFlipped.find("\nn\n") + 1] = 'o';
  std::string sZeroed = sCharset;
  sZeroed.replace(0, 64, 64, '\0');
  std::string sOnes = sCharset;
  sOnes.replace(0, 64, 64, '\xFF');
  auto firstLines = [&sMap](int nLines) {
    size_t nEnd = 0;
    for (int k = 0; k < nLines; ++k) nEnd = sMap.find('\n', nEnd) + 1;
    return sMap.substr(0, nEnd);
  };
  const struct Case {
    const char* sFile;
    std::string sBytes;
    const char* sConfig;  // the TagSet item, when not the default
    const char* sReason;
  } cases[] = {
      {"KAVEL.map", firstLines(60), nullptr, "tags, 109 expected"},
      {"KAVEL.map", firstLines(120), nullptr, "lists 120 tags, the part-of-speech table uses tag"},
      {"KAVEL.map", sMap + "p\n", nullptr, "(\"p\") names no fixed tag before a dot"},
      {"KAVEL.map", "", nullptr, "lists 0 tags"},
      {"KAVEL.map", sFlipped, nullptr, "tag 21 is \"o\", a \"n\" tag expected"},
      {"KAVEL.map", sMap.substr(sMap.find('\n') + 1) + "a\n", nullptr, "tag 0 is \"wl\""},
      {"KAVEL.map", "\x81" + sMap.substr(1), nullptr, "tag 0 is not a printable name"},
      {"PKU.map", sMap.substr(0, 100), nullptr, "tags, 109 expected"},
      {"KAVEL_First.map", sFlipped, nullptr, "tag 21"},
      {"charset.type", sZeroed, nullptr, "damaged: blanks and line breaks are not of type 28"},
      {"charset.type", sOnes, nullptr, "damaged: entry count outside"},
      {"charset.type", sCharset.substr(0, 100), nullptr, "damaged: size"},
      {"KAVEL.map", sMap, "<TagSet>charset.type</TagSet>", "charset.type: damaged: it lists"},
      {"KAVEL.map", sMap, "<Tagger>on</Tagger>", "Configure.xml has no TagSet item"},
      {"PKU.map", "", "<TagSet>KAVEL.map</TagSet><Tagger>on</Tagger>", "tags, 109 expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sFile) + " / " + c.sReason);
    ASSERT_TRUE(LinkRealData("|" + std::string(c.sFile) + "|"));
    std::ofstream(m_sData + "/" + c.sFile, std::ios::binary) << c.sBytes;
    WriteConfig(c.sConfig != nullptr ? std::string("<Person>off</Person>") + c.sConfig
                                     : std::string(kFullConfig));
    EXPECT_EQ(KAVEL_Init(m_sRoot.c_str(), 0, nullptr), 0);
    EXPECT_EQ(std::string(KAVEL_GetLastErrorMsg()).rfind("Cannot open file " + m_sData + "/", 0), 0u);
    const std::string sErrors = ReadFileText(LogFileName(m_sRoot.c_str(), true, time(nullptr)));
    EXPECT_NE(sErrors.find(c.sReason), std::string::npos) << sErrors;
    ASSERT_EQ(system(("rm -rf '" + m_sData + "' '" + m_sRoot + "'/*.err").c_str()), 0);
    mkdir(m_sData.c_str(), 0755);
  }
  // A missing file is reported as missing.
  ASSERT_TRUE(LinkRealData("|PKU.map|"));
  WriteConfig(kFullConfig);
  EXPECT_EQ(KAVEL_Init(m_sRoot.c_str(), 0, nullptr), 0);
  EXPECT_NE(ReadFileText(LogFileName(m_sRoot.c_str(), true, time(nullptr))).find("PKU.map: missing"),
            std::string::npos);
}

// Files that are there but cannot be used fail the start, and the last error
// names the file and says what is wrong with it; so does a configuration cut
// short or with an item left open.
TEST_F(StartUpTest, DamagedFilesAndConfigurationAreRefusedNamingTheFile) {
  const std::string sReal = RealDataDir();
  if (!Exists(sReal + "/UserDict.pdat")) GTEST_SKIP() << "data set not built";
  const std::string sUser = ReadFileText(sReal + "/UserDict.pdat");
  std::string sNoise(64, '\0');
  for (size_t k = 0; k < sNoise.size(); ++k) sNoise[k] = static_cast<char>(k * 97 + 13);
  const std::string sConfig = kFullConfig;
  const struct Case {
    const char* sFile;  // replaced by sBytes
    std::string sBytes;
    int nEncoding;
    std::string sMessage;  // the start of the last error; the data path stands for "@"
  } cases[] = {
      {"UserDict.pdat", sUser.substr(0, sUser.size() / 2), 0,
       "Cannot open user dictionary @/UserDict.pdat: damaged"},
      {"UserDict.pdat", "", 0, "Cannot open user dictionary @/UserDict.pdat: damaged: the file is empty"},
      {"sentiment.pdat", sNoise, 0, "Cannot open file @/sentiment.pdat: damaged"},
      {"sentiment.ung", sNoise, 0, "Cannot open file @/sentiment.ung: damaged"},
      {"CoreDict.unig", "", 0, "Cannot open file @/CoreDict.unig: damaged"},
      {"entity.model", sNoise, 0, "Cannot open file @/entity.model: damaged"},
      {"UTF8.pdat", sNoise, 1, "Cannot open encoding table @/UTF8.pdat: damaged"},
      {"CodeTrans.model", sNoise, -1, "Fail read encoding recognition file @/CodeTrans.model: damaged"},
      {"Configure.xml", sConfig.substr(0, sConfig.size() / 2), 0,
       "Damaged configuration file @/Configure.xml: the Configure item has no closing tag"},
      {"Configure.xml", "<Log>on<TagSet>KAVEL.map</TagSet>", 0,
       "Damaged configuration file @/Configure.xml: the Log item has no closing tag"},
      {"Configure.xml", "<TagSet>KAVEL.map<Tagger>on</Tagger>", 0,
       "Damaged configuration file @/Configure.xml: the TagSet item has no closing tag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sMessage);
    ASSERT_EQ(system(("rm -rf '" + m_sData + "' && mkdir '" + m_sData + "'").c_str()), 0);
    WriteConfig(kFullConfig);
    ASSERT_TRUE(LinkRealData("|" + std::string(c.sFile) + "|"));
    std::ofstream(m_sData + "/" + c.sFile, std::ios::binary) << c.sBytes;
    EXPECT_EQ(KAVEL_Init(m_sRoot.c_str(), c.nEncoding, nullptr), 0);
    std::string sExpected = c.sMessage;
    sExpected.replace(sExpected.find('@'), 1, m_sData);
    EXPECT_EQ(std::string(KAVEL_GetLastErrorMsg()).substr(0, sExpected.size()), sExpected)
        << KAVEL_GetLastErrorMsg();
  }
}

// Temporary files that a save left behind when its process died are removed
// at start-up; those of a running process, and other files, stay.
TEST_F(StartUpTest, StaleTemporaryFilesOfSavesAreRemoved) {
  WriteConfig(kFullConfig);
  if (!LinkRealData()) GTEST_SKIP() << "data set not built";
  const std::string sRunning = std::to_string(getppid());
  const char* kStale[] = {"UserDict.pdat.tmp999999999-0", "FieldDict.pdat.saving999999999",
                          "sentiment.list.tmp999999999-3_unigram_export.txt"};
  const std::string kKept[] = {"UserDict.pdat.tmp" + sRunning + "-0", "notes.tmp",
                               "UserDict.pdat.tmp12-x"};
  for (const char* sName : kStale) std::ofstream(m_sData + "/" + sName) << "part";
  for (const std::string& sName : kKept) std::ofstream(m_sData + "/" + sName) << "part";
  ASSERT_EQ(KAVEL_Init(m_sRoot.c_str(), 0, nullptr), 1) << KAVEL_GetLastErrorMsg();
  for (const char* sName : kStale) EXPECT_FALSE(Exists(m_sData + "/" + sName)) << sName;
  for (const std::string& sName : kKept) EXPECT_TRUE(Exists(m_sData + "/" + sName)) << sName;
}

// Bytes overwritten in place keep a file loadable; the manifest of the data
// set catches them and the start fails naming the file. Without a manifest
// nothing is checked.
TEST_F(StartUpTest, ManifestCatchesFilesChangedInPlace) {
  const std::string sReal = RealDataDir();
  if (!Exists(sReal + "/DataSet.manifest")) GTEST_SKIP() << "data set not built";
  for (const char* sFile : {"CoreDict.unig", "charset.type", "English/English.ung", "sentiment.ung"}) {
    SCOPED_TRACE(sFile);
    for (bool bManifest : {true, false}) {
      ASSERT_EQ(system(("rm -rf '" + m_sData + "' && mkdir '" + m_sData + "'").c_str()), 0);
      WriteConfig(kFullConfig);
      const std::string sName = std::string(sFile).substr(std::string(sFile).rfind('/') + 1);
      ASSERT_TRUE(LinkRealData("|" + sName + "|"));
      if (bManifest) {
        ASSERT_EQ(symlink((sReal + "/DataSet.manifest").c_str(), (m_sData + "/DataSet.manifest").c_str()), 0);
      }
      std::string sBytes = ReadFileText(sReal + "/" + sFile);
      ASSERT_GT(sBytes.size(), 64u);
      // Counts far in a table, where a format check cannot tell them wrong.
      for (size_t k = sBytes.size() - 40; k < sBytes.size() - 8; ++k) sBytes[k] ^= 0x01;
      std::ofstream(m_sData + "/" + sFile, std::ios::binary) << sBytes;
      const int nStarted = KAVEL_Init(m_sRoot.c_str(), 0, nullptr);
      if (bManifest) {
        EXPECT_EQ(nStarted, 0);
        EXPECT_EQ(KAVEL_GetLastErrorMsg(), "Cannot open file " + m_sData + "/" + sFile +
                                               ": damaged: its checksum differs from the data "
                                               "set's manifest");
      } else {
        EXPECT_EQ(nStarted, 1) << KAVEL_GetLastErrorMsg();
      }
      KAVEL_Exit();
    }
  }
}
}  // namespace
