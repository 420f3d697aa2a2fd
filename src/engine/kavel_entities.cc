// The entity call of the engine interface.
#include <cstring>
#include <string>
#include <vector>

#include "engine/buffer_manager.h"
#include "engine/kavel.h"
#include "engine/worker_pool.h"
#include "entity/entity_model.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"

// The count is zeroed before anything else, so every early return, including an inactive engine or
// a null paragraph, leaves the caller with 0 alongside the null pointer.
const entity_t* KAVEL_ParagraphEntities(const char* sParagraph, int* pCount) {
  if (pCount != nullptr) *pCount = 0;
  if (!g_bActive || sParagraph == nullptr) return nullptr;
  try {
    CWorkerLease worker;
    CMainSystem* pSystem = worker->GetSystem();
    std::string sTrans;
    // Entity output is on only around this one ProcessA call, so the worker goes back to the pool
    // with it switched off.
    pSystem->SetEntityOutput(true);
    const int nCount = pSystem->ProcessA(sParagraph, sTrans, true, true, false);
    pSystem->SetEntityOutput(false);
    int nRecords = 0;
    const result_t* pRecords = pSystem->GetResult(&nRecords);
    std::vector<entity_t> vecOut;
    const int nTextLen = static_cast<int>(strlen(sParagraph));
    for (const EntitySpan& span : pSystem->GetEntities()) {
      // A span is used only when processing gave records and both of its ends index into the
      // record array; a span with nFirst below 0 or nLast at or past nRecords is skipped.
      if (nCount <= 0 || span.nFirst < 0 || span.nLast >= nRecords) continue;
      entity_t entity;
      memset(&entity, 0, sizeof(entity));
      int nEnd;
      EntityBytes(span, pRecords, &entity.start, &nEnd);
      entity.length = nEnd - entity.start;
      // The bound is written as start > length of text minus entity length so that start plus
      // length cannot overflow; with a 10-byte text, start 7 and length 4 gives 7 > 6 and the span
      // is dropped.
      if (entity.start < 0 || entity.length <= 0 || entity.start > nTextLen - entity.length) continue;
      entity.type = span.nType;
      // strncpy copies at most one byte less than the field, and the memset above leaves that last
      // byte zero, so the type name always ends in a terminator.
      strncpy(entity.sType, EntityTypeName(span.nType), sizeof(entity.sType) - 1);
      vecOut.push_back(entity);
    }
    if (vecOut.empty()) return nullptr;
    if (pCount != nullptr) *pCount = static_cast<int>(vecOut.size());
    // The entities are copied as raw bytes into a kept buffer, so the returned array outlives both
    // the vector and the worker lease.
    return reinterpret_cast<const entity_t*>(
        KeepCopy(reinterpret_cast<const char*>(vecOut.data()), sizeof(entity_t) * vecOut.size()));
  } catch (...) {
    if (pCount != nullptr) *pCount = 0;
    return nullptr;
  }
}
