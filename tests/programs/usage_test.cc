// Every program as a newcomer first meets it: --help succeeds, and a usage
// error names the offending option or value before anything else.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_files.h"

namespace {

struct ProgramRun {
  int nStatus;
  std::string sOut;
  std::string sErr;
};

// Runs the program through KAVEL_TARGET_RUNNER with stdout and stderr sent to files in a temporary
// directory, and stdin taken from /dev/null so a program that reads input sees end of file at
// once. Both files are read before the directory goes out of scope.
ProgramRun RunProgram(const std::string& sProgram, const std::string& sArgs) {
  ScopedTempDir dir;
  const std::string sCommand = std::string(KAVEL_TARGET_RUNNER) + " " + sProgram + " " + sArgs +
                               " >" + dir.Path("out") + " 2>" + dir.Path("err") + " </dev/null";
  const int nWait = system(sCommand.c_str());
  // The exit status is cast to signed char, so a program that returns -1 reads as -1 and not 255.
  // The value -1000 marks a run that did not exit normally; no signed char can equal it.
  return {WIFEXITED(nWait) ? static_cast<signed char>(WEXITSTATUS(nWait)) : -1000,
          ReadAll(dir.Path("out")), ReadAll(dir.Path("err"))};
}

TEST(ProgramUsageTest, HelpSucceedsForEveryProgram) {
  std::vector<std::string> vecPrograms = {KAVEL_SEGMENT_PROGRAM, KAVEL_WORDS_PROGRAM,
                                          KAVEL_DATA_PROGRAM, CLASSIFY_DEMO_PROGRAM};
  // An empty path means the sample program was not built, and it is left out.
  if (std::string(VANTREL_SAMPLE_PROGRAM).size() > 0) vecPrograms.push_back(VANTREL_SAMPLE_PROGRAM);
  for (const std::string& sProgram : vecPrograms) {
    for (const char* sHelp : {"--help", "-h"}) {
      const ProgramRun run = RunProgram(sProgram, sHelp);
      EXPECT_EQ(run.nStatus, 0) << sProgram << " " << sHelp << ": " << run.sErr;
      // "sage" matches both "Usage" and "usage".
      EXPECT_NE(run.sOut.find("sage"), std::string::npos) << sProgram << " " << sHelp;
    }
  }
}

TEST(ProgramUsageTest, ErrorsNameTheOptionFirst) {
  const struct {
    const char* sProgram;
    const char* sArgs;
    const char* sFirstLine;
  } cases[] = {
      {KAVEL_SEGMENT_PROGRAM, "-j 0", "kavel-segment: -j needs a number from 1 to 256, not \"0\""},
      {KAVEL_SEGMENT_PROGRAM, "--jobs", "kavel-segment: --jobs needs a number from 1 to 256"},
      {KAVEL_SEGMENT_PROGRAM, "-e latin1",
       "kavel-segment: -e needs utf8, gbk, big5, auto or an engine code from -1 to 4, not \"latin1\""},
      {KAVEL_SEGMENT_PROGRAM, "--user-dict", "kavel-segment: --user-dict needs a value"},
      {KAVEL_SEGMENT_PROGRAM, "--colour", "kavel-segment: unknown option --colour"},
      {KAVEL_WORDS_PROGRAM, "", "kavel-words: no command given"},
      {KAVEL_WORDS_PROGRAM, "rank", "kavel-words: unknown command \"rank\""},
      {KAVEL_WORDS_PROGRAM, "keywords -n 0", "kavel-words: -n 0 asks for nothing"},
      {KAVEL_WORDS_PROGRAM, "keywords -n x", "kavel-words: -n needs a number from -1 to 1000000, not \"x\""},
      {KAVEL_WORDS_PROGRAM, "summary -r 2", "kavel-words: -r needs a share of the text above 0"},
      {KAVEL_WORDS_PROGRAM, "summary -l 0", "kavel-words: -l needs a number from 1 to"},
      {KAVEL_WORDS_PROGRAM, "keywords -e ebcdic", "kavel-words: -e needs utf8, gbk"},
      {KAVEL_DATA_PROGRAM, "", "kavel-data: no command given"},
      {KAVEL_DATA_PROGRAM, "pdat-explode", "kavel-data: unknown command 'pdat-explode'"},
      {KAVEL_DATA_PROGRAM, "trie-import -e latin1 a b", "kavel-data: -e needs utf8"},
      {CLASSIFY_DEMO_PROGRAM, "", "classify-demo: needs the data path and the input file"},
  };
  // Each case must fail with a nonzero status.
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram(c.sProgram, c.sArgs);
    EXPECT_NE(run.nStatus, 0) << c.sArgs;
    // Only the first line of stderr is searched, and the find must return 0. That means the line
    // has to begin with the expected text, which may be only a prefix of the line; anything
    // printed before it fails the case.
    EXPECT_EQ(run.sErr.substr(0, run.sErr.find('\n')).find(c.sFirstLine), 0u)
        << c.sProgram << " " << c.sArgs << ": " << run.sErr;
  }
  // -e gbk is a name like -e utf8.
  EXPECT_EQ(RunProgram(KAVEL_SEGMENT_PROGRAM, "-e gbk --data /nonexistent").sErr.find("-e needs"),
            std::string::npos);
}

}  // namespace
