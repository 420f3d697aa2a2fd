/*
 * Maps case-folded word texts to consecutive handles in a linear-probing table. Add grows the
 * table first, so it stays at most half full. Slot then probes from the hash to either the
 * matching handle or the first empty slot. Grow rebuilds the slots from the stored hashes and
 * never touches the keys.
 */
#include "document/word_index.h"

#include <cstring>

namespace {
inline unsigned char Folded(char c) {
  return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}
const size_t kFirstSlots = 256;
}  // namespace

uint32_t CWordIndex::Hash(const char* sText, size_t nLen) {
  uint32_t h = 2166136261u;  // FNV-1a over the folded bytes
  for (size_t i = 0; i < nLen; ++i) h = (h ^ Folded(sText[i])) * 16777619u;
  // The high bits are folded down because Slot only uses the low bits of the hash, under the mask.
  return h ^ (h >> 15);
}

size_t CWordIndex::Slot(const char* sText, size_t nLen, uint32_t nHash) const {
  const size_t nMask = m_vecSlots.size() - 1;
  for (size_t s = nHash & nMask;; s = (s + 1) & nMask) {
    const int32_t h = m_vecSlots[s];
    if (h < 0) return s;
    if (m_vecHash[h] != nHash) continue;
    // Text h spans m_sKeys from the end of text h-1 (0 for the first) up to m_vecEnd[h].
    const size_t nStart = h == 0 ? 0 : m_vecEnd[h - 1];
    if (m_vecEnd[h] - nStart != nLen) continue;
    const char* sKey = m_sKeys.data() + nStart;
    size_t i = 0;
    while (i < nLen && static_cast<unsigned char>(sKey[i]) == Folded(sText[i])) ++i;
    if (i == nLen) return s;
  }
}

int CWordIndex::Find(const char* sText, size_t nLen) const {
  if (sText == nullptr || nLen == 0 || nLen >= kMaxBytes || m_vecSlots.empty()) return -1;
  return m_vecSlots[Slot(sText, nLen, Hash(sText, nLen))];
}

int CWordIndex::Add(const char* sText, size_t nLen) {
  if (sText == nullptr || nLen == 0 || nLen >= kMaxBytes) return -1;
  // At most half the slots are taken.
  if ((m_vecHash.size() + 1) * 2 > m_vecSlots.size()) Grow();
  const uint32_t nHash = Hash(sText, nLen);
  const size_t s = Slot(sText, nLen, nHash);
  // Grow runs before Slot, so the empty slot found here is still valid for the insert; a text
  // already present keeps its handle, and nothing is stored.
  if (m_vecSlots[s] >= 0) return m_vecSlots[s];
  const int32_t nHandle = static_cast<int32_t>(m_vecHash.size());
  for (size_t i = 0; i < nLen; ++i) m_sKeys.push_back(static_cast<char>(Folded(sText[i])));
  m_vecEnd.push_back(m_sKeys.size());
  m_vecHash.push_back(nHash);
  m_vecSlots[s] = nHandle;
  return nHandle;
}

void CWordIndex::Clear() {
  m_sKeys.clear();
  m_vecEnd.clear();
  m_vecHash.clear();
  m_vecSlots.clear();
}

void CWordIndex::Grow() {
  const size_t nSlots = m_vecSlots.empty() ? kFirstSlots : m_vecSlots.size() * 2;
  m_vecSlots.assign(nSlots, -1);
  const size_t nMask = nSlots - 1;
  for (size_t h = 0; h < m_vecHash.size(); ++h) {
    // Stored texts are all distinct, so reinsertion only needs the first empty slot, with no key
    // comparison.
    size_t s = m_vecHash[h] & nMask;
    while (m_vecSlots[s] >= 0) s = (s + 1) & nMask;
    m_vecSlots[s] = static_cast<int32_t>(h);
  }
}
