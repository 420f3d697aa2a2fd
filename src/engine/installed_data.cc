/*
 * Finds the engine's data set and checks start-up arguments. InstalledDataRoot locates the binary
 * carrying this code and looks for "../share/kavel" beside it. StartUpDataRoot prefers the given
 * path, then the working directory, then that installed root. CheckStartArguments stores a last
 * error message when the encoding or the "Data" directory is bad.
 */
#include "engine/installed_data.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/last_error.h"
#include "engine/caller_text.h"

namespace {
// A directory counts as a data set when "Data/Configure.xml" below it can be stat'ed.
bool HoldsDataSet(const std::string& sDir) {
  struct stat info;
  return stat((sDir + "/Data/Configure.xml").c_str(), &info) == 0;
}
}  // namespace

std::string InstalledDataRoot() {
  Dl_info info;
  // dladdr on this function's own address yields the file of the library or program it was loaded
  // from.
  if (dladdr(reinterpret_cast<void*>(&InstalledDataRoot), &info) == 0 ||
      info.dli_fname == nullptr)
    return std::string();
  std::string sDir = info.dli_fname;
  const size_t nSlash = sDir.find_last_of('/');
  sDir = nSlash == std::string::npos ? std::string(".") : sDir.substr(0, nSlash);
  // A file directly under "/" leaves an empty prefix, so the root becomes "//../share/kavel".
  if (sDir.empty()) sDir = "/";
  const std::string sRoot = sDir + "/../share/kavel";
  return HoldsDataSet(sRoot) ? sRoot : std::string();
}

const char* StartUpDataRoot(const char* sInitDirPath, std::string& sStore) {
  if (sInitDirPath != nullptr && sInitDirPath[0] != 0) return sInitDirPath;
  // Returning the null or empty sInitDirPath makes start-up use the working directory.
  if (HoldsDataSet(".")) return sInitDirPath;
  sStore = InstalledDataRoot();
  // The returned pointer is sStore's buffer, valid only while sStore lives unchanged.
  return sStore.empty() ? sInitDirPath : sStore.c_str();
}

bool CheckStartArguments(const char* sInitDirPath, int nEncoding) {
  std::string sMessage;
  if (nEncoding < -1 || nEncoding > 4) {
    sMessage = "Unknown encoding " + std::to_string(nEncoding) +
               ": 0 GBK, 1 UTF-8, 2 BIG5, 3 and 4 the further tables, -1 recognised per text";
  } else {
    std::string sRoot;
    if (sInitDirPath != nullptr && sInitDirPath[0] != 0) {
      sRoot = LocalePath(sInitDirPath);
    } else {
      char sCwd[4096];
      // When getcwd fails, messages name "." instead of the directory.
      sRoot = getcwd(sCwd, sizeof(sCwd)) != nullptr ? sCwd : ".";
    }
    const std::string sData = sRoot + "/Data";
    struct stat info;
    if (stat(sData.c_str(), &info) != 0) {
      sMessage = "No data set in " + sRoot + ": " + sData + ": " + strerror(errno);
    } else if (!S_ISDIR(info.st_mode)) {
      sMessage = "No data set in " + sRoot + ": " + sData + " is not a directory";
    }
  }
  if (sMessage.empty()) return true;
  SetLastErrorMessage(sMessage);
  return false;
}
