// One-shot requests of the processor: keywords, new words and the summary of
// a text or a file, each on a fresh analysis object.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/log.h"
#include "document/document_files.h"
#include "document/key_word_finder.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"
#include "system/main_system.h"

namespace {
std::unique_ptr<CKeyWordFinder> NewRequestObject() {
  return std::unique_ptr<CKeyWordFinder>(new CKeyWordFinder(g_pUnigram, nullptr, FUNC_KEYWORD));
}

// Logs a file that cannot be opened (one line per message) in the engine's
// default directory.
void LogOpenFailure(const char* sFirst, const char* sSecond) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const char* sDir = g_sDefaultDir.empty() ? nullptr : g_sDefaultDir.c_str();
  WriteError(sFirst, sDir);
  if (sSecond != nullptr) WriteError(sSecond, sDir);
}

// Scans every line of a caller's file into a fresh analysis object with
// scanLine; null when the file cannot be opened, which is logged either as
// "Open file failed " and the name on a second line (bNameApart) or as
// "Failed Open file " followed by the name.
std::unique_ptr<CKeyWordFinder> ScanFile(
    const char* sFilenameO, bool bNameApart,
    const std::function<void(const char*, CKeyWordFinder*)>& scanLine) {
  const std::string sName = sFilenameO != nullptr ? sFilenameO : "";
  FILE* fp = OpenCallerFile(sFilenameO);
  if (fp == nullptr) {
    if (bNameApart)
      LogOpenFailure("Open file failed ", sName.c_str());
    else
      LogOpenFailure(("Failed Open file " + sName).c_str(), nullptr);
    return nullptr;
  }
  std::unique_ptr<CKeyWordFinder> pFinder = NewRequestObject();
  ForEachLine(fp, [&](const char* sLine) {
    scanLine(sLine, pFinder.get());
    return true;
  });
  fclose(fp);
  return pFinder;
}
}  // namespace

const char* CMainSystem::GetKeyWordsEx(const char* sLine, std::vector<_tWordAV>& vecWordAVResult,
                                       int nMaxKeyLimit, bool bWeightOut, bool bGetVector) {
  CDictReadScope dicts;
  if (sLine == nullptr || sLine[0] == 0) return CopyResult("");
  std::unique_ptr<CKeyWordFinder> pFinder = NewRequestObject();
  Scan(sLine, pFinder.get(), false, true, false);
  return CopyResult(
      pFinder->GetKeyWordListEx(vecWordAVResult, bWeightOut, nMaxKeyLimit, bGetVector));
}

const char* CMainSystem::GetKeyWords(const char* sLine, int nMaxKeyLimit, bool bWeightOut) {
  std::vector<_tWordAV> vecScratch;
  return GetKeyWordsEx(sLine, vecScratch, nMaxKeyLimit, bWeightOut, true);
}

const char* CMainSystem::GetFileKeyWords(const char* sFilenameO, int nMaxKeyLimit,
                                         bool bWeightOut) {
  std::unique_ptr<CKeyWordFinder> pFinder =
      ScanFile(sFilenameO, true,
               [this](const char* sLine, CKeyWordFinder* pObject) {
                 Scan(sLine, pObject, false, true, false);
               });
  if (pFinder == nullptr) return CopyResult("");
  CDictReadScope dicts;  // scoring reads the keyword blacklist
  return CopyResult(pFinder->GetKeyWordList(bWeightOut, nMaxKeyLimit));
}

const char* CMainSystem::GetNewWords(const char* sLine, int nMaxKeyLimit, bool bWeightOut) {
  CDictReadScope dicts;
  std::unique_ptr<CKeyWordFinder> pFinder = NewRequestObject();
  Scan(sLine != nullptr ? sLine : "", pFinder.get(), true, true, false);
  return CopyResult(pFinder->GetNewWordList(bWeightOut, nMaxKeyLimit));
}

const char* CMainSystem::GetFileNewWords(const char* sFilenameO, int nMaxKeyLimit,
                                         bool bWeightOut) {
  std::unique_ptr<CKeyWordFinder> pFinder =
      ScanFile(sFilenameO, false,
               [this](const char* sLine, CKeyWordFinder* pObject) {
                 Scan(sLine, pObject, true, true, false);
               });
  if (pFinder == nullptr) return CopyResult("");
  CDictReadScope dicts;  // scoring reads the keyword blacklist
  return CopyResult(pFinder->GetNewWordList(bWeightOut, nMaxKeyLimit));
}

const char* CMainSystem::GetSummary(const char* sText, int nLengthLimit, double fRatio,
                                    bool bHtmlTagRemove) {
  CDictReadScope dicts;
  std::unique_ptr<CKeyWordFinder> pFinder = NewRequestObject();
  Scan(sText != nullptr ? sText : "", pFinder.get(), false, true, bHtmlTagRemove);
  return CopyResult(pFinder->GetSummary(nLengthLimit, fRatio, false));
}

const char* CMainSystem::GetFileSummary(const char* sFilenameO, int nLengthLimit, double fRatio,
                                        bool bHtmlTagRemove) {
  std::unique_ptr<CKeyWordFinder> pFinder =
      ScanFile(sFilenameO, false,
               [this, bHtmlTagRemove](const char* sLine, CKeyWordFinder* pObject) {
                 Scan(sLine, pObject, false, true, bHtmlTagRemove);
               });
  if (pFinder == nullptr) return CopyResult("");
  CDictReadScope dicts;  // scoring reads the keyword blacklist
  return CopyResult(pFinder->GetSummary(nLengthLimit, fRatio, false));
}
