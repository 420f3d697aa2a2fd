// Why a data file could not be used, for messages that name the file.
#ifndef KAVEL_BASE_FILE_PROBLEM_H_
#define KAVEL_BASE_FILE_PROBLEM_H_

#include <string>

// "missing", "not a regular file", "unreadable", or sProblem (what the loader
// found wrong) / a general "damaged: ..." for a file that is there.
std::string FileProblem(const std::string& sPath, const std::string& sProblem = "");

// sMessage followed by the path; for a file that is there but could not be
// used, also ": " and the reason. A missing file gives sMessage and the path
// alone.
std::string FileFailureMessage(const std::string& sMessage, const std::string& sPath,
                               const std::string& sProblem = "");

#endif  // KAVEL_BASE_FILE_PROBLEM_H_
