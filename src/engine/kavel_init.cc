// Engine start-up: flags, data directory, configuration, encoding, data set
// and the first processor.
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

#include "base/config_reader.h"
#include "base/data_manifest.h"
#include "base/file_problem.h"
#include "base/last_error.h"
#include "base/log.h"
#include "base/read_file.h"
#include "encoding/code_detect.h"
#include "encoding/code_tran.h"
#include "engine/buffer_manager.h"
#include "engine/caller_text.h"
#include "engine/data_set.h"
#include "engine/engine_state.h"
#include "engine/installed_data.h"
#include "engine/kavel.h"
#include "engine/start_checks.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"

namespace {
// A null or empty path falls back to the working directory, which is also kept in g_sDefaultDir;
// if getcwd fails the base is empty and the data path becomes "/Data".
std::string ResolveBaseDir(const char* sInitDirPath) {
  if (sInitDirPath != nullptr && sInitDirPath[0] != 0) return LocalePath(sInitDirPath);
  char sDir[1000] = {0};
  if (getcwd(sDir, sizeof(sDir)) == nullptr) sDir[0] = 0;
  g_sDefaultDir = sDir;
  return g_sDefaultDir;
}

// The comparison ignores case, so "ON", "On" and "on" all match.
bool IsValue(const std::string& sValue, const char* sExpected) {
  return strcasecmp(sValue.c_str(), sExpected) == 0;
}

// Applies the keys of the configuration text; false when the encoding could
// not be set up.
bool ApplyConfiguration(const char* sConfig, int encode, DataSetOptions& options) {
  std::string sValue;
  if (GetXMLItemValue(sConfig, "TagSet", sValue)) g_sTagset = sValue;
  if (GetXMLItemValue(sConfig, "POSDelimiter", sValue)) g_sPOSDelimiter = sValue;
  if (GetXMLItemValue(sConfig, "WordBoundary", sValue)) g_sWordBoundary = sValue;
  // Merge, Person and Tagger only move away from the defaults set in StartUp when the key holds
  // that exact value; any other value leaves the default.
  if (GetXMLItemValue(sConfig, "Merge", sValue) && IsValue(sValue, "on")) g_bWordMerged = true;
  if (GetXMLItemValue(sConfig, "Person", sValue) && IsValue(sValue, "off")) g_bNERPerson = false;
  if (GetXMLItemValue(sConfig, "Tagger", sValue) && IsValue(sValue, "off")) g_bPOSTagger = false;
  // These are assigned on every call, so a missing key means off; g_nGranularity becomes 1 for
  // "small" and 0 for anything else.
  g_bUserDictPrior = GetXMLItemValue(sConfig, "UserDictPrior", sValue) && IsValue(sValue, "on");
  g_nGranularity = GetXMLItemValue(sConfig, "Granularity", sValue) && IsValue(sValue, "small");

  g_pCodeTranslator = nullptr;
  // An encode value outside -1 to 4 becomes 0, for which neither branch below runs and no
  // translator is made; for example 7 is treated as 0.
  g_nEncodeType = (encode >= -1 && encode <= 4) ? encode : 0;
  if (g_nEncodeType == -1) {
    const std::string sModel = g_sDataPath + "/CodeTrans.model";
    std::string sProblem;
    // The model must both initialise and pass the data manifest check; a failure in either is
    // logged and put in the last error message.
    if (CodeTrans_Initialize(sModel.c_str()) != 0 ||
        !(sProblem = ManifestProblem(g_sDataPath, sModel)).empty()) {
      const std::string sText =
          FileFailureMessage("Fail read encoding recognition file ", sModel, sProblem);
      WriteError(sText);
      SetLastErrorMessage(sText);
      return false;
    }
  } else if (g_nEncodeType >= 1) {
    g_pCodeTranslator = new CCodeTran(g_sDataPath.c_str(), g_nEncodeType);
    // A translator reporting a status other than 1 is deleted and the table it could not open is
    // named in the error, so a failed start leaves no translator behind.
    if (g_pCodeTranslator->GetStatus() != 1) {
      const std::string& sFile = g_pCodeTranslator->GetFailedFile();
      SetLastErrorMessage(FileFailureMessage("Cannot open encoding table ", sFile,
                                             ManifestProblem(g_sDataPath, sFile)));
      delete g_pCodeTranslator;
      g_pCodeTranslator = nullptr;
      return false;
    }
  }

  options.bUserDict = GetXMLItemValue(sConfig, "UserDict", sValue) && IsValue(sValue, "on");
  options.bFieldDict = GetXMLItemValue(sConfig, "FieldDict", sValue) && IsValue(sValue, "on");
  options.bGranularity =
      GetXMLItemValue(sConfig, "GranularityContorl", sValue) && IsValue(sValue, "on");
  if (GetXMLItemValue(sConfig, "POS", sValue)) {
    if (IsValue(sValue, "None")) g_nPOSPresent = 0;
    else if (IsValue(sValue, "Upper")) g_nPOSPresent = 1;
  }
  options.bSentiment = GetXMLItemValue(sConfig, "Sentiment", sValue) && IsValue(sValue, "on");
  // Only the first character is tested, so any value starting with 't' or 'T' turns the combined
  // finer segmentation on.
  g_bFinerSegCombined = GetXMLItemValue(sConfig, "FinerSegCombined", sValue) &&
                        (sValue[0] == 't' || sValue[0] == 'T');
  return true;
}

// Everything up to the active flag; false on failure.
bool StartUp(const char* sInitDirPath, int encode) {
  g_sDataPath = ResolveBaseDir(sInitDirPath) + "/Data";
  // Every default is reset before the configuration is read, so an Init after an Exit does not
  // keep values from the earlier configuration.
  g_nPOSPresent = 2;
  g_sTagset.clear();
  g_sPOSDelimiter = "/";
  g_sWordBoundary = "  ";
  g_bWordMerged = false;
  g_bNERPerson = true;
  g_bPOSTagger = true;
  g_nPosMap = 0;

  const std::string sConfigFile = g_sDataPath + "/Configure.xml";
  char* sConfig = nullptr;
  const size_t nConfig = ReadFile(sConfigFile.c_str(), &sConfig);
  std::string sText;
  if (sConfig != nullptr) sText.assign(sConfig, nConfig);
  delete[] sConfig;
  // Logging defaults to on, so with no readable configuration file the error written below still
  // goes to the log.
  g_bLog = true;
  std::string sValue;
  if (nConfig > 0 && GetXMLItemValue(sText.c_str(), "Log", sValue) && IsValue(sValue, "off"))
    g_bLog = false;
  // <LogDir> names the folder of the log files instead of the working
  // directory.
  if (nConfig > 0 && GetXMLItemValue(sText.c_str(), "LogDir", sValue) && !sValue.empty())
    g_sLogPath = sValue;
  // A missing or empty configuration file fails start-up.
  if (nConfig == 0) {
    WriteError("Cannot Open Configure file " + sConfigFile);
    SetLastErrorMessage("Cannot Open Configure file " + sConfigFile);
    return false;
  }
  const std::string sProblem = ConfigurationProblem(sText);
  if (!sProblem.empty()) {
    const std::string sMessage = "Damaged configuration file " + sConfigFile + ": " + sProblem;
    WriteError(sMessage);
    SetLastErrorMessage(sMessage);
    return false;
  }
  // Stale temporary files in the data directory are removed before the data set loads.
  RemoveStaleTemporaryFiles(g_sDataPath);
  DataSetOptions options;
  if (!ApplyConfiguration(sText.c_str(), encode, options)) return false;
  if (!LoadDataSet(options)) return false;

  // The first processor is also slot 0 of a five-slot array whose other slots start null from the
  // value-initialising "()".
  g_pKAVEL = new CMainSystem();
  g_nCopyMemSize = 5;
  g_vecKAVEL = new CMainSystem*[g_nCopyMemSize]();
  g_vecKAVEL[0] = g_pKAVEL;
  g_pKAVEL->SetPOSmap(g_nPosMap);
  // The buffer manager is made only if none exists; KAVEL_Exit deletes it.
  if (g_pBufManager == nullptr) g_pBufManager = new CBufferManager();
  return true;
}
}  // namespace

// Returns 1 when the engine is active, whether already or after this call, and 0 otherwise with
// the reason in the last error message.
int KAVEL_Init(const char* sInitDirPath, int encode, const char* /*sReserved*/) {
  {
    // Testing and setting the flags in one step keeps two starting threads
    // from both passing.
    std::lock_guard<std::mutex> lock(g_mutex);
    // A second Init on a running engine returns 1 without loading again.
    if (g_bActive) return 1;
    if (g_bInitStart) {
      SetLastErrorMessage("Other thread is under initialization ");
      WriteLog("Other thread is under initialization ");
      return 0;
    }
    if (!CheckStartArguments(sInitDirPath, encode)) return 0;
    // The lock is released after setting the start flag, so the long load below runs without
    // holding g_mutex while other starters are turned away by the flag.
    g_bInitStart = true;
  }
  bool bStarted = false;
  try {
    bStarted = StartUp(sInitDirPath, encode);
  } catch (...) {
    SetLastErrorMessage("Out of memory while loading " + g_sDataPath);
    bStarted = false;
  }
  if (!bStarted) {
    // A failed start releases whatever was built before clearing the start flag, so a later Init
    // begins with nothing left over.
    ReleaseEngine();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_bInitStart = false;
    return 0;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  // The active flag goes up only after everything is loaded, so no call that tests it sees a
  // half-built engine.
  g_bActive = true;
  return 1;
}

const char* KAVEL_GetLastErrorMsg() { return GetLastErrorMessage(); }
