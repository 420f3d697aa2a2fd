// Files of the user's own words into the user dictionary.
#include <string>
#include <vector>

#include "base/last_error.h"
#include "base/log.h"
#include "engine/caller_text.h"
#include "engine/dict_files.h"
#include "engine/kavel.h"
#include "lexicon/trie.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"
#include "userwords/user_word_file.h"

// Reads the file in the given encoding. Each bad line's description is appended to pvecBadLines,
// which is not cleared first. The result is the count of entries for which AddUserEntry returned a
// positive value. It is -1, with the last error set, when the file cannot be read or something
// throws.
int KAVEL_AddUserWordFile(const char* sFilename, int nEncoding,
                          std::vector<std::string>* pvecBadLines) {
  if (!g_bActive) {
    SetLastErrorMessage("the engine is not started");
    return -1;
  }
  try {
    UserWordFile file;
    // A null file name is passed on as an empty name, so it fails in ReadUserWordFile with its
    // error text.
    const std::string sName = sFilename != nullptr ? CallerFileName(sFilename) : std::string();
    if (!ReadUserWordFile(sName.c_str(), UserWordCodeOf(nEncoding), &file)) {
      SetLastErrorMessage("cannot read the user words " + sName + ": " + file.sError);
      return -1;
    }
    if (pvecBadLines != nullptr)
      for (const UserWordBadLine& bad : file.vecBadLines)
        pvecBadLines->push_back(DescribeBadLine(bad));
    int nTaken = 0;
    // One write scope covers the whole loop, so the file's words go in together rather than one
    // scope per entry.
    CDictWriteScope writer;
    for (const UserWordEntry& entry : file.vecEntries) {
      const std::string sEntry = entry.sWord + " " + (entry.sTag.empty() ? "n" : entry.sTag);
      if (AddUserEntry(sEntry.c_str()) > 0) ++nTaken;
    }
    return nTaken;
  } catch (...) {
    SetLastErrorMessage("cannot read the user words: out of memory");
    return -1;
  }
}

// Loads a user-word file into the dictionary, optionally replacing it, then saves it to
// UserDict.pdat. On any failure the previous dictionary is put back and 0 is returned. Success
// returns the number of words taken.
unsigned int KAVEL_ImportUserWords(const char* sFilename, bool bOverwrite) {
  if (!g_bActive) return 0;
  if (sFilename == nullptr) {
    SetLastErrorMessage("no user-word file named");
    return 0;
  }
  // Callers of the table-driven encodings other than BIG5 write UTF-8 files.
  const int nFileCode = g_nEncodeType == 0 || g_nEncodeType == 2 || g_nEncodeType == -1
                            ? g_nEncodeType : 1;
  std::vector<std::string> vecBadLines;
  CDictWriteScope writer;
  // Read before emptying, so that an unreadable file changes nothing.
  CTrie* pOld = nullptr;
  // With bOverwrite, the adds start from no user dictionary. pOld keeps the old one for restoring.
  if (bOverwrite) std::swap(pOld, g_pUserDict);
  const int nTaken = KAVEL_AddUserWordFile(sFilename, nFileCode, &vecBadLines);
  if (nTaken < 0) {
    if (bOverwrite) {
      // Throws away whatever the partial read built and reinstates the old dictionary.
      delete g_pUserDict;
      g_pUserDict = pOld;
    }
    WriteError(GetLastErrorMessage());
    return 0;
  }
  const std::string sPath = DataFilePath("UserDict.pdat");
  if (g_pUserDict == nullptr || !g_pUserDict->Save(sPath.c_str())) {
    LogSaveFailure("user dictionary", sPath);
    // A null dictionary after a successful read means no word was added at all, for example when
    // overwriting with a file of only bad lines.
    SetLastErrorMessage(g_pUserDict == nullptr ? std::string("no words in ") + sFilename
                                               : "cannot save the user dictionary " + sPath);
    if (bOverwrite) {
      delete g_pUserDict;
      g_pUserDict = pOld;
    }
    return 0;
  }
  // The old dictionary is freed only once the new one has been saved.
  delete pOld;
  if (!vecBadLines.empty()) {
    // At most two bad lines are quoted. For example, three bad lines give "3 lines of f.txt
    // skipped: A; B; ...".
    std::string sMessage = std::to_string(vecBadLines.size()) +
                           (vecBadLines.size() == 1 ? " line of " : " lines of ") + sFilename +
                           " skipped: " + vecBadLines.front();
    if (vecBadLines.size() > 1) sMessage += "; " + vecBadLines[1];
    if (vecBadLines.size() > 2) sMessage += "; ...";
    SetLastErrorMessage(sMessage);
    WriteError(sMessage);
  }
  return static_cast<unsigned int>(nTaken);
}
