/*
 * Gives the library one set of file operations on both Windows and POSIX systems: opening,
 * replacing by rename, removing, and the process id. On Windows each name is turned into a wide
 * string, from UTF-8 or from the ANSI code page, and passed to the wide system calls; on POSIX it
 * goes to the C library unchanged. ReadWholeFile and NextTableLine let the table parsers read a
 * whole data file into memory and then walk it one significant line at a time.
 */
#include "classifier/platform_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdio>

namespace kaveltc {

#ifdef _WIN32
namespace {
// Calls MultiByteToWideChar twice, first for the length and then to convert. Empty input and a
// failed conversion both give an empty string, which OpenFileStream refuses.
std::wstring Wide(const std::string& s, UINT nCodePage) {
  if (s.empty()) return std::wstring();
  const int n = MultiByteToWideChar(nCodePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(nCodePage, 0, s.data(), static_cast<int>(s.size()), &w[0], n);
  return w;
}

std::wstring WideName(const std::string& s, bool bUtf8Names) {
  return Wide(s, bUtf8Names ? CP_UTF8 : CP_ACP);
}
}  // namespace

std::FILE* OpenFileStream(const std::string& sName, const char* sMode, bool bUtf8Names) {
  const std::wstring w = WideName(sName, bUtf8Names);
  // Modes are short ASCII strings, so the ANSI code page converts them unchanged.
  const std::wstring wMode = Wide(sMode, CP_ACP);
  // A name holding a NUL would be cut short by c_str() and would open a different file, so it is
  // refused, as is an empty name.
  if (w.empty() || w.find(L'\0') != std::wstring::npos) return nullptr;
  return _wfopen(w.c_str(), wMode.c_str());
}

bool RenameOver(const std::string& sFrom, const std::string& sTo, bool bUtf8Names) {
  const std::wstring wFrom = WideName(sFrom, bUtf8Names);
  const std::wstring wTo = WideName(sTo, bUtf8Names);
  // REPLACE_EXISTING lets an existing sTo be overwritten; WRITE_THROUGH makes the call return only
  // once the move is on disk.
  return MoveFileExW(wFrom.c_str(), wTo.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(const std::string& sName, bool bUtf8Names) {
  return DeleteFileW(WideName(sName, bUtf8Names).c_str()) != 0;
}

long ProcessId() { return static_cast<long>(GetCurrentProcessId()); }
#else
std::FILE* OpenFileStream(const std::string& sName, const char* sMode, bool /*bUtf8Names*/) {
  // Same refusal as on Windows: empty names and names with an embedded NUL.
  if (sName.empty() || sName.find('\0') != std::string::npos) return nullptr;
  return std::fopen(sName.c_str(), sMode);
}

bool RenameOver(const std::string& sFrom, const std::string& sTo, bool /*bUtf8Names*/) {
  // POSIX rename replaces an existing sTo in one step.
  return std::rename(sFrom.c_str(), sTo.c_str()) == 0;
}

bool RemoveFile(const std::string& sName, bool /*bUtf8Names*/) {
  return std::remove(sName.c_str()) == 0;
}

long ProcessId() { return static_cast<long>(getpid()); }
#endif

bool ReadWholeFile(const std::string& sName, bool bUtf8Names, std::string* pText) {
  std::FILE* pFile = OpenFileStream(sName, "rb", bUtf8Names);
  if (pFile == nullptr) return false;
  // Cleared only after the open succeeds, so a file that cannot be opened leaves *pText as it was.
  pText->clear();
  // The size, where the stream tells it, only saves the string's regrowth.
  if (std::fseek(pFile, 0, SEEK_END) == 0) {
    const long nSize = std::ftell(pFile);
    if (nSize > 0) pText->reserve(static_cast<size_t>(nSize));
    std::rewind(pFile);
  }
  char sBuffer[65536];
  size_t n = 0;
  while ((n = std::fread(sBuffer, 1, sizeof(sBuffer), pFile)) > 0) pText->append(sBuffer, n);
  // fread returns 0 at both end of file and error; ferror tells them apart. After a read error,
  // *pText keeps the bytes read so far.
  const bool bOk = !std::ferror(pFile);
  std::fclose(pFile);
  return bOk;
}

bool NextTableLine(const std::string& sText, size_t* pPos, int* pLine, std::string* pOut) {
  while (*pPos < sText.size()) {
    size_t nEnd = sText.find('\n', *pPos);
    if (nEnd == std::string::npos) nEnd = sText.size();
    // A last line without "\n" ends at the text's end; *pPos then becomes size()+1, which ends the
    // loop.
    pOut->assign(sText, *pPos, nEnd - *pPos);
    *pPos = nEnd + 1;
    ++*pLine;
    // Strips the "\r" of "\r\n"; a line holding only "\r" becomes empty and is skipped.
    if (!pOut->empty() && pOut->back() == '\r') pOut->pop_back();
    // Only lines whose first character is "#" are skipped; a line starting with a blank is
    // returned.
    if (!pOut->empty() && (*pOut)[0] != '#') return true;
  }
  return false;
}

}  // namespace kaveltc
