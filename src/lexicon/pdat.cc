// CPDAT construction, character coding and the building tree.
#include "lexicon/pdat.h"

#include <cstdlib>
#include <cstring>

namespace {

// Every code GetCharCode yields is one or two bytes, so it stays below this bound, which sizes
// m_vecCharset and m_freq.
constexpr int kCodeCount = 0x10000;

inline unsigned char Byte(const char* s, int i) { return static_cast<unsigned char>(s[i]); }

// Two-byte separators of the normalising coding: ＼｜，．。、－— and AA A4.
bool IsWideSeparator(unsigned char b1, unsigned char b2) {
  static const unsigned char kTable[][2] = {{0xA3, 0xDC}, {0xA3, 0xFC}, {0xA3, 0xAC},
                                            {0xA3, 0xAE}, {0xA1, 0xA3}, {0xA1, 0xA2},
                                            {0xA3, 0xAD}, {0xA1, 0xAA}, {0xAA, 0xA4}};
  for (const auto& c : kTable) {
    if (c[0] == b1 && c[1] == b2) return true;
  }
  return false;
}

bool IsNarrowSeparator(unsigned char b) {
  return b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == ',' || b == '/' || b == '_';
}

// True when byte k is past the text: nLen bytes, or up to the NUL when nLen
// is negative.
inline bool AtEnd(const char* s, int k, int nLen) { return nLen >= 0 ? k >= nLen : s[k] == 0; }

// Length of the unit at i for the normalising coding: two bytes when the first
// is 0x80 or more and a non-NUL byte follows inside the text.
int UnitLength(const char* s, int i, int nLen) {
  // Example: a byte 0xA3 that is last in the text, or followed by NUL, counts as a one-byte unit.
  return (Byte(s, i) >= 0x80 && !AtEnd(s, i + 1, nLen) && s[i + 1] != 0) ? 2 : 1;
}

bool IsSeparatorUnit(const char* s, int i, int nUnit) {
  return nUnit == 2 ? IsWideSeparator(Byte(s, i), Byte(s, i + 1)) : IsNarrowSeparator(Byte(s, i));
}

}  // namespace

CPDAT::CPDAT(int nMode)
    : m_word_trie(new BuildTree),
      m_vecCharset(kCodeCount, -1),
      m_nMode(nMode) {
  UseVectors();
  AddWordInit();
}

void CPDAT::UseVectors() {
  m_pFile.reset();
  m_pData = TableView<state>(m_vecCells);
  m_charset = TableView<int>(m_vecCharset);
}

CPDAT::~CPDAT() { free(m_sResult); }

int CPDAT::AddTrie(const char* /*sWord*/) { return 1; }

void CPDAT::GetPos(char* /*sPos*/, int /*nSize*/) {}

bool CPDAT::SetEmpty() {
  m_nLowerBound = 0;
  m_nItemCount = 0;
  return true;
}

// Node 0 is the root every BuildTRIE walk starts from, and counting on makes the next BuildTRIE
// allocate m_freq.
bool CPDAT::AddWordInit() {
  if (!m_word_trie) return false;
  m_word_trie->nodes.clear();
  m_word_trie->nodes.emplace_back();
  m_word_trie->wide.clear();
  std::fill(m_freq.begin(), m_freq.end(), 0);
  m_bCounting = true;
  m_nItemCount = 0;
  m_bWordAddCompleted = false;
  return true;
}

// Mode 1 reads one byte per character, and other modes read two when the first is 0x80 or above
// and the text goes on. Mode 0 then lowers ASCII capitals. Mode 2 folds some two-byte units to
// one-byte codes and merges a separator run into one code 9.
int CPDAT::GetCharCode(const char* sLine, int i, int nLineLen, int* nCharLen) const {
  unsigned char c = Byte(sLine, i);
  int nCode = c;
  int nLen = 1;
  if (m_nMode != 1 && !AtEnd(sLine, i + 1, nLineLen) && c >= 0x80) {
    nCode = c * 256 + Byte(sLine, i + 1);
    nLen = 2;
  }
  if (m_nMode == 0) {
    if (nCode >= 0x41 && nCode <= 0x5A) nCode += 0x20;
  } else if (m_nMode == 2) {
    int nUnit = UnitLength(sLine, i, nLineLen);
    unsigned char c2 = nUnit == 2 ? Byte(sLine, i + 1) : 0;
    int nUnitCode = nUnit == 2 ? c * 256 + c2 : -1;
    if (nUnitCode == 0xA3A8 || nUnitCode == 0xA1BE) {
      nCode = 0x28, nLen = nUnit;
    } else if (nUnitCode == 0xA3A9 || nUnitCode == 0xA1BF) {
      nCode = 0x29, nLen = nUnit;
    } else if (nUnitCode == 0xA1B0 || nUnitCode == 0xA1B1 || nUnitCode == 0xA1AE ||
               nUnitCode == 0xA3A7) {
      nCode = 0x22, nLen = nUnit;
    } else if (nUnit == 2 && c == 0xA3 && c2 >= 0xB0 && c2 <= 0xB9) {
      nCode = c2 - 0x80, nLen = 2;
    } else if (nUnit == 2 && c == 0xA3 && c2 >= 0xC1 && c2 <= 0xDA) {
      nCode = c2 - 0x60, nLen = 2;
    } else if (nUnit == 2 && c == 0xA3 && c2 >= 0xE1 && c2 <= 0xFA) {
      nCode = c2 - 0x80, nLen = 2;
    } else if (IsSeparatorUnit(sLine, i, nUnit)) {
      // Example: at ", /x" the comma, blank and slash are all separators, so one code 9 covers
      // three bytes and the next read starts at x.
      int j = i + nUnit;
      while (!AtEnd(sLine, j, nLineLen)) {
        int nNext = UnitLength(sLine, j, nLineLen);
        if (!IsSeparatorUnit(sLine, j, nNext)) break;
        j += nNext;
      }
      nCode = 9, nLen = j - i;
    } else if (nLen == 1 && nCode >= 0x41 && nCode <= 0x5A) {
      nCode += 0x20;
    }
  }
  *nCharLen = nLen;
  return nCode;
}

// Up to kWideChildren children are scanned; beyond that the map keyed by node << 16 | code
// answers.
int CPDAT::FindChild(int nNode, unsigned int nCode) const {
  const BuildTree& tree = *m_word_trie;
  const trie_elem& elem = tree.nodes[nNode];
  if (elem.child_count > kWideChildren) {
    auto it = tree.wide.find((static_cast<uint64_t>(nNode) << 16) | nCode);
    return it == tree.wide.end() ? -1 : it->second;
  }
  for (int nChild : elem.children) {
    if (tree.nodes[nChild].node == nCode) return nChild;
  }
  return -1;
}

int CPDAT::AppendChild(int nNode, unsigned int nCode) {
  BuildTree& tree = *m_word_trie;
  int nChild = static_cast<int>(tree.nodes.size());
  tree.nodes.emplace_back();
  tree.nodes[nChild].node = nCode;
  // The parent reference is taken after emplace_back, since that call may reallocate the nodes.
  trie_elem& parent = tree.nodes[nNode];
  parent.children.push_back(nChild);
  parent.child_count++;
  uint64_t nKey = static_cast<uint64_t>(nNode) << 16;
  // Crossing the threshold copies every existing child into the map, and each later child is added
  // as it comes, so FindChild's map stays complete.
  if (parent.child_count == kWideChildren + 1) {
    for (int c : parent.children) tree.wide.emplace(nKey | tree.nodes[c].node, c);
  } else if (parent.child_count > kWideChildren + 1) {
    tree.wide.emplace(nKey | nCode, nChild);
  }
  return nChild;
}

int CPDAT::EndWord(int nNode, const char* sWord, int nHandle, bool bStat) {
  m_word_trie->nodes[nNode].handle = nHandle;
  m_nItemCount++;
  if (bStat) m_vecTermFreq.emplace_back(sWord);
  return nHandle;
}

bool CPDAT::IsTermFilter(int nHandle) const {
  return nHandle >= 0 && static_cast<size_t>(nHandle) < m_vecTermFreq.size() &&
         m_vecTermFreq[nHandle].freq < 0;
}

int CPDAT::BuildTRIE(const char* sWord, int nHandle, bool bStat, bool bSearch) {
  if (!m_word_trie || sWord == nullptr) return -1;
  const char* p = sWord;
  int nLen = static_cast<int>(strlen(sWord));
  if (nLen >= 3 && Byte(p, 0) == 0xEF && Byte(p, 1) == 0xBB && Byte(p, 2) == 0xBF) {
    p += 3;
    nLen -= 3;
  }
  if (m_nMode == 2) {
    while (nLen > 1) {
      // Trailing separators are stripped in mode 2, the last unit taken as two bytes when its
      // final byte is 0x80 or more; one unit always stays.
      int nLast = Byte(p, nLen - 1) >= 0x80 ? 2 : 1;
      if (!IsSeparatorUnit(p, nLen - nLast, nLast)) break;
      nLen -= nLast;
    }
  }
  // A loaded dictionary keeps no build counts until words are added again.
  if (m_freq.empty() && (m_bCounting || !bSearch)) m_freq.assign(kCodeCount, 0);
  const bool bCount = !m_freq.empty();
  int nNode = 0;
  for (int i = 0; i < nLen;) {
    int nCharLen = 1;
    int nCode = GetCharCode(p, i, nLen, &nCharLen);
    i += nCharLen;
    // Separator runs make no node, so in mode 2 "a,b" and "ab" end at the same node and share a
    // handle.
    if (nCode == 9) continue;
    if (bCount) m_freq[nCode]++;
    if (nCode < m_LowerChar) m_LowerChar = nCode;
    if (nCode > m_UpperChar) m_UpperChar = nCode;
    bool bLast = (i == nLen);
    int nChild = FindChild(nNode, static_cast<unsigned int>(nCode));
    if (nChild < 0) {
      if (bSearch) return -1;
      nChild = AppendChild(nNode, static_cast<unsigned int>(nCode));
      if (bLast) return EndWord(nChild, sWord, nHandle, bStat);
    } else if (bLast) {
      int nOld = m_word_trie->nodes[nChild].handle;
      // A node that other words pass through but that was never ended gets the handle now. A
      // duplicate returns its old handle, counted again under bStat only when it is not a filter
      // term.
      if (nOld < 0) return bSearch ? -1 : EndWord(nChild, sWord, nHandle, bStat);
      if (bSearch) return nOld;
      if (bStat && nOld < static_cast<int>(m_vecTermFreq.size()) && m_vecTermFreq[nOld].freq >= 0) {
        m_vecTermFreq[nOld].freq++;
      }
      return nOld;
    } else if (bStat && IsTermFilter(m_word_trie->nodes[nChild].handle)) {
      return -1;
    }
    nNode = nChild;
  }
  // This is reached when no unit is left after separators, as for an empty word or a lone "," in
  // mode 2.
  return -1;
}

int CPDAT::AddWord(const char* sWord, bool bStat) {
  // The handle is the item count, so with only this overload fresh words get 0, 1, 2 in order
  // while duplicates keep theirs.
  return BuildTRIE(sWord, static_cast<int>(m_nItemCount), bStat, false);
}

int CPDAT::AddWord(const char* sWord, int nHandle, bool bStat) {
  return BuildTRIE(sWord, nHandle, bStat, false);
}

int CPDAT::AddFilterWord(const char* sWord) {
  int nHandle = AddWord(sWord, true);
  if (nHandle >= 0 && static_cast<size_t>(nHandle) < m_vecTermFreq.size()) {
    m_vecTermFreq[nHandle].freq = -1;
  }
  return nHandle;
}

int CPDAT::FindWord(const char* sWord) { return BuildTRIE(sWord, -1, false, true); }
