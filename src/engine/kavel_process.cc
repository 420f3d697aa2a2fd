// The processing calls of the engine interface.
//
// Each call checks the active flag, borrows a worker (or the first processor)
// and copies the result into a kept array before the worker goes back. No
// exception leaves a call: a failure gives the call's empty result.
#include <cstring>
#include <mutex>
#include <string>

#include "base/read_file.h"
#include "engine/buffer_manager.h"
#include "engine/caller_text.h"
#include "engine/kavel.h"
#include "engine/worker_pool.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"
#include "system/main_system.h"

std::mutex g_hFirstProcessor;

namespace {
const char* KeptEmpty() { return KeepCopy("", 0); }
}  // namespace

const char* KAVEL_ParagraphProcess(const char* sParagraph, int bPOStagged) {
  if (!g_bActive) return KeptEmpty();
  try {
    CWorkerLease worker;
    return worker->ParagraphProcess(sParagraph, bPOStagged);
  } catch (...) {
    return KeptEmpty();
  }
}

const result_t* KAVEL_ParagraphProcessA(const char* sParagraph, int* pResultCount,
                                        bool bUserDict) {
  if (pResultCount != nullptr) *pResultCount = 0;
  if (!g_bActive) return nullptr;
  try {
    CWorkerLease worker;
    return worker->ParagraphProcessA(sParagraph, pResultCount, bUserDict);
  } catch (...) {
    if (pResultCount != nullptr) *pResultCount = 0;
    return nullptr;
  }
}

int KAVEL_GetParagraphProcessAWordCount(const char* sParagraph) {
  if (!g_bActive || g_pKAVEL == nullptr) return 0;
  try {
    std::lock_guard<std::mutex> lock(g_hFirstProcessor);
    std::string sTrans;
    return g_pKAVEL->ProcessA(sParagraph, sTrans, true, true, false);
  } catch (...) {
    return 0;
  }
}

void KAVEL_ParagraphProcessAW(int nCount, result_t* result) {
  if (!g_bActive || g_pKAVEL == nullptr || result == nullptr) return;
  std::lock_guard<std::mutex> lock(g_hFirstProcessor);
  int nRecords = 0;
  const result_t* pRecords = g_pKAVEL->GetResult(&nRecords);
  if (nCount != nRecords || nRecords <= 0) return;
  memcpy(result, pRecords, sizeof(result_t) * nRecords);
}

double KAVEL_FileProcess(const char* sSourceFilename, const char* sResultFilename,
                         int bPOStagged) {
  if (!g_bActive || sSourceFilename == nullptr || sResultFilename == nullptr) return 0;
  try {
    const std::string sSource = LocalePath(sSourceFilename);
    const std::string sResult = LocalePath(sResultFilename);
    // The processor reads the dictionaries one line at a time, so changes
    // are not held up for the length of a file.
    CWorkerLease worker(false);
    return worker->FileProcess(sSource.c_str(), sResult.c_str(), bPOStagged);
  } catch (...) {
    return 0;
  }
}

const char* KAVEL_WordFreqStat(const char* sText, bool bStopRemove) {
  if (!g_bActive) return KeptEmpty();
  try {
    CWorkerLease worker;
    return worker->WordFreqStat(sText, bStopRemove);
  } catch (...) {
    return KeptEmpty();
  }
}

const char* KAVEL_FileWordFreqStat(const char* sFilename, bool bStopRemove) {
  if (!g_bActive || sFilename == nullptr) return KeptEmpty();
  char* sText = nullptr;
  try {
    const std::string sName = CallerFileName(sFilename);
    const size_t nLen = ReadFile(sName.c_str(), &sText);
    const char* sResult = nLen > 0 && sText != nullptr ? KAVEL_WordFreqStat(sText, bStopRemove)
                                                        : KeptEmpty();
    delete[] sText;
    return sResult;
  } catch (...) {
    delete[] sText;
    return KeptEmpty();
  }
}
