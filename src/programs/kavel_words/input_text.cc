/*
 * Reads a file or standard input in reads of up to kReadBytes into m_sText, with NULs turned to
 * blanks, and hands out its front as parts cut by PartEnd. Open reads at least two bytes to look
 * for a UTF-16 mark. With one, and encoding 1 or -1, StartUtf16 makes Fill take decoded pieces
 * from a LineReader instead of raw reads, after rewinding the input or copying a pipe into an
 * unnamed file. Errors are kept in m_nError, which ends delivery.
 */
#include "programs/kavel_words/input_text.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "programs/kavel_segment/line_reader.h"

namespace {
const size_t kReadBytes = 65536;

bool StartsWithUtf16Mark(const std::string& sText) {
  return sText.size() >= 2 && ((sText[0] == '\xFF' && sText[1] == '\xFE') ||
                               (sText[0] == '\xFE' && sText[1] == '\xFF'));
}

// Appends n bytes, NUL bytes as blanks.
void AppendText(std::string& sText, const char* p, size_t n) {
  const size_t nFrom = sText.size();
  sText.append(p, n);
  for (size_t i = nFrom; i < sText.size(); ++i)
    if (sText[i] == '\0') sText[i] = ' ';
}

ssize_t ReadSome(int nFd, char* pBuffer, size_t nSize) {
  ssize_t n;
  do {
    n = read(nFd, pBuffer, nSize);
  } while (n < 0 && errno == EINTR);
  return n;
}
}  // namespace

size_t PartEnd(const std::string& sText, size_t nLimit, int nEncoding) {
  // The search starts at nLimit - 1, so a part never exceeds nLimit; a break counts only in the
  // second half: with nLimit 100, a break at 60 ends the part at 61, while one at 30 leaves the
  // cut to SafeCut.
  const size_t nBreak = sText.rfind('\n', nLimit - 1);
  if (nBreak != std::string::npos && nBreak + 1 > nLimit / 2) return nBreak + 1;
  const ReaderMode::Cut nCut = nEncoding == -1 ? ReaderMode::kDetect
                               : nEncoding == 1 || nEncoding == 4 ? ReaderMode::kUtf8
                                                                  : ReaderMode::kDoubleByte;
  return SafeCut(sText.data(), nLimit, nCut);
}

InputParts::InputParts(size_t nPartBytes, int nEncoding)
    : m_nPartBytes(nPartBytes > 1 ? nPartBytes : 2), m_nEncoding(nEncoding) {}

InputParts::~InputParts() {
  // The reader was given m_fp, so it goes before the file is closed; standard input is never
  // closed.
  m_pUtf16.reset();
  if (m_bOwnFile && m_fp != nullptr) fclose(m_fp);
}

bool InputParts::Open(const std::string& sName) {
  if (sName == "-") {
    m_fp = stdin;
  } else {
    m_fp = fopen(sName.c_str(), "rb");
    if (m_fp == nullptr) return false;
    m_bOwnFile = true;
  }
  while (m_sText.size() < 2 && Fill()) {
  }
  const bool bUtf16 = m_nEncoding == 1 || m_nEncoding == -1;
  if (bUtf16 && StartsWithUtf16Mark(m_sText) && !StartUtf16()) {
    errno = m_nError != 0 ? m_nError : EIO;
    return false;
  }
  if (Failed()) {
    errno = m_nError;
    return false;
  }
  return true;
}

bool InputParts::StartUtf16() {
  // kavel-segment's reader decodes the text from its start, mark included.
  // It reads the input again when it can go back; a pipe is copied into an
  // unnamed file first.
  if (lseek(fileno(m_fp), 0, SEEK_SET) != 0) {
    const int nFd = memfd_create("kavel-words", 0);
    FILE* pCopy = nFd >= 0 ? fdopen(nFd, "w+b") : tmpfile();
    if (pCopy == nullptr) {
      if (nFd >= 0) close(nFd);
      m_nError = errno;
      return false;
    }
    bool bOk = fwrite(m_sText.data(), 1, m_sText.size(), pCopy) == m_sText.size();
    char sBuffer[kReadBytes];
    ssize_t n = 0;
    while (bOk && (n = ReadSome(fileno(m_fp), sBuffer, sizeof(sBuffer))) > 0)
      bOk = fwrite(sBuffer, 1, static_cast<size_t>(n), pCopy) == static_cast<size_t>(n);
    if (!bOk || n < 0 || fflush(pCopy) != 0 || lseek(fileno(pCopy), 0, SEEK_SET) != 0) {
      m_nError = errno != 0 ? errno : EIO;
      fclose(pCopy);
      return false;
    }
    if (m_bOwnFile) fclose(m_fp);
    m_fp = pCopy;
    m_bOwnFile = true;
  }
  // The decoder rereads the bytes read so far, and the first fill may already have reached the
  // end.
  m_sText.clear();
  m_bEnd = false;
  m_pUtf16.reset(new LineReader(m_fp, ReaderMode()));
  return true;
}

bool InputParts::Fill() {
  if (m_bEnd || m_fp == nullptr) return false;
  if (m_pUtf16 != nullptr) {
    InputPiece piece;
    if (!m_pUtf16->Next(piece)) {
      m_bEnd = true;
      if (m_pUtf16->Failed()) m_nError = EIO;
      return false;
    }
    AppendText(m_sText, piece.sText.data(), piece.sText.size());
    // A piece that ended a line gets one '\n' after it.
    if (piece.bLineEnd) m_sText += '\n';
    return true;
  }
  char sBuffer[kReadBytes];
  const ssize_t n = ReadSome(fileno(m_fp), sBuffer, sizeof(sBuffer));
  if (n <= 0) {
    m_bEnd = true;
    if (n < 0) m_nError = errno;
    return false;
  }
  AppendText(m_sText, sBuffer, static_cast<size_t>(n));
  return true;
}

bool InputParts::Next(std::string& sPart) {
  // Filling until more than nPartBytes are held tells whether the text goes on past the limit; a
  // text of exactly nPartBytes is one part.
  while (m_sText.size() <= m_nPartBytes && Fill()) {
  }
  // A read error ends delivery even with bytes still held.
  if (Failed() || m_sText.empty()) return false;
  const size_t nEnd =
      m_sText.size() <= m_nPartBytes ? m_sText.size() : PartEnd(m_sText, m_nPartBytes, m_nEncoding);
  sPart.assign(m_sText, 0, nEnd);
  m_sText.erase(0, nEnd);
  return true;
}
