// User words: one at a time, or from a file of "word freq tag" lines.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/kavel.h"
#include "kavel/caller_code.h"
#include "kavel/kavel.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool HasBlank(const std::string& s) {
  for (char c : s)
    if (IsBlank(c)) return true;
  return false;
}

bool IsNumber(const std::string& s) {
  char* pEnd = nullptr;
  errno = 0;
  strtod(s.c_str(), &pEnd);
  return !s.empty() && pEnd != nullptr && *pEnd == 0 && errno == 0;
}

std::vector<std::string> Tokens(const std::string& sLine) {
  std::vector<std::string> vecTokens;
  size_t i = 0;
  while (i < sLine.size()) {
    while (i < sLine.size() && IsBlank(sLine[i])) ++i;
    size_t j = i;
    while (j < sLine.size() && !IsBlank(sLine[j])) ++j;
    if (j > i) vecTokens.push_back(sLine.substr(i, j - i));
    i = j;
  }
  return vecTokens;
}

// The user-dictionary entry ("word tag", GBK) of a word and tag, or an empty
// string when the word cannot be a user word.
std::string UserEntry(const std::string& sWord, const std::string& sTag) {
  if (sWord.empty() || HasBlank(sWord) || HasBlank(sTag)) return std::string();
  bool bStandIn = false;
  const std::string sGbk = ToEngine(sWord.data(), sWord.size(), &bStandIn);
  if (bStandIn) return std::string();
  return sGbk + " " + (sTag.empty() ? std::string("n") : sTag);
}

// Reads a user-word file into GBK entries; the numbers of bad lines go to
// vecBad. False when the file cannot be read.
bool ReadUserWords(const char* sPath, std::vector<std::string>& vecEntries,
                   std::vector<long>& vecBad) {
  FILE* fp = fopen(sPath, "rb");
  if (fp == nullptr) return false;
  std::string sLine;
  long nLine = 0;
  bool bEnd = false;
  while (!bEnd) {
    sLine.clear();
    int c;
    while ((c = fgetc(fp)) != EOF && c != '\n') sLine += static_cast<char>(c);
    bEnd = c == EOF;
    if (bEnd && sLine.empty()) break;
    ++nLine;
    if (nLine == 1 && sLine.compare(0, 3, "\xEF\xBB\xBF") == 0) sLine.erase(0, 3);
    const std::vector<std::string> vecTokens = Tokens(sLine);
    if (vecTokens.empty()) continue;
    std::string sTag;
    bool bGood = vecTokens.size() <= 3;
    if (vecTokens.size() == 2 && !IsNumber(vecTokens[1])) sTag = vecTokens[1];
    if (vecTokens.size() == 3) {
      bGood = bGood && IsNumber(vecTokens[1]);
      sTag = vecTokens[2];
    }
    const std::string sEntry = bGood ? UserEntry(vecTokens[0], sTag) : std::string();
    if (sEntry.empty()) vecBad.push_back(nLine);
    else vecEntries.push_back(sEntry);
  }
  const bool bRead = ferror(fp) == 0;
  fclose(fp);
  return bRead;
}
}  // namespace

int KV_AddWord(const char* word, const char* tag) {
  try {
    if (!CheckStarted("KV_AddWord")) return 0;
    const std::string sEntry = UserEntry(word != nullptr ? word : "", tag != nullptr ? tag : "");
    if (sEntry.empty()) {
      SetFailure("KV_AddWord: not a word: empty, with blanks or with characters the engine "
                 "cannot hold");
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
    std::vector<std::string> vecEntries;
    std::vector<long> vecBad;
    if (!ReadUserWords(path, vecEntries, vecBad)) {
      SetFailure(std::string("KV_LoadUserWords: cannot read ") + path + ": " + strerror(errno));
      return -1;
    }
    if (!vecBad.empty()) {
      std::string sMessage = std::string("KV_LoadUserWords: ") + path +
                             ": lines not of the form \"word [freq] [tag]\": ";
      for (size_t k = 0; k < vecBad.size() && k < 20; ++k)
        sMessage += (k > 0 ? ", " : "") + std::to_string(vecBad[k]);
      if (vecBad.size() > 20) sMessage += ", ... (" + std::to_string(vecBad.size()) + " lines)";
      SetFailure(sMessage);
      return -1;
    }
    long nAdded = 0;
    for (const std::string& sEntry : vecEntries)
      if (KAVEL_AddUserWord(sEntry.c_str()) > 0) ++nAdded;
    return nAdded;
  } catch (...) {
    SetFailure("KV_LoadUserWords: out of memory");
    return -1;
  }
}
