// The data tool's table commands, run as the data build runs them: each
// output must load in the engine's classes.
#include <sys/wait.h>

#include "lexicon/trie.h"
#include "segment/charset.h"
#include "tagger/context_stat.h"
#include "tagger/fsa.h"
#include "tagger/pos_map.h"
#include "temp_dir.h"

namespace {

// Each Run sends both standard output and standard error of the tool into out.txt in the temporary
// directory, overwriting it, so a later read of out.txt always sees the latest run's messages.
class DataToolTest : public TempDirTest {
 protected:
  // Runs kavel-data with the arguments; returns its exit code.
  int Run(const std::string& sArgs) {
    std::string sCmd = std::string(KAVEL_TARGET_RUNNER) + " " + KAVEL_BINARY_DIR +
                       "/tools/datatool/kavel-data " + sArgs + " >" + Path("out.txt") + " 2>&1";
    // system returns a wait status, not the exit code. WEXITSTATUS extracts the code when the tool
    // exited normally; a tool that ended any other way yields -1, which no ASSERT_EQ(0, ...)
    // accepts.
    int nStatus = system(sCmd.c_str());
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
  }
};

TEST_F(DataToolTest, CharsetBuildWritesALoadableTable) {
  // The range 30-39 gets type 5 despite the trailing comment after it, and the single code A1A1
  // gets type 28. The digit '7' (0x37) falls in the range.
  WriteAll(Path("charset.txt"), "# digits\n5: 30-39   # 0-9\n28: A1A1\n");
  ASSERT_EQ(0, Run("charset-build " + Path("charset.txt") + " " + Path("charset.type")));
  CCharset charset;
  ASSERT_TRUE(charset.Load(Path("charset.type").c_str()));
  EXPECT_EQ(5, charset.GetType('7'));
  EXPECT_EQ(28, charset.GetType(0xA1A1));
  // No entry names the newline, yet the expected type is 28, the same as A1A1's.
  EXPECT_EQ(28, charset.GetType('\n'));

  WriteAll(Path("bad.txt"), "5: 30\n5 31\n");
  EXPECT_NE(0, Run("charset-build " + Path("bad.txt") + " " + Path("bad.type")));
  EXPECT_NE(std::string::npos, ReadAll(Path("out.txt")).find("line 2"));
  EXPECT_NE(0, Run("charset-build " + Path("missing.txt") + " " + Path("bad.type")));
}

// trie-import reads UTF-8 by default, keeps the tags, reports bad lines and
// with --add keeps the words the file had.
TEST_F(DataToolTest, TrieImportKeepsTagsAndAddsToAnExistingFile) {
  // The -e gbk option names the starter file's encoding; mine.txt below is read as UTF-8, the
  // default.
  WriteAll(Path("starter.txt"), "\xBB\xA5\xC1\xAA\xCD\xF8 n\n");  // 互联网, GBK
  ASSERT_EQ(0, Run("trie-import -e gbk " + Path("starter.txt") + " " + Path("user.pdat")));
  WriteAll(Path("mine.txt"), "微博 nz\n阿里巴巴 100 nt\n坏 1 2 3\n");
  // The four-field line is reported and skipped. The summary counts the two good lines as new and
  // three words in all, the starter word included.
  ASSERT_EQ(0, Run("trie-import --add " + Path("mine.txt") + " " + Path("user.pdat")));
  EXPECT_NE(std::string::npos, ReadAll(Path("out.txt")).find("line 3: more than three fields"));
  EXPECT_NE(std::string::npos, ReadAll(Path("out.txt")).find("2 new, 3 in"));
  CTrie trie;
  ASSERT_TRUE(trie.Load(Path("user.pdat").c_str()));
  // The keys are GBK bytes although mine.txt was UTF-8, so the import converts words. A frequency
  // of 0 or more means the word is present.
  for (const char* sWord : {"\xBB\xA5\xC1\xAA\xCD\xF8", "\xCE\xA2\xB2\xA9",
                            "\xB0\xA2\xC0\xEF\xB0\xCD\xB0\xCD"}) {
    int nHandle = -1;
    EXPECT_GE(trie.GetFreq(sWord, nHandle), 0) << sWord;
  }
  int nHandle = -1;
  // GetPos takes no word: it reads the tag of the entry found by the preceding GetFreq, so that
  // lookup must come first.
  trie.GetFreq("\xCE\xA2\xB2\xA9", nHandle);
  char sPos[CTrie::kPosSize];
  trie.GetPos(sPos, sizeof(sPos));
  EXPECT_STREQ(sPos, "nz");
  // Without --add the file holds the new words alone.
  ASSERT_EQ(0, Run("trie-import " + Path("mine.txt") + " " + Path("user.pdat")));
  ASSERT_TRUE(trie.Load(Path("user.pdat").c_str()));
  // A negative frequency means absent, so the rewrite dropped the starter word.
  EXPECT_LT(trie.GetFreq("\xBB\xA5\xC1\xAA\xCD\xF8", nHandle), 0);
  EXPECT_NE(0, Run("trie-import -e latin1 " + Path("mine.txt") + " " + Path("user.pdat")));
  EXPECT_NE(0, Run("trie-import " + Path("missing.txt") + " " + Path("user.pdat")));
  // out.txt now holds only the last run's message, which comes from the missing input.
  EXPECT_NE(std::string::npos, ReadAll(Path("out.txt")).find("No such file"));
}

TEST_F(DataToolTest, CtxBuildByNamesAndByIdsGivesTheSameFileWithoutNames) {
  WriteAll(Path("tags.map"), "a\nn\nv\n");
  // Names go through tags.map (a 0, n 1, v 2). The upper-case A matches a, the comment and blank
  // lines are skipped, and the two "n a 1" lines add up to 2, which is exactly the id file's third
  // line.
  WriteAll(Path("names.txt"), "# prev cur count\nA\tn\t6\na\tv\t2\n\nn\ta\t1\nn\ta\t1\n");
  WriteAll(Path("ids.txt"), "0\t1\t6\n0\t2\t2\n1\t0\t2\n");
  ASSERT_EQ(0, Run("ctx-build " + Path("names.txt") + " " + Path("names.ctx") + " " + Path("tags.map")));
  // --ids 3 gives the tag count directly. Since the output holds no names, both builds must be
  // equal byte for byte.
  ASSERT_EQ(0, Run("ctx-build " + Path("ids.txt") + " " + Path("ids.ctx") + " --ids 3"));
  EXPECT_EQ(ReadAll(Path("names.ctx")), ReadAll(Path("ids.ctx")));
  CContextStat stat;
  ASSERT_TRUE(stat.Load(Path("names.ctx").c_str(), false));
  // The total is 6 + 2 + 2 = 10, and the pair n then a holds the summed 2.
  EXPECT_EQ(10, stat.GetTotalFreq());
  EXPECT_EQ(2, stat.GetCount(1, 0));

  struct Case {
    const char* sName;
    const char* sText;
    const char* sTags;
  } cases[] = {
      {"unknown name", "a\tx\t1\n", "tags.map"},
      {"id not below N", "0\t3\t1\n", "--ids 3"},
      {"negative count", "0\t1\t-1\n", "--ids 3"},
      {"missing field", "0\t1\n", "--ids 3"},
      {"no tag count", "0\t1\t1\n", "--ids 0"},
  };
  for (const Case& c : cases) {
    WriteAll(Path("bad.txt"), c.sText);
    // An option such as --ids 3 is passed as written; anything else is a map file inside the
    // temporary directory.
    std::string sTags = c.sTags[0] == '-' ? c.sTags : Path(c.sTags);
    EXPECT_NE(0, Run("ctx-build " + Path("bad.txt") + " " + Path("bad.ctx") + " " + sTags)) << c.sName;
  }
}

TEST_F(DataToolTest, FsaImportAndExportRoundTrip) {
  // The source has three states, two inputs, accepting state 2, the id 24 that GetPosId(2) later
  // returns, and transitions read as state, input, next state. The second transition gives
  // GetNextState(1, 1) == 2.
  WriteAll(Path("nr.txt"), "states\n3\ninputs\n2\naccepting\n2\nids\n24\ntransitions\n0 0 1\n1 1 2\n");
  ASSERT_EQ(0, Run("fsa-import " + Path("nr.txt") + " " + Path("nr.fsa")));
  ASSERT_EQ(0, Run("fsa-export " + Path("nr.fsa") + " " + Path("back.txt")));
  ASSERT_EQ(0, Run("fsa-import " + Path("back.txt") + " " + Path("back.fsa")));
  // Importing after an export must rebuild the identical binary, so the text form loses nothing.
  EXPECT_EQ(ReadAll(Path("nr.fsa")), ReadAll(Path("back.fsa")));
  CFSA fsa;
  ASSERT_TRUE(fsa.Load(Path("back.fsa").c_str()));
  EXPECT_EQ(2, fsa.GetNextState(1, 1));
  EXPECT_EQ(24, fsa.GetPosId(2));
  EXPECT_NE(0, Run("fsa-export " + Path("missing.fsa") + " " + Path("x.txt")));
}

}  // namespace
