#include "system/name_edges.h"

#include "lexicon/pdat.h"
#include "system/dotted_names.h"
#include "system/foreign_roles.h"

namespace {
// Marks of the first pass, in the type of a name to be trimmed.
const unsigned char kTypeTrimFirst = 250;
const unsigned char kTypeTrimLast = 251;

// Whether the character at p is a known word that transliterated names hold
// in under 1/20 of its person-role counts.
bool IsFunctionCharacter(const char* p, const CPDAT* pDict, const CPOS* pRoles) {
  if (static_cast<unsigned char>(p[0]) < 0x80) return false;
  const ForeignRoleCounts counts = CountForeignRoles(pRoles, pDict->Find(p, 2u));
  return counts.nAll > 0 && counts.nForeign * kForeignShareDivisor < counts.nAll;
}

bool AllDoubleByte(const char* sLine, const word_t& w) {
  for (int i = w.start; i < w.end; i += 2)
    if (static_cast<unsigned char>(sLine[i]) < 0x80 || i + 2 > w.end) return false;
  return true;
}
}  // namespace

int TrimForeignNameEdges(const char* sLine, word_t* pWords, int* npCount, int nCapacity,
                         const CPDAT* pDict, const CPOS* pRoles, int nNameHandle,
                         unsigned char nForeignTag) {
  if (sLine == nullptr || pWords == nullptr || npCount == nullptr || pDict == nullptr ||
      pRoles == nullptr || nNameHandle < 0)
    return 0;
  const int n = *npCount;
  // First pass: a name that loses an edge character is marked in its type.
  int nRoom = nCapacity - n;
  int nTrims = 0;
  for (int i = 0; i < n && nRoom > 0; ++i) {
    word_t& w = pWords[i];
    if (w.handle != nNameHandle || w.type != nForeignTag || w.end - w.start < 8 ||
        !AllDoubleByte(sLine, w) || HoldsMiddleDot(sLine, w))
      continue;
    if (IsFunctionCharacter(sLine + w.start, pDict, pRoles)) {
      w.type = kTypeTrimFirst;
    } else if (IsFunctionCharacter(sLine + w.end - 2, pDict, pRoles)) {
      w.type = kTypeTrimLast;
    } else {
      continue;
    }
    --nRoom;
    ++nTrims;
  }
  if (nTrims == 0) return 0;
  // Second pass, from the end: every marked name becomes two words.
  int nOut = n + nTrims;
  for (int i = n - 1; i >= 0; --i) {
    word_t w = pWords[i];
    if (w.handle != nNameHandle || (w.type != kTypeTrimFirst && w.type != kTypeTrimLast)) {
      pWords[--nOut] = w;
      continue;
    }
    const bool bFirst = w.type == kTypeTrimFirst;
    word_t name = w, single = w;
    name.type = nForeignTag;
    single.type = 0;
    if (bFirst) {
      single.end = w.start + 2;
      name.start = w.start + 2;
    } else {
      single.start = w.end - 2;
      name.end = w.end - 2;
    }
    single.handle = pDict->Find(sLine + single.start, 2u);
    pWords[--nOut] = bFirst ? name : single;
    pWords[--nOut] = bFirst ? single : name;
  }
  *npCount = n + nTrims;
  return nTrims;
}
