// Fuzz target: arbitrary input through kavel-segment's reading, conversion
// and output (line pieces, the engine's stand-ins, UTF-8 output, JSON).
//
// Build as the processing target (see process_fuzz.cc); the fuzz build reads
// and cuts lines in pieces of 512 bytes, so inputs of a kilobyte cover the
// long-line paths. Run:
//   KAVEL_DATA_DIR=build-asan/Data build-fuzz/tests/fuzz/segment_fuzz \
//       -max_total_time=300 -max_len=1024 -detect_leaks=0 /tmp/corpus tests/fuzz/segment_corpus
// (tests/fuzz/run_all.sh runs every target this way and sums up).
//
// The first byte of an input picks the input encoding (UTF-8 converted by the
// program, GBK, or recognition per text), JSON or plain output, and the limit
// of a direct safe-cut check; the rest is the input file. Every output line
// must parse as JSON, and its words, joined, must give back the input line.
#include <sys/mman.h>
#include <unistd.h>

#include <json/json.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "encoding/code_detect.h"
#include "engine/kavel.h"
#include "programs/kavel_segment/line_reader.h"
#include "programs/kavel_segment/piece_output.h"
#include "programs/kavel_segment/piece_runner.h"
#include "programs/kavel_segment/text_bridge.h"
#include "segment/engine_globals.h"
#include "system/data_dir.h"
#include "system/main_system.h"

namespace {
bool g_bDetect = false;

// Stops the run with the broken promise named.
[[noreturn]] void Fail(const char* sWhat) {
  fprintf(stderr, "segment_fuzz: %s\n", sWhat);
  abort();
}

// The expected UTF-8 form of each input line, split as the reader splits.
std::vector<std::string> ExpectedLines(const std::string& sInput, const OutputOptions& options) {
  std::vector<std::string> vecLines;
  FILE* fp = fdopen(memfd_create("expected", 0), "w+b");
  fwrite(sInput.data(), 1, sInput.size(), fp);
  fflush(fp);
  lseek(fileno(fp), 0, SEEK_SET);
  LineReader reader(fp, ReaderModeFor(options));
  InputPiece piece;
  std::string sLine;
  while (reader.Next(piece)) {
    const TextCode nCode = InputCodeOf(options, piece);
    AppendUtf8(piece.sText.data(), piece.sText.size(), nCode, sLine);
    if (piece.bLineEnd) {
      vecLines.push_back(sLine);
      sLine.clear();
    }
  }
  fclose(fp);
  return vecLines;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  const std::string sRoot = InitPathOfDataSet();
  if (KAVEL_Init(sRoot.c_str(), 0, nullptr) != 1) {
    fprintf(stderr, "cannot start the engine on %s: %s\n", sRoot.c_str(), KAVEL_GetLastErrorMsg());
    abort();
  }
  g_bDetect = CodeTrans_Initialize((g_sDataPath + "/CodeTrans.model").c_str()) == 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize == 0) return 0;
  const uint8_t nMode = pData[0];
  const std::string sInput(reinterpret_cast<const char*>(pData + 1), nSize - 1);

  // A safe cut is a character boundary inside the limit.
  const size_t nLimit = 1 + (nMode >> 4) * 7;
  if (sInput.size() > nLimit) {
    const size_t nCut = SafeCut(sInput.data(), nLimit, static_cast<ReaderMode::Cut>(nMode % 3));
    if (nCut == 0 || nCut > nLimit) Fail("a safe cut outside its limit");
  }

  OutputOptions options;
  options.bJson = true;
  options.bTag = (nMode & 8) == 0;
  const int nCode = (nMode >> 1) % 3;
  options.bBridge = nCode == 0;
  options.nEncoding = nCode == 2 && g_bDetect ? -1 : 0;

  FILE* fp = fdopen(memfd_create("input", 0), "w+b");
  fwrite(sInput.data(), 1, sInput.size(), fp);
  fflush(fp);
  lseek(fileno(fp), 0, SEEK_SET);
  LineReader reader(fp, ReaderModeFor(options));
  std::string sOut;
  RunPieces(reader, options, {g_pKAVEL}, [&](long, const std::string& s) {
    sOut += s;
    return true;
  });
  fclose(fp);

  const std::vector<std::string> vecExpected = ExpectedLines(sInput, options);
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> pReader(builder.newCharReader());
  std::istringstream in(sOut);
  std::string sLine;
  size_t nLine = 0;
  while (std::getline(in, sLine)) {
    Json::Value line;
    std::string sErrors;
    if (!pReader->parse(sLine.data(), sLine.data() + sLine.size(), &line, &sErrors))
      Fail("an output line that is not JSON");
    std::string sJoined;
    for (const Json::Value& word : line["words"]) sJoined += word["word"].asString();
    if (nLine >= vecExpected.size() || sJoined != vecExpected[nLine]) {
      if (getenv("SEGMENT_FUZZ_SHOW") != nullptr && nLine < vecExpected.size())
        fprintf(stderr, "line %zu\n", nLine + 1), fwrite(vecExpected[nLine].data(), 1, vecExpected[nLine].size(), stderr), fputs("\n", stderr), fwrite(sJoined.data(), 1, sJoined.size(), stderr), fputs("\n", stderr);
      Fail("words that do not join into their input line");
    }
    ++nLine;
  }
  if (nLine != vecExpected.size()) Fail("a line missing from the output");
  return 0;
}
