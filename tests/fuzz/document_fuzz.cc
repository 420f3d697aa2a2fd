// Fuzz target: arbitrary text, limits and flags through the new-word call of
// the library (OB_GetNewWords), the keyword request, the summary and the
// batch.
//
// Build and run like process_fuzz (see there), with the target document_fuzz:
//   cmake --build build-fuzz --target document_fuzz
//   KAVEL_DATA_DIR=build/Data build-fuzz/tests/fuzz/document_fuzz \
//       -max_total_time=300 -max_len=4096 -detect_leaks=0 /tmp/doc-corpus tests/fuzz/doc_corpus
//
// Input: byte 0 the request and flags, byte 1 the entry limit (as a signed
// byte: -128..127, so -1 and other negative limits occur), byte 2 the
// summary budget; the rest is the text, up to its first NUL byte. The engine
// runs in UTF-8 mode, so broken UTF-8 meets the translator too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <json/json.h>

#include "engine/kavel.h"
#include "orbisk/orbisk.h"
#include "segment/engine_globals.h"
#include "system/data_dir.h"
#include "system/main_system.h"

namespace {
int g_nBatchTexts = 0;

// A result must be a string; the JSON form must parse into an array (or be
// "null"); every entry of the text form holds its tag after a "/".
void CheckResult(const char* sResult, bool bJson) {
  if (sResult == nullptr) __builtin_trap();
  if (sResult[0] == 0) return;
  if (bJson) {
    Json::Value root;
    Json::Reader reader;
    if (!reader.parse(sResult, root) || !(root.isArray() || root.isNull())) __builtin_trap();
    return;
  }
  const char* p = sResult;
  while (*p != 0) {
    const char* pHash = strchr(p, '#');
    const size_t nLen = pHash != nullptr ? static_cast<size_t>(pHash - p) : strlen(p);
    if (memchr(p, '/', nLen) == nullptr) __builtin_trap();
    p += nLen + (pHash != nullptr ? 1 : 0);
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  const std::string sRoot = InitPathOfDataSet();
  if (OB_Init(sRoot.c_str(), 1, nullptr) != 1) {
    fprintf(stderr, "cannot start the engine on %s: %s\n", sRoot.c_str(), OB_GetLastErrorMsg());
    abort();
  }
  // Workers live until exit: stop the engine before the leak check runs.
  atexit([] { OB_Exit(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize < 3) return 0;
  const uint8_t nMode = pData[0];
  const int nLimit = static_cast<int8_t>(pData[1]);
  const int nBudget = static_cast<int8_t>(pData[2]) * 8;
  const std::string sText(reinterpret_cast<const char*>(pData + 3), nSize - 3);
  const char* sLine = sText.c_str();
  const bool bJson = (nMode & 0x10) != 0;
  switch (nMode & 3) {
    case 0:
      CheckResult(OB_GetNewWords(sLine, nLimit, bJson), bJson);
      break;
    case 1:
      CheckResult(KAVEL_GetKeyWords(sLine, nLimit, bJson), bJson);
      break;
    case 2: {
      const double dRatio = (nMode & 0x20) != 0 ? (nMode >> 6) / 3.0 : 0;
      if (g_pKAVEL->GetSummary(sLine, nBudget, dRatio, (nMode & 0x40) != 0) == nullptr)
        __builtin_trap();
      break;
    }
    default:
      if (g_nBatchTexts++ % 50 == 0) OB_Batch_Start();
      OB_Batch_AddMem(sLine);
      if ((nMode & 0x20) != 0) CheckResult(OB_Batch_GetResult(bJson), bJson);
      if ((nMode & 0x40) != 0) CheckResult(KAVEL_NWI_GetKeyWordResult(nLimit, bJson), bJson);
      break;
  }
  return 0;
}
