// The exported C interface of the classification library. Every call
// catches everything and returns its documented failure value.
#include "classifier/kaveltc.h"

#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "classifier/file_classifier.h"

namespace {
using kaveltc::ClassifierData;

std::mutex g_mutex;                                   // guards g_pData
std::shared_ptr<const ClassifierData> g_pData;        // null when not started
thread_local std::string g_sLastError;

std::shared_ptr<const ClassifierData> Current() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_pData;
}

int Fail(const std::string& sMessage, int nResult) {
  try {
    g_sLastError = sMessage;
  } catch (...) {
  }
  return nResult;
}
}  // namespace

extern "C" KAVELTC_API int KAVELTC_Init(const char* sDataPath, int nEncoding) {
  try {
    g_sLastError.clear();
    if (nEncoding != KAVELTC_ENCODING_GBK && nEncoding != KAVELTC_ENCODING_UTF8) {
      return Fail("Unknown encoding " + std::to_string(nEncoding) + ": 0 is GBK, 1 is UTF-8", 0);
    }
    auto pData = std::make_shared<ClassifierData>();
    std::string sError;
    if (!kaveltc::LoadClassifierData(sDataPath != nullptr ? sDataPath : "",
                                     nEncoding == KAVELTC_ENCODING_UTF8, pData.get(), &sError)) {
      return Fail(sError, 0);
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pData = std::move(pData);
    return 1;
  } catch (const std::bad_alloc&) {
    return Fail("Out of memory while loading the model", 0);
  } catch (...) {
    return Fail("Unexpected failure while loading the model", 0);
  }
}

extern "C" KAVELTC_API int KAVELTC_FileProcess(const char* sInputFile, const char* sResultFile,
                                               int nMode) {
  try {
    g_sLastError.clear();
    const std::shared_ptr<const ClassifierData> pData = Current();
    if (!pData) return Fail("KAVEL-TC is not started: call KAVELTC_Init first", -1);
    if (sInputFile == nullptr || *sInputFile == '\0') return Fail("No input file name given", -1);
    if (sResultFile == nullptr || *sResultFile == '\0') {
      return Fail("No result file name given", -1);
    }
    if (nMode != KAVELTC_MODE_FILE && nMode != KAVELTC_MODE_LINES) {
      return Fail("Unknown mode " + std::to_string(nMode) +
                      ": 0 classifies the whole file, 1 every line",
                  -1);
    }
    std::string sError;
    const int n = kaveltc::ClassifyFile(*pData, sInputFile, sResultFile,
                                        nMode == KAVELTC_MODE_LINES, &sError);
    return n < 0 ? Fail(sError, -1) : n;
  } catch (const std::bad_alloc&) {
    return Fail("Out of memory while classifying", -1);
  } catch (...) {
    return Fail("Unexpected failure while classifying", -1);
  }
}

extern "C" KAVELTC_API const char* KAVELTC_GetLastErrorMsg(void) {
  try {
    return g_sLastError.c_str();
  } catch (...) {
    return "";
  }
}

extern "C" KAVELTC_API void KAVELTC_Exit(void) {
  try {
    std::shared_ptr<const ClassifierData> pOld;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      pOld.swap(g_pData);
    }
    // The model is freed here, or by the last call still using it.
  } catch (...) {
  }
}
