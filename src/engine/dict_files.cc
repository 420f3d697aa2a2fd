/*
 * Helpers for data-directory paths, error logging and saving a group of files together.
 * SaveFileGroup has each writer write its file under a temporary name with the suffix
 * ".saving<pid>", renames the temporary files onto their targets only when every writer succeeded,
 * and on any failure reports through LogSaveFailure and deletes the temporary names. Both logging
 * helpers hold g_mutex while calling WriteError.
 */
#include "engine/dict_files.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "base/last_error.h"
#include "base/log.h"
#include "segment/engine_globals.h"

std::string DataFilePath(const char* sName) { return g_sDataPath + "/" + sName; }

void LogSaveFailure(const char* sWhat, const std::string& sPath) {
  const std::string sText = std::string("Cannot Save ") + sWhat + " " + sPath;
  SetLastErrorMessage(sText);
  std::lock_guard<std::mutex> lock(g_mutex);
  WriteError(sText);
}

void LogOpenFailure(const char* sFilename) {
  std::lock_guard<std::mutex> lock(g_mutex);
  WriteError(std::string("Failed Open file ") + (sFilename != nullptr ? sFilename : ""));
}

bool SaveFileGroup(
    const char* sWhat,
    const std::vector<std::pair<std::string, std::function<bool(const char*)>>>& vecFiles) {
  // The process id keeps concurrent processes apart, e.g. "UserDict.pdat.saving1234".
  const std::string sSuffix = ".saving" + std::to_string(getpid());
  size_t nSaved = 0;
  for (; nSaved < vecFiles.size(); ++nSaved) {
    const std::string sTemp = vecFiles[nSaved].first + sSuffix;
    // The first writer returning false stops the loop, leaving nSaved at its index.
    if (!vecFiles[nSaved].second(sTemp.c_str())) break;
  }
  bool bDone = nSaved == vecFiles.size();
  for (size_t k = 0; bDone && k < vecFiles.size(); ++k) {
    const std::string sTemp = vecFiles[k].first + sSuffix;
    if (rename(sTemp.c_str(), vecFiles[k].first.c_str()) != 0) {
      LogSaveFailure(sWhat, vecFiles[k].first);
      bDone = false;
    }
  }
  if (!bDone) {
    // nSaved below the size means a writer failed, so its target is reported here; rename failures
    // were reported above.
    if (nSaved < vecFiles.size()) LogSaveFailure(sWhat, vecFiles[nSaved].first);
    for (const auto& file : vecFiles) remove((file.first + sSuffix).c_str());
  }
  return bDone;
}
