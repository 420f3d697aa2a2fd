/*
 * Start-up checks. ConfigurationProblem looks for each known item's opening tag and requires its
 * closing tag somewhere after it. RemoveStaleTemporaryFiles walks a directory and takes a process
 * id from each temporary save name through SaverOf. It unlinks a file when IsRunning says that
 * process is gone.
 */
#include "engine/start_checks.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {
// Checked in this order; the first unclosed item is the one reported.
const char* const kItems[] = {
    "Configure", "Log",    "TagSet",   "POSDelimiter",       "WordBoundary",
    "Merge",     "Person", "Tagger",   "UserDictPrior",      "Granularity",
    "UserDict",  "FieldDict", "GranularityContorl", "POS", "Sentiment", "FinerSegCombined",
};

bool AllDigits(const std::string& s, size_t nFrom, size_t nTo) {
  if (nFrom >= nTo) return false;
  for (size_t k = nFrom; k < nTo; ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  return true;
}

// The process id in a temporary name of the saves, or 0 for another name.
long SaverOf(const std::string& sName) {
  // For example, "a.tmp123-4" gives 123, "a.tmp123-4.log" gives 123, and "x.saving77" gives 77.
  // ".tmp" or ".saving" at position 0, a missing number or an unknown suffix gives 0.
  size_t nTmp = sName.rfind(".tmp");
  if (nTmp != std::string::npos && nTmp > 0) {
    const size_t nDash = sName.find('-', nTmp + 4);
    if (nDash != std::string::npos && AllDigits(sName, nTmp + 4, nDash)) {
      size_t nEnd = nDash + 1;
      while (nEnd < sName.size() && sName[nEnd] >= '0' && sName[nEnd] <= '9') ++nEnd;
      const std::string sRest = sName.substr(nEnd);
      // At least one digit must follow the dash, and nothing may follow it except one of the two
      // echo suffixes.
      if (nEnd > nDash + 1 && (sRest.empty() || sRest == "_unigram_export.txt" || sRest == ".log"))
        return strtol(sName.c_str() + nTmp + 4, nullptr, 10);
    }
  }
  const size_t nSaving = sName.rfind(".saving");
  if (nSaving != std::string::npos && nSaving > 0 && AllDigits(sName, nSaving + 7, sName.size()))
    return strtol(sName.c_str() + nSaving + 7, nullptr, 10);
  return 0;
}

bool IsRunning(long nPid) {
  // Files named with this process's own id therefore count as stale.
  if (nPid == static_cast<long>(getpid())) return false;  // nothing saves during start-up
  // Signal 0 sends nothing and only checks that the process exists. EPERM means it exists under
  // another user, so its files are kept.
  return kill(static_cast<pid_t>(nPid), 0) == 0 || errno == EPERM;
}
}  // namespace

std::string ConfigurationProblem(const std::string& sText) {
  for (const char* sItem : kItems) {
    const std::string sOpen = std::string("<") + sItem + ">";
    const size_t nOpen = sText.find(sOpen);
    if (nOpen == std::string::npos) continue;
    // The closing tag is searched for only after the end of the opening one.
    if (sText.find(std::string("</") + sItem + ">", nOpen + sOpen.size()) == std::string::npos)
      return std::string("the ") + sItem + " item has no closing tag";
  }
  return "";
}

void RemoveStaleTemporaryFiles(const std::string& sDir) {
  DIR* pDir = opendir(sDir.c_str());
  if (pDir == nullptr) return;
  while (dirent* pEntry = readdir(pDir)) {
    const std::string sName = pEntry->d_name;
    const long nPid = SaverOf(sName);
    // "." and ".." and unrelated names give 0 and are left alone.
    if (nPid > 0 && !IsRunning(nPid)) unlink((sDir + "/" + sName).c_str());
  }
  closedir(pDir);
}
