// Rebuilding the field dictionary and the keyword blacklist from word files.
//
// A new dictionary is built and saved beside the one in use; only when all of
// its files are saved does it replace the old one (inside a dictionary write
// scope, so calls in progress finish on the old objects). A failure keeps the
// objects and files the engine had.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/last_error.h"
#include "engine/caller_text.h"
#include "engine/dict_files.h"
#include "engine/kavel.h"
#include "lexicon/pdat.h"
#include "lexicon/word_list.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"
#include "tagger/pos.h"
#include "tagger/tag_base.h"
#include "text/string_utils.h"

namespace {
// Imports run one at a time.
std::mutex g_hImport;

// Core tags of words never taken into the field dictionary (punctuation and
// function-word classes).
const int kFirstClosedTag = 81;
const int kLastClosedTag = 91;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads the lines of a file, converted to GBK. A file that cannot be opened
// (or is a directory) is logged and named with the reason in the last error
// message.
class CWordFile {
 public:
  explicit CWordFile(const char* sFilename) {
    const std::string sName = CallerFileName(sFilename);
    m_fp = fopen(sName.c_str(), "rb");
    std::string sReason = m_fp == nullptr ? strerror(errno) : "";
    struct stat info;
    if (m_fp != nullptr && fstat(fileno(m_fp), &info) == 0 && S_ISDIR(info.st_mode)) {
      fclose(m_fp);
      m_fp = nullptr;
      sReason = "is a directory";
    }
    if (m_fp != nullptr) return;
    LogOpenFailure(sFilename);
    SetLastErrorMessage("Cannot read " + sName + ": " + sReason);
  }
  ~CWordFile() {
    free(m_sLine);
    if (m_fp != nullptr) fclose(m_fp);
  }
  bool IsOpen() const { return m_fp != nullptr; }
  // The next line without its line break and a leading byte-order mark.
  bool Next(std::string& sLine) {
    if (getline(&m_sLine, &m_nCapacity, m_fp) == -1) return false;
    const char* p = m_sLine;
    if (strncmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
    sLine = CallerToGBK(p);
    while (!sLine.empty() && (sLine.back() == '\n' || sLine.back() == '\r')) sLine.pop_back();
    return true;
  }

 private:
  FILE* m_fp = nullptr;
  char* m_sLine = nullptr;
  size_t m_nCapacity = 0;
};

// The first blank-separated token at or after nFrom; nFrom moves past it.
std::string NextToken(const std::string& sLine, size_t& nFrom) {
  while (nFrom < sLine.size() && IsBlank(sLine[nFrom])) ++nFrom;
  const size_t nStart = nFrom;
  while (nFrom < sLine.size() && !IsBlank(sLine[nFrom])) ++nFrom;
  return sLine.substr(nStart, nFrom - nStart);
}

// Parses "word POS", "word freq POS" or "[word with blanks] POS"; false for a line without a
// word.
bool ParseEntry(const std::string& sLine, WORD_INFO& entry) {
  size_t nPos = 0;
  std::string sWord = NextToken(sLine, nPos);
  if (sWord.empty()) return false;
  if (sWord[0] == '[') {
    const size_t nOpen = sLine.find('[');
    const size_t nClose = sLine.find(']', nOpen + 1);
    if (nClose != std::string::npos) {
      std::string sInner = sLine.substr(nOpen + 1, nClose - nOpen - 1);
      StrNormalize(&sInner[0]);
      sWord = sInner.c_str();
      nPos = nClose + 1;
    }
  }
  if (sWord.empty()) return false;
  std::string sPOS = NextToken(sLine, nPos);
  // "word freq POS": the number is a frequency, never a POS.
  if (!sPOS.empty() && sPOS.find_first_not_of("0123456789") == std::string::npos)
    sPOS = NextToken(sLine, nPos);
  entry.word = sWord;
  entry.store_info = sPOS.empty() ? "n" : sPOS;
  return true;
}

bool IsClosedClassWord(const std::string& sWord) {
  if (g_pCoreDict == nullptr || g_pCorePOS == nullptr) return false;
  const int nHandle = g_pCoreDict->Find(sWord.c_str());
  if (nHandle < 0) return false;
  const int nTag =
      BaseTagOf(g_ppPOSmap != nullptr ? g_ppPOSmap[0] : nullptr, g_pCorePOS->GetPOS(nHandle));
  return nTag >= kFirstClosedTag && nTag <= kLastClosedTag;
}

// The field words in use with their POS names, from the saved word list.
void AppendFieldWords(std::vector<WORD_INFO>& vecEntries) {
  if (g_pFieldDict == nullptr) return;
  CWordList words(true, nullptr);
  if (!words.Load(DataFilePath("FieldDict.wordlist").c_str())) return;
  const int nCount = static_cast<int>(g_pFieldDict->GetItemCount());
  for (int k = 0; k < nCount; ++k) {
    WORD_INFO entry;
    entry.word = words.GetWord(k);
    entry.store_info = g_pFieldPOS != nullptr ? g_pFieldPOS->GetWord(k) : "n";
    if (!entry.word.empty()) vecEntries.push_back(entry);
  }
}

std::unique_ptr<CPDAT> BuildDictionary(const std::vector<WORD_INFO>& vecEntries) {
  std::unique_ptr<CPDAT> pDict(new CPDAT(0));
  pDict->AddWordInit();
  for (const WORD_INFO& entry : vecEntries) pDict->AddWord(entry.word.c_str(), false);
  pDict->AddWordComplete();
  return pDict;
}
}  // namespace

unsigned int KAVEL_ImportUserDict(const char* sFilename, bool bOverwite) {
  if (!g_bActive || sFilename == nullptr) return 0;
  try {
    std::lock_guard<std::mutex> import(g_hImport);
    CWordFile file(sFilename);
    if (!file.IsOpen()) return 0;
    std::vector<WORD_INFO> vecEntries;
    if (!bOverwite) AppendFieldWords(vecEntries);
    unsigned int nRead = 0;
    std::string sLine;
    while (file.Next(sLine)) {
      WORD_INFO entry;
      if (!ParseEntry(sLine, entry) || IsClosedClassWord(entry.word)) continue;
      vecEntries.push_back(entry);
      ++nRead;
    }
    std::unique_ptr<CPDAT> pDict = BuildDictionary(vecEntries);
    std::unique_ptr<CWordList> pPOS(new CWordList(false, nullptr));
    pPOS->Import(vecEntries, pDict.get(), true);
    CWordList words(true, nullptr);
    words.Import(vecEntries, pDict.get(), false);
    if (!SaveFileGroup("field dictionary", {
            {DataFilePath("FieldDict.pdat"), [&](const char* p) { return pDict->Save(p); }},
            {DataFilePath("FieldDict.pos"), [&](const char* p) { return pPOS->Save(p); }},
            {DataFilePath("FieldDict.wordlist"), [&](const char* p) { return words.Save(p); }},
        }))
      return 0;
    CPDAT* pOldDict = pDict.release();
    CWordList* pOldPOS = pPOS.release();
    {
      CDictWriteScope writer;
      std::swap(g_pFieldDict, pOldDict);
      std::swap(g_pFieldPOS, pOldPOS);
    }
    delete pOldDict;
    delete pOldPOS;
    return nRead;
  } catch (...) {
    return 0;
  }
}

unsigned int KAVEL_ImportKeyBlackList(const char* sFilename, const char* sPOSBlacklist) {
  if (!g_bActive) return 0;
  try {
    std::lock_guard<std::mutex> import(g_hImport);
    if (sPOSBlacklist != nullptr) {
      CDictWriteScope writer;
      g_pKeyPOSBlacklist = sPOSBlacklist;
    }
    if (sFilename == nullptr) {
      SetLastErrorMessage("No keyword blacklist file given");
      return 0;
    }
    CWordFile file(sFilename);
    if (!file.IsOpen()) return 0;
    std::vector<WORD_INFO> vecEntries;
    std::string sLine;
    while (file.Next(sLine)) {
      size_t nPos = 0;
      WORD_INFO entry;
      entry.word = NextToken(sLine, nPos);
      if (!entry.word.empty()) vecEntries.push_back(entry);
    }
    std::unique_ptr<CPDAT> pDict = BuildDictionary(vecEntries);
    if (!SaveFileGroup(
            "keyword blacklist", {{DataFilePath("KeyBlackList.pdat"), [&](const char* p) { return pDict->Save(p); }}}))
      return 0;
    CPDAT* pOld = pDict.release();
    {
      CDictWriteScope writer;
      std::swap(g_pKeyBlackList, pOld);
    }
    delete pOld;
    return static_cast<unsigned int>(vecEntries.size());
  } catch (...) {
    return 0;
  }
}
