// The exported calls of the Vantrel library: a thin C layer over the engine.
// Every call catches whatever the engine throws and answers its empty result.
#include "vantrel/vantrel.h"

#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>

#include "base/log.h"
#include "document/country_province.h"
#include "document/key_word_finder.h"
#include "engine/caller_text.h"
#include "engine/installed_data.h"
#include "engine/kavel.h"
#include "engine/worker_pool.h"
#include "lexicon/pdat.h"
#include "lexicon/unigram.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"
#include "system/main_system.h"
#include "vantrel/sentiment_import.h"

// C linkage and default visibility export each call by its plain name even when the library hides
// other symbols.
#define VANTREL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// When the working directory's path does not fit, getcwd fails and the country detector gets an
// empty directory.
const int kWorkingDirSize = 1000;

// A handle is the address of the document's CKeyWordFinder; handle 0 becomes a null pointer.
CKeyWordFinder* Document(DOC_PARSER_HANDLE handle) {
  return reinterpret_cast<CKeyWordFinder*>(handle);
}

}  // namespace

VANTREL_EXPORT int VT_Init(const char* sInitDirPath, int nEncoding, const char* sReserved) {
  try {
    // The directory is found as start-up finds it (a path is a file-system
    // name, never converted to GBK).
    std::string sDefault;
    sInitDirPath = StartUpDataRoot(sInitDirPath, sDefault);
    std::string sDir;
    if (sInitDirPath != nullptr && sInitDirPath[0] != 0) {
      // The country detector receives the same root KAVEL_Init gets, converted with LocalePath, or
      // the working directory when the root is empty.
      sDir = LocalePath(sInitDirPath);
    } else {
      char sCwd[kWorkingDirSize];
      if (getcwd(sCwd, sizeof(sCwd)) != nullptr) sDir = sCwd;
    }
    // Arguments are checked before anything loads, so a bad encoding returns 0 without starting
    // the country detector.
    if (!CheckStartArguments(sInitDirPath, nEncoding)) return 0;
    if (CountryDetect_Init(sDir.c_str()) == 0) return 0;
    return KAVEL_Init(sInitDirPath, nEncoding, sReserved);
  } catch (...) {
    return 0;
  }
}

VANTREL_EXPORT void VT_Exit(void) {
  try {
    // The country detector stops before the engine, the reverse of VT_Init's order.
    CountryDetect_Exit();
    KAVEL_Exit();
  } catch (...) {
  }
}

VANTREL_EXPORT const char* VT_GetLastErrMsg(void) {
  try {
    return KAVEL_GetLastErrorMsg();
  } catch (...) {
    return "";
  }
}

VANTREL_EXPORT DOC_PARSER_HANDLE VT_ParseDocE(const char* sText, const char* sUserDefPos,
                                              bool bSummaryNeeded, unsigned int nFuncRequired) {
  try {
    if (sText == nullptr) {
      // The error log is written while holding g_mutex; a null text never reaches the engine.
      std::lock_guard<std::mutex> lock(g_mutex);
      WriteError("sText is null!");
      return 0;
    }
    if (!g_bActive) return 0;
    CWorkerLease worker;
    // Owned by unique_ptr until handed out, so the document is deleted if a later step throws.
    std::unique_ptr<CKeyWordFinder> pDoc(
        worker.System()->ParseDoc(sText, sUserDefPos, bSummaryNeeded, nFuncRequired));
    if (pDoc == nullptr) return 0;
    // Countries and provinces are added before conversion to the caller's encoding, so they are
    // converted along with the other elements.
    if (nFuncRequired != 0) GetCountryProvince(pDoc->GetVantrelData());
    worker.System()->ElementsToCallerEncoding(pDoc->GetVantrelData());
    return reinterpret_cast<DOC_PARSER_HANDLE>(pDoc.release());
  } catch (...) {
    return 0;
  }
}

VANTREL_EXPORT const char* VT_GetResult(DOC_PARSER_HANDLE handle, int nVantrelType) {
  try {
    return handle != 0 ? Document(handle)->GetExtractElement(nVantrelType) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

VANTREL_EXPORT int VT_GetSentimentScore(DOC_PARSER_HANDLE handle) {
  try {
    return handle != 0 ? Document(handle)->GetVantrelData()->sentiment_score : 0;
  } catch (...) {
    return 0;
  }
}

VANTREL_EXPORT void VT_ReleaseHandle(DOC_PARSER_HANDLE handle) {
  try {
    // Handle 0 deletes a null pointer, which does nothing.
    delete Document(handle);
  } catch (...) {
  }
}

VANTREL_EXPORT int VT_ComputeSentimentDoc(const char* sText) {
  try {
    if (sText == nullptr) return 0;
    // Mask 0x2000 requests only the score; a failed parse gives handle 0, which the next two calls
    // turn into score 0 and a no-op.
    const DOC_PARSER_HANDLE handle = VT_ParseDocE(sText, "", false, 0x2000);
    const int nScore = VT_GetSentimentScore(handle);
    VT_ReleaseHandle(handle);
    return nScore;
  } catch (...) {
    return 0;
  }
}

VANTREL_EXPORT unsigned int VT_ImportSentimentDict(const char* sFilename) {
  try {
    if (!g_bActive || sFilename == nullptr) return 0;
    const std::string sName = CallerFileName(sFilename);
    std::unique_ptr<CPDAT> pDict;
    std::unique_ptr<CUnigram> pScore;
    // Building and saving happen before the write scope is taken, so analyses are not held up by
    // file work, and a failure leaves the globals untouched.
    const unsigned int nCount = BuildSentimentTables(sName.c_str(), g_sDataPath, pDict, pScore);
    if (nCount == 0) return 0;
    // Analyses in progress finish on the tables they started with.
    CDictWriteScope writer;
    // The old tables are deleted and replaced only while the write scope is held.
    delete g_pSentiDict;
    delete g_pSentiScore;
    g_pSentiDict = pDict.release();
    g_pSentiScore = pScore.release();
    return nCount;
  } catch (...) {
    return 0;
  }
}

VANTREL_EXPORT unsigned int VT_ImportUserDict(const char* sFilename, bool bOverwite) {
  try {
    return KAVEL_ImportUserWords(sFilename, bOverwite);
  } catch (...) {
    return 0;
  }
}

VANTREL_EXPORT unsigned int VT_ImportKeyBlackList(const char* sFilename,
                                                  const char* sPOSBlacklist) {
  try {
    return KAVEL_ImportKeyBlackList(sFilename, sPOSBlacklist);
  } catch (...) {
    return 0;
  }
}

VANTREL_EXPORT int VT_AddUserWord(const char* sWord) {
  try {
    return KAVEL_AddUserWord(sWord);
  } catch (...) {
    return 0;
  }
}

VANTREL_EXPORT int VT_CleanUserWord(void) {
  try {
    return KAVEL_CleanUserWord();
  } catch (...) {
    return 0;
  }
}

VANTREL_EXPORT int VT_SaveTheUsrDic(void) {
  try {
    return KAVEL_SaveTheUsrDic();
  } catch (...) {
    return 0;
  }
}

VANTREL_EXPORT int VT_DelUsrWord(const char* sWord) {
  try {
    return KAVEL_DelUsrWord(sWord);
  } catch (...) {
    // -1 on a throw matches the value returned for a word that is not there.
    return -1;
  }
}

VANTREL_EXPORT bool GetCountryProvince(struct _tVantrelData* result) {
  try {
    AddCountriesAndProvinces(result);
    return true;
  } catch (...) {
    return true;
  }
}
