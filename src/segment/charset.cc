/*
 * Loads, saves and queries the 65,536-entry character-type table. Import and Load fill a fresh
 * array and swap it into m_pData only after they succeed, so a failure keeps the old table. Save
 * and Export write through AtomicFileWriter and commit at the end. Import and GetType(const char*)
 * share one rule for turning bytes into a code: a byte of 0x80 or above followed by another byte
 * gives first * 256 + second; otherwise the byte is its own code.
 */
#include "segment/charset.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/binary_io.h"
#include "base/read_file.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

// The trailing () value-initialises the array, so every code starts at type 0.
CCharset::CCharset() : m_pData(new unsigned char[kCodeCount]()) {}

CCharset::~CCharset() = default;

void CCharset::MarkBlanks(unsigned char* pData) const {
  pData[9] = pData[10] = pData[13] = pData[32] = kBlankType;
}

int CCharset::Import(const char* sFilename) {
  std::string sText;
  if (!ReadTextFile(sFilename, &sText)) return 0;
  std::unique_ptr<unsigned char[]> pData(new unsigned char[kCodeCount]());
  int nCount = 0;
  size_t nPos = 0;
  // Each line holds a blank-delimited token whose first one or two bytes give the code, followed
  // by the type number. Blank lines and lines whose number has no digits are skipped. Example:
  // "A\t12" sets code 0x41 to type 12.
  while (nPos < sText.size()) {
    size_t nEnd = sText.find('\n', nPos);
    if (nEnd == std::string::npos) nEnd = sText.size();
    const char* p = sText.data() + nPos;
    const char* pLineEnd = sText.data() + nEnd;
    nPos = nEnd + 1;
    while (p < pLineEnd && IsBlank(*p)) ++p;
    const char* pToken = p;
    while (p < pLineEnd && !IsBlank(*p)) ++p;
    size_t nTokenLen = static_cast<size_t>(p - pToken);
    if (nTokenLen == 0) continue;
    while (p < pLineEnd && IsBlank(*p)) ++p;
    std::string sNumber(p, pLineEnd);
    char* pNumEnd = nullptr;
    long nType = strtol(sNumber.c_str(), &pNumEnd, 10);
    if (pNumEnd == sNumber.c_str()) continue;
    unsigned char b0 = static_cast<unsigned char>(pToken[0]);
    int nCode = b0;
    // A lone high byte is its own code, so an exported 0x80 reads back as 0x80.
    if (b0 >= 0x80 && nTokenLen > 1) nCode = b0 * 256 + static_cast<unsigned char>(pToken[1]);
    // Only the low byte of the number is kept, so 300 is stored as 44.
    pData[nCode] = static_cast<unsigned char>(nType & 0xFF);
    // Every accepted line is counted, so a code listed twice counts twice, and m_nSize can exceed
    // the number of distinct codes.
    ++nCount;
  }
  // Applied after all lines, so the file cannot change the type of tab, line feed, carriage return
  // or space.
  MarkBlanks(pData.get());
  m_pData = std::move(pData);
  m_nSize = nCount;
  return nCount;
}

int CCharset::Export(const char* sFilename) const {
  if (sFilename == nullptr) return 0;
  AtomicFileWriter writer(sFilename);
  if (!writer.IsOpen()) return 0;
  FILE* fp = writer.File();
  // Code 0, the control characters, space and single bytes above 0x80 are never written, so they
  // do not survive an Export and Import round trip.
  for (int nCode = 1; nCode < kCodeCount; ++nCode) {
    int nHigh = nCode >> 8, nLow = nCode & 0xFF;
    if (nCode < 0x100) {
      if (nCode >= 0x21 && nCode <= 0x80) fprintf(fp, "%c\t%d\n", nCode, m_pData[nCode]);
    } else if (nHigh >= 0xA1 && nHigh <= 0xF7 && nLow >= 0xA1 && nLow <= 0xFE) {
      char sChar[3] = {static_cast<char>(nHigh), static_cast<char>(nLow), 0};
      fprintf(fp, "%s\t%d\n", sChar, m_pData[nCode]);
    }
  }
  if (!writer.Commit()) return 0;
  // Returns the stored entry count, not the number of lines written.
  return m_nSize;
}

bool CCharset::ImportSource(const char* sFilename, std::string* psError) {
  std::string sText;
  if (!ReadTextFile(sFilename, &sText)) {
    if (psError != nullptr) *psError = std::string("cannot open ") + (sFilename ? sFilename : "(null)");
    return false;
  }
  return ParseSource(sText, psError);
}

bool CCharset::Save(const char* sFilename) const {
  if (sFilename == nullptr) return false;
  AtomicFileWriter writer(sFilename);
  if (!writer.IsOpen()) return false;
  writer.WriteInt32(m_nSize);
  writer.Write(m_pData.get(), kCodeCount);
  return writer.Commit();
}

bool CCharset::Load(const char* sFilename, std::string* psProblem) {
  auto fail = [psProblem](const char* sProblem) {
    if (psProblem != nullptr) *psProblem = sProblem;
    return false;
  };
  BinaryFileReader reader;
  if (!reader.Open(sFilename)) return fail("cannot be read");
  // 4 bytes of count plus one byte per code.
  if (reader.Size() != 4 + static_cast<size_t>(kCodeCount)) return fail("size is not 65540 bytes");
  int32_t nSize = 0;
  std::unique_ptr<unsigned char[]> pData(new unsigned char[kCodeCount]);
  if (!reader.ReadInt32(&nSize) || !reader.ReadArray(pData.get(), 1, kCodeCount))
    return fail("cannot be read");
  if (nSize < 0 || nSize > kCodeCount) return fail("entry count outside 0..65536");
  for (int nCode : {9, 10, 13, 32})
    if (pData[nCode] != kBlankType) return fail("blanks and line breaks are not of type 28");
  m_pData = std::move(pData);
  m_nSize = nSize;
  return true;
}

int CCharset::GetType(int nChar) const {
  if (nChar < 0 || nChar >= kCodeCount) return -1;
  return m_pData[nChar];
}

int CCharset::GetType(const char* sChar) const {
  if (sChar == nullptr) return -1;
  unsigned char b0 = static_cast<unsigned char>(sChar[0]);
  int nCode = b0;
  // The second byte is used only if it is not the terminating NUL, so a lone high byte at the end
  // reads as its own code, as it does in Import.
  if (b0 >= 0x80 && sChar[1] != 0) nCode = b0 * 256 + static_cast<unsigned char>(sChar[1]);
  return m_pData[nCode];
}
