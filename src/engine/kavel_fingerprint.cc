// The fingerprint call of the engine interface.
#include "engine/kavel.h"
#include "engine/worker_pool.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"

unsigned long KAVEL_FingerPrint(const char* sLine) {
  if (!g_bActive || sLine == nullptr) return 0;
  try {
    CWorkerLease worker;
    return worker.System()->GetFinger(sLine);
  } catch (...) {
    return 0;
  }
}
