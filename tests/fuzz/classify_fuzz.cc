// Fuzz target: arbitrary bytes through the classification library's file
// call (the work behind KAVELTC_FileProcess, with the model of each
// encoding loaded once).
//
// Build (clang only, with coverage, address and undefined-behaviour checks):
//   cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
//         -DKAVEL_FUZZ=ON -DKAVEL_BUILD_TESTS=OFF -DKAVEL_BUILD_BENCH=OFF
//   cmake --build build-fuzz --target classify_fuzz kaveltc_data
// Run (KAVELTC_DATA_DIR overrides the build's own data directory):
//   build-fuzz/tests/fuzz/classify_fuzz -max_total_time=300 -max_len=2048 -detect_leaks=0 \
//       /tmp/classify_corpus tests/fuzz/classify_corpus
//
// The first byte of an input picks the encoding (bit 0: UTF-8, else GBK) and
// the mode (bit 1: whole file, else one document a line); the rest is the
// file. Every call must succeed and write one result line per document,
// each empty or naming every class.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "classifier/file_classifier.h"

namespace {
std::string g_sIn, g_sOut, g_sError;
kaveltc::ClassifierData g_data[2];  // GBK, UTF-8

void Check(bool b, const char* sWhat) {
  if (!b) {
    std::fprintf(stderr, "classify_fuzz: %s (%s)\n", sWhat, g_sError.c_str());
    std::abort();
  }
}

std::string ReadAll(const std::string& sPath) {
  std::string s;
  if (std::FILE* p = std::fopen(sPath.c_str(), "rb")) {
    char sBuf[65536];
    size_t n;
    while ((n = std::fread(sBuf, 1, sizeof(sBuf), p)) > 0) s.append(sBuf, n);
    std::fclose(p);
  }
  return s;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* sDir = std::getenv("TMPDIR");
  const std::string sBase = std::string(sDir ? sDir : "/tmp") + "/classify_fuzz_" +
                            std::to_string(getpid());
  g_sIn = sBase + ".in";
  g_sOut = sBase + ".out";
  const char* sData = std::getenv("KAVELTC_DATA_DIR");
  for (int k = 0; k < 2; ++k) {
    Check(kaveltc::LoadClassifierData(sData != nullptr ? sData : KAVELTC_DATA_DIR, k == 1,
                                      &g_data[k], &g_sError),
          "data");
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize == 0) return 0;
  const kaveltc::ClassifierData& data = g_data[pData[0] & 1];
  const bool bLines = (pData[0] & 2) == 0;
  std::FILE* p = std::fopen(g_sIn.c_str(), "wb");
  Check(p != nullptr, "input file");
  std::fwrite(pData + 1, 1, nSize - 1, p);
  std::fclose(p);
  const int n = kaveltc::ClassifyFile(data, g_sIn, g_sOut, bLines, &g_sError);
  Check(n >= 0, "classification failed");
  const std::string sOut = ReadAll(g_sOut);
  int nLines = 0;
  size_t nStart = 0;
  for (size_t i = 0; i < sOut.size(); ++i) {
    if (sOut[i] != '\n') continue;
    const std::string sLine = sOut.substr(nStart, i - nStart);
    size_t nTabs = 0;
    for (char c : sLine) nTabs += c == '\t';
    Check(sLine.empty() || nTabs == 19, "a line names every class with its score");
    ++nLines;
    nStart = i + 1;
  }
  Check(nStart == sOut.size() && nLines == n, "one line per document");
  return 0;
}
