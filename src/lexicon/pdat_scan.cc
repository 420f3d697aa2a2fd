// CPDAT scans over a text: all prefixes, the longest word and forward maximum
// matching. Each step is range-checked like Find.
#include <cstdlib>
#include <cstring>

#include "lexicon/pdat.h"

namespace {

// Space, tab, carriage return and line feed; GetMaxWord folds any run of these into one space
// code.
inline bool IsBlank(int nCode) { return nCode == 32 || nCode == 9 || nCode == 13 || nCode == 10; }

// The child offset is the magnitude of base, widened to 64 bits so that the smallest int does not
// overflow; the sign is tested on its own (non-positive with a handle marks a word end).
inline int64_t AbsBase(int nBase) { return std::llabs(static_cast<long long>(nBase)); }

// Bytes that stop the ASCII run of a unit that no word covers.
inline bool IsRunStop(unsigned char c) {
  // Non-ASCII bytes, NUL and the listed punctuation end a run; letters and digits are not listed,
  // so "abc123" stays one unit.
  return c >= 0x80 || c == 0 || strchr(" \t-_,.:/~#%^*()", c) != nullptr;
}

// Makes *pBuffer (capacity *pSize elements) hold at least nNeed elements.
template <typename T>
bool Reserve(T** pBuffer, int* pSize, size_t nNeed) {
  // A buffer that already holds nNeed elements is kept as it is; a negative size counts as too
  // small.
  if (*pBuffer != nullptr && *pSize >= 0 && static_cast<size_t>(*pSize) >= nNeed) return true;
  // A larger count could not be stored in *pSize.
  if (nNeed > 0x7FFFFFFFu) return false;
  void* p = realloc(*pBuffer, nNeed * sizeof(T));
  // When realloc fails it leaves the old block in place, so *pBuffer and *pSize stay as they were.
  if (p == nullptr) return false;
  *pBuffer = static_cast<T*>(p);
  *pSize = static_cast<int>(nNeed);
  return true;
}

}  // namespace

// Walks the trie along sLine from its first character and records each word that ends on the path:
// its handle and its end offset in bytes. Both arrays grow five elements at a time. Returns the
// byte length of the longest word found, or 0 when there is none.
int CPDAT::GetWords(const char* sLine, unsigned int** vecHandle, unsigned int** vecPosition,
                    unsigned int* npMemorySize, unsigned int* npArrayCount, int nMinLength) const {
  if (npArrayCount != nullptr) *npArrayCount = 0;
  if (sLine == nullptr || vecHandle == nullptr || vecPosition == nullptr || npMemorySize == nullptr ||
      npArrayCount == nullptr || m_pData.empty()) {
    return 0;
  }
  // The walk ends within the trie's depth, so the text is read up to its NUL
  // lazily instead of measured first.
  int64_t nBase = 0;
  int nParent = -2;
  int nLongest = 0;
  for (int i = 0; sLine[i] != 0;) {
    int nCharLen = 1;
    int nCode = TextCharCode(sLine, i, &nCharLen);
    i += nCharLen;
    int nId = m_charset[nCode];
    if (nId < 0) break;
    int64_t nIndex = nId + nBase;
    // A cell is on this path only when its check names the previous cell; the root is marked -2,
    // so the first step accepts cells whose check is -2.
    if (nIndex < 0 || nIndex > m_nLowerBound || m_pData[nIndex].check != nParent) break;
    const state& cell = m_pData[nIndex];
    nParent = static_cast<int>(nIndex);
    nBase = AbsBase(cell.base);
    // A positive base marks an inner cell where no word ends.
    if (cell.base > 0) continue;
    if (cell.handle != -1) {
      nLongest = i;
      // nLongest follows every word, but only words longer than nMinLength bytes are stored; with
      // nMinLength 3, a 2-byte word counts only toward the return value.
      if (i > nMinLength) {
        if (*npArrayCount >= *npMemorySize) {
          unsigned int nNew = *npMemorySize + 5;
          void* pH = realloc(*vecHandle, nNew * sizeof(unsigned int));
          // When growth fails the walk stops, and the words stored so far remain counted.
          if (pH == nullptr) break;
          *vecHandle = static_cast<unsigned int*>(pH);
          void* pP = realloc(*vecPosition, nNew * sizeof(unsigned int));
          if (pP == nullptr) break;
          *vecPosition = static_cast<unsigned int*>(pP);
          *npMemorySize = nNew;
        }
        (*vecHandle)[*npArrayCount] = static_cast<unsigned int>(cell.handle);
        (*vecPosition)[*npArrayCount] = static_cast<unsigned int>(i);
        (*npArrayCount)++;
      }
    }
    // A base equal to the cell's own index marks a leaf, so no longer word can follow.
    if (nBase == nIndex) break;  // leaf
  }
  return nLongest;
}

// Only a cache hint. It touches the cell that the second character of sLine would reach below a
// first character that hangs from the root, so that a following walk finds that cell loaded.
void CPDAT::PrefetchWords(const char* sLine) const {
  if (sLine == nullptr || sLine[0] == 0 || m_pData.empty()) return;
  int nCharLen = 1;
  const int nId = m_charset[TextCharCode(sLine, 0, &nCharLen)];
  // With no first cell, or when the text ends after the first character, there is no second step
  // to prefetch.
  if (nId < 0 || nId > m_nLowerBound || sLine[nCharLen] == 0) return;
  const state& cell = m_pData[nId];
  if (cell.check != -2) return;
  int nNextLen = 1;
  // The range test below keeps the hint inside m_pData; a prefetch never faults, so naming a wrong
  // cell costs nothing.
  const int64_t nNext = AbsBase(cell.base) + m_charset[TextCharCode(sLine, nCharLen, &nNextLen)];
  if (nNext >= 0 && nNext <= m_nLowerBound) __builtin_prefetch(&m_pData[nNext]);
}

// Longest word at the start of sLine. Any blank matches the space code, and a run of blanks counts
// as one, so "a \tb" matches a word stored as "a b". The returned byte length covers the skipped
// blanks.
int CPDAT::GetMaxWord(const char* sLine, int* rtnHandle, bool* rtbBlankInculded) const {
  if (rtnHandle != nullptr) *rtnHandle = -1;
  if (rtbBlankInculded != nullptr) *rtbBlankInculded = false;
  if (sLine == nullptr || m_pData.empty()) return 0;
  int64_t nBase = 0;
  int nParent = -2;
  int nPrevCode = -1;
  bool bBlankSeen = false;
  int nLongest = 0;
  for (int i = 0; sLine[i] != 0;) {
    int nCharLen = 1;
    int nCode = GetCharCode(sLine, i, -1, &nCharLen);
    i += nCharLen;
    if (IsBlank(nCode)) {
      bBlankSeen = true;
      // The second and later blanks of a run take no trie step, but i still moves past them.
      if (nPrevCode == 32) continue;
      nCode = 32;
    }
    nPrevCode = nCode;
    int nId = m_charset[nCode];
    if (nId < 0) break;
    int64_t nIndex = nId + nBase;
    if (nIndex < 0 || nIndex > m_nLowerBound || m_pData[nIndex].check != nParent) break;
    const state& cell = m_pData[nIndex];
    nParent = static_cast<int>(nIndex);
    nBase = AbsBase(cell.base);
    if (cell.base <= 0 && cell.handle != -1) {
      nLongest = i;
      if (rtnHandle != nullptr) *rtnHandle = cell.handle;
      // Reports whether a blank lay anywhere up to this match.
      if (rtbBlankInculded != nullptr) *rtbBlankInculded = bBlankSeen;
      if (nBase == nIndex) break;  // leaf
    }
  }
  return nLongest;
}

// Forward maximum matching over nLen bytes. From s it walks the trie as far as it can, with w and
// h holding the length and handle of the longest word met. It then writes that unit followed by
// chSeperator and starts again after it. Bytes that no word covers become units of their own, and
// one-byte ASCII units merge into runs. Returns the number of IDs stored.
int CPDAT::Segment(const char* sLine, size_t nLen, int* pIDList, char* sOut, bool bInvalidStore,
                   int nLengthLimit, char chSeperator) const {
  const int n = static_cast<int>(nLen);
  const unsigned char* u = reinterpret_cast<const unsigned char*>(sLine);
  size_t nOut = 0;
  int nIDs = 0;
  // s is the unit start and p the scan position; w is the longest word's length, or the first
  // character's length when no word has matched yet; nParent and nBase are the trie cursor.
  int s = 0, p = 0, w = 0, h = -1, nParent = -2;
  int64_t nBase = 0;
  // Writes sLine[s, e) as a unit with handle nHandle and restarts after it.
  auto emit = [&](int e, int nHandle) {
    memcpy(sOut + nOut, sLine + s, e - s);
    nOut += e - s;
    sOut[nOut++] = chSeperator;
    if (pIDList != nullptr && (bInvalidStore || nHandle != -1)) pIDList[nIDs++] = nHandle;
    s = p = e;
    w = 0, h = -1, nParent = -2, nBase = 0;
  };
  // End of a one-byte unit at s under the ASCII-run rule.
  auto asciiRun = [&](int e) {
    // Only a one-byte unit that starts on a non-stop byte grows. For "abc,d" with s at 'a' and e =
    // s+1, the loop stops at the comma and returns s+3, so the unit is "abc".
    if (e - s != 1 || IsRunStop(u[s])) return e;
    while (e < n && !IsRunStop(u[e])) e++;
    return e;
  };
  // Scanning from s never needs more than m_pData allows, so a walk is bounded
  // by the trie depth; every emit advances s by at least one byte.
  while (true) {
    // The pending unit is written when the text ends, or when the scan has gone more than
    // nLengthLimit bytes past s; with limit 4 and s 0, reaching p 5 writes the best unit found so
    // far.
    if ((p >= n && w > 0) || (nLengthLimit > 0 && p > s + nLengthLimit)) {
      emit(s + w, h);
      continue;
    }
    // The text is used up and nothing is pending.
    if (p >= n) break;
    int c = 1;
    int nCode = GetCharCode(sLine, p, n, &c);
    p += c;
    // With an empty charset every character is unknown, so each byte becomes a unit, or part of an
    // ASCII run.
    int nId = m_charset.empty() ? -1 : m_charset[nCode];
    if (nId < 0) {
      // A character outside the charset first closes the pending unit.
      if (w > 0) {
        int nCharStart = p - c;
        int nWordEnd = s + w;
        emit(nWordEnd, h);
        // When the unit ended before this character, the bytes after the unit are scanned again
        // from the new s.
        if (nWordEnd < nCharStart) continue;
        // emit reset p to s; moving p past the character lets asciiRun see a one-character unit.
        p = nCharStart + c;
      }
      emit(asciiRun(p), -1);
      continue;
    }
    int64_t nIndex = nId + nBase;
    if (m_pData.empty() || nIndex < 0 || nIndex > m_nLowerBound || m_pData[nIndex].check != nParent) {
      // With w still 0 this was the first step from s, so the first character is written alone, or
      // as its ASCII run when it is ASCII.
      if (w == 0) {
        emit(u[s] < 0x80 ? asciiRun(p) : p, -1);
      } else {
        // The longest word, or the first character when there is none, is written, and the
        // characters walked past it are read again.
        emit(s + w, h);
      }
      continue;
    }
    const state& cell = m_pData[nIndex];
    nParent = static_cast<int>(nIndex);
    nBase = AbsBase(cell.base);
    // At a word end its length and handle are recorded; at a leaf no longer word can follow, so
    // the unit is written at once.
    if (cell.base <= 0 && cell.handle != -1) {
      w = p - s;
      h = cell.handle;
      if (nBase == nIndex) emit(p, h);
    } else if (w == 0) {
      // No word yet: the first character's length stands in, so every unit is at least one byte
      // long.
      w = c;
    }
  }
  // Segment writes at most the nLen bytes, one separator per unit and this NUL, which is why
  // callers reserve more than 2*nLen+1 bytes.
  sOut[nOut] = 0;
  return nIDs;
}

// Returns -1 when an argument is null or a buffer cannot grow; otherwise it returns Segment's ID
// count. The ID list gets one slot per byte plus two, since each unit is at least one byte long.
int CPDAT::MMSegment(const char* sLine, int** pIDList, int* pIDListSize, char** sResult,
                     int* pResultSize, bool /*bSearchUsing*/, bool bInvalidStore, int nLengthLimit,
                     char chSeperator) const {
  if (sLine == nullptr || sResult == nullptr || pResultSize == nullptr) return -1;
  size_t nLen = strlen(sLine);
  if (!Reserve(sResult, pResultSize, 6 * nLen + 1)) return -1;
  int* pList = nullptr;
  if (pIDList != nullptr) {
    if (pIDListSize == nullptr || !Reserve(pIDList, pIDListSize, nLen + 2)) return -1;
    pList = *pIDList;
  }
  return Segment(sLine, nLen, pList, *sResult, bInvalidStore, nLengthLimit, chSeperator);
}

// Writes into the object's own buffer, so the returned text holds only until the next call on this
// object; when the buffer cannot grow the result is an empty text.
const char* CPDAT::MMSegment(const char* sLine, int nLengthLimit, char chSeperator) {
  if (sLine == nullptr) sLine = "";
  size_t nLen = strlen(sLine);
  if (!Reserve(&m_sResult, &m_nResultLen, 6 * nLen + 1)) return "";
  Segment(sLine, nLen, nullptr, m_sResult, false, nLengthLimit, chSeperator);
  return m_sResult;
}
