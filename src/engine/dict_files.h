// Saving the dictionaries that callers rebuild (engine internal).
#ifndef KAVEL_ENGINE_DICT_FILES_H_
#define KAVEL_ENGINE_DICT_FILES_H_

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The path of a file in the data directory.
std::string DataFilePath(const char* sName);

// Reports a failed save of sWhat (e.g. "user dictionary") to sPath: one
// error-log line, which also becomes the last error message.
void LogSaveFailure(const char* sWhat, const std::string& sPath);

// Writes a group of files that belong together: each writer saves its file to
// the path it is given (a temporary name next to the target), and only when
// every one succeeded are they renamed onto their targets. On failure every
// temporary file is removed, the targets are left as they were, the failure
// is reported as a failed save of sWhat and the result is false.
bool SaveFileGroup(
    const char* sWhat,
    const std::vector<std::pair<std::string, std::function<bool(const char*)>>>& vecFiles);

// Writes "Failed Open file " and the name to the error log.
void LogOpenFailure(const char* sFilename);

#endif  // KAVEL_ENGINE_DICT_FILES_H_
