// User words: one at a time, or from a file of "word freq tag" lines.
#include <cstring>
#include <string>

#include "engine/kavel.h"
#include "kavel/caller_code.h"
#include "kavel/kavel.h"
#include "userwords/user_word_file.h"

namespace {
// Bad lines named in a failure message, at most.
const size_t kBadLinesShown = 10;

// The user-dictionary entry ("word tag", GBK) of a word and tag; empty with
// the reason in sReason when they cannot make one.
std::string UserEntry(const char* sWord, const char* sTag, std::string& sReason) {
  const std::string sWordText = sWord != nullptr ? sWord : "";
  const std::string sTagText = sTag != nullptr ? sTag : "";
  if (sWordText.find_first_of(" \t\r\n") != std::string::npos ||
      sTagText.find_first_of(" \t\r\n") != std::string::npos) {
    sReason = "a word or tag with blanks";
    return std::string();
  }
  const std::string sLine = sWordText + (sTagText.empty() ? "" : " " + sTagText);
  UserWordEntry entry;
  const UserWordLine nKind = ParseUserWordLine(sLine.data(), sLine.size(),
                                               UserWordCodeOf(g_nCallerEncoding), &entry, &sReason);
  if (nKind == UserWordLine::kBlank) sReason = "an empty word";
  if (nKind != UserWordLine::kEntry) return std::string();
  return entry.sWord + " " + (entry.sTag.empty() ? "n" : entry.sTag);
}
}  // namespace

int KV_AddWord(const char* word, const char* tag) {
  try {
    if (!CheckStarted("KV_AddWord")) return 0;
    std::string sReason;
    const std::string sEntry = UserEntry(word, tag, sReason);
    if (sEntry.empty()) {
      SetFailure("KV_AddWord: not a user word: " + sReason);
      return 0;
    }
    const int nResult = KAVEL_AddUserWord(sEntry.c_str());
    return nResult == 1 || nResult == 2 ? nResult : 0;
  } catch (...) {
    SetFailure("KV_AddWord: out of memory");
    return 0;
  }
}

int KV_DeleteWord(const char* word) {
  try {
    if (!CheckStarted("KV_DeleteWord")) return 0;
    if (word == nullptr || word[0] == 0) return 0;
    const std::string sGbk = ToEngine(word, strlen(word));
    return KAVEL_DelUsrWord(sGbk.c_str()) >= 0 ? 1 : 0;
  } catch (...) {
    SetFailure("KV_DeleteWord: out of memory");
    return 0;
  }
}

long KV_LoadUserWords(const char* path) {
  try {
    if (!CheckStarted("KV_LoadUserWords")) return -1;
    if (path == nullptr) {
      SetFailure("KV_LoadUserWords: the path is null");
      return -1;
    }
    // UTF-8 when the whole file is, else GBK.
    UserWordFile file;
    if (!ReadUserWordFile(path, UserWordCode::kGuess, &file)) {
      SetFailure(std::string("KV_LoadUserWords: cannot read ") + path + ": " + file.sError);
      return -1;
    }
    // A file with bad lines adds nothing, so that it can be mended and
    // loaded again.
    if (!file.vecBadLines.empty()) {
      std::string sMessage = std::string("KV_LoadUserWords: ") + path + ": " +
                             std::to_string(file.vecBadLines.size()) + " bad lines, none added: ";
      for (size_t k = 0; k < file.vecBadLines.size() && k < kBadLinesShown; ++k)
        sMessage += (k > 0 ? "; " : "") + DescribeBadLine(file.vecBadLines[k]);
      if (file.vecBadLines.size() > kBadLinesShown) sMessage += "; ...";
      SetFailure(sMessage);
      return -1;
    }
    long nAdded = 0;
    for (const UserWordEntry& entry : file.vecEntries) {
      const std::string sEntry = entry.sWord + " " + (entry.sTag.empty() ? "n" : entry.sTag);
      if (KAVEL_AddUserWord(sEntry.c_str()) > 0) ++nAdded;
    }
    return nAdded;
  } catch (...) {
    SetFailure("KV_LoadUserWords: out of memory");
    return -1;
  }
}
