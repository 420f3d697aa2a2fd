// Texts and file names of callers of the engine interface (engine internal).
#ifndef KAVEL_ENGINE_CALLER_TEXT_H_
#define KAVEL_ENGINE_CALLER_TEXT_H_

#include <string>

// The caller's text in GBK: converted when the engine has a translator,
// otherwise the text itself.
std::string CallerToGBK(const char* sText);

// GBK text back in the caller's encoding (unchanged without a translator).
std::string GBKToCaller(const std::string& sText);

// A path as start-up resolves the data directory: unchanged when a file or
// directory of that name exists, otherwise read as UTF-8 and converted to the
// encoding of the process locale (unchanged when that fails).
std::string LocalePath(const char* sPath);

// A file name to open: unchanged when such a file exists, otherwise its GBK
// form when the engine has a translator.
std::string CallerFileName(const char* sFilename);

#endif  // KAVEL_ENGINE_CALLER_TEXT_H_
