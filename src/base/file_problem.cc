/*
 * Finds why a path is unusable by testing, in order, existence, file type, read permission and
 * size, and falls back to a general damage verdict; FileFailureMessage appends that reason unless
 * the file is missing.
 */
#include "base/file_problem.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {
bool IsMissing(const std::string& sPath) {
  struct stat info;
  return stat(sPath.c_str(), &info) != 0;
}
}  // namespace

std::string FileProblem(const std::string& sPath, const std::string& sProblem) {
  struct stat info;
  if (stat(sPath.c_str(), &info) != 0) return "missing";
  // Once the file exists, the loader's own finding outranks the generic checks below.
  if (!sProblem.empty()) return sProblem;
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  if (access(sPath.c_str(), R_OK) != 0) return "unreadable";
  if (info.st_size == 0) return "damaged: the file is empty";
  return "damaged: its contents fail the checks of its format";
}

std::string FileFailureMessage(const std::string& sMessage, const std::string& sPath,
                               const std::string& sProblem) {
  if (IsMissing(sPath)) return sMessage + sPath;
  return sMessage + sPath + ": " + FileProblem(sPath, sProblem);
}
