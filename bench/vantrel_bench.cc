// Document analysis through the Vantrel library: VT_ParseDocE with every
// element and a summary over news documents of about 2 KB and 100 KB, on one
// and on two threads.
//
//   build/bench/vantrel_bench [seconds per run]
//
// The documents are cut from the shared bakeoff test text (news, UTF-8) at
// line ends; KAVEL_BENCH_TEXT and KAVEL_BENCH_DATA override the text file and
// the directory holding "Data". Reports documents per second and MB/s (10^6
// bytes of input per second of wall time) for each size and thread count,
// and MB per CPU second of the analysing threads, which other load on the
// machine does not change.
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "vantrel/vantrel.h"

namespace {

const char* Env(const char* sName, const char* sDefault) {
  const char* s = getenv(sName);
  return s != nullptr && s[0] != 0 ? s : sDefault;
}

// Documents of at least nSize bytes, each made of whole lines of the text.
std::vector<std::string> CutDocuments(const std::string& sText, size_t nSize) {
  std::vector<std::string> vecDocs(1);
  std::istringstream in(sText);
  std::string sLine;
  while (std::getline(in, sLine)) {
    if (vecDocs.back().size() >= nSize) vecDocs.emplace_back();
    vecDocs.back() += sLine + "\n";
  }
  if (vecDocs.back().size() < nSize) vecDocs.pop_back();
  return vecDocs;
}

struct Rate {
  double dDocsPerSecond;
  double dMBPerSecond;
  double dMBPerCpuSecond;
};

double ThreadCpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Each thread analyses documents in turn (thread t starts at document t)
// until the time is up.
Rate Run(const std::vector<std::string>& vecDocs, int nThreads, double dSeconds) {
  std::atomic<long> nDocs(0), nBytes(0), nCpuMicros(0);
  std::atomic<bool> bStop(false);
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> vecThreads;
  for (int t = 0; t < nThreads; ++t) {
    vecThreads.emplace_back([&, t] {
      const double dCpuStart = ThreadCpuSeconds();
      for (size_t i = t; !bStop.load(std::memory_order_relaxed); i += nThreads) {
        const std::string& sDoc = vecDocs[i % vecDocs.size()];
        DOC_PARSER_HANDLE h = VT_ParseDocE(sDoc.c_str(), "", true, 0xffff);
        if (h == 0) {
          fprintf(stderr, "VT_ParseDocE failed\n");
          exit(1);
        }
        VT_ReleaseHandle(h);
        nDocs++;
        nBytes += static_cast<long>(sDoc.size());
      }
      nCpuMicros += static_cast<long>((ThreadCpuSeconds() - dCpuStart) * 1e6);
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(dSeconds));
  bStop = true;
  for (std::thread& thread : vecThreads) thread.join();
  const double dElapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {nDocs / dElapsed, nBytes / dElapsed / 1e6, nBytes / (nCpuMicros / 1e6) / 1e6};
}

}  // namespace

int main(int argc, char** argv) {
  const double dSeconds = argc > 1 ? atof(argv[1]) : 5.0;
  std::ifstream in(Env("KAVEL_BENCH_TEXT", KAVEL_BENCH_TEXT_FILE), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  if (ss.str().empty()) {
    fprintf(stderr, "no benchmark text\n");
    return 1;
  }
  if (VT_Init(Env("KAVEL_BENCH_DATA", KAVEL_BENCH_DATA_DIR), 1, nullptr) != 1) {
    fprintf(stderr, "VT_Init failed: %s\n", VT_GetLastErrMsg());
    return 1;
  }
  printf("%-8s %-8s %12s %10s %12s %12s\n", "size", "threads", "documents/s", "MB/s",
         "vs 1 thread", "MB/CPU-s");
  for (size_t nSize : {size_t(2000), size_t(100000)}) {
    const std::vector<std::string> vecDocs = CutDocuments(ss.str(), nSize);
    Run(vecDocs, 1, dSeconds / 5);  // warm the pool and the caches
    double dOne = 0;
    for (int nThreads : {1, 2}) {
      const Rate rate = Run(vecDocs, nThreads, dSeconds);
      if (nThreads == 1) dOne = rate.dMBPerSecond;
      printf("%-8zu %-8d %12.1f %10.2f %12.2f %12.2f\n", nSize, nThreads, rate.dDocsPerSecond,
             rate.dMBPerSecond, rate.dMBPerSecond / dOne, rate.dMBPerCpuSecond);
      fflush(stdout);
    }
  }
  VT_Exit();
  return 0;
}
