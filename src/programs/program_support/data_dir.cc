/*
 * Finds the data set from the installed root, else from the nearest directory above the executable
 * that holds Data/Configure.xml, else falls back to ".".
 */
#include "programs/program_support/data_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include "engine/installed_data.h"

bool HasDataDir(const std::string& sDir) {
  struct stat info;
  return stat((sDir + "/Data/Configure.xml").c_str(), &info) == 0;
}

std::string DefaultDataDir() {
  const std::string sInstalled = InstalledDataRoot();
  if (!sInstalled.empty()) return sInstalled;
  char sExe[4096];
  // readlink does not add a NUL, so one byte is left free for the one written below.
  const ssize_t n = readlink("/proc/self/exe", sExe, sizeof(sExe) - 1);
  if (n > 0) {
    sExe[n] = 0;
    std::string sDir(sExe);
    // For /opt/k/bin/kavel the loop tries /opt/k/bin, then /opt/k, then /opt, and stops before the
    // root.
    for (int k = 0; k < 6; ++k) {
      const size_t nSlash = sDir.find_last_of('/');
      if (nSlash == std::string::npos || nSlash == 0) break;
      sDir.resize(nSlash);
      if (HasDataDir(sDir)) return sDir;
    }
  }
  return ".";
}
