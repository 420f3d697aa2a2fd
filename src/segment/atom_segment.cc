// Atom segmentation: the main pass over a sentence, punctuation and the
// follow-up of number atoms.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "lexicon/pdat.h"
#include "lexicon/trie.h"
#include "segment/atom_state.h"
#include "segment/char_class.h"
#include "segment/charset.h"
#include "segment/engine_globals.h"
#include "segment/pre_process.h"

namespace {

// Builds a zero-width atom (start equals end) carrying a marker handle and type. The
// sentence-start and sentence-end markers use it, so they take up no bytes of the text.
word_t MarkerAtom(int nOffset, int nHandle, int nType) {
  word_t atom;
  atom.handle = nHandle;
  atom.start = nOffset;
  atom.end = nOffset;
  atom.type = static_cast<unsigned char>(nType);
  return atom;
}

// The leading decimal number of the text, read like atoi: an optional sign
// and ASCII digits, 0 when there are none. Saturates instead of overflowing.
long LeadingNumber(const char* s, int nLen) {
  int p = 0;
  bool bNegative = false;
  if (p < nLen && (s[p] == '+' || s[p] == '-')) bNegative = s[p++] == '-';
  long n = 0;
  for (; p < nLen && s[p] >= '0' && s[p] <= '9'; p++) {
    // Once n reaches 1000000, further digits are dropped rather than added: "12345678" yields
    // 1234567. The callers only compare the result against small bounds such as 59 and 31.
    if (n < 1000000) n = n * 10 + (s[p] - '0');
  }
  return bNegative ? -n : n;
}

}  // namespace

// Returns the byte length that Getchar reports for the character at offset j. Through the optional
// out-pointers it also passes back the character's code and its charset type. A zero length leaves
// the type at -1; a missing charset or a negative table type gives type 0, which NextAtom handles
// as its default case.
int CPreProcess::CharAt(const char* sLine, int j, int* pnType, int* pnCode) const {
  int nCode = -1;
  int nLen = static_cast<int>(Getchar(sLine + j, &nCode));
  int nType = -1;
  if (nLen > 0) {
    nType = m_pCharset != nullptr ? m_pCharset->GetType(nCode) : 0;
    if (nType < 0) nType = 0;
  }
  if (pnType != nullptr) *pnType = nType;
  if (pnCode != nullptr) *pnCode = nCode;
  return nLen;
}

// Rebuilds the atom list from nStart: a start marker, then one NextAtom step at a time until the
// terminating NUL or a sentence end, then an end marker at the stopping offset. The returned
// pointer is where scanning stopped, so the caller can feed the rest of the line to the next call.
// A null line leaves an empty view.
const char* CPreProcess::AtomSegment(const char* sLine, int nStart) {
  m_vecAtom.clear();
  m_pAtom = nullptr;
  m_nAtomSize = 0;
  if (sLine == nullptr) return nullptr;
  int i = std::max(nStart, 0);
  AtomState state;
  m_vecAtom.push_back(MarkerAtom(i, gSent_StartID, kTypeSentenceStart));
  while (sLine[i] != 0 && !state.bSentenceEnd) i = NextAtom(sLine, i, state);
  m_vecAtom.push_back(MarkerAtom(i, gSent_EndID, kTypeSentenceEnd));
  // The raw view is taken only after the last push_back, because any push_back may reallocate the
  // vector.
  m_pAtom = m_vecAtom.data();
  m_nAtomSize = static_cast<int>(m_vecAtom.size());
  return sLine + i;
}

// Builds one atom starting at byte i and either appends it or merges it into the previous atom.
// Returns the end of whichever atom is now last, which becomes the next i in AtomSegment.
int CPreProcess::NextAtom(const char* sLine, int i, AtomState& state) {
  word_t atom;
  atom.start = i;
  bool bPrior = false;
  if (g_bUserDictPrior) {
    int nHandle = -1;
    int nField = g_pFieldDict != nullptr ? g_pFieldDict->GetMaxWord(sLine + i, &nHandle) : 0;
    // The form that leaves the shared trie untouched: workers run this at
    // once (inside their call's dictionary read scope).
    char sPos[CTrie::kPosSize];
    const CTrie* pUserDict = g_pUserDict;
    const int nUser =
        pUserDict != nullptr ? pUserDict->GetMaxWord(sLine + i, &nHandle, sPos, sizeof(sPos)) : 0;
    // The longer of the field and user dictionary matches wins; a negative result from either
    // counts as no match.
    int nWord = std::max(std::max(nField, nUser), 0);
    if (nWord > 0) {
      atom.end = i + nWord;
      atom.type = kTypeDictWord;
      atom.handle = -1;
      bPrior = true;
    }
  }
  // Without a dictionary match, the atom is a single character, typed by the charset and first
  // looked up by its code.
  if (!bPrior) {
    int nType = 0;
    int nCode = 0;
    atom.end = i + CharAt(sLine, i, &nType, &nCode);
    atom.handle = m_pCoreDict != nullptr ? m_pCoreDict->Find(nCode) : -1;
    atom.type = static_cast<unsigned char>(nType & 0xFF);
    char sMapped[3];
    switch (atom.type) {
      case 1:
      case 3:
        ApplyPunctuationRule(sLine, nCode, atom, state);
        break;
      case 2:
        // The five atoms before it do not count the start atom.
        if (m_vecAtom.size() > 5) state.bSentenceEnd = true;
        // ASCII delimiters are turned into their dictionary spelling before the lookup; characters
        // at 0x80 or above keep the handle found by code.
        if (nCode < 0x80 && Delimiter2DictFormat(static_cast<char>(nCode), sMapped)) {
          atom.handle = m_pCoreDict != nullptr ? m_pCoreDict->Find(sMapped) : -1;
        }
        break;
      case 4: {
        int j = atom.end;
        int nType2 = 0;
        int nLen = 0;
        while ((nLen = CharAt(sLine, j, &nType2)) > 0 && nType2 == 4) j += nLen;
        if (j > atom.end) {
          atom.end = j;
          atom.handle = gPunctation_WP_ID;
        }
        break;
      }
      case 6:
        atom.handle = gUnknown_m_ID;
        break;
      case 5:
      case 7:
      case 29:
        ApplyNumberRunRule(sLine, nCode, atom);
        break;
      case 8:
        ApplyLetterRunRule(sLine, atom);
        break;
      case 9:
      case 10:
      case 11:
        ApplyNumeralRunRule(sLine, atom);
        break;
      case 13:
        ApplyPrefixNumberRule(sLine, atom);
        break;
      case 28:
        atom.handle = gSent_EndID;
        // Every type-28 character takes the sentence-end handle, but space and tab do not end the
        // sentence, while any other type-28 character, such as a line feed, stops the scan after
        // it.
        if (nCode != 0x20 && nCode != 0x09) state.bSentenceEnd = true;
        break;
      default:
        break;
    }
  }
  bool bAppend = true;
  // A number atom may be folded into the atom before it, in which case it is not appended, or may
  // absorb a following unit character.
  if (IsSpecial(atom.handle, gUnknown_m_ID)) bAppend = ApplyNumberFollowUp(sLine, atom);
  if (bAppend) m_vecAtom.push_back(atom);
  // This is either the new atom or, after a merge, the previous atom it was folded into.
  word_t& last = m_vecAtom.back();
  // A number or time atom whose whole text is itself a core-dictionary word takes that word's
  // handle instead of the generic one.
  if ((IsSpecial(last.handle, gUnknown_t_ID) || IsSpecial(last.handle, gUnknown_m_ID)) &&
      m_pCoreDict != nullptr) {
    int nHandle = m_pCoreDict->Find(sLine + last.start, static_cast<unsigned>(last.end - last.start));
    if (nHandle >= 0) last.handle = nHandle;
  }
  return last.end;
}

// Returns the offset of the next "^^" at or after nFrom, or -1 if there is none. The answer is
// cached in state: a later nFrom between the cached search start and the cached hit reuses it
// without rescanning. A cached -1 holds for every later nFrom.
int CPreProcess::FindCaretPair(const char* sLine, int nFrom, AtomState& state) const {
  if (state.nCaretFrom >= 0 && nFrom >= state.nCaretFrom &&
      (state.nCaretAt < 0 || nFrom <= state.nCaretAt)) {
    return state.nCaretAt;
  }
  const char* p = strstr(sLine + nFrom, "^^");
  state.nCaretFrom = nFrom;
  state.nCaretAt = p != nullptr ? static_cast<int>(p - sLine) : -1;
  return state.nCaretAt;
}

void CPreProcess::ApplyPunctuationRule(const char* sLine, int nCode, word_t& atom, AtomState& state) {
  if (nCode == 0x27) {
    // Quote marks alternate for the whole sentence: the first ' is a left quote, the next a right
    // one, and so on.
    atom.handle = state.bSingleQuatation ? gQuatation_RS_ID : gQuatation_LS_ID;
    state.bSingleQuatation = !state.bSingleQuatation;
    return;
  }
  if (nCode == 0x22) {
    atom.handle = state.bDoubleQuatation ? gQuatation_RD_ID : gQuatation_LD_ID;
    state.bDoubleQuatation = !state.bDoubleQuatation;
    return;
  }
  if (nCode >= 0x80) return;
  // A "^^" opens a span through the next "^^", and the whole span becomes one atom of type 99. For
  // "^^ab^^" at 0, the search from 2 finds 4 and the atom covers bytes 0..6. Without a closing
  // pair the atom stays a single '^'.
  if (nCode == '^' && sLine[atom.start + 1] == '^') {
    int nClose = FindCaretPair(sLine, atom.start + 2, state);
    if (nClose >= 0) {
      atom.end = nClose + 2;
      atom.type = 99;
    }
    return;
  }
  char sMapped[3];
  if (Delimiter2DictFormat(static_cast<char>(nCode), sMapped)) {
    atom.handle = m_pCoreDict != nullptr ? m_pCoreDict->Find(sMapped) : -1;
  }
}

// Returns false when the atom was merged into the previous one, true when the caller should append
// it. The size check keeps the start marker from ever absorbing an atom.
bool CPreProcess::ApplyNumberFollowUp(const char* sLine, word_t& atom) {
  word_t& prev = m_vecAtom.back();
  if (m_vecAtom.size() > 1 && (prev.type == 17 || prev.type == 20)) {
    prev.end = atom.end;
    prev.handle = gUnknown_m_ID;
    return false;
  }
  int nType = 0;
  int nLen = CharAt(sLine, atom.end, &nType);
  if (nLen == 0) return true;
  int nNext = 0;
  // nNext is the type of the character after the unit candidate, or 0 at the end of the text.
  if (CharAt(sLine, atom.end + nLen, &nNext) == 0) nNext = 0;
  const char* sText = sLine + atom.start;
  int nTextLen = atom.end - atom.start;
  // The number and one following character become a time only if IsDayTime accepts the text, the
  // leading value is at most 59 (at most 31 before type 21), and the character after is not one of
  // the excluded types. Example: "45" before type 21 stays a number.
  if (nType == 16 || nType == 18 || nType == 21 || nType == 22 || nType == 25) {
    if (!IsDayTime(sText, static_cast<unsigned>(nTextLen))) return true;
    long nValue = LeadingNumber(sText, nTextLen);
    if (nValue > 59 || (nType == 21 && nValue > 31)) return true;
    if ((nType == 25 && nNext == 26) || (nType == 18 && (nNext == 26 || nNext == 27))) return true;
    // The unit's address is taken before atom.end moves past it.
    const char* pUnit = sLine + atom.end;
    atom.handle = gUnknown_t_ID;
    atom.end += nLen;
    // "month" followed by "part" joins as a whole.
    if (strncmp(pUnit, "\xD4\xC2\xB7\xDD", 4) == 0) atom.end += 2;
  } else if (nType == 23) {
    // Before a type-23 character, a text that IsYearTime accepts absorbs that character unless a
    // type-24 character follows it.
    if (nNext != 24 && IsYearTime(sText, nTextLen)) {
      atom.end += nLen;
      atom.handle = gUnknown_t_ID;
    }
  }
  return true;
}
