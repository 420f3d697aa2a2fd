// vantrel-sample's command line: statuses, messages and the result file.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/failing_writes.h"
#include "common/test_files.h"

namespace {

// Result of one run of the sample program: its exit status, or -1000 when it could not be started
// or did not exit normally, and everything it printed.
struct SampleRun {
  int nStatus;
  std::string sOutput;
};

// Runs the sample program through the configured target runner, with stderr sent into the same
// pipe as stdout so the messages of both appear in the order they were written, and reads the pipe
// to its end before closing it.
SampleRun RunSample(const std::string& sArguments) {
  const std::string sCommand = std::string(KAVEL_TARGET_RUNNER) + " " + VANTREL_SAMPLE_PROGRAM + " " + sArguments + " 2>&1";
  SampleRun run{-1000, ""};
  FILE* fp = popen(sCommand.c_str(), "r");
  if (fp == nullptr) return run;
  char sBuf[4096];
  size_t n;
  while ((n = fread(sBuf, 1, sizeof(sBuf), fp)) > 0) run.sOutput.append(sBuf, n);
  const int nWait = pclose(fp);
  // WEXITSTATUS yields 0..255; casting to signed char turns 255 back into -1, so a program that
  // exits with -1 reads as -1 here. The marker -1000 lies outside that range, so it never matches
  // a real status.
  run.nStatus = WIFEXITED(nWait) ? static_cast<signed char>(WEXITSTATUS(nWait)) : -1000;
  return run;
}

TEST(VantrelSampleTest, StatusesAndMessages) {
  ScopedTempDir dir;
  WriteAll(dir.Path("empty.txt"), "");
  WriteAll(dir.Path("text.txt"), "今天天气很好。");
  // A directory already sits where the result file would go, so the read succeeds but the write
  // cannot, which reaches status 3.
  std::filesystem::create_directory(dir.Path("blocked.txt_Vantrel.txt"));  // cannot be created
  WriteAll(dir.Path("blocked.txt"), "今天天气很好。");
  const std::string sData = KAVEL_BINARY_DIR;
  struct Case {
    std::string sArguments;
    int nStatus;
    std::string sOutput;
  };
  const std::string sUsage =
      std::string("Usage: ") + VANTREL_SAMPLE_PROGRAM + " [data_path] [input_file]\n";
  // The statuses the table expects are -1 for missing arguments, 1 for a data path without a data
  // set, 2 for an input that cannot be read, is empty or is a directory, and 3 for a failed write.
  const Case kCases[] = {
      {"", -1, "vantrel-sample: needs the data path and the input file\n" + sUsage},
      {sData, -1, "vantrel-sample: needs the data path and the input file\n" + sUsage},
      // A wrong data path is named with the reason.
      {dir.Path("nothing") + " " + dir.Path("text.txt"), 1,
       "No data set in " + dir.Path("nothing") + ": " + dir.Path("nothing") +
           "/Data: No such file or directory\n"},
      {sData + " " + dir.Path("missing.txt"), 2,
       "Success!\nRead File " + dir.Path("missing.txt") + " FAILED!\n" + dir.Path("missing.txt") +
           ": No such file or directory\n"},
      {sData + " " + dir.Path("empty.txt"), 2,
       "Success!\nRead File " + dir.Path("empty.txt") + " FAILED!\n" + dir.Path("empty.txt") +
           ": is empty\n"},
      {sData + " " + dir.Dir(), 2,
       "Success!\nRead File " + dir.Dir() + " FAILED!\n" + dir.Dir() + ": is a directory\n"},
      {sData + " " + dir.Path("blocked.txt"), 3,
       "Success!\nRead File " + dir.Path("blocked.txt") + " success!\nWrite File " +
           dir.Path("blocked.txt_Vantrel.txt") + " FAILED!\n"},
  };
  // Each case is a separate run, and the whole output is compared, so an extra or reordered
  // message fails the case.
  for (const Case& c : kCases) {
    const SampleRun run = RunSample(c.sArguments);
    EXPECT_EQ(run.nStatus, c.nStatus) << c.sArguments;
    EXPECT_EQ(run.sOutput, c.sOutput) << c.sArguments;
  }
}

TEST(VantrelSampleTest, WritesEveryElementNextToTheInput) {
  ScopedTempDir dir;
  const std::string sInput = dir.Path("news.txt");
  // The sample text is copied into the temporary directory so that the result file, written beside
  // its input, lands there too.
  WriteAll(sInput, ReadAll(KAVEL_TEST_SOURCE_DIR "/samples/news.txt"));
  const SampleRun run = RunSample(std::string(KAVEL_BINARY_DIR) + " " + sInput);
  ASSERT_EQ(run.nStatus, 0) << run.sOutput;
  EXPECT_EQ(run.sOutput, "Success!\nRead File " + sInput + " success!\nWrite File " + sInput +
                             "_Vantrel.txt success!\n");
  const std::string sResult = ReadAll(sInput + "_Vantrel.txt");
  // The fixed words are UTF-8 like the text: the whole file is UTF-8.
  const std::string sHeader = "-------------------------------------\nfile:" + sInput +
                              "\ncontent：\n" + ReadAll(sInput) +
                              "\n\n------------------------------------\n分析结果：\nPerson list:";
  // The result must begin byte for byte with this header, which holds the input text itself.
  EXPECT_EQ(sResult.substr(0, sHeader.size()), sHeader);
  // Each label is searched for only after the previous one, so the loop checks both that every
  // label is present and that they come in this order.
  size_t nAt = sHeader.size();
  for (const char* sLabel : {"Loc list:", "Org list:", "Time:", "Abstract list:", "Keyword list:",
                             "Media list:", "Author list:", "Country:", "Province:", "User1:",
                             "User2:", "User3:", "SENTIMENT:"}) {
    const size_t nLabel = sResult.find(std::string("\n") + sLabel, nAt);
    ASSERT_NE(nLabel, std::string::npos) << sLabel;
    nAt = nLabel + 1;
  }
  EXPECT_NE(sResult.find("\nMedia list:新华社#\n"), std::string::npos);
  // The organisations of the text, each written as several words.
  const size_t nOrg = sResult.find("\nOrg list:");
  // The Org line runs from its leading newline up to the next newline, so a name found here does
  // not come from another line.
  const std::string sOrgs = sResult.substr(nOrg, sResult.find('\n', nOrg + 1) - nOrg);
  EXPECT_NE(sOrgs.find("国家统计局#"), std::string::npos) << sOrgs;
  EXPECT_NE(sOrgs.find("中国人民银行#"), std::string::npos) << sOrgs;
  EXPECT_EQ(sResult.back(), '\n');

  // A write that fails part-way leaves the previous result whole and no
  // temporary file, and reports the failure only.
  {
    FailingWrites failing(dir.Dir(), 100);
    const SampleRun failed = RunSample(std::string(KAVEL_BINARY_DIR) + " " + sInput);
    EXPECT_EQ(failed.nStatus, 3);
    EXPECT_EQ(failed.sOutput, "Success!\nRead File " + sInput + " success!\nWrite File " + sInput +
                                  "_Vantrel.txt FAILED!\n");
  }
  // The failed run must leave the earlier result file exactly as it was.
  EXPECT_EQ(ReadAll(sInput + "_Vantrel.txt"), sResult);
  // Only two entries may remain, the input and its result, so no partly written or temporary file
  // is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()),
                          std::filesystem::directory_iterator()), 2);
}

}  // namespace
