// Speed and memory of the classification library through its C interface:
// model load time, titles per second through KAVELTC_FileProcess (one title
// a line), and the memory the loaded model takes. The titles are the news
// titles of the shared corpus (override: KAVELTC_BENCH_TITLES=file with
// "title TAB ..." lines; KAVELTC_BENCH_DATA=data directory).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "classifier/kaveltc.h"

namespace {

std::string Setting(const char* sName, const char* sDefault) {
  const char* s = std::getenv(sName);
  return s != nullptr ? s : sDefault;
}

// Resident memory of this process in KiB (Linux), 0 when unknown.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string sLine;
  while (std::getline(status, sLine)) {
    if (sLine.compare(0, 6, "VmRSS:") == 0) return std::atol(sLine.c_str() + 6);
  }
  return 0;
}

// Writes the titles, one a line, to a temporary file; returns its count.
int WriteTitles(const std::string& sOut) {
  std::ifstream in(Setting("KAVELTC_BENCH_TITLES", KAVELTC_BENCH_TITLES));
  std::ofstream out(sOut, std::ios::binary);
  std::string sLine;
  int n = 0;
  while (std::getline(in, sLine)) {
    out << sLine.substr(0, sLine.find('\t')) << '\n';
    ++n;
  }
  return n;
}

void BM_Init(benchmark::State& state) {
  const std::string sData = Setting("KAVELTC_BENCH_DATA", KAVELTC_BENCH_DATA_DIR);
  // Memory freed by Exit stays with the allocator, so the base is taken
  // once, before the first load of the process.
  static const long s_nBefore = ResidentKiB();
  long nLoaded = 0;
  for (auto _ : state) {
    if (!KAVELTC_Init(sData.c_str(), KAVELTC_ENCODING_UTF8)) {
      state.SkipWithError(KAVELTC_GetLastErrorMsg());
      break;
    }
    state.PauseTiming();
    nLoaded = ResidentKiB();
    KAVELTC_Exit();
    state.ResumeTiming();
  }
  state.counters["model_MiB"] = static_cast<double>(nLoaded - s_nBefore) / 1024.0;
}
BENCHMARK(BM_Init)->Unit(benchmark::kMillisecond);

void BM_FileProcessTitles(benchmark::State& state) {
  const std::string sData = Setting("KAVELTC_BENCH_DATA", KAVELTC_BENCH_DATA_DIR);
  const std::string sIn = "/tmp/kaveltc_bench_titles.txt";
  const std::string sOut = sIn + "_result.txt";
  const int nTitles = WriteTitles(sIn);
  if (nTitles == 0 || !KAVELTC_Init(sData.c_str(), KAVELTC_ENCODING_UTF8)) {
    state.SkipWithError("no titles or no model");
    return;
  }
  for (auto _ : state) {
    if (KAVELTC_FileProcess(sIn.c_str(), sOut.c_str(), KAVELTC_MODE_LINES) != nTitles) {
      state.SkipWithError(KAVELTC_GetLastErrorMsg());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * nTitles);
  KAVELTC_Exit();
  std::remove(sIn.c_str());
  std::remove(sOut.c_str());
}
BENCHMARK(BM_FileProcessTitles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
