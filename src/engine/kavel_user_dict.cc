// The user dictionary and the tag-set choice of the engine interface.
#include <mutex>
#include <string>

#include "base/last_error.h"
#include "engine/caller_text.h"
#include "engine/dict_files.h"
#include "engine/kavel.h"
#include "lexicon/trie.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"
#include "system/main_system.h"
#include "userwords/user_word_file.h"

// Converts the caller's text to GBK and parses it as one user-word line. A line that is not an
// entry sets the last error and returns -1. An inactive engine or a thrown exception returns 0.
// Otherwise it returns what AddUserEntry gives for "word tag".
int KAVEL_AddUserWord(const char* sWord) {
  if (!g_bActive) return 0;
  if (sWord == nullptr || sWord[0] == 0) return -1;
  try {
    const std::string sGBK = CallerToGBK(sWord);
    UserWordEntry entry;
    std::string sReason;
    if (ParseUserWordLine(sGBK.data(), sGBK.size(), UserWordCode::kGbk, &entry, &sReason) !=
        UserWordLine::kEntry) {
      SetLastErrorMessage(sReason.empty() ? std::string("no word given")
                                          : "user word \"" + std::string(sWord) + "\": " + sReason);
      return -1;
    }
    // A word without a tag is added as a noun, for example "foo" becomes "foo n".
    return AddUserEntry((entry.sWord + " " + (entry.sTag.empty() ? "n" : entry.sTag)).c_str());
  } catch (...) {
    return 0;
  }
}

// Detaches the user dictionary inside the write scope, so no reader can still hold it, and deletes
// it only after the scope ends, so the lock is not held during deletion. It returns 0 whether or
// not a dictionary existed.
int KAVEL_CleanUserWord() {
  if (!g_bActive) return 0;
  CTrie* pOld = nullptr;
  {
    CDictWriteScope writer;
    std::swap(pOld, g_pUserDict);
  }
  delete pOld;
  return 0;
}

// The dictionary is written to UserDict.pdat in the data directory. The result is 1 on success and
// 0 when there is no dictionary, the save fails or something throws.
int KAVEL_SaveTheUsrDic() {
  if (!g_bActive) return 0;
  try {
    // Reading keeps changes out while the words are written.
    CDictReadScope reader;
    if (g_pUserDict == nullptr) return 0;
    const std::string sPath = DataFilePath("UserDict.pdat");
    if (g_pUserDict->Save(sPath.c_str())) return 1;
    LogSaveFailure("user dictionary", sPath);
    return 0;
  } catch (...) {
    return 0;
  }
}

int KAVEL_DelUsrWord(const char* sWord) {
  if (!g_bActive || sWord == nullptr) return -1;
  try {
    std::string sCopy(sWord);
    // Strips trailing CR, LF, tab and blank but never empties the text. For example "abc\r\n"
    // becomes "abc", while a lone "\n" stays as it is.
    while (sCopy.size() > 1 && (sCopy.back() == '\r' || sCopy.back() == '\n' ||
                                sCopy.back() == '\t' || sCopy.back() == ' '))
      sCopy.pop_back();
    const std::string sGBK = CallerToGBK(sCopy.c_str());
    CDictWriteScope writer;
    return g_pUserDict != nullptr ? g_pUserDict->DelTrie(sGBK.c_str()) : -1;
  } catch (...) {
    return -1;
  }
}

// Only tag sets 0-3 are accepted, and every path returns 0. The scope is taken before g_mutex. The
// new value is stored even when tagging is off, so workers made later (CKAVEL reads g_nPosMap)
// start with it.
int KAVEL_SetPOSmap(int nPOSmap) {
  if (!g_bActive || nPOSmap < 0 || nPOSmap > 3) return 0;
  // No call is running inside the write scope, so no processor is in use.
  CDictWriteScope writer;
  std::lock_guard<std::mutex> slots(g_mutex);
  g_nPosMap = nPOSmap;
  if (!g_bPOSTagger) return 0;
  // Walks every slot, including slot 0. Empty slots are skipped.
  for (unsigned int k = 0; g_vecKAVEL != nullptr && k < g_nCopyMemSize; ++k)
    if (g_vecKAVEL[k] != nullptr) g_vecKAVEL[k]->SetPOSmap(nPOSmap);
  return 0;
}
