// Engine exit.
#include <mutex>

#include "encoding/code_detect.h"
#include "encoding/code_tran.h"
#include "engine/buffer_manager.h"
#include "engine/data_set.h"
#include "engine/engine_state.h"
#include "engine/kavel.h"
#include "lexicon/pdat.h"
#include "lexicon/unigram.h"
#include "segment/engine_globals.h"
#include "engine/worker_pool.h"
#include "system/main_system.h"

void ReleaseEngine() {
  ReleaseDataSet();
  ReleaseWorkers();
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // g_pKAVEL is also slot 0 of g_vecKAVEL, so the loop skips it and it is deleted once below.
    for (unsigned int k = 0; g_vecKAVEL != nullptr && k < g_nCopyMemSize; ++k) {
      if (g_vecKAVEL[k] == g_pKAVEL) continue;
      delete g_vecKAVEL[k];
    }
    delete[] g_vecKAVEL;
    g_vecKAVEL = nullptr;
    g_nCopyMemSize = 0;
    delete g_pKAVEL;
    g_pKAVEL = nullptr;
  }
  delete g_pSentiScore;
  g_pSentiScore = nullptr;
  delete g_pSentiDict;
  g_pSentiDict = nullptr;
  delete g_pCodeTranslator;
  g_pCodeTranslator = nullptr;
  // The recognition model is destroyed only for encoding -1, the one case in which start-up
  // initialises it.
  if (g_nEncodeType == -1) CodeTrans_Destroy();
}

bool KAVEL_Exit() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Clearing the flag under the lock makes a second exit return false, and calls that test the
    // flag start giving their empty results.
    if (!g_bActive) return false;
    g_bActive = false;
  }
  ReleaseEngine();
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The start flag is cleared only after the release, so a new KAVEL_Init cannot begin while
    // objects are still being freed.
    g_bInitStart = false;
  }
  delete g_pBufManager;
  g_pBufManager = nullptr;
  return true;
}
