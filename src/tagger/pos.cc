/*
 * Holds, per word handle, a run of tag records with frequencies, either mapped straight from a
 * binary file or built in memory by Import. Load checks the file's size and every index entry,
 * then points m_pRecords and m_pEntries into the mapping, which m_pFile keeps alive. UseVectors
 * points them at the owned vectors instead. Every lookup goes through GetPOS, which turns a handle
 * into a pointer and a count, and the other queries scan that run.
 */
#include "tagger/pos.h"

#include <cstddef>
#include <cstring>
#include <unordered_set>

#include "base/binary_io.h"
#include "base/mapped_file.h"

CPOS::CPOS() = default;

CPOS::~CPOS() = default;

bool CPOS::Load(const char* sFilename) {
  // The records and the index are used where they lie in the file.
  std::shared_ptr<const MappedFile> pFile = MappedFile::Open(sFilename);
  // Eight bytes are needed for the two counts before anything else is read.
  if (pFile == nullptr || pFile->Size() < 8) return false;
  int32_t nSize = 0, nBound = 0;
  // memcpy avoids reading a possibly unaligned int32 in place.
  memcpy(&nSize, pFile->Data(), 4);
  memcpy(&nBound, pFile->Data() + 4, 4);
  if (nSize < 0 || nBound < 0) return false;
  // The product is taken in 64 bits so large counts cannot overflow it. Example: 3 records and 2
  // handles need 8 + 8 * 5 = 48 bytes.
  if (pFile->Size() - 8 != 8 * (static_cast<uint64_t>(nSize) + static_cast<uint64_t>(nBound))) return false;

  // A record is a POS_info as it lies in memory, and so is an index entry.
  static_assert(sizeof(POS_info) == 8 && offsetof(POS_info, freq) == 4,
                "a record is the tag id, 3 bytes, then the frequency");
  static_assert(sizeof(index_t) == 8 && alignof(index_t) <= 8 && alignof(POS_info) <= 8,
                "index_t is two 32-bit fields");
  const POS_info* pRecords = reinterpret_cast<const POS_info*>(pFile->Data() + 8);
  const index_t* pEntries = reinterpret_cast<const index_t*>(pFile->Data() + 8 + 8 * static_cast<size_t>(nSize));
  // The highest tag is found in the same pass (see FindHighestTag).
  int nHighestTag = -1;
  for (int32_t k = 0; k < nBound; ++k) {
    const index_t& entry = pEntries[k];
    if (entry.start == -1) {
      // A handle without records may be stored as (-1, -1) or as (-1, 0).
      if (entry.end != -1 && entry.end != 0) return false;
      continue;
    }
    // Comparing end with nSize - start, rather than start + end with nSize, avoids int overflow.
    // Example: start 2, end 2 and nSize 3 fail, since 2 > 1.
    if (entry.start < 0 || entry.end < 1 || entry.end > nSize - entry.start) return false;
    for (int i = entry.start; i < entry.start + entry.end; ++i) {
      const int nTag = pRecords[i].POS_id;
      // 255 is the default tag id of an unset record, so it never counts as the highest tag.
      if (nTag != 255 && nTag > nHighestTag) nHighestTag = nTag;
    }
  }
  // Swapping with empty vectors releases any imported data. This happens only after every check
  // has passed, so a failed Load leaves the table as it was.
  std::vector<POS_info>().swap(m_pData);
  std::vector<index_t>().swap(m_pIndex);
  m_pFile = std::move(pFile);
  m_pRecords = pRecords;
  m_pEntries = pEntries;
  m_nSize = nSize;
  m_nBound = nBound;
  m_nHighestTag = nHighestTag;
  return true;
}

void CPOS::UseVectors() {
  // Releases the mapping, if any; the pointers are then moved to the vectors because they may have
  // pointed into it.
  m_pFile.reset();
  m_pRecords = m_pData.data();
  m_pEntries = m_pIndex.data();
}

void CPOS::FindHighestTag() {
  m_nHighestTag = -1;
  for (int k = 0; k < m_nBound; ++k) {
    const index_t& entry = m_pEntries[k];
    // The start >= 0 test in the loop condition skips entries without records.
    for (int i = entry.start; entry.start >= 0 && i < entry.start + entry.end; ++i)
      if (m_pRecords[i].POS_id != 255 && m_pRecords[i].POS_id > m_nHighestTag)
        m_nHighestTag = m_pRecords[i].POS_id;
  }
}

bool CPOS::Save(const char* sFilename) const {
  if (sFilename == nullptr) return false;
  AtomicFileWriter writer(sFilename);
  if (!writer.IsOpen()) return false;
  writer.WriteInt32(m_nSize);
  writer.WriteInt32(m_nBound);
  // Each record is written as tag byte, three zero bytes and frequency, so the padding on disk is
  // zero whatever memory held.
  std::vector<unsigned char> vecRaw(8 * static_cast<size_t>(m_nSize), 0);
  for (int i = 0; i < m_nSize; ++i) {
    vecRaw[8 * i] = m_pRecords[i].POS_id;
    memcpy(&vecRaw[8 * i + 4], &m_pRecords[i].freq, 4);
  }
  writer.Write(vecRaw.data(), vecRaw.size());
  // Index entries are written as they lie in memory, which is how Load reads them.
  if (m_nBound > 0) writer.Write(m_pEntries, static_cast<size_t>(m_nBound) * sizeof(index_t));
  return writer.Commit();
}

const POS_info* CPOS::GetPOS(int handle, int* npPOSCount) const {
  // A negative start marks a handle without records.
  if (handle < 0 || handle >= m_nBound || m_pEntries[handle].start < 0) {
    if (npPOSCount != nullptr) *npPOSCount = 0;
    return nullptr;
  }
  if (npPOSCount != nullptr) *npPOSCount = m_pEntries[handle].end;
  return &m_pRecords[m_pEntries[handle].start];
}

unsigned char CPOS::GetPOS(int handle) const {
  const POS_info* pInfo = GetPOS(handle, nullptr);
  // 255 when the handle has no records.
  return pInfo == nullptr ? 255 : pInfo->POS_id;
}

int CPOS::GetPOSFreq(int handle, int pos_id) const {
  int nCount = 0;
  const POS_info* pInfo = GetPOS(handle, &nCount);
  for (int i = 0; i < nCount; ++i) {
    if (pInfo[i].POS_id == pos_id) return pInfo[i].freq;
  }
  return 0;
}

const POS_info* CPOS::GetMaxPOS(int handle) const {
  int nCount = 0;
  const POS_info* pInfo = GetPOS(handle, &nCount);
  const POS_info* pMax = nullptr;
  for (int i = 0; i < nCount; ++i) {
    // Strict > keeps the first record among equal frequencies.
    if (pMax == nullptr || pInfo[i].freq > pMax->freq) pMax = &pInfo[i];
  }
  return pMax;
}

int CPOS::GetAllItem(std::vector<POS_elem>& vecItems, const std::vector<int>& vecIdDeleted) const {
  // A hash set makes each deleted-handle test in the loop constant time.
  std::unordered_set<int> setDeleted(vecIdDeleted.begin(), vecIdDeleted.end());
  size_t nBefore = vecItems.size();
  for (int handle = 0; handle < m_nBound; ++handle) {
    if (setDeleted.count(handle) != 0) continue;
    int nCount = 0;
    const POS_info* pInfo = GetPOS(handle, &nCount);
    for (int i = 0; i < nCount; ++i) {
      POS_elem elem;
      elem.POS_id = pInfo[i].POS_id;
      elem.freq = pInfo[i].freq;
      elem.handle = handle;
      vecItems.push_back(elem);
    }
  }
  // Counts from the vector's size before the call, so elements already in vecItems are not
  // counted.
  return static_cast<int>(vecItems.size() - nBefore);
}
