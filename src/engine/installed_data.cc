#include "engine/installed_data.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace {
bool HoldsDataSet(const std::string& sDir) {
  struct stat info;
  return stat((sDir + "/Data/Configure.xml").c_str(), &info) == 0;
}
}  // namespace

std::string InstalledDataRoot() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&InstalledDataRoot), &info) == 0 ||
      info.dli_fname == nullptr)
    return std::string();
  std::string sDir = info.dli_fname;
  const size_t nSlash = sDir.find_last_of('/');
  sDir = nSlash == std::string::npos ? std::string(".") : sDir.substr(0, nSlash);
  if (sDir.empty()) sDir = "/";
  const std::string sRoot = sDir + "/../share/kavel";
  return HoldsDataSet(sRoot) ? sRoot : std::string();
}

const char* StartUpDataRoot(const char* sInitDirPath, std::string& sStore) {
  if (sInitDirPath != nullptr && sInitDirPath[0] != 0) return sInitDirPath;
  if (HoldsDataSet(".")) return sInitDirPath;
  sStore = InstalledDataRoot();
  return sStore.empty() ? sInitDirPath : sStore.c_str();
}
