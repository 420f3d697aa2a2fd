// Keyword and new-word calls of the engine interface, and the batch on the
// first processor.
#include <cstring>
#include <mutex>
#include <string>

#include "engine/buffer_manager.h"
#include "engine/kavel.h"
#include "engine/worker_pool.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"
#include "system/main_system.h"

namespace {
const char* KeptEmpty() { return KeepCopy("", 0); }

const char* Kept(const char* sResult) {
  return sResult != nullptr ? KeepCopy(sResult, strlen(sResult)) : KeptEmpty();
}

// Runs a request on a borrowed worker and keeps a copy of its result. File
// requests read the changeable dictionaries one line at a time.
template <typename Request>
const char* OnWorker(bool bFile, Request request) {
  if (!g_bActive) return KeptEmpty();
  try {
    CWorkerLease worker(!bFile);
    return Kept(request(worker.System()));
  } catch (...) {
    return KeptEmpty();
  }
}
}  // namespace

const char* KAVEL_GetKeyWords(const char* sLine, int nMaxKeyLimit, bool bWeightOut) {
  return OnWorker(false, [&](CMainSystem* p) { return p->GetKeyWords(sLine, nMaxKeyLimit, bWeightOut); });
}

const char* KAVEL_GetFileKeyWords(const char* sLine, int nMaxKeyLimit, bool bWeightOut) {
  return OnWorker(true, [&](CMainSystem* p) { return p->GetFileKeyWords(sLine, nMaxKeyLimit, bWeightOut); });
}

const char* KAVEL_GetNewWords(const char* sLine, int nMaxKeyLimit, bool bWeightOut) {
  return OnWorker(false, [&](CMainSystem* p) { return p->GetNewWords(sLine, nMaxKeyLimit, bWeightOut); });
}

const char* KAVEL_GetFileNewWords(const char* sLine, int nMaxKeyLimit, bool bWeightOut) {
  return OnWorker(true, [&](CMainSystem* p) { return p->GetFileNewWords(sLine, nMaxKeyLimit, bWeightOut); });
}

int KAVEL_NWI_Start() {
  if (!g_bActive || g_pKAVEL == nullptr) return 0;
  std::lock_guard<std::mutex> lock(g_hFirstProcessor);
  return g_pKAVEL->NWI_Start() ? 1 : 0;
}

size_t KAVEL_NWI_AddFile(const char* sFilename) {
  if (!g_bActive || g_pKAVEL == nullptr) return 0;
  try {
    std::lock_guard<std::mutex> lock(g_hFirstProcessor);
    return g_pKAVEL->NWI_AddFile(sFilename);
  } catch (...) {
    return 0;
  }
}

size_t KAVEL_NWI_AddMem(const char* sText) {
  if (!g_bActive || g_pKAVEL == nullptr) return 0;
  try {
    std::lock_guard<std::mutex> lock(g_hFirstProcessor);
    return g_pKAVEL->NWI_AddMem(sText);
  } catch (...) {
    return 0;
  }
}

int KAVEL_NWI_Complete() {
  if (!g_bActive || g_pKAVEL == nullptr) return 0;
  std::lock_guard<std::mutex> lock(g_hFirstProcessor);
  return g_pKAVEL->NWI_Complete() ? 1 : 0;
}

const char* KAVEL_NWI_GetResult(bool bWeightOut) {
  if (!g_bActive || g_pKAVEL == nullptr) return EmptyLine();
  try {
    std::lock_guard<std::mutex> lock(g_hFirstProcessor);
    return Kept(g_pKAVEL->NWI_GetResult(bWeightOut));
  } catch (...) {
    return KeptEmpty();
  }
}

const char* KAVEL_NWI_GetKeyWordResult(int nMaxKeyLimit, bool bWeightOut) {
  if (!g_bActive || g_pKAVEL == nullptr) return EmptyLine();
  try {
    std::lock_guard<std::mutex> lock(g_hFirstProcessor);
    return Kept(g_pKAVEL->NWI_GetKeyWordResult(nMaxKeyLimit, bWeightOut));
  } catch (...) {
    return KeptEmpty();
  }
}

unsigned int KAVEL_NWI_Result2UserDict() {
  if (!g_bActive || g_pKAVEL == nullptr) return 0;
  try {
    std::vector<_tWordAV> vecWords;
    {
      std::lock_guard<std::mutex> lock(g_hFirstProcessor);
      vecWords = g_pKAVEL->NWI_Result2UserDict();
    }
    // The records are GBK: they go into the user dictionary as they are. A
    // word with a blank cannot be a "word tag" entry and is left out.
    unsigned int nAdded = 0;
    for (const _tWordAV& word : vecWords) {
      if (word.word.find(' ') != std::string::npos) continue;
      if (AddUserEntry((word.word + " " + word.pos).c_str()) > 0) ++nAdded;
    }
    // A failed save keeps the words in memory (a later call saves them) and
    // reports 0, the last error message naming the file.
    if (nAdded > 0 && KAVEL_SaveTheUsrDic() != 1) return 0;
    return nAdded;
  } catch (...) {
    return 0;
  }
}
