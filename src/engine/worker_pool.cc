/*
 * Workers each own one processor (CMainSystem) registered in a slot of g_vecKAVEL.
 * GetActiveInstance pops the last free worker or builds a new one and records it. CWorkerLease
 * borrows a worker and returns it through SetAvailable(true), which pushes it back on the free
 * list. g_hWoker guards the worker and free lists and the availability fields; g_mutex guards the
 * slots.
 */
#include "engine/worker_pool.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "engine/buffer_manager.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"

namespace {
// Every worker made since start-up (g_vecWorker), and those not lent out,
// most recently returned last. Both under g_hWoker.
std::vector<CKAVEL*> g_vecWorker;
std::vector<CKAVEL*> g_vecFreeWorker;

const unsigned int kSlotStep = 5;
}  // namespace

CKAVEL::CKAVEL() {
  // Held in a unique_ptr so that a throw before it reaches its slot still frees it.
  std::unique_ptr<CMainSystem> pSystem;
  {
    // The new processor's stages look at the changeable dictionaries.
    CDictReadScope dicts;
    pSystem.reset(new CMainSystem());
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  pSystem->SetPOSmap(g_nPosMap);
  // The search starts at 1 because slot 0 belongs to the first processor.
  unsigned int nSlot = 1;
  while (nSlot < g_nCopyMemSize && g_vecKAVEL[nSlot] != nullptr) ++nSlot;
  // For example, with size 6 and slots 1-5 full, the worker takes slot 6 of a new, null-filled
  // array of 11 that holds copies of entries 0-5.
  if (nSlot >= g_nCopyMemSize) {
    nSlot = g_nCopyMemSize;
    CMainSystem** pGrown = new CMainSystem*[g_nCopyMemSize + kSlotStep]();
    for (unsigned int k = 0; k < g_nCopyMemSize; ++k) pGrown[k] = g_vecKAVEL[k];
    delete[] g_vecKAVEL;
    g_vecKAVEL = pGrown;
    g_nCopyMemSize += kSlotStep;
  }
  m_pSystem = pSystem.release();
  g_vecKAVEL[nSlot] = m_pSystem;
  m_nHandle = nSlot;
}

CKAVEL::~CKAVEL() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // After exit has begun, the processors are destroyed with the slot array, so nothing is touched
  // here.
  if (!g_bActive) return;
  delete m_pSystem;
  // The slot is cleared only if it still points at this processor.
  if (m_nHandle < g_nCopyMemSize && g_vecKAVEL[m_nHandle] == m_pSystem) g_vecKAVEL[m_nHandle] = nullptr;
}

bool CKAVEL::SetAvailable(bool bAvailable) {
  std::lock_guard<std::mutex> lock(g_hWoker);
  if (bAvailable) {
    if (m_bAvailable) return true;
    m_nThreadCount = 0;
    m_bAvailable = true;
    // Pushed at the back, so the next GetActiveInstance takes the most recently returned worker.
    g_vecFreeWorker.push_back(this);
    return true;
  }
  if (!m_bAvailable) return false;
  m_bAvailable = false;
  m_nThreadCount = 1;
  // Searches from the back, where recently returned workers sit, and removes only the first match
  // found.
  for (size_t k = g_vecFreeWorker.size(); k-- > 0;) {
    if (g_vecFreeWorker[k] != this) continue;
    g_vecFreeWorker.erase(g_vecFreeWorker.begin() + k);
    break;
  }
  return true;
}

bool CKAVEL::IsAvailable() const {
  std::lock_guard<std::mutex> lock(g_hWoker);
  return m_bAvailable && m_nThreadCount == 0;
}

CKAVEL* GetActiveInstance() {
  {
    std::lock_guard<std::mutex> lock(g_hWoker);
    if (!g_vecFreeWorker.empty()) {
      CKAVEL* pWorker = g_vecFreeWorker.back();
      g_vecFreeWorker.pop_back();
      pWorker->m_bAvailable = false;
      pWorker->m_nThreadCount = 1;
      return pWorker;
    }
  }
  // Built outside g_hWoker, because the constructor takes a read scope and g_mutex. The unique_ptr
  // frees it if the push_back throws.
  std::unique_ptr<CKAVEL> pWorker(new CKAVEL());
  std::lock_guard<std::mutex> lock(g_hWoker);
  g_vecWorker.push_back(pWorker.get());
  pWorker->m_bAvailable = false;
  pWorker->m_nThreadCount = 1;
  return pWorker.release();
}

size_t GetWorkerCount() {
  std::lock_guard<std::mutex> lock(g_hWoker);
  return g_vecWorker.size();
}

void ReleaseWorkers() {
  std::vector<CKAVEL*> vecWorker;
  {
    std::lock_guard<std::mutex> lock(g_hWoker);
    vecWorker.swap(g_vecWorker);
    g_vecFreeWorker.clear();
  }
  // Deleted outside the lock. Each worker in the former list is deleted once.
  for (CKAVEL* pWorker : vecWorker) delete pWorker;
}

CWorkerLease::CWorkerLease(bool bReadDicts) : m_pWorker(GetActiveInstance()) {
  if (bReadDicts) m_dicts.emplace();
}

CWorkerLease::~CWorkerLease() {
  // The read scope ends before the worker is returned, so a returned worker never carries one.
  m_dicts.reset();
  m_pWorker->SetAvailable(true);
}

const char* CKAVEL::ParagraphProcess(const char* sParagraph, int bPOStagged) {
  const char* sResult = m_pSystem->Process(sParagraph, bPOStagged, true);
  // A null result becomes an empty kept string, so callers never get null.
  return sResult != nullptr ? KeepCopy(sResult, strlen(sResult)) : KeepCopy("", 0);
}

const result_t* CKAVEL::ParagraphProcessA(const char* sParagraph, int* pResultCount,
                                          bool bUserDict) {
  std::string sTrans;
  const int nCount = m_pSystem->ProcessA(sParagraph, sTrans, true, bUserDict, false);
  int nRecords = 0;
  const result_t* pRecords = m_pSystem->GetResult(&nRecords);
  // A nonpositive count or no records gives null, with *pResultCount set to 0.
  if (nCount <= 0 || nRecords <= 0) {
    if (pResultCount != nullptr) *pResultCount = 0;
    return nullptr;
  }
  if (pResultCount != nullptr) *pResultCount = nRecords;
  // The records are copied byte for byte into a kept array, so they outlive the processor's next
  // call.
  const char* pCopy = KeepCopy(reinterpret_cast<const char*>(pRecords), sizeof(result_t) * nRecords);
  return reinterpret_cast<const result_t*>(pCopy);
}

double CKAVEL::FileProcess(const char* sSourceFilename, const char* sResultFilename,
                           int bPOStagged) {
  return m_pSystem->FileProcess(sSourceFilename, sResultFilename, bPOStagged);
}

const char* CKAVEL::WordFreqStat(const char* sText, bool bStopRemove) {
  const char* sResult = m_pSystem->WordFreqStat(sText, bStopRemove);
  return sResult != nullptr ? KeepCopy(sResult, strlen(sResult)) : KeepCopy("", 0);
}
