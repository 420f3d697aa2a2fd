/*
 * Opens document files named in the caller's encoding and hands their lines one at a time to a
 * callback, with one reused, growing buffer.
 */
#include "document/document_files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "encoding/code_tran.h"
#include "segment/engine_globals.h"

FILE* OpenCallerFile(const char* sFilenameO) {
  if (sFilenameO == nullptr || sFilenameO[0] == 0) return nullptr;
  struct stat info;
  // Only a name that does not stat is converted to GBK, and only when a code translator exists;
  // otherwise the name is opened as given.
  if (stat(sFilenameO, &info) != 0 && g_pCodeTranslator != nullptr) {
    std::string sName;
    g_pCodeTranslator->CodeToGBK(sFilenameO, sName);
    return fopen(sName.c_str(), "rb");
  }
  return fopen(sFilenameO, "rb");
}

int ForEachLine(FILE* fp, const std::function<bool(const char*)>& onLine) {
  char* sLine = nullptr;
  size_t nCapacity = 0;
  int nLine = 0;
  // getline grows sLine as needed, and it is freed once after the loop, also when onLine stops
  // early.
  while (getline(&sLine, &nCapacity, fp) != -1) {
    ++nLine;
    if (!onLine(sLine)) break;
  }
  free(sLine);
  return nLine;
}
