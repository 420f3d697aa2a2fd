// The processing calls of the engine interface from 1, 2, 4 and 8 threads:
// aggregate throughput of each call (MB of UTF-8 input per second of wall
// time, all threads together) and the number of workers the pool made.
//
// One iteration is the whole PKU bakeoff test text, its lines dealt out
// round-robin to the threads, so every thread count does the same work. The
// engine runs with tagging and person names, UTF-8 callers (encoding 1).
// "processor directly" calls the first processor itself on one thread: the
// pool's cost is the difference to ParagraphProcess at one thread. Each
// figure is the best of three runs of about the seconds given as the first
// argument (default 1); beside it, in brackets, MB per second of CPU time of
// all threads together, which a busy machine disturbs less. With "direct" as
// the second argument only the two one-thread rows run, alternated five
// times.
//
// Data and text as for pipeline_bench (KAVEL_BENCH_DATA, KAVEL_BENCH_TEXT).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench_data.h"
#include "engine/kavel.h"
#include "engine/worker_pool.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"

namespace {
bool StartEngine() {
  static const bool bStarted = [] {
    const std::string sDir = MakeDataDir(false, KAVEL_BENCH_DATA_DIR);
    return !sDir.empty() && KAVEL_Init(sDir.c_str(), 1) == 1;
  }();
  return bStarted;
}

enum Call { kDirect, kParagraph, kRecords, kWordFreq, kTokens, kWordCount };

size_t RunCall(Call call, const std::string& sLine) {
  int nCount = 0;
  switch (call) {
    case kDirect: {
      const char* s = g_pKAVEL->Process(sLine.c_str(), 1, true);
      return s != nullptr ? strlen(s) : 0;
    }
    case kParagraph:
      return strlen(KAVEL_ParagraphProcess(sLine.c_str(), 1));
    case kRecords:
      KAVEL_ParagraphProcessA(sLine.c_str(), &nCount, true);
      return static_cast<size_t>(nCount);
    case kWordFreq:
      return strlen(KAVEL_WordFreqStat(sLine.c_str(), true));
    case kTokens:
      return strlen(KAVEL_Tokenizer4IR(sLine.c_str()));
    case kWordCount:
      return static_cast<size_t>(KAVEL_GetParagraphProcessAWordCount(sLine.c_str()));
  }
  return 0;
}

struct Timing {
  double dWall = 0;  // seconds of wall time
  double dCpu = 0;   // seconds of CPU time of the process, all threads
};

// The time nThreads threads take for nRounds passes over the text.
Timing TimeRounds(Call call, int nThreads, int nRounds) {
  const Corpus& c = Text(KAVEL_BENCH_TEXT_FILE);
  const std::clock_t nCpuStart = std::clock();
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> vecThreads;
  std::atomic<size_t> nOut{0};
  for (int t = 0; t < nThreads; ++t) {
    vecThreads.emplace_back([&, t] {
      size_t nLocal = 0;
      for (int r = 0; r < nRounds; ++r)
        for (size_t k = static_cast<size_t>(t); k < c.vecUtf8.size(); k += nThreads)
          nLocal += RunCall(call, c.vecUtf8[k]);
      nOut += nLocal;
    });
  }
  for (std::thread& thread : vecThreads) thread.join();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  Timing timing;
  timing.dWall = elapsed.count();
  timing.dCpu = static_cast<double>(std::clock() - nCpuStart) / CLOCKS_PER_SEC;
  return timing;
}

struct Rates {
  double dWall = 0;  // aggregate MB per second of wall time
  double dCpu = 0;   // MB per CPU second (all threads' CPU time together)
};

// Enough rounds for about dSeconds, best of three runs.
Rates Rate(Call call, int nThreads, double dSeconds) {
  const double nMB = Text(KAVEL_BENCH_TEXT_FILE).nUtf8Bytes / 1e6;
  const double dOne = TimeRounds(call, nThreads, 1).dWall;  // also warms the pool up
  const int nRounds = dOne > 0 ? std::max(1, static_cast<int>(dSeconds / dOne)) : 1;
  Rates best;
  for (int k = 0; k < 3; ++k) {
    const Timing timing = TimeRounds(call, nThreads, nRounds);
    if (timing.dWall > 0) best.dWall = std::max(best.dWall, nRounds * nMB / timing.dWall);
    if (timing.dCpu > 0) best.dCpu = std::max(best.dCpu, nRounds * nMB / timing.dCpu);
  }
  return best;
}
}  // namespace

int main(int argc, char** argv) {
  const double dSeconds = argc > 1 ? atof(argv[1]) : 1.0;
  if (Text(KAVEL_BENCH_TEXT_FILE).vecUtf8.empty()) {
    fprintf(stderr, "no input text\n");
    return 1;
  }
  if (!StartEngine()) {
    fprintf(stderr, "cannot start the engine: %s\n", KAVEL_GetLastErrorMsg());
    return 1;
  }
  const struct {
    const char* sName;
    Call call;
  } calls[] = {{"ParagraphProcess", kParagraph},
               {"ParagraphProcessA", kRecords},
               {"WordFreqStat", kWordFreq},
               {"Tokenizer4IR", kTokens},
               {"GetParagraphProcessAWordCount", kWordCount}};
  if (argc > 2 && strcmp(argv[2], "direct") == 0) {
    // The pool's own cost only: the two one-thread rates, alternated.
    for (int k = 0; k < 5; ++k) {
      const Rates direct = Rate(kDirect, 1, dSeconds);
      const Rates pool = Rate(kParagraph, 1, dSeconds);
      printf("direct %6.2f (%5.2f)   pool %6.2f (%5.2f)   pool/direct CPU %.3f\n", direct.dWall,
             direct.dCpu, pool.dWall, pool.dCpu, direct.dCpu > 0 ? pool.dCpu / direct.dCpu : 0);
      fflush(stdout);
    }
    KAVEL_Exit();
    return 0;
  }
  printf("%-30s %15s %15s %15s %15s\n", "MB/s wall (MB/s CPU)", "1 thread", "2 threads",
         "4 threads", "8 threads");
  const Rates direct = Rate(kDirect, 1, dSeconds);
  printf("%-30s %7.2f (%5.2f)\n", "processor directly", direct.dWall, direct.dCpu);
  for (const auto& entry : calls) {
    printf("%-30s", entry.sName);
    for (int nThreads : {1, 2, 4, 8}) {
      const Rates rates = Rate(entry.call, nThreads, dSeconds);
      printf(" %7.2f (%5.2f)", rates.dWall, rates.dCpu);
    }
    printf("\n");
    fflush(stdout);
  }
  printf("workers in the pool after the run: %zu\n", GetWorkerCount());
  KAVEL_Exit();
  return 0;
}
