// Speed of document analysis: keywords and summary of a large news text, and
// how the time grows with the text.
//
//   build/bench/document_bench [DATA_ROOT] [TEXT_FILE]
//
// DATA_ROOT holds "Data" (default: the build directory); TEXT_FILE is UTF-8
// news text (default: the plain corpus text that bench/new_words_eval.py
// writes, else the bakeoff test text). The first 1 MB and 2 MB of it (cut at
// line ends; a shorter text is repeated) are analysed; each figure is the
// best of three runs in CPU seconds, MB = 10^6 bytes of UTF-8 input.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/kavel.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"

namespace {
std::string ReadText(const std::string& sFile) {
  std::ifstream in(sFile, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The first nBytes of the text, repeated as needed, cut after a line end.
std::string Prefix(const std::string& sText, size_t nBytes) {
  std::string sOut;
  while (sOut.size() < nBytes && !sText.empty()) sOut += sText;
  const size_t nEnd = sOut.find('\n', nBytes);
  sOut.resize(nEnd == std::string::npos ? sOut.size() : nEnd + 1);
  return sOut;
}

double BestSeconds(const std::function<void()>& run) {
  double dBest = 1e30;
  for (int k = 0; k < 3; ++k) {
    const clock_t t0 = clock();
    run();
    dBest = std::min(dBest, static_cast<double>(clock() - t0) / CLOCKS_PER_SEC);
  }
  return dBest;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string sRoot = argc > 1 ? argv[1] : KAVEL_BENCH_DATA_DIR;
  std::string sFile = argc > 2 ? argv[2] : KAVEL_BENCH_DATA_DIR "/bench-newwords/corpus.txt";
  std::string sText = ReadText(sFile);
  if (sText.empty()) {
    sFile = KAVEL_BENCH_TEXT_FILE;
    sText = ReadText(sFile);
  }
  if (sText.empty()) {
    fprintf(stderr, "document_bench: no text in %s\n", sFile.c_str());
    return 1;
  }
  if (KAVEL_Init(sRoot.c_str(), 1, nullptr) != 1) {
    fprintf(stderr, "document_bench: cannot start from %s: %s\n", sRoot.c_str(),
            KAVEL_GetLastErrorMsg());
    return 1;
  }
  CMainSystem* pSystem = g_pKAVEL;
  printf("text: %s\n", sFile.c_str());
  double dSeconds[2][3] = {};
  const size_t kSizes[2] = {1000000, 2000000};
  for (int k = 0; k < 2; ++k) {
    const std::string sDoc = Prefix(sText, kSizes[k]);
    const double dMB = sDoc.size() / 1e6;
    dSeconds[k][0] = BestSeconds([&] { pSystem->Process(sDoc.c_str(), 1, true); });
    dSeconds[k][1] = BestSeconds([&] { pSystem->GetKeyWords(sDoc.c_str(), 10, false); });
    dSeconds[k][2] = BestSeconds([&] { pSystem->GetSummary(sDoc.c_str(), 400, 0, false); });
    printf("%.2f MB: tagging alone %.2f s (%.2f MB/s); keywords %.2f s (%.2f MB/s); "
           "summary %.2f s (%.2f MB/s)\n",
           dMB, dSeconds[k][0], dMB / dSeconds[k][0], dSeconds[k][1], dMB / dSeconds[k][1],
           dSeconds[k][2], dMB / dSeconds[k][2]);
  }
  printf("2 MB / 1 MB time: tagging %.2f, keywords %.2f, summary %.2f\n",
         dSeconds[1][0] / dSeconds[0][0], dSeconds[1][1] / dSeconds[0][1],
         dSeconds[1][2] / dSeconds[0][2]);
  const std::string sDoc = Prefix(sText, kSizes[0]);
  printf("keywords: %s\n", pSystem->GetKeyWords(sDoc.c_str(), 10, false));
  printf("summary: %s\n", pSystem->GetSummary(sDoc.c_str(), 400, 0, false));
  KAVEL_Exit();
  return 0;
}
