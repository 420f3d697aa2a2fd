// The pool of workers through which processing calls reach a processor.
//
// A processor (CMainSystem) must not be used by two threads at once, so each
// call borrows a worker, which owns one processor, for its duration. Taking a
// worker pops the most recently returned free one (one short lock, never a
// walk over the pool and never a wait); when none is free a new worker and
// processor are made. Workers live until exit, so the pool size is the
// largest number of calls that ever ran at the same time.
//
// Locks: g_hWoker guards the worker list, the free list and every worker's
// availability; g_mutex guards the processor slots g_vecKAVEL. Neither is
// held while the other is taken, nor while a dictionary scope is waited for.
#ifndef KAVEL_ENGINE_WORKER_POOL_H_
#define KAVEL_ENGINE_WORKER_POOL_H_

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "segment/live_dicts.h"
#include "system/result.h"

class CMainSystem;

class CKAVEL {
 public:
  // Makes a processor with the current POS map and puts it in the first free
  // slot of g_vecKAVEL from 1 upwards, growing the array by 5 when full. The
  // engine must be active. The new worker is available.
  CKAVEL();
  // While the engine is active, destroys the processor and frees its slot;
  // after exit has begun the processors are destroyed with the slot array.
  ~CKAVEL();
  CKAVEL(const CKAVEL&) = delete;
  CKAVEL& operator=(const CKAVEL&) = delete;

  // false takes the worker: true when the caller now holds it, false when it
  // was held already. true gives it back and answers true.
  bool SetAvailable(bool bAvailable);
  bool IsAvailable() const;
  // The worker's slot in g_vecKAVEL; never 0, which is the first processor's.
  unsigned int GetHandle() const { return m_nHandle; }
  CMainSystem* GetSystem() const { return m_pSystem; }

  // The processor's calls with their results copied into kept arrays
  // (buffer_manager.h), so they survive the worker's next call.
  const char* ParagraphProcess(const char* sParagraph, int bPOStagged);
  const result_t* ParagraphProcessA(const char* sParagraph, int* pResultCount, bool bUserDict);
  double FileProcess(const char* sSourceFilename, const char* sResultFilename, int bPOStagged);
  const char* WordFreqStat(const char* sText, bool bStopRemove);

 private:
  friend CKAVEL* GetActiveInstance();

  unsigned int m_nHandle = 0;
  bool m_bAvailable = true;  // not lent out
  int m_nThreadCount = 0;    // callers holding the worker: 0 or 1
  CMainSystem* m_pSystem = nullptr;
};

// Returns a worker that the caller now holds, making one when none is free.
// Give it back with SetAvailable(true). Throws std::bad_alloc when no
// processor can be made.
CKAVEL* GetActiveInstance();

// Number of workers made since start-up.
size_t GetWorkerCount();

// Destroys every worker (exit, after the active flag is cleared; the
// processors go with the slot array).
void ReleaseWorkers();

// Serialises the calls that share the first processor g_pKAVEL (the word
// count and record copy pair, the batch new-word calls).
extern std::mutex g_hFirstProcessor;

// Borrows a worker for one call and gives it back at the end of the scope.
// With bReadDicts (the usual case) the call also reads the changeable
// dictionaries inside one read scope (segment/live_dicts.h) for its whole
// duration; calls that run long over many lines (file processing) leave
// that to the processor, which takes one scope per line.
class CWorkerLease {
 public:
  explicit CWorkerLease(bool bReadDicts = true);
  ~CWorkerLease();
  CWorkerLease(const CWorkerLease&) = delete;
  CWorkerLease& operator=(const CWorkerLease&) = delete;

  CKAVEL* operator->() const { return m_pWorker; }
  CKAVEL* Worker() const { return m_pWorker; }
  CMainSystem* System() const { return m_pWorker->GetSystem(); }

 private:
  CKAVEL* m_pWorker;
  std::optional<CDictReadScope> m_dicts;
};

#endif  // KAVEL_ENGINE_WORKER_POOL_H_
