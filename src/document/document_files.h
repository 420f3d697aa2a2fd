// Reading the files of document requests (engine internal).
#ifndef KAVEL_DOCUMENT_DOCUMENT_FILES_H_
#define KAVEL_DOCUMENT_DOCUMENT_FILES_H_

#include <cstdio>
#include <functional>

// Opens a file named in the caller's encoding for binary reading: the name as
// given when such a file exists, otherwise its GBK form (when the engine
// converts encodings). Null when neither opens.
FILE* OpenCallerFile(const char* sFilenameO);

// Hands every line of the file (whole lines, line end included, so no
// character is ever cut in two) to onLine, until the end of the file or
// until onLine returns false. Returns the number of lines handed over.
// Writes nothing: progress is for programs to show.
int ForEachLine(FILE* fp, const std::function<bool(const char*)>& onLine);

#endif  // KAVEL_DOCUMENT_DOCUMENT_FILES_H_
