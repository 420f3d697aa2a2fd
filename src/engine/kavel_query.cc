// Word queries of the engine interface.
#include <cstdio>
#include <string>

#include "engine/buffer_manager.h"
#include "engine/caller_text.h"
#include "engine/kavel.h"
#include "lexicon/pdat.h"
#include "lexicon/trie.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"
#include "system/main_system.h"
#include "tagger/pos.h"
#include "tagger/pos_map.h"
#include "tagger/tag_base.h"

double KAVEL_GetUniProb(const char* sWord) {
  if (!g_bActive || g_pKAVEL == nullptr || sWord == nullptr) return 0;
  try {
    return g_pKAVEL->GetUniProb(CallerToGBK(sWord).c_str());
  } catch (...) {
    return 0;
  }
}

// With bAnsiCode the word is looked up as given, without conversion to GBK; the field dictionary
// is searched before the user dictionary.
int KAVEL_IsUserWord(const char* sWord, bool bAnsiCode) {
  if (!g_bActive || sWord == nullptr || sWord[0] == 0) return 0;
  try {
    const std::string sGBK = bAnsiCode ? std::string(sWord) : CallerToGBK(sWord);
    // The read scope holds off the dictionary swap that an import makes inside its write scope, so
    // both lookups see the same dictionaries.
    CDictReadScope reader;
    if (g_pFieldDict != nullptr && g_pFieldDict->Find(sGBK.c_str()) >= 0) return 1;
    return g_pUserDict != nullptr && g_pUserDict->Find(sGBK.c_str()) >= 0 ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int KAVEL_IsWord(const char* sWord) {
  if (!g_bActive || g_pKAVEL == nullptr || sWord == nullptr) return 0;
  try {
    return g_pKAVEL->IsWord(CallerToGBK(sWord).c_str()) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

const char* KAVEL_GetWordPOS(const char* sWord) {
  // An inactive engine gives null, while a null or empty word gives a kept empty string.
  if (!g_bActive) return nullptr;
  try {
    if (sWord == nullptr || sWord[0] == 0) return KeepCopy("", 0);
    const std::string sGBK = CallerToGBK(sWord);
    const CPOS* pPOS = nullptr;
    int nHandle = g_pCoreDict != nullptr ? g_pCoreDict->Find(sGBK.c_str()) : -1;
    // The English tables are prepared only when the core dictionary lacks the word.
    if (nHandle < 0) EnsureEnglishTables();
    if (nHandle >= 0) {
      pPOS = g_pCorePOS;
    } else if (g_pEnglishDict != nullptr) {
      nHandle = g_pEnglishDict->Find(sGBK.c_str());
      pPOS = g_pEnglishPOS;
    }
    const CPOSmap* pMap = g_ppPOSmap != nullptr ? g_ppPOSmap[0] : nullptr;
    std::string sList;
    int nCount = 0;
    // A word found in neither dictionary has no POS records, so the loop does not run and the
    // result is an empty string.
    const POS_info* pInfo = (pPOS != nullptr && nHandle >= 0) ? pPOS->GetPOS(nHandle, &nCount) : nullptr;
    for (int k = 0; pInfo != nullptr && pMap != nullptr && k < nCount; ++k) {
      // Core tags are first reduced to their base tag before the name lookup; English tags are
      // looked up as stored.
      const char* sName = pMap->GetPOS(pPOS == g_pCorePOS ? BaseTagOf(pMap, pInfo[k].POS_id)
                                                          : pInfo[k].POS_id);
      char sFreq[16];
      snprintf(sFreq, sizeof(sFreq), "%d", pInfo[k].freq);
      // Each tag adds "/name/freq#", so tags named n with frequency 120 and v with frequency 8
      // give "/n/120#/v/8#".
      sList.append("/").append(sName != nullptr ? sName : "").append("/").append(sFreq).append("#");
    }
    return KeepCopy(GBKToCaller(sList));
  } catch (...) {
    return KeepCopy("", 0);
  }
}
