// kavel-segment: segments (and tags) text from files or standard input.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "encoding/code_detect.h"
#include "engine/kavel.h"
#include "programs/kavel_segment/line_reader.h"
#include "programs/kavel_segment/piece_output.h"
#include "programs/kavel_segment/piece_runner.h"
#include "programs/program_support/data_dir.h"
#include "programs/program_support/encoding_check.h"
#include "programs/program_support/options.h"
#include "programs/program_support/user_words.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"

namespace {
// Printed on -h, and handed to UsageError after a bad command line.
const char kUsage[] =
    "Usage: kavel-segment [options] [FILE...]\n"
    "Segments and tags the text of each FILE (standard input when none or \"-\"),\n"
    "line by line, and writes the result to standard output. Every character of\n"
    "the input comes back as itself, in UTF-8; bytes that are not text in the\n"
    "input's encoding come back as U+FFFD.\n"
    "\n"
    "  -e, --encoding CODE  encoding of the input: utf8 (default), gbk (0), big5 (2),\n"
    "                       auto (-1, recognised per line), or the engine codes\n"
    "                       1 (UTF-8 through the engine's tables), 3 and 4\n"
    "      --json           one JSON object per line with the word records and the\n"
    "                       entities (persons, places, organisations) of the line\n"
    "                       (and \"file\" when several inputs are given)\n"
    "      --json=short     the same without each word's id, type and weight\n"
    "      --entities       only the entities of each line: text/TYPE items\n"
    "  -j, --jobs N         N threads (1 to 256) over the input lines (output in\n"
    "                       input order)\n"
    "      --no-tag         segment only, without parts of speech\n"
    "      --user-dict FILE words of your own, one \"word [freq] [tag]\" a line, in\n"
    "                       the input's encoding (repeatable; tag \"n\" by default)\n"
    "      --data DIR       directory that holds \"Data\" (default: PREFIX/share/kavel\n"
    "                       for a program installed in PREFIX/bin, else the build\n"
    "                       directory of this program, else the current directory)\n"
    "  -q, --quiet          no progress report on standard error\n"
    "  -h, --help           this text\n";

// Upper bound of -j; main creates one processor for each thread.
const long kMaxThreads = 256;

struct Options {
  OutputOptions output;
  int nThreads = 1;
  bool bQuiet = false;
  std::string sDataDir;
  std::vector<std::string> vecUserDicts;
  std::vector<std::string> vecFiles;
};

// 0 to go on, 1 to stop with success (help), 2 on a usage error (described
// in sError).
int ParseOptions(int argc, char** argv, Options& options, std::string& sError) {
  // Options and files mix in any order. A later -e, -j or --data overrides an earlier one, while
  // --user-dict accumulates.
  for (int i = 1; i < argc; ++i) {
    const std::string sArg = argv[i];
    std::string sValue;
    // The option's value; false, with the error, when it is missing.
    auto value = [&](std::string& sOut) {
      if (i + 1 >= argc) {
        sError = sArg + " needs a value";
        return false;
      }
      // Taking the value advances i, so the loop never reads it again as a file name.
      sOut = argv[++i];
      return true;
    };
    if (sArg == "-h" || sArg == "--help") {
      fputs(kUsage, stdout);
      return 1;
    } else if (sArg == "-e" || sArg == "--encoding") {
      if (!value(sValue)) return 2;
      int nCode = 0;
      if (!ParseEncodingName(sValue, &nCode)) {
        sError = EncodingError(sArg, sValue);
        return 2;
      }
      // The names utf8 and utf-8 choose the program's own conversion; the
      // code 1 the engine's tables.
      options.output.bBridge = sValue.find_first_not_of("0123456789-") != std::string::npos &&
                               nCode == 1;
      // Thus "-e utf8" sets bBridge and "-e 1" does not, though both give code 1. "-1" holds only
      // digits and "-", so auto never sets bBridge.
      options.output.nEncoding = nCode;
    } else if (sArg == "-j" || sArg == "--jobs") {
      long nThreads = 0;
      // A missing count is not taken through value(); it is passed to RangeError with bMissing
      // set. The count must be a whole number from 1 to 256.
      const bool bMissing = i + 1 >= argc;
      if (!bMissing) sValue = argv[++i];
      if (bMissing || !ParseWholeNumber(sValue, 1, kMaxThreads, &nThreads)) {
        sError = RangeError(sArg, sValue, bMissing, 1, kMaxThreads);
        return 2;
      }
      options.nThreads = static_cast<int>(nThreads);
    } else if (sArg == "--json" || sArg == "--json=short") {
      options.output.bJson = true;
      options.output.bJsonShort = sArg == "--json=short";
    } else if (sArg == "--entities") {
      options.output.bEntities = true;
    } else if (sArg == "--no-tag") {
      options.output.bTag = false;
    } else if (sArg == "-q" || sArg == "--quiet") {
      options.bQuiet = true;
    } else if (sArg == "--data") {
      if (!value(options.sDataDir)) return 2;
    } else if (sArg == "--user-dict") {
      if (!value(sValue)) return 2;
      options.vecUserDicts.push_back(sValue);
    } else if (sArg.size() > 1 && sArg[0] == '-' && sArg != "-") {
      sError = "unknown option " + sArg;
      return 2;
    } else {
      options.vecFiles.push_back(sArg);
    }
  }
  if (options.sDataDir.empty()) options.sDataDir = DefaultDataDir();
  return 0;
}

// Writes to standard output, checking every write.
class Output {
 public:
  bool Write(const std::string& sText) {
    // After the first failure every write is refused, so the first error is the one reported. A
    // short fwrite that left errno at 0 counts as EIO.
    if (m_nError != 0) return false;
    if (!sText.empty() && fwrite(sText.data(), 1, sText.size(), stdout) != sText.size())
      m_nError = errno != 0 ? errno : EIO;
    return m_nError == 0;
  }
  // Flushes and closes standard output; false when anything failed.
  bool Close() {
    // Flush and close run even after an earlier error, and only the first error is kept.
    if (fflush(stdout) != 0 && m_nError == 0) m_nError = errno != 0 ? errno : EIO;
    if (fclose(stdout) != 0 && m_nError == 0) m_nError = errno != 0 ? errno : EIO;
    return m_nError == 0;
  }
  int Error() const { return m_nError; }

 private:
  int m_nError = 0;
};

// kOutputFailed ends main's loop over the inputs; kInputFailed only affects the exit status.
enum class InputResult { kDone, kInputFailed, kOutputFailed };

// Processes one input; the result says what failed, if anything.
InputResult ProcessInput(const std::string& sName, const Options& options,
                         const std::vector<CMainSystem*>& vecSystems, Output& output) {
  const bool bStdin = sName == "-";
  FILE* fp = bStdin ? stdin : fopen(sName.c_str(), "rb");
  if (fp == nullptr) {
    fprintf(stderr, "kavel-segment: cannot open %s: %s\n", sName.c_str(), strerror(errno));
    return InputResult::kInputFailed;
  }
  struct stat info;
  long long nSize = 0;
  // A failed fstat is not an error; the input is then read with no size and so with no progress
  // report.
  if (fstat(fileno(fp), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      fprintf(stderr, "kavel-segment: %s is a directory\n", sName.c_str());
      if (!bStdin) fclose(fp);
      return InputResult::kInputFailed;
    }
    // Only a regular named file gives a size to measure progress against; pipes and standard input
    // keep 0.
    if (!bStdin && S_ISREG(info.st_mode)) nSize = info.st_size;
  }
  // Progress is for a person watching: only on a terminal.
  const bool bProgress = !options.bQuiet && nSize > (1LL << 20) && isatty(STDERR_FILENO);
  // Only the program's own conversions write U+FFFD for undecodable input.
  const bool bCheck = options.output.bBridge || options.output.nEncoding == 0;
  // Built with the same code main loads the user words in: 1 with bBridge, otherwise the -e code.
  EncodingCheck check(options.output.bBridge ? 1 : options.output.nEncoding);
  LineReader reader(fp, ReaderModeFor(options.output));
  // Records of several inputs name their input.
  OutputOptions formatting = options.output;
  // With a single input no "file" field is written; with several, standard input is named "-".
  if (options.vecFiles.size() > 1) formatting.sFile = bStdin ? "-" : sName;
  long nLines = 0;
  // The callback gets each block of formatted text together with the number of lines it ends. It
  // writes the block and returns false once a write fails.
  const bool bWritten = RunPieces(reader, formatting, vecSystems,
                                  [&](long nLinesEnded, const std::string& sText) {
    if (!output.Write(sText)) return false;
    if (bCheck) check.AddOutput(sText.data(), sText.size());
    nLines += nLinesEnded;
    // nSize is over 1 MiB whenever bProgress holds, so the divisor is never zero. The percentage
    // counts bytes read, not bytes written.
    if (bProgress)
      fprintf(stderr, "\r%s: %ld lines, %lld%%", sName.c_str(), nLines,
              reader.BytesRead() * 100 / nSize);
    return true;
  });
  if (bProgress && bWritten) fprintf(stderr, "\r%s: %ld lines, 100%%\n", sName.c_str(), nLines);
  const int nReadError = reader.Failed() ? errno : 0;
  if (!bStdin) fclose(fp);
  // After a failed write, the encoding warning and the read error are not reported; main reports
  // the write failure instead.
  if (!bWritten) return InputResult::kOutputFailed;
  const std::string sWarning = check.Warning();
  if (!sWarning.empty())
    fprintf(stderr, "kavel-segment: %s: %s\n", bStdin ? "standard input" : sName.c_str(),
            sWarning.c_str());
  if (reader.Failed()) {
    fprintf(stderr, "kavel-segment: cannot read %s: %s\n", sName.c_str(), strerror(nReadError));
    return InputResult::kInputFailed;
  }
  return InputResult::kDone;
}
}  // namespace

// Starts the engine, loads the user words and, for -e auto, the encoding model, then runs each
// input through one processor per thread. The status is 0 only when every input was read and all
// output was written.
int main(int argc, char** argv) {
  Options options;
  std::string sError;
  const int nParsed = ParseOptions(argc, argv, options, sError);
  if (nParsed == 1) return 0;
  if (nParsed == 2) return UsageError("kavel-segment", sError, kUsage);
  // EngineEncoding gives 0 whenever the program feeds the engine GBK, which is with the bridge,
  // gbk and auto.
  if (KAVEL_Init(options.sDataDir.c_str(), EngineEncoding(options.output), nullptr) != 1) {
    fprintf(stderr, "kavel-segment: cannot start the engine from %s/Data: %s\n",
            options.sDataDir.c_str(), KAVEL_GetLastErrorMsg());
    return 1;
  }
  if (!LoadUserWordFiles("kavel-segment", options.vecUserDicts,
                         options.output.bBridge ? 1 : options.output.nEncoding)) {
    KAVEL_Exit();
    return 1;
  }
  // Recognition per text is done here, with the engine's model.
  const std::string sModel = g_sDataPath + "/CodeTrans.model";
  if (!options.output.bBridge && options.output.nEncoding == -1 &&
      CodeTrans_Initialize(sModel.c_str()) != 0) {
    fprintf(stderr, "kavel-segment: cannot read the encoding model %s\n", sModel.c_str());
    KAVEL_Exit();
    return 1;
  }
  if (options.vecFiles.empty()) options.vecFiles.push_back("-");
  // One processor per thread: the engine's own first one, then new ones.
  std::vector<std::unique_ptr<CMainSystem>> vecOwned;
  // The first thread uses the engine's own processor. vecOwned holds the added ones so they can be
  // destroyed before KAVEL_Exit.
  std::vector<CMainSystem*> vecSystems{g_pKAVEL};
  while (static_cast<int>(vecSystems.size()) < options.nThreads) {
    vecOwned.emplace_back(new CMainSystem());
    vecSystems.push_back(vecOwned.back().get());
  }
  Output output;
  bool bAllRead = true;
  bool bWritten = true;
  for (const std::string& sName : options.vecFiles) {
    const InputResult nResult = ProcessInput(sName, options, vecSystems, output);
    // A failed write stops the loop, since Output refuses every later write; a failed input lets
    // the other inputs go on.
    if (nResult == InputResult::kOutputFailed) {
      bWritten = false;
      break;
    }
    if (nResult == InputResult::kInputFailed) bAllRead = false;
  }
  // Close runs even after a failed write, so standard output is always flushed and closed.
  if (!output.Close()) bWritten = false;
  if (!bWritten)
    fprintf(stderr, "kavel-segment: cannot write the output: %s\n", strerror(output.Error()));
  // The added processors go before the engine exits, and the encoding model is released last
  // whether or not it was loaded.
  vecOwned.clear();
  KAVEL_Exit();
  CodeTrans_Destroy();
  return bAllRead && bWritten ? 0 : 1;
}
