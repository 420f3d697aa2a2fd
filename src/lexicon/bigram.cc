/*
 * Holds frequencies of ordered word pairs in two forms. The writable form is one sorted vector per
 * first handle, filled by AddItem. The static form is one pair array plus a start/end index per
 * first handle. The static form is read only through the m_pData and m_pIndex views, which point
 * into a mapped file after Load or into m_vecPairs and m_vecGroups after Dynamic2Static or Import.
 * Each of these paths ends in BuildSamples, whose filter bits and sampled second handles let
 * GetFreq reject an absent pair or narrow a large group to one eight-pair block.
 */
#include "lexicon/bigram.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdio>
#include <new>

#include "base/binary_io.h"
#include "base/mapped_file.h"

namespace {

// Pairs seen fewer times than this are dropped when a writable table is laid out.
const int kStaticThreshold = 3;

// Pairs per sampled block: eight pairs are one 64-byte line.
const int kSampleStep = 8;

}  // namespace

// The file is read in place and written straight from memory, so each pair and index entry must be
// exactly the two 32-bit fields of the format.
static_assert(sizeof(bigram_info) == 8 && sizeof(CBigram::index_t) == 8,
              "pairs and index entries are written as two 32-bit integers");

CBigram::CBigram(bool bReadOnly, int nSize) : m_bReadOnly(bReadOnly) {
  if (!bReadOnly && nSize > 0) {
    m_nBound = nSize;
    m_pHashTable.resize(static_cast<size_t>(nSize));
  }
}

bool CBigram::Load(const char* sFilename) {
  // The pairs and groups are used where they lie in the file.
  std::shared_ptr<const MappedFile> pFile = MappedFile::Open(sFilename);
  if (pFile == nullptr || pFile->Size() < 8) return false;
  int32_t nSize = 0, nBound = 0;
  memcpy(&nSize, pFile->Data(), 4);
  memcpy(&nBound, pFile->Data() + 4, 4);
  if (nSize < 0 || nBound < 0) return false;
  // The counts are widened before the sum; each is at most INT_MAX, so the product cannot
  // overflow. Example: nSize 3 and nBound 2 need 8 + 8 * (3 + 2) = 48 bytes.
  if (pFile->Size() - 8 != 8 * (static_cast<size_t>(nSize) + static_cast<size_t>(nBound))) return false;
  static_assert(alignof(bigram_info) <= 8 && alignof(index_t) <= 8, "in place at 8-byte offsets");
  const TableView<bigram_info> vecData(reinterpret_cast<const bigram_info*>(pFile->Data() + 8),
                                       static_cast<size_t>(nSize));
  const TableView<index_t> vecIndex(
      reinterpret_cast<const index_t*>(pFile->Data() + 8 + 8 * static_cast<size_t>(nSize)),
      static_cast<size_t>(nBound));
  int nLastEnd = -1;
  bool bRepeats = false;
  // Every group is checked before any member changes, so a failed Load leaves the table as it was.
  // A group of -1, -1 is absent, and one with end = start - 1 is empty and may start at nSize.
  for (const index_t& group : vecIndex) {
    if (group.start == -1 && group.end == -1) continue;
    if (group.start < 0 || group.start > nSize || group.end < group.start - 1 || group.end >= nSize) {
      return false;
    }
    if (group.end < group.start) continue;
    // Non-empty groups must come in rising handle order: one starting at or before the previous
    // group's end fails.
    if (group.start <= nLastEnd) return false;
    nLastEnd = group.end;
    if (vecData[group.start].handle2 < 0) return false;
    for (int i = group.start + 1; i <= group.end; ++i) {
      if (vecData[i].handle2 < vecData[i - 1].handle2) return false;
      bRepeats |= vecData[i].handle2 == vecData[i - 1].handle2;
    }
  }
  m_nSize = nSize;
  m_nBound = nBound;
  // Swapping with empty vectors frees any earlier static form, and the shared pointer keeps the
  // mapping alive while the views point into it.
  std::vector<bigram_info>().swap(m_vecPairs);
  std::vector<index_t>().swap(m_vecGroups);
  m_pFile = std::move(pFile);
  m_pData = vecData;
  m_pIndex = vecIndex;
  m_pHashTable.clear();
  m_bReadOnly = true;
  BuildSamples(bRepeats);
  return true;
}

// The vectors must already have their final size when this runs, because the views hold their data
// pointers and a later reallocation would leave them pointing at freed memory.
void CBigram::UseVectors() {
  m_pFile.reset();
  m_pData = TableView<bigram_info>(m_vecPairs);
  m_pIndex = TableView<index_t>(m_vecGroups);
}

bool CBigram::HasRepeats() const {
  for (const index_t& group : m_pIndex) {
    for (int i = group.start + 1; group.start >= 0 && i <= group.end; ++i) {
      if (m_pData[i].handle2 == m_pData[i - 1].handle2) return true;
    }
  }
  return false;
}

void CBigram::BuildSamples(bool bRepeats) {
  m_vecFilter.clear();
  if (!m_pData.empty()) {
    // Sixteen bits per pair, rounded up to whole 64-bit words: 100 pairs give 1600 bits, 25 words.
    m_vecFilter.assign((16 * m_pData.size() + 63) / 64, 0);
    for (const index_t& group : m_pIndex) {
      const int nCount = group.end - group.start + 1;
      if (group.start < 0 || nCount <= 2 * kSampleStep) continue;
      for (int i = group.start; i <= group.end; ++i) {
        const uint64_t nBit = FilterBit(group.start, nCount, m_pData[i].handle2);
        m_vecFilter[nBit >> 6] |= uint64_t{1} << (nBit & 63);
      }
    }
  }
  m_vecSample.clear();
  // With a repeated second handle the block search could settle on another
  // copy than the plain binary search does; such tables keep the plain one.
  if (bRepeats) return;
  m_vecSample.reserve(m_pData.size() / kSampleStep + 1);
  // Samples are taken every eighth pair of the whole array, not per group, so a group's first
  // sample may lie inside it.
  for (size_t i = 0; i < m_pData.size(); i += kSampleStep) m_vecSample.push_back(m_pData[i].handle2);
}

bool CBigram::WriteStatic(const char* sFilename) const {
  AtomicFileWriter writer(sFilename);
  if (!writer.IsOpen()) return false;
  writer.WriteInt32(m_nSize);
  writer.WriteInt32(m_nBound);
  writer.Write(m_pData.data(), 8 * m_pData.size());
  writer.Write(m_pIndex.data(), 8 * m_pIndex.size());
  return writer.Commit();
}

bool CBigram::Save(const char* sFilename) {
  if (!m_bReadOnly && !Dynamic2Static()) return false;
  return WriteStatic(sFilename);
}

int CBigram::GetFreq(int handle1, int handle2) const {
  // No samples means some group may repeat a second handle, so the plain binary search answers.
  if (m_vecSample.empty()) return SearchFreq(handle1, handle2);
  return GetFreq(GetGroup(handle1), handle2);
}

CBigram::group_t CBigram::GetGroup(int handle1) const {
  group_t group;
  group.handle1 = handle1;
  if (handle1 < 0 || handle1 >= m_nBound || static_cast<size_t>(handle1) >= m_pIndex.size()) return group;
  const index_t& entry = m_pIndex[handle1];
  if (entry.start < 0 || entry.end < entry.start) return group;
  group.start = entry.start;
  group.count = entry.end - entry.start + 1;
  // The pairs or the filter bits will be read next: start loading them.
  if (group.count > 2 * kSampleStep) {
    // For a large group this fetches the first filter word it owns, at bit 16 * start; for a small
    // one it fetches its first pair.
    __builtin_prefetch(&m_vecFilter[FilterBit(group.start, group.count, 0) >> 6]);
  } else {
    __builtin_prefetch(&m_pData[group.start]);
  }
  return group;
}

int CBigram::GetFreq(const group_t& group, int handle2) const {
  if (group.count <= 0 || handle2 < 0 || handle2 > m_nBound) return 0;
  if (m_vecSample.empty()) return SearchFreq(group.handle1, handle2);
  int nStart = group.start;
  int nEnd = group.start + group.count - 1;
  // Only groups of 17 or more pairs take this path, the same groups BuildSamples gave filter bits.
  if (nEnd - nStart >= 2 * kSampleStep) {
    const uint64_t nBit = FilterBit(group.start, group.count, handle2);
    if ((m_vecFilter[nBit >> 6] >> (nBit & 63) & 1) == 0) return 0;
    // The samples inside the group are ascending too: the pair can only lie
    // in the block of the last sample not above handle2, or before the
    // first. The searches avoid branches on the data, which mispredict.
    const int nFirst = (nStart + kSampleStep - 1) / kSampleStep;
    const int* pBegin = m_vecSample.data() + nFirst;
    const int* p = pBegin;
    // Branch-free binary search over samples nFirst to nEnd / kSampleStep: p ends on the last
    // sample not above handle2, or on the first when all are above.
    for (int n = nEnd / kSampleStep + 1 - nFirst; n > 1; n -= n / 2) p = p[n / 2] <= handle2 ? p + n / 2 : p;
    // Example: pairs 5..40 give nFirst 1 and samples at pairs 8, 16, 24, 32, 40. A handle2 between
    // the samples at 16 and 24 gives k = 3 and searches pairs 16..23, while one below the sample
    // at 8 gives k = 1 and searches pairs 5..7.
    const int k = nFirst + static_cast<int>(p - pBegin) + (*p <= handle2 ? 1 : 0);
    if (k > nFirst) nStart = (k - 1) * kSampleStep;
    nEnd = std::min(nEnd, k * kSampleStep - 1);
  }
  // Second handles are distinct here: at most one entry matches. A short
  // group is read whole: its pairs share a line or two, cheaper than a
  // filter probe elsewhere in memory.
  int nFreq = 0;
  // The match is kept by selection instead of an early return, so the loop has no branch on the
  // data.
  for (int i = nStart; i <= nEnd; ++i) nFreq = m_pData[i].handle2 == handle2 ? m_pData[i].freq : nFreq;
  return nFreq;
}

int CBigram::SearchFreq(int handle1, int handle2) const {
  if (handle1 < 0 || handle2 < 0 || handle1 >= m_nBound || handle2 > m_nBound) return 0;
  if (static_cast<size_t>(handle1) >= m_pIndex.size()) return 0;
  int nStart = m_pIndex[handle1].start;
  int nEnd = m_pIndex[handle1].end;
  if (nStart < 0) return 0;
  // This is a plain binary search over the group's ascending second handles; with repeats it
  // returns whichever copy it meets first.
  while (nEnd >= nStart) {
    int nMid = nStart + (nEnd - nStart) / 2;
    int nHandle = m_pData[nMid].handle2;
    if (nHandle == handle2) return m_pData[nMid].freq;
    if (nHandle < handle2) {
      nStart = nMid + 1;
    } else {
      nEnd = nMid - 1;
    }
  }
  return 0;
}

int CBigram::AddItem(int handle1, int handle2, int freq) {
  if (m_bReadOnly) return 0;
  if (handle1 < 0 || static_cast<size_t>(handle1) >= m_pHashTable.size() || handle2 < 0) return -1;
  std::vector<bigram_info>& vecGroup = m_pHashTable[handle1];
  auto it = std::lower_bound(vecGroup.begin(), vecGroup.end(), handle2,
                             [](const bigram_info& a, int h) { return a.handle2 < h; });
  int nPos = static_cast<int>(it - vecGroup.begin());
  if (it != vecGroup.end() && it->handle2 == handle2) {
    long long nSum = static_cast<long long>(it->freq) + freq;
    // The sum is taken in 64 bits and clamped: adding 10 to INT_MAX - 3 stores INT_MAX instead of
    // wrapping.
    it->freq = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, nSum)));
  } else {
    bigram_info info;
    info.handle2 = handle2;
    info.freq = freq;
    vecGroup.insert(it, info);
    ++m_nSize;
  }
  return nPos;
}

void CBigram::FilterWithThreshold(int nThreshold) {
  if (m_bReadOnly) return;
  long long nSize = 0;
  for (std::vector<bigram_info>& vecGroup : m_pHashTable) {
    vecGroup.erase(std::remove_if(vecGroup.begin(), vecGroup.end(),
                                  [nThreshold](const bigram_info& a) { return a.freq < nThreshold; }),
                   vecGroup.end());
    nSize += static_cast<long long>(vecGroup.size());
  }
  m_nSize = static_cast<int>(std::min<long long>(nSize, INT_MAX));
}

bool CBigram::Dynamic2Static() {
  if (m_bReadOnly) return false;
  FilterWithThreshold(kStaticThreshold);
  std::vector<bigram_info> vecData;
  std::vector<index_t> vecIndex;
  try {
    // m_nSize is exact after the filter, so reserving here makes a lack of memory fail before any
    // group is copied.
    vecData.reserve(static_cast<size_t>(m_nSize));
  } catch (const std::bad_alloc&) {
    printf("Error malloc new bigram_info[%d]\n", m_nSize);
    return false;
  }
  try {
    vecIndex.resize(m_pHashTable.size());
  } catch (const std::bad_alloc&) {
    printf("Error malloc new index_t[%d]\n", m_nBound);
    return false;
  }
  for (size_t i = 0; i < m_pHashTable.size(); ++i) {
    // Groups are appended in handle order, so an empty group gets end = start - 1, the form Load
    // accepts.
    vecIndex[i].start = static_cast<int>(vecData.size());
    vecData.insert(vecData.end(), m_pHashTable[i].begin(), m_pHashTable[i].end());
    vecIndex[i].end = static_cast<int>(vecData.size()) - 1;
  }
  m_vecPairs.swap(vecData);
  m_vecGroups.swap(vecIndex);
  UseVectors();
  BuildSamples(HasRepeats());
  return true;
}
