#include "system/dotted_names.h"

#include <cstring>

#include "lexicon/pdat.h"
#include "system/foreign_roles.h"

namespace {
const char kDot[] = "\xA1\xA4";

struct Context {
  const char* sLine;
  const CPDAT* pDict;
  const CPOS* pRoles;
  int nNameHandle;
};

bool IsDot(const Context& c, const word_t& w) {
  return w.end - w.start == 2 && std::memcmp(c.sLine + w.start, kDot, 2) == 0;
}

bool HoldsDot(const Context& c, const word_t& w) { return HoldsMiddleDot(c.sLine, w); }

// Whether the word's person roles are those of transliterated names in at
// least 1/20 of its counts, or (bAny) in any of them.
bool ForeignRoles(const Context& c, int nHandle, bool bAny = false) {
  const ForeignRoleCounts counts = CountForeignRoles(c.pRoles, nHandle);
  return counts.nForeign > 0 && (bAny || counts.nForeign * kForeignShareDivisor >= counts.nAll);
}

bool IsForeignLike(const Context& c, const word_t& w) {
  if (w.handle == c.nNameHandle && c.nNameHandle >= 0) return true;
  if (w.end - w.start < 2 || IsDot(c, w)) return false;
  if (ForeignRoles(c, c.pDict->Find(c.sLine + w.start, static_cast<unsigned>(w.end - w.start))))
    return true;
  for (int i = w.start; i < w.end; i += 2) {
    if (static_cast<unsigned char>(c.sLine[i]) < 0x80 || i + 2 > w.end) return false;
    if (std::memcmp(c.sLine + i, kDot, 2) == 0) continue;
    if (!ForeignRoles(c, c.pDict->Find(c.sLine + i, 2u))) return false;
  }
  return true;
}

// A one-character word that some transliterated name holds: it may close a
// dotted name (甘 地 of 拉吉夫·甘地) or open one.
bool IsEdgeCharacter(const Context& c, const word_t& w) {
  return w.end - w.start == 2 && static_cast<unsigned char>(c.sLine[w.start]) >= 0x80 &&
         !IsDot(c, w) && w.handle != c.nNameHandle &&
         ForeignRoles(c, c.pDict->Find(c.sLine + w.start, 2u), true);
}

bool IsWord(const word_t& w) {
  return w.type != kTypeSentenceStart && w.type != kTypeSentenceEnd && w.end > w.start;
}
}  // namespace

bool HoldsMiddleDot(const char* sLine, const word_t& w) {
  for (int i = w.start; i + 1 < w.end;) {
    if (static_cast<unsigned char>(sLine[i]) < 0x80) {
      ++i;
      continue;
    }
    if (std::memcmp(sLine + i, kDot, 2) == 0) return true;
    i += 2;
  }
  return false;
}

int JoinDottedNames(const char* sLine, word_t* pWords, int* npCount, const CPDAT* pDict,
                    const CPOS* pRoles, int nNameHandle, unsigned char nForeignTag) {
  if (sLine == nullptr || pWords == nullptr || npCount == nullptr || pDict == nullptr ||
      pRoles == nullptr)
    return 0;
  const Context c{sLine, pDict, pRoles, nNameHandle};
  const int n = *npCount;
  // Most sentences hold no dot: they cost one pass and no dictionary lookup.
  bool bAnyDot = false;
  for (int k = 0; k < n && !bAnyDot; ++k)
    bAnyDot = IsDot(c, pWords[k]) || (pWords[k].handle == nNameHandle && HoldsDot(c, pWords[k]));
  if (!bAnyDot) return 0;
  int nOut = 0, nJoins = 0;
  auto Like = [&](int k) { return k >= 0 && k < n && IsWord(pWords[k]) && IsForeignLike(c, pWords[k]); };
  auto Dot = [&](int k) { return k >= 0 && k < n && IsDot(c, pWords[k]); };
  for (int i = 0; i < n;) {
    // A run starts at word i when i is transliteration-like and a dot joins
    // it to the next such word, or when i is a merged name holding a dot.
    int nLast = -1;
    if (Like(i)) {
      int r = i;
      bool bDotted = pWords[i].handle == nNameHandle && HoldsDot(c, pWords[i]);
      while (true) {
        if (Dot(r + 1) && Like(r + 2)) {
          r += 2;
          bDotted = true;
        } else if (Like(r + 1) &&
                   (bDotted || Dot(r + 2) ||
                    (pWords[r + 1].handle == nNameHandle && HoldsDot(c, pWords[r + 1])))) {
          // Pieces without a dot between them belong to the run once a dot
          // is met before or right after them.
          ++r;
          if (pWords[r].handle == nNameHandle && HoldsDot(c, pWords[r])) bDotted = true;
        } else {
          break;
        }
        if (pWords[r].end - pWords[i].start > kMaxDottedNameBytes) {
          r = -1;
          break;
        }
      }
      if (bDotted && r > i) nLast = r;
    }
    if (nLast < 0) {
      pWords[nOut++] = pWords[i++];
      continue;
    }
    if (nLast + 1 < n && IsWord(pWords[nLast + 1]) && IsEdgeCharacter(c, pWords[nLast + 1]) &&
        !Dot(nLast + 2))
      ++nLast;
    word_t joined = pWords[i];
    if (nOut > 0 && pWords[nOut - 1].end == joined.start && IsWord(pWords[nOut - 1]) &&
        IsEdgeCharacter(c, pWords[nOut - 1])) {
      --nOut;
      joined.start = pWords[nOut].start;
    }
    joined.end = pWords[nLast].end;
    joined.handle = nNameHandle;
    joined.type = nForeignTag;
    pWords[nOut++] = joined;
    ++nJoins;
    i = nLast + 1;
  }
  *npCount = nOut;
  return nJoins;
}
