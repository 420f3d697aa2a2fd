#include "document/document_files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "encoding/code_tran.h"
#include "segment/engine_globals.h"

FILE* OpenCallerFile(const char* sFilenameO) {
  if (sFilenameO == nullptr || sFilenameO[0] == 0) return nullptr;
  struct stat info;
  if (stat(sFilenameO, &info) != 0 && g_pCodeTranslator != nullptr) {
    std::string sName;
    g_pCodeTranslator->CodeToGBK(sFilenameO, sName);
    return fopen(sName.c_str(), "rb");
  }
  return fopen(sFilenameO, "rb");
}

int ForEachLine(FILE* fp, FileProgress progress, const std::function<bool(const char*)>& onLine) {
  char* sLine = nullptr;
  size_t nCapacity = 0;
  int nLine = 0;
  while (getline(&sLine, &nCapacity, fp) != -1) {
    if (progress == FileProgress::kEveryThousand && nLine % 1000 == 0) {
      printf("Line %d\r", nLine);
      fflush(stdout);
    }
    ++nLine;
    const bool bGoOn = onLine(sLine);
    if (progress == FileProgress::kEveryLine) printf("Line %d\r", nLine);
    if (!bGoOn) break;
  }
  free(sLine);
  return nLine;
}
