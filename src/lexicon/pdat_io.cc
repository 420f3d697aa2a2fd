// CPDAT files: the binary ".pdat" form and the text word lists.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/binary_io.h"
#include "base/log.h"
#include "base/mapped_file.h"
#include "lexicon/pdat.h"

namespace {

constexpr int kCodeCount = 0x10000;
// The cells start after the 65536 four-byte character ids and the two header ints, at byte 262144
// + 8 = 262152.
constexpr size_t kHeaderBytes = 4 * kCodeCount + 8;  // ids, bound, count
// A file with no cells would be 262156 bytes, so the smallest valid file, with one cell, is 262168
// bytes.
constexpr size_t kFixedBytes = kHeaderBytes + 4;      // plus the mode

// Rejects a cell whose parent link lies outside -2..nLowerBound, or whose handle is neither -1 nor
// below the word count; bases are not checked here.
bool ValidCells(const TableView<CPDAT::state>& vecCells, int nLowerBound, unsigned int nItemCount) {
  for (const CPDAT::state& cell : vecCells) {
    if (cell.check < -2 || cell.check > nLowerBound) return false;
    if (cell.handle < -1 || static_cast<int64_t>(cell.handle) >= static_cast<int64_t>(nItemCount)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool CPDAT::Save(const char* sFilename) const {
  if (sFilename == nullptr) return false;
  AtomicFileWriter writer(sFilename);
  if (!writer.IsOpen()) return false;
  writer.Write(m_charset.data(), sizeof(int) * kCodeCount);
  writer.WriteInt32(m_nLowerBound);
  writer.WriteInt32(static_cast<int32_t>(m_nItemCount));
  if (m_pData.empty()) {
    // Never laid out: the empty dictionary.
    const state unused = {-1, -1, -1};
    writer.Write(&unused, sizeof(unused));
  } else {
    // Only cells 0..m_nLowerBound are written, so spare allocated cells past the bound are
    // dropped; Load works the bound back out from the file size.
    writer.Write(m_pData.data(), sizeof(state) * (static_cast<size_t>(m_nLowerBound) + 1));
  }
  writer.WriteInt32(m_nMode);
  return writer.Commit();
}

bool CPDAT::Load(const char* sFilename) {
  if (sFilename == nullptr) return false;
  // The character ids and cells are used where they lie in the file.
  std::shared_ptr<const MappedFile> pFile = MappedFile::Open(sFilename);
  if (pFile == nullptr) return false;
  size_t nSize = pFile->Size();
  // Past the fixed bytes the file must hold one or more whole 12-byte cells, e.g. 262168 bytes
  // holds exactly one.
  if (nSize < kFixedBytes + sizeof(state) || (nSize - kFixedBytes) % sizeof(state) != 0) return false;

  static_assert(sizeof(state) == 12 && alignof(state) <= 4 && alignof(int) <= 4,
                "a cell is three 32-bit fields, read in place at 4-byte offsets");
  const unsigned char* pBytes = pFile->Data();
  const TableView<int> vecCharset(reinterpret_cast<const int*>(pBytes), kCodeCount);
  int32_t nLowerBound = 0;
  uint32_t nItemCount = 0;
  memcpy(&nLowerBound, pBytes + 4 * kCodeCount, 4);
  memcpy(&nItemCount, pBytes + 4 * kCodeCount + 4, 4);
  // The stored bound must equal the cell count the size implies, minus one: a file of 262156 + 12
  // × 10 bytes must store 9.
  if (nLowerBound < 0 ||
      static_cast<uint64_t>(nLowerBound) + 1 != (nSize - kFixedBytes) / sizeof(state)) {
    return false;
  }
  // Character ids are given out 0, 1, 2, ...: each at most once.
  int nCharsetSize = 0;
  // Ids above nLowerBound were already rejected, so nLowerBound + 1 flags cover every id.
  std::vector<char> vecSeen(static_cast<size_t>(nLowerBound) + 1, 0);
  for (int nId : vecCharset) {
    if (nId < -1 || nId > nLowerBound) return false;
    if (nId < 0) continue;
    if (vecSeen[nId]) return false;
    vecSeen[nId] = 1;
    nCharsetSize++;
  }
  // With the uniqueness check this makes the used ids exactly 0..nCharsetSize-1; ids {0, 1, 3}
  // fail because 2 is never seen.
  for (int nId = 0; nId < nCharsetSize; ++nId)
    if (!vecSeen[nId]) return false;
  const TableView<state> vecCells(reinterpret_cast<const state*>(pBytes + kHeaderBytes),
                                  static_cast<size_t>(nLowerBound) + 1);
  int32_t nMode = 0;
  // The mode is the file's last four bytes, after the cells.
  memcpy(&nMode, pBytes + nSize - 4, 4);
  if (nMode < 0 || nMode > 2 || !ValidCells(vecCells, nLowerBound, nItemCount)) return false;

  // All validation is done before any member changes, so a failed Load keeps the old dictionary;
  // the laid-out vectors are released because the views now point into the mapped file, which
  // m_pFile keeps open.
  std::vector<int>().swap(m_vecCharset);
  std::vector<state>().swap(m_vecCells);
  m_pFile = std::move(pFile);
  m_charset = vecCharset;
  m_pData = vecCells;
  // The build counts serve only words added later; they are made again then.
  std::vector<int>().swap(m_freq);
  m_bCounting = false;
  m_nLength = static_cast<int>(m_pData.size());
  m_nLowerBound = nLowerBound;
  m_nItemCount = nItemCount;
  m_charsetSize = nCharsetSize;
  m_nMode = nMode;
  return true;
}

int CPDAT::Import(const char* sFilename, CPDAT* pCoreDict) {
  // Only a dictionary whose building tree still exists can import.
  if (sFilename == nullptr || !m_word_trie) return 0;
  FILE* fpIn = fopen(sFilename, "rb");
  if (fpIn == nullptr) return 0;
  std::string sEcho = std::string(sFilename) + "_export.txt";
  FILE* fpEcho = fopen(sEcho.c_str(), "wb");
  if (fpEcho == nullptr) {
    fclose(fpIn);
    return 0;
  }
  AddWordInit();
  static const char kBlanks[] = " \t\r\n\v\f";
  char sLine[3072];
  std::string sEntry;
  while (fgets(sLine, sizeof(sLine), fpIn) != nullptr) {
    size_t nLineLen = strlen(sLine);
    while (nLineLen > 0 && (sLine[nLineLen - 1] == '\n' || sLine[nLineLen - 1] == '\r')) {
      sLine[--nLineLen] = 0;
    }
    const char* pToken = sLine + strspn(sLine, kBlanks);
    if (*pToken == 0) continue;
    // A byte-order mark is dropped only after leading blanks are skipped.
    if (strncmp(pToken, "\xEF\xBB\xBF", 3) == 0) pToken += 3;
    if (*pToken == '[') {
      const char* pClose = strchr(pToken + 1, ']');
      // A bracketed entry runs to the closing ']' or the end of the line and keeps inner blanks:
      // "[ab cd]" gives "ab cd".
      sEntry.assign(pToken + 1, pClose ? pClose : sLine + nLineLen);
    } else {
      // Otherwise the entry is the first token, ending at any blank.
      sEntry.assign(pToken, strcspn(pToken, kBlanks));
    }
    for (char& ch : sEntry) {
      if (ch == '_') ch = ' ';
    }
    // Entries holding a blank are echoed in brackets, so Import reading the echo file rebuilds the
    // same entries.
    bool bBlank = sEntry.find_first_of(" \t") != std::string::npos;
    fprintf(fpEcho, bBlank ? "[%s]\n" : "%s\n", sEntry.c_str());
    // Entries the core dictionary knows are still echoed, just not added.
    if (pCoreDict != nullptr && pCoreDict->Find(sEntry.c_str()) >= 0) continue;
    AddWord(sEntry.c_str(), false);
    if (m_nItemCount > 0 && m_nItemCount % 100 == 0) {
      printf("%u\t%s Completed!\r", m_nItemCount, sEntry.c_str());
    }
  }
  fclose(fpIn);
  fclose(fpEcho);
  AddWordComplete();
  return static_cast<int>(m_nItemCount);
}

bool CPDAT::Export(const char* sFilename) const {
  if (sFilename == nullptr) return false;
  AtomicFileWriter writer(sFilename);
  if (!writer.IsOpen()) return false;
  int nMaxId = -1;
  for (int nId : m_charset) nMaxId = std::max(nMaxId, nId);
  // Maps each character id back to its code's bytes: one byte below 256, else high then low byte,
  // so code 0xB0A1 gives B0 A1.
  std::vector<std::string> vecChars(static_cast<size_t>(nMaxId + 1));
  for (int c = 0; c < kCodeCount; c++) {
    int nId = m_charset[c];
    if (nId < 0) continue;
    if (c < 256) {
      vecChars[nId] = std::string(1, static_cast<char>(c));
    } else {
      vecChars[nId] = std::string{static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    }
  }
  const int nCells = m_pData.empty() ? 0 : m_nLowerBound + 1;
  std::vector<const std::string*> vecPath;
  std::string sWord;
  for (int i = 0; i < nCells; i++) {
    // Only cells that end a word qualify: a handle and a base of zero or below.
    if (m_pData[i].handle < 0 || m_pData[i].base > 0) continue;
    // Walk the parent links up to the first level; a damaged chain (a loop or
    // an id without a character) skips the word.
    vecPath.clear();
    bool bValid = false;
    // At most nCells + 1 steps, so a looping chain of parent links stops.
    for (int nCell = i, nSteps = 0; nSteps <= nCells; nSteps++) {
      int nParent = m_pData[nCell].check;
      int64_t nId = nCell;
      // A child lies at its parent's base plus its id; a parent that ends a word stores its base
      // negated, hence the absolute value.
      if (nParent >= 0) nId -= std::llabs(static_cast<long long>(m_pData[nParent].base));
      // A link of -1 marks an unused cell, which has no character.
      if (nParent < -2 || nParent == -1 || nId < 0 || nId >= static_cast<int64_t>(vecChars.size())) break;
      vecPath.push_back(&vecChars[nId]);
      if (nParent == -2) {
        bValid = true;
        break;
      }
      nCell = nParent;
    }
    if (!bValid) continue;
    sWord.clear();
    // The path was collected from leaf to root, so it is joined in reverse.
    for (auto it = vecPath.rbegin(); it != vecPath.rend(); ++it) sWord += **it;
    // The word is still written when its text finds another handle; the mismatch is only logged.
    if (Find(sWord.c_str(), static_cast<unsigned int>(sWord.size())) != m_pData[i].handle) {
      WriteLog(sWord + " handle error");
    }
    sWord += '\n';
    writer.Write(sWord.data(), sWord.size());
  }
  return writer.Commit();
}
