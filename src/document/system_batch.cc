// The batch of a processor: new words over many texts and files.
#include <sys/stat.h>

#include <mutex>

#include "base/log.h"
#include "document/document_files.h"
#include "document/key_word_finder.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"
#include "system/main_system.h"

// Starts a new batch by resetting the one analysis object that every later NWI_AddMem and
// NWI_AddFile call adds to; with no object there is nothing to reset, and it still returns true.
bool CMainSystem::NWI_Start() {
  if (m_pKeyWordFinder != nullptr) m_pKeyWordFinder->Reset();
  return true;
}

size_t CMainSystem::NWI_AddMem(const char* sText) {
  if (m_pKeyWordFinder == nullptr) return 0;
  // Each text of a batch goes into the same object, so counts add up across calls; returns what
  // that object's scan returns, and 0 when there is no object.
  return Scan(sText, m_pKeyWordFinder, false, true, false);
}

size_t CMainSystem::NWI_AddFile(const char* sFilenameO) {
  FILE* fp = OpenCallerFile(sFilenameO);
  if (fp == nullptr) return 0;
  struct stat info;
  if (fstat(fileno(fp), &info) != 0) {
    std::lock_guard<std::mutex> lock(g_mutex);
    WriteError("_fstat( _fileno(m_fpFileRead) failed");
    WriteError(sFilenameO);
    fclose(fp);
    return 0;
  }
  if (S_ISDIR(info.st_mode)) {  // opens, but holds no text
    fclose(fp);
    return 0;
  }
  bool bComplete = true;
  // Lines are scanned in order, and the first line whose scan returns 0 stops the loop and marks
  // the file incomplete.
  ForEachLine(fp, [&](const char* sLine) {
    bComplete = NWI_AddMem(sLine) != 0;
    return bComplete;
  });
  fclose(fp);
  // A complete file reports its byte size from fstat, not the bytes scanned; an incomplete one
  // reports (size_t)-1.
  return bComplete ? static_cast<size_t>(info.st_size) : static_cast<size_t>(-1);
}

bool CMainSystem::NWI_Complete() { return true; }

const char* CMainSystem::NWI_GetResult(bool bWeightOut) {
  if (m_pKeyWordFinder == nullptr) return CopyResult("");
  // The list is built under a dictionary read scope, then CopyResult converts it into the
  // processor's result buffer, which the returned pointer refers to until the next copy.
  CDictReadScope dicts;
  return CopyResult(m_pKeyWordFinder->GetNewWordList(bWeightOut, -1));
}

const char* CMainSystem::NWI_GetKeyWordResult(int nMaxKeyLimt, bool bWeightOut) {
  if (m_pKeyWordFinder == nullptr) return CopyResult("");
  CDictReadScope dicts;
  return CopyResult(m_pKeyWordFinder->GetKeyWordList(bWeightOut, nMaxKeyLimt));
}

std::vector<_tWordAV> CMainSystem::NWI_Result2UserDict() {
  if (m_pKeyWordFinder == nullptr) return std::vector<_tWordAV>();
  CDictReadScope dicts;
  // The word records are returned as they are, so no encoding conversion happens here.
  return m_pKeyWordFinder->GetNewWordListE(false, -1);
}
