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
#include "segment/engine_globals.h"
#include "system/main_system.h"

namespace {
const char kUsage[] =
    "Usage: kavel-segment [options] [FILE...]\n"
    "Segments and tags the text of each FILE (standard input when none or \"-\"),\n"
    "line by line, and writes the result to standard output. Every character of\n"
    "the input comes back as itself, in UTF-8; bytes that are not text in the\n"
    "input's encoding come back as U+FFFD.\n"
    "\n"
    "  -e, --encoding CODE  encoding of the input: utf8 (default, converted here),\n"
    "                       or an engine code: 0 GBK, 1 UTF-8, 2 BIG5, 3, 4, -1 detect\n"
    "      --json           one JSON object per line with the word records\n"
    "  -j, --jobs N         N threads over the input lines (output in input order)\n"
    "      --no-tag         segment only, without parts of speech\n"
    "      --data DIR       directory that holds \"Data\" (default: the build\n"
    "                       directory of this program, else the current directory)\n"
    "  -q, --quiet          no progress report on standard error\n"
    "  -h, --help           this text\n";

struct Options {
  OutputOptions output;
  int nThreads = 1;
  bool bQuiet = false;
  std::string sDataDir;
  std::vector<std::string> vecFiles;
};

// 0 to go on, 1 to stop with success (help), 2 on a usage error.
int ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string sArg = argv[i];
    auto value = [&](std::string& sOut) {
      if (i + 1 >= argc) return false;
      sOut = argv[++i];
      return true;
    };
    std::string sValue;
    if (sArg == "-h" || sArg == "--help") {
      fputs(kUsage, stdout);
      return 1;
    } else if (sArg == "-e" || sArg == "--encoding") {
      if (!value(sValue)) return 2;
      if (sValue == "utf8" || sValue == "utf-8" || sValue == "UTF-8") {
        options.output.bBridge = true;
      } else {
        char* pEnd = nullptr;
        const long nCode = strtol(sValue.c_str(), &pEnd, 10);
        if (pEnd == sValue.c_str() || *pEnd != 0 || nCode < -1 || nCode > 4) return 2;
        options.output.bBridge = false;
        options.output.nEncoding = static_cast<int>(nCode);
      }
    } else if (sArg == "-j" || sArg == "--jobs") {
      if (!value(sValue)) return 2;
      char* pEnd = nullptr;
      const long nThreads = strtol(sValue.c_str(), &pEnd, 10);
      if (pEnd == sValue.c_str() || *pEnd != 0 || nThreads < 1 || nThreads > 256) return 2;
      options.nThreads = static_cast<int>(nThreads);
    } else if (sArg == "--json") {
      options.output.bJson = true;
    } else if (sArg == "--no-tag") {
      options.output.bTag = false;
    } else if (sArg == "-q" || sArg == "--quiet") {
      options.bQuiet = true;
    } else if (sArg == "--data") {
      if (!value(options.sDataDir)) return 2;
    } else if (sArg.size() > 1 && sArg[0] == '-' && sArg != "-") {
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
    if (m_nError != 0) return false;
    if (!sText.empty() && fwrite(sText.data(), 1, sText.size(), stdout) != sText.size())
      m_nError = errno != 0 ? errno : EIO;
    return m_nError == 0;
  }
  // Flushes and closes standard output; false when anything failed.
  bool Close() {
    if (fflush(stdout) != 0 && m_nError == 0) m_nError = errno != 0 ? errno : EIO;
    if (fclose(stdout) != 0 && m_nError == 0) m_nError = errno != 0 ? errno : EIO;
    return m_nError == 0;
  }
  int Error() const { return m_nError; }

 private:
  int m_nError = 0;
};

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
  if (fstat(fileno(fp), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      fprintf(stderr, "kavel-segment: %s is a directory\n", sName.c_str());
      if (!bStdin) fclose(fp);
      return InputResult::kInputFailed;
    }
    if (!bStdin && S_ISREG(info.st_mode)) nSize = info.st_size;
  }
  const bool bProgress = !options.bQuiet && nSize > (1LL << 20);
  LineReader reader(fp, ReaderModeFor(options.output));
  long nLines = 0;
  const bool bWritten = RunPieces(reader, options.output, vecSystems,
                                  [&](long nLinesEnded, const std::string& sText) {
    if (!output.Write(sText)) return false;
    nLines += nLinesEnded;
    if (bProgress)
      fprintf(stderr, "\r%s: %ld lines, %lld%%", sName.c_str(), nLines,
              reader.BytesRead() * 100 / nSize);
    return true;
  });
  if (bProgress && bWritten) fprintf(stderr, "\r%s: %ld lines, 100%%\n", sName.c_str(), nLines);
  const int nReadError = reader.Failed() ? errno : 0;
  if (!bStdin) fclose(fp);
  if (!bWritten) return InputResult::kOutputFailed;
  if (reader.Failed()) {
    fprintf(stderr, "kavel-segment: cannot read %s: %s\n", sName.c_str(), strerror(nReadError));
    return InputResult::kInputFailed;
  }
  return InputResult::kDone;
}
}  // namespace

int main(int argc, char** argv) {
  Options options;
  const int nParsed = ParseOptions(argc, argv, options);
  if (nParsed == 1) return 0;
  if (nParsed == 2) {
    fputs(kUsage, stderr);
    return 2;
  }
  if (KAVEL_Init(options.sDataDir.c_str(), EngineEncoding(options.output), nullptr) != 1) {
    fprintf(stderr, "kavel-segment: cannot start the engine from %s/Data: %s\n",
            options.sDataDir.c_str(), KAVEL_GetLastErrorMsg());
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
    if (nResult == InputResult::kOutputFailed) {
      bWritten = false;
      break;
    }
    if (nResult == InputResult::kInputFailed) bAllRead = false;
  }
  if (!output.Close()) bWritten = false;
  if (!bWritten)
    fprintf(stderr, "kavel-segment: cannot write the output: %s\n", strerror(output.Error()));
  vecOwned.clear();
  KAVEL_Exit();
  CodeTrans_Destroy();
  return bAllRead && bWritten ? 0 : 1;
}
