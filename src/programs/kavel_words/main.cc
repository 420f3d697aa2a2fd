// kavel-words: keywords, new words and summaries of texts from the command
// line.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "engine/kavel.h"
#include "programs/kavel_words/input_text.h"
#include "programs/kavel_words/ranking_merge.h"
#include "programs/program_support/data_dir.h"
#include "programs/program_support/encoding_check.h"
#include "programs/program_support/options.h"
#include "programs/program_support/user_words.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"

namespace {
const char kUsage[] =
    "Usage: kavel-words COMMAND [options] [FILE...]\n"
    "Analyses the text of each FILE (standard input when none or \"-\").\n"
    "\n"
    "Commands:\n"
    "  keywords   ranked keywords of each text\n"
    "  newwords   new words of each text: terms the dictionaries lack\n"
    "  batch      new words of all the FILEs together, read as one batch\n"
    "  summary    extractive summary of each text\n"
    "\n"
    "Options:\n"
    "  -n, --limit N        at most N entries, N from 1 (default 10; -1: every\n"
    "                       entry scoring at least 1)\n"
    "  -l, --length N       summary budget, counted as GBK bytes whatever -e says:\n"
    "                       a Chinese character 2, an ASCII character 1 (default\n"
    "                       400, about 200 Chinese characters); the summary is\n"
    "                       whole sentences when one fits\n"
    "  -r, --ratio R        summary budget as a share of the text (0 < R <= 1)\n"
    "      --json           one JSON object per text instead of the entries\n"
    "                       \"word/tag/weight/count#\"\n"
    "  -e, --encoding CODE  encoding of texts and results: utf8 (default, 1), gbk\n"
    "                       (0), big5 (2), auto (-1, recognised per text), 3, 4\n"
    "      --user-dict FILE words of your own, one \"word [freq] [tag]\" a line, in\n"
    "                       the texts' encoding (repeatable; tag \"n\" by default)\n"
    "      --data DIR       directory that holds \"Data\" (default: PREFIX/share/kavel\n"
    "                       for a program installed in PREFIX/bin, else the build\n"
    "                       directory of this program, else the current directory)\n"
    "  -h, --help           this text\n";

enum class Command { kKeywords, kNewWords, kBatch, kSummary };

// Upper bounds of -n and -l; the values are stored as int.
const long kMaxLimit = 1000000;
const long kMaxLength = 100000000;

// nLimit -1 keeps every entry weighing at least 1, dRatio 0 means no ratio was given, and
// nEncoding 1 is UTF-8.
struct Options {
  Command command = Command::kKeywords;
  int nLimit = 10;
  int nLength = 400;
  double dRatio = 0;
  bool bJson = false;
  int nEncoding = 1;
  std::string sDataDir;
  std::vector<std::string> vecUserDicts;
  std::vector<std::string> vecFiles;
};

// 0 to go on, 1 to stop with success (help), 2 on a usage error (described
// in sError).
int ParseOptions(int argc, char** argv, Options& options, std::string& sError) {
  if (argc < 2) {
    sError = "no command given";
    return 2;
  }
  // The command must come first; help is accepted in its place.
  const std::string sCommand = argv[1];
  if (sCommand == "-h" || sCommand == "--help") {
    fputs(kUsage, stdout);
    return 1;
  }
  if (sCommand == "keywords") options.command = Command::kKeywords;
  else if (sCommand == "newwords") options.command = Command::kNewWords;
  else if (sCommand == "batch") options.command = Command::kBatch;
  else if (sCommand == "summary") options.command = Command::kSummary;
  else {
    sError = "unknown command \"" + sCommand + "\" (keywords, newwords, batch or summary)";
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const std::string sArg = argv[i];
    // bMissing and sValue describe the argument after sArg, which the lambdas consume by advancing
    // i only on success.
    const bool bMissing = i + 1 >= argc;
    const std::string sValue = bMissing ? std::string() : argv[i + 1];
    // ParseWholeNumber bounds the value to nLow..nHigh; a missing or rejected value leaves nOut as
    // it was and sets sError.
    auto number = [&](long nLow, long nHigh, int& nOut) {
      long n = 0;
      if (bMissing || !ParseWholeNumber(sValue, nLow, nHigh, &n)) {
        sError = RangeError(sArg, sValue, bMissing, nLow, nHigh);
        return false;
      }
      nOut = static_cast<int>(n);
      ++i;
      return true;
    };
    auto text = [&](std::string& sOut) {
      if (bMissing) {
        sError = sArg + " needs a value";
        return false;
      }
      sOut = argv[++i];
      return true;
    };
    if (sArg == "-h" || sArg == "--help") {
      fputs(kUsage, stdout);
      return 1;
    } else if (sArg == "--json") {
      options.bJson = true;
    } else if (sArg == "-n" || sArg == "--limit") {
      if (!number(-1, kMaxLimit, options.nLimit)) return 2;
      // Zero passes the -1..kMaxLimit range but would ask for nothing, so it is refused on its
      // own.
      if (options.nLimit == 0) {
        sError = sArg + " 0 asks for nothing: give a number from 1 to " +
                 std::to_string(kMaxLimit) + ", or -1 for every entry scoring at least 1";
        return 2;
      }
    } else if (sArg == "-l" || sArg == "--length") {
      if (!number(1, kMaxLength, options.nLength)) return 2;
    } else if (sArg == "-r" || sArg == "--ratio") {
      char* pEnd = nullptr;
      options.dRatio = bMissing ? 0 : strtod(sValue.c_str(), &pEnd);
      // The range test is negated so that a NaN, for which both comparisons are false, is refused
      // too; *pEnd catches trailing text such as "0.5x".
      if (bMissing || sValue.empty() || *pEnd != 0 || !(options.dRatio > 0 && options.dRatio <= 1)) {
        sError = sArg + " needs a share of the text above 0 and at most 1";
        if (!bMissing) sError += ", not \"" + sValue + "\"";
        return 2;
      }
      ++i;
    } else if (sArg == "-e" || sArg == "--encoding") {
      if (bMissing || !ParseEncodingName(sValue, &options.nEncoding)) {
        sError = EncodingError(sArg, sValue);
        return 2;
      }
      ++i;
    } else if (sArg == "--data") {
      if (!text(options.sDataDir)) return 2;
    } else if (sArg == "--user-dict") {
      std::string sFile;
      if (!text(sFile)) return 2;
      options.vecUserDicts.push_back(sFile);
    } else if (sArg.size() > 1 && sArg[0] == '-' && sArg != "-") {
      sError = "unknown option " + sArg;
      return 2;
    } else {
      options.vecFiles.push_back(sArg);
    }
  }
  // Defaults are set after the loop, so --data may come anywhere among the arguments.
  if (options.sDataDir.empty()) options.sDataDir = DefaultDataDir();
  if (options.vecFiles.empty()) options.vecFiles.push_back("-");
  return 0;
}

// Writes one result: the engine's text, or a JSON object naming the input.
bool WriteResult(const Options& options, const std::string& sName, const char* sResult) {
  // A null result is written as an empty one.
  if (sResult == nullptr) sResult = "";
  if (!options.bJson) return fputs(sResult, stdout) >= 0 && fputc('\n', stdout) != EOF;
  Json::Value record(Json::objectValue);
  record["file"] = sName;
  if (options.command == Command::kSummary) {
    record["summary"] = sResult;
  } else {
    Json::Value entries;
    Json::Reader reader;
    // A result that does not parse as a JSON array is written as an empty array.
    if (!reader.parse(sResult, entries) || !entries.isArray()) entries = Json::Value(Json::arrayValue);
    record["words"] = entries;
  }
  Json::StreamWriterBuilder builder;
  // No indentation keeps each record on one line; emitUTF8 leaves non-ASCII text unescaped.
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  const std::string sLine = Json::writeString(builder, record);
  return fputs(sLine.c_str(), stdout) >= 0 && fputc('\n', stdout) != EOF;
}

// The weight of an entry "word/tag/weight/count" (the word may hold "/").
double EntryWeight(const std::string& sEntry) {
  // Searching from the end lets the word hold '/': in "a/b/n/2.5/3" the last '/' precedes the
  // count 3 and the one before it the weight 2.5. With nCount 0 the second search would find the
  // same '/' again, so that case returns 0 first; an entry with fewer than two '/' weighs 0.
  const size_t nCount = sEntry.rfind('/');
  if (nCount == std::string::npos || nCount == 0) return 0;
  const size_t nWeight = sEntry.rfind('/', nCount - 1);
  if (nWeight == std::string::npos) return 0;
  return strtod(sEntry.c_str() + nWeight + 1, nullptr);
}

// The first nLimit entries of a result; with nLimit -1 every entry scoring
// at least 1.
std::string LimitEntries(const char* sResult, int nLimit, bool bJson) {
  std::string sText = sResult != nullptr ? sResult : "";
  // With nLimit -1 entries are kept by weight, whatever their number; otherwise the first nLimit
  // are kept.
  const auto keep = [nLimit](size_t nKept, double dWeight) {
    return nLimit < 0 ? dWeight >= 1 : nKept < static_cast<size_t>(nLimit);
  };
  if (bJson) {
    Json::Value entries;
    Json::Reader reader;
    // A JSON result that is not an array is passed through unchanged.
    if (!reader.parse(sText, entries) || !entries.isArray()) return sText;
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& entry : entries)
      if (keep(kept.size(), entry["weight"].asDouble())) kept.append(entry);
    return Json::StyledWriter().write(kept);
  }
  std::string sKept;
  size_t nKept = 0;
  // Plain entries are separated by '#'; empty ones are skipped and the last need not end in '#'.
  // With -1, "x/n/3/1#y/n/0.5/2#" becomes "x/n/3/1#".
  for (size_t nStart = 0; nStart < sText.size();) {
    size_t nHash = sText.find('#', nStart);
    if (nHash == std::string::npos) nHash = sText.size();
    const std::string sEntry = sText.substr(nStart, nHash - nStart);
    if (!sEntry.empty() && keep(nKept, EntryWeight(sEntry))) {
      sKept += sEntry + "#";
      ++nKept;
    }
    nStart = nHash + 1;
  }
  return sKept;
}

// Why an input named on the command line cannot be analysed: a missing or
// unreadable file, a directory; empty when it can be read.
std::string InputProblem(const std::string& sName) {
  if (sName == "-") return std::string();
  struct stat info;
  // stat reports a missing path; access then tests read permission for an existing non-directory.
  if (stat(sName.c_str(), &info) != 0) return strerror(errno);
  if (S_ISDIR(info.st_mode)) return "is a directory";
  if (access(sName.c_str(), R_OK) != 0) return strerror(errno);
  return std::string();
}

// Texts are analysed in parts of this many bytes: kPartBytes, or the value of
// KAVEL_WORDS_PART_BYTES (the tests make parts small).
size_t PartBytes() {
  const char* sValue = getenv("KAVEL_WORDS_PART_BYTES");
  long nBytes = 0;
  // A value that is not a whole number from 2 to 2^30 is ignored.
  if (sValue != nullptr && ParseWholeNumber(sValue, 2, 1L << 30, &nBytes))
    return static_cast<size_t>(nBytes);
  return kPartBytes;
}

// The result of a text read as one part, as the engine gives it.
std::string WholeTextResult(const Options& options, const std::string& sText) {
  switch (options.command) {
    // The engine gets the limit, and LimitEntries applies it again, which with -1 also drops
    // entries weighing under 1.
    case Command::kKeywords:
      return LimitEntries(KAVEL_GetKeyWords(sText.c_str(), options.nLimit, options.bJson),
                          options.nLimit, options.bJson);
    case Command::kNewWords:
      return LimitEntries(KAVEL_GetNewWords(sText.c_str(), options.nLimit, options.bJson),
                          options.nLimit, options.bJson);
    default: {
      // A one-thread program: the first processor serves the summary.
      const char* sSummary = g_pKAVEL->GetSummary(sText.c_str(), options.nLength, options.dRatio,
                                                  false);
      return sSummary != nullptr ? sSummary : "";
    }
  }
}

// The result of a text of several parts: the rankings of the parts added
// up; for the summary, the summary of the parts' summaries joined as one
// line, or with a ratio the parts' summaries, each that share of its part.
class PartsResult {
 public:
  explicit PartsResult(const Options& options) : m_options(options), m_merged(options.bJson) {}
  void Add(const std::string& sPart) {
    const char* sText = sPart.c_str();
    if (m_options.command == Command::kKeywords) {
      // Each part is ranked in full (-1) so the merge sees every entry; the limit is applied once,
      // in Result.
      m_merged.Add(KAVEL_GetKeyWords(sText, -1, m_options.bJson));
    } else if (m_options.command == Command::kNewWords) {
      m_merged.Add(KAVEL_GetNewWords(sText, -1, m_options.bJson));
    } else {
      const char* sSummary = g_pKAVEL->GetSummary(sText, m_options.nLength, m_options.dRatio, false);
      // Parts with no summary add nothing.
      if (sSummary == nullptr || sSummary[0] == 0) return;
      m_sSummaries += sSummary;
    }
  }
  std::string Result() const {
    if (m_options.command != Command::kSummary)
      return LimitEntries(m_merged.Result().c_str(), m_options.nLimit, m_options.bJson);
    // With a ratio each part's summary already has its share, so they are joined as they are;
    // without one the joined summaries are summarised again to nLength, with ratio 0.
    if (m_options.dRatio > 0 || m_sSummaries.empty()) return m_sSummaries;
    const char* sSummary = g_pKAVEL->GetSummary(m_sSummaries.c_str(), m_options.nLength, 0, false);
    return sSummary != nullptr ? sSummary : "";
  }

 private:
  const Options& m_options;
  RankingMerge m_merged;
  std::string m_sSummaries;
};

// Runs the command; returns the exit status.
int Run(const Options& options) {
  // Set false whenever an input is lost, which makes the exit status 1 even when the other inputs
  // succeed.
  bool bAllRead = true;
  auto Fail = [](const std::string& sName, const std::string& sReason) {
    fprintf(stderr, "kavel-words: cannot read %s: %s\n",
            sName == "-" ? "standard input" : sName.c_str(), sReason.c_str());
  };
  // A text that looks like another encoding gets one warning.
  auto CheckEncoding = [&options](const std::string& sName, const std::string& sText) {
    EncodingCheck check(options.nEncoding);
    check.AddInput(sText.data(), sText.size());
    const std::string sWarning = check.Warning();
    if (!sWarning.empty())
      fprintf(stderr, "kavel-words: %s: %s\n", sName == "-" ? "standard input" : sName.c_str(),
              sWarning.c_str());
  };
  // Opens an input and reads its first part (checked for its encoding);
  // otherwise says why not.
  auto FirstPart = [&](const std::string& sName, InputParts& parts, std::string& sPart) {
    // The checks run in order and stop at the first problem: the path itself, opening, then the
    // first part, where an empty text counts as a problem.
    std::string sProblem = InputProblem(sName);
    if (sProblem.empty() && !parts.Open(sName)) sProblem = strerror(errno);
    if (sProblem.empty() && !parts.Next(sPart))
      sProblem = parts.Failed() ? strerror(parts.Error()) : "is empty";
    if (sProblem.empty()) {
      CheckEncoding(sName, sPart);
      return true;
    }
    Fail(sName, sProblem);
    bAllRead = false;
    return false;
  };
  const size_t nPartBytes = PartBytes();
  std::string sPart;
  if (options.command == Command::kBatch) {
    // The batch holds about one part of text at a time: a longer batch is
    // ranked in rounds whose new words are added up.
    KAVEL_NWI_Start();
    RankingMerge merged(options.bJson);
    bool bRounds = false;
    size_t nHeld = 0;
    for (const std::string& sName : options.vecFiles) {
      InputParts parts(nPartBytes, options.nEncoding);
      if (!FirstPart(sName, parts, sPart)) continue;
      do {
        // A round closes before a part that would take the held text past nPartBytes: with
        // nPartBytes 100, 70 bytes held and a part of 40, the 70 are ranked and merged before the
        // 40 start a new round. A part is always added, since nHeld is 0 at the start of a round.
        if (nHeld > 0 && nHeld + sPart.size() > nPartBytes) {
          KAVEL_NWI_Complete();
          merged.Add(KAVEL_NWI_GetResult(options.bJson));
          KAVEL_NWI_Start();
          bRounds = true;
          nHeld = 0;
        }
        KAVEL_NWI_AddMem(sPart.c_str());
        nHeld += sPart.size();
      } while (parts.Next(sPart));
      // Parts of a failing file that were already added stay in the batch.
      if (parts.Failed()) {
        Fail(sName, strerror(parts.Error()));
        bAllRead = false;
      }
    }
    // Completes the last round, also when it is the only one.
    KAVEL_NWI_Complete();
    // The batch result lists every new word; the limit is applied here.
    std::string sResult;
    // With rounds the last round is merged with the earlier ones; otherwise the engine's result is
    // limited directly.
    if (bRounds) {
      merged.Add(KAVEL_NWI_GetResult(options.bJson));
      sResult = LimitEntries(merged.Result().c_str(), options.nLimit, options.bJson);
    } else {
      sResult = LimitEntries(KAVEL_NWI_GetResult(options.bJson), options.nLimit, options.bJson);
    }
    // A failed write stops with status 1; otherwise unreadable inputs still make the status 1.
    if (!WriteResult(options, "batch", sResult.c_str())) return 1;
    return bAllRead ? 0 : 1;
  }
  std::string sNext;
  for (const std::string& sName : options.vecFiles) {
    InputParts parts(nPartBytes, options.nEncoding);
    if (!FirstPart(sName, parts, sPart)) continue;
    std::string sResult;
    // Asking for a second part decides the path: a text that fits in one part goes to the engine
    // whole, a longer one part by part.
    if (!parts.Next(sNext)) {
      sResult = WholeTextResult(options, sPart);
    } else {
      PartsResult result(options);
      result.Add(sPart);
      do {
        result.Add(sNext);
      } while (parts.Next(sNext));
      sResult = result.Result();
    }
    // A read failure after some parts discards this text's result, and the run goes on with the
    // next file.
    if (parts.Failed()) {
      Fail(sName, strerror(parts.Error()));
      bAllRead = false;
      continue;
    }
    // A failed write stops the run, leaving later files unread.
    if (!WriteResult(options, sName, sResult.c_str())) return 1;
  }
  return bAllRead ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string sError;
  const int nParsed = ParseOptions(argc, argv, options, sError);
  if (nParsed == 1) return 0;
  if (nParsed == 2) return UsageError("kavel-words", sError, kUsage);
  // The engine is started once for all inputs, with the chosen encoding for texts and results.
  if (KAVEL_Init(options.sDataDir.c_str(), options.nEncoding, nullptr) != 1) {
    fprintf(stderr, "kavel-words: cannot start the engine from %s/Data: %s\n",
            options.sDataDir.c_str(), KAVEL_GetLastErrorMsg());
    return 1;
  }
  // User words go into the engine, so it must be started first; from here on every path shuts the
  // engine down before returning.
  if (!LoadUserWordFiles("kavel-words", options.vecUserDicts, options.nEncoding)) {
    KAVEL_Exit();
    return 1;
  }
  int nStatus = Run(options);
  // Output is buffered, so a write error may show only at the flush; it makes the status 1.
  if (fflush(stdout) != 0 || ferror(stdout)) {
    fprintf(stderr, "kavel-words: cannot write the results\n");
    nStatus = 1;
  }
  KAVEL_Exit();
  return nStatus;
}
