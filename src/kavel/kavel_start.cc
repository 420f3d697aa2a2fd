// Start-up and exit of the Kavel library, its last error and its results'
// release. Every exported call catches whatever the engine throws.
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "base/last_error.h"
#include "document/country_province.h"
#include "engine/caller_text.h"
#include "engine/installed_data.h"
#include "engine/kavel.h"
#include "kavel/caller_code.h"
#include "kavel/kavel.h"
#include "segment/engine_globals.h"

namespace {
std::mutex g_hStart;
const int kWorkingDirSize = 1000;
}  // namespace

int KV_Init(const char* data_dir, int encoding) {
  try {
    std::lock_guard<std::mutex> lock(g_hStart);
    if (g_bActive) return 1;
    if (encoding != KV_GBK && encoding != KV_UTF8) {
      SetFailure("KV_Init: unknown encoding " + std::to_string(encoding) +
                 " (0 GBK, 1 UTF-8)");
      return 0;
    }
    // The engine always reads GBK; the library converts UTF-8 itself.
    g_nCallerEncoding = encoding;
    // No folder given: the working directory when it holds a data set, else
    // the one installed beside the library.
    std::string sDefault;
    data_dir = StartUpDataRoot(data_dir, sDefault);
    std::string sDir;
    if (data_dir != nullptr && data_dir[0] != 0) {
      sDir = LocalePath(data_dir);
    } else {
      char sCwd[kWorkingDirSize];
      if (getcwd(sCwd, sizeof(sCwd)) != nullptr) sDir = sCwd;
    }
    if (KAVEL_Init(data_dir, 0, nullptr) != 1) return 0;
    SetFailure("");
    if (CountryDetect_Init(sDir.c_str()) == 0) {
      const std::string sReason = GetLastErrorMessage();
      KAVEL_Exit();
      SetFailure("KV_Init: cannot read the gazetteer in " + sDir + "/Data" +
                 (sReason.empty() ? std::string() : ": " + sReason));
      return 0;
    }
    return 1;
  } catch (...) {
    SetFailure("KV_Init: out of memory");
    return 0;
  }
}

void KV_Exit(void) {
  try {
    std::lock_guard<std::mutex> lock(g_hStart);
    if (!g_bActive) return;
    CountryDetect_Exit();
    KAVEL_Exit();
  } catch (...) {
  }
}

const char* KV_GetLastError(void) {
  try {
    return GetLastErrorMessage();
  } catch (...) {
    return "";
  }
}

void KV_Free(void* result) { free(result); }
