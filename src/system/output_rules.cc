// Joins of the output stage: dictionary words over several segmented words,
// reduplications, "@" mentions, address-like runs, numbers, double slashes
// and person names.
#include <cstring>
#include <mutex>
#include <string>

#include "analysis/num_utility.h"
#include "lexicon/pdat.h"
#include "lexicon/trie.h"
#include "lexicon/word_list.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"
#include "system/main_system.h"
#include "system/output_rules.h"
#include "tagger/pos.h"
#include "tagger/pos_map.h"

namespace {
// Tag ids that the joins below give to the words they build.
const unsigned char kTagNoDictTag = 21;
const unsigned char kTagReduplication = 18;
const unsigned char kTagMention = 24;
const unsigned char kTagAddress = 96;
const unsigned char kTagMail = 97;
const unsigned char kTagDoubleSlash = 98;
// The mention loop runs while nStep ≤ 139, so a mention spans at most 140 words including the "@".
const int kMaxMentionWords = 139;

// A word with one of these tags is replaced only by a strictly longer dictionary entry, never by
// one of its own length.
bool IsProtectedTag(unsigned char nTag) { return nTag >= 78 && nTag <= 92; }
// Word types that may make up an address; IsDigitType is the same set without 8.
bool IsAddressType(unsigned char nType) {
  return nType == 8 || nType == 7 || nType == 5 || nType == 29;
}
bool IsDigitType(unsigned char nType) { return nType == 29 || nType == 7 || nType == 5; }
// Word types that close a mention, unless the word starts with '-' or '_'.
bool EndsMention(unsigned char nType) {
  return nType == kTypeSentenceEnd || nType == 1 || nType == 2 || nType == 4 || nType == kTypeBlank;
}
bool IsTimeWord(const word_t& word) {
  return gUnknown_t_ID >= 0 && word.handle == gUnknown_t_ID;
}
// Tags that let a word continue a number join.
bool IsNumberTag(unsigned char nTag) { return nTag == 84 || nTag == 83 || nTag == 87; }
bool IsNameEndTag(unsigned char nTag) {
  return nTag == 4 || nTag == 12 || nTag == 22 || nTag == 41 || nTag == 71;
}
// Whether the person-role table knows the two characters at pText as a
// surname (欧阳, 司马): only then may a one-character given name follow. A
// complete two-character name stays apart from the word after it (陶明 摄).
bool IsTwoCharacterSurname(const char* pText) {
  // Role 0 is taken as the surname role. Find over 4 bytes looks up the two GBK characters.
  const unsigned char kRoleSurname = 0;
  if (g_pCoreDict == nullptr || g_pPersonRole == nullptr) return false;
  int nCount = 0;
  const POS_info* pRoles = g_pPersonRole->GetPOS(g_pCoreDict->Find(pText, 4), &nCount);
  for (int k = 0; pRoles != nullptr && k < nCount; ++k) {
    if (pRoles[k].POS_id == kRoleSurname) return true;
  }
  return false;
}
}  // namespace

// Takes the longest match at the word's start from the field and the user dictionaries. The field
// match wins only when strictly longer, the user match wins ties, and a match must be over 1 byte.
// On success it sets nStep to the words covered and fills record's POS, iPOS, word_ID and
// word_type.
int CMainSystem::MatchDictWord(const char* pLine, word_t* pWords, int nWordCount, int i,
                               bool bTag, result_t& record, bool& bBlank, int& nStep) {
  word_t& word = pWords[i];
  const int nWordLen = word.end - word.start;
  const bool bProtected = IsProtectedTag(word.POS_id);
  int nField = 0;
  int nFieldHandle = -1;
  bool bFieldBlank = false;
  if (g_pFieldDict != nullptr) {
    nField = g_pFieldDict->GetMaxWord(pLine + word.start, &nFieldHandle, &bFieldBlank);
    if (nField <= 0) bFieldBlank = false;
    // A field match shorter than the current word is dropped, so a dictionary entry never splits a
    // segmented word. For example, a 4-byte word with a 2-byte match gives nField 0.
    if (nField > 0 && (nField < nWordLen || (nField == nWordLen && bProtected))) nField = 0;
  }
  int nUser = 0;
  int nUserHandle = -1;
  char sUserPOS[40] = {0};
  const CTrie* pUserDict = g_pUserDict;
  if (pUserDict != nullptr && pUserDict->MayStartWith(pLine + word.start))
    nUser = pUserDict->GetMaxWord(pLine + word.start, &nUserHandle, sUserPOS, sizeof(sUserPOS));
  if (nUser < 0) nUser = 0;
  if (nUser == nWordLen && bProtected) nUser = 0;

  // For example, nField 6 and nUser 6 choose the user entry, while nField 8 and nUser 6 choose the
  // field entry.
  const bool bField = nField > nUser && nField > 1;
  const bool bUser = !bField && nUser >= nField && nUser > 1;
  if (!bField && !bUser) return 0;
  const int nEnd = word.start + (bField ? nField : nUser);
  int s = 1;
  while (i + s < nWordCount && pWords[i + s].start < nEnd) ++s;
  // The match must end exactly where a word starts, or at the paragraph's end. For example, a
  // 6-byte match over words at 0 and 4, with the next word at 8, is rejected.
  const bool bFits =
      i + s < nWordCount ? pWords[i + s].start == nEnd : pWords[nWordCount - 1].end == nEnd;
  if (!bFits) {
    nStep = 1;
    bBlank = false;
    return 0;
  }
  nStep = s;
  bBlank = bFieldBlank;
  word.type = kTypeDictWord;
  // The dictionary's handle is kept only when tagging; otherwise it is 0.
  word.handle = bTag ? (bField ? nFieldHandle : nUserHandle) : 0;
  const char* sPOS = sUserPOS;
  if (bField) sPOS = (g_pFieldPOS != nullptr) ? g_pFieldPOS->GetWord(nFieldHandle) : "";
  if (sPOS == nullptr) sPOS = "";
  strncpy(record.sPOS, sPOS, sizeof(record.sPOS) - 1);
  record.sPOS[sizeof(record.sPOS) - 1] = 0;
  const CPOSmap* pMap = OutputTagSet(m_nPOSmap);
  // The dictionary's POS string is mapped to a tag id through the output tag set; an unknown or
  // empty POS becomes kTagNoDictTag.
  int nTag = (pMap != nullptr && record.sPOS[0] != 0) ? pMap->GetID(record.sPOS) : 255;
  if (nTag == 255) nTag = kTagNoDictTag;
  record.iPOS = nTag;
  // Only a user-dictionary match writes its tag into the word itself.
  if (bUser) word.POS_id = static_cast<unsigned char>(nTag);
  record.word_ID = -1;
  record.word_type = 1;
  return 1;
}

// Tries the joins in order: reduplication, mention, address or number, double slash, then surname
// plus given name. The first that applies sets nStep and nLen for Output; otherwise they stay as
// Output set them.
void CMainSystem::JoinWords(const char* pLine, word_t* pWords, int nWordCount, int i, bool bTag,
                            int& nStep, int& nLen, bool& bBlank) {
  word_t& word = pWords[i];
  const char* pText = pLine + word.start;
  auto first = [&](int k) { return pLine[pWords[k].start]; };
  auto length = [&](int k) { return pWords[k].end - pWords[k].start; };

  // "one" + X + X: a reduplication read as a number.
  if (gOneID >= 0 && word.handle == gOneID && i + 2 < nWordCount && length(i + 1) == 2 &&
      length(i + 2) == 2 && pWords[i + 2].handle == pWords[i + 1].handle &&
      memcmp(pLine + pWords[i + 1].start, pLine + pWords[i + 2].start, 2) == 0) {
    // For example, "一" + "看" + "看" becomes one record of three words with the unknown-number
    // handle.
    nStep = 3;
    nLen = pWords[i + 2].end - word.start;
    word.handle = gUnknown_m_ID;
    if (bTag) word.POS_id = kTagReduplication;
    return;
  }
  // A mention: "@" and the words up to the next punctuation or blank.
  if (pText[0] == '@') {
    // The loop stops one word before the last, so nLen can always read the start of word i+nStep.
    // When no word was taken, the word is left as it was.
    const int nFrom = nStep;
    while (i + nStep < nWordCount - 1 && nStep <= kMaxMentionWords &&
           (first(i + nStep) == '-' || first(i + nStep) == '_' ||
            !EndsMention(pWords[i + nStep].type)))
      ++nStep;
    if (nStep > nFrom) {
      nLen = pWords[i + nStep].start - word.start;
      word.POS_id = kTagMention;
    }
    return;
  }
  if (IsAddressType(word.type)) {
    int s = nStep;
    int nDots = 0;
    bool bAt = false;
    while (i + s < nWordCount) {
      const word_t& next = pWords[i + s];
      const char c = first(i + s);
      bool bTake = IsAddressType(next.type) || c == '/' || c == '\\' || c == '_' || c == '.' ||
                   c == '@';
      if (!bTake && c == ':') {
        // The byte right after the ':'.
        const char cAfter = pLine[next.start + 1];
        bTake = (i + s + 1 < nWordCount - 1 &&
                 (pWords[i + s + 1].type == 8 || pWords[i + s + 1].type == 7)) ||
                cAfter == '/' || cAfter == '\\';
      }
      if (!bTake) break;
      if (c == '@') bAt = true;
      if (c == '.') ++nDots;
      ++s;
    }
    // At least three words and a dot are needed. For example, "a" "." "b" gives s = 3 and nDots =
    // 1; an "@" anywhere in the run makes it a mail tag.
    if (s >= 3 && nDots > 0) {
      nStep = s;
      nLen = i + s < nWordCount ? pWords[i + s].start - word.start
                                : pWords[nWordCount - 1].end - word.start;
      word.POS_id = bAt ? kTagMail : kTagAddress;
      return;
    }
    // Not an address: the word falls back to a single record and may start a number join.
    nStep = 1;
    nLen = i + 1 < nWordCount ? pWords[i + 1].start - word.start : word.end - word.start;
    // Dates and times are words of their own ("2000年", "12月", "31日"): they
    // neither start nor continue a number join.
    const bool bNumber =
        !IsTimeWord(word) &&
        (word.type == 7 || word.type == 29 ||
         (word.type == 5 && pText[0] != '+' && pText[0] != '-' && pText[0] != '='));
    if (!bNumber) return;
    s = 1;
    while (i + s < nWordCount) {
      const char c = first(i + s);
      if (IsTimeWord(pWords[i + s])) break;
      // A word continues the number when it has a digit type or a number tag, or when it starts
      // with one of ( ) + - . or a blank. The c == 0 test matters because strchr would find the
      // terminator.
      if (!IsDigitType(pWords[i + s].type) && !IsNumberTag(pWords[i + s].POS_id) &&
          (c == 0 || strchr("()+-. ", c) == nullptr))
        break;
      ++s;
    }
    while (s > 1 && first(i + s - 1) == ' ') --s;  // trailing blanks stay outside
    // A blank inside the joined number makes Output bracket it.
    bBlank = false;
    for (int k = 1; k < s; ++k)
      if (first(i + k) == ' ') bBlank = true;
    nStep = s;
    // The joined number ends at its last word's end, leaving out the bytes after it.
    if (s > 1) nLen = pWords[i + s - 1].end - word.start;
    const int nNumType = GetNumType(pText, static_cast<size_t>(nLen));
    // GetNumType chooses the number's tag; 0 keeps the word's own tag.
    if (nNumType > 0) word.POS_id = static_cast<unsigned char>(nNumType);
    return;
  }
  // A double slash.
  if (pText[0] == '/' && i + 2 < nWordCount && first(i + 1) == '/') {
    nStep = 2;
    nLen = pWords[i + 2].start - word.start;
    word.POS_id = kTagDoubleSlash;
    return;
  }
  // A two-character surname and a one-character given name: joined and
  // remembered as a user word.
  if ((word.POS_id == 24 || word.POS_id == 27) && length(i) == 4 && i + 1 < nWordCount &&
      length(i + 1) == 2 && IsNameEndTag(pWords[i + 1].POS_id) && IsTwoCharacterSurname(pText)) {
    nStep = 2;
    nLen = pWords[i + 1].end - word.start;
    std::string sEntry(pText, nLen);
    sEntry += " nr";
    AddUserEntry(sEntry.c_str());
  }
}
