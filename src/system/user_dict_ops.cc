// Changes to the process-wide user dictionary made through a processor.
#include "lexicon/trie.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"
#include "system/main_system.h"

// Returns 0 for a null or empty word, a word already in the user dictionary, or a failed add.
// Otherwise it returns AddUserEntry's positive result. The lookup and the add run under one write
// scope.
int AddUserWordO(const char* sWord) {
  if (sWord == nullptr || sWord[0] == 0) return 0;
  CDictWriteScope writer;
  if (g_pUserDict != nullptr && g_pUserDict->Find(sWord) >= 0) return 0;
  const int nResult = AddUserEntry(sWord);
  return nResult > 0 ? nResult : 0;
}

// Returns -1 for a null word or a missing dictionary, else DelTrie's result.
int CMainSystem::DelUsrWord(const char* sWord) {
  if (sWord == nullptr) return -1;
  CDictWriteScope writer;
  if (g_pUserDict == nullptr) return -1;
  return g_pUserDict->DelTrie(sWord);
}

int CMainSystem::AddUsrWord(const char* sWord) {
  if (sWord == nullptr) return 0;
  CDictWriteScope writer;
  if (g_pUserDict == nullptr) return 0;
  return g_pUserDict->AddTrie(sWord, false);
}
