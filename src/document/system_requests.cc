// One-shot requests of the processor: keywords, new words and the summary of
// a text or a file, each on a fresh analysis object.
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
  FILE* fp = OpenCallerFile(sFilenameO);
  if (fp == nullptr) {
    LogOpenFailure("Open file failed ", sFilenameO != nullptr ? sFilenameO : "");
    return CopyResult("");
  }
  std::unique_ptr<CKeyWordFinder> pFinder = NewRequestObject();
  ForEachLine(fp, FileProgress::kEveryThousand, [&](const char* sLine) {
    Scan(sLine, pFinder.get(), false, true, false);
    return true;
  });
  fclose(fp);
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
  FILE* fp = OpenCallerFile(sFilenameO);
  if (fp == nullptr) {
    LogOpenFailure((std::string("Failed Open file ") + (sFilenameO != nullptr ? sFilenameO : ""))
                       .c_str(),
                   nullptr);
    return CopyResult("");
  }
  std::unique_ptr<CKeyWordFinder> pFinder = NewRequestObject();
  ForEachLine(fp, FileProgress::kEveryLine, [&](const char* sLine) {
    Scan(sLine, pFinder.get(), true, true, false);
    return true;
  });
  fclose(fp);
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
  FILE* fp = OpenCallerFile(sFilenameO);
  if (fp == nullptr) {
    LogOpenFailure((std::string("Failed Open file ") + (sFilenameO != nullptr ? sFilenameO : ""))
                       .c_str(),
                   nullptr);
    return CopyResult("");
  }
  std::unique_ptr<CKeyWordFinder> pFinder = NewRequestObject();
  ForEachLine(fp, FileProgress::kNone, [&](const char* sLine) {
    Scan(sLine, pFinder.get(), false, true, bHtmlTagRemove);
    return true;
  });
  fclose(fp);
  CDictReadScope dicts;  // scoring reads the keyword blacklist
  return CopyResult(pFinder->GetSummary(nLengthLimit, fRatio, false));
}
