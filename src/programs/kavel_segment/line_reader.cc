/*
 * Reads a file as bounded pieces of lines. Next takes a line up to its feed when that fits in
 * kPieceBytes, cuts a longer line with SafeCut, and otherwise calls Fill for more input. Fill
 * drops a leading byte-order mark and turns UTF-16 into UTF-8 before the text reaches m_sPending.
 * TakePiece copies each piece out and numbers its line and byte offset.
 */
#include "programs/kavel_segment/line_reader.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "encoding/unicode_convert.h"

namespace {
const size_t kReadBytes = kPieceBytes;

// What a character of n bytes is to the cut: 2 a sentence end (。！？；!?;),
// 1 a blank or clause mark (，、 full-width space, space, tab, CR , .), 0
// anything else; in UTF-8 or in GBK.
int CutClass(const unsigned char* p, size_t n, bool bUtf8) {
  if (n == 1) {
    switch (p[0]) {
      case '!': case '?': case ';':
        return 2;
      case ' ': case '\t': case '\r': case ',': case '.':
        return 1;
      default:
        return 0;
    }
  }
  if (bUtf8) {
    if (n != 3) return 0;
    if (p[0] == 0xE3 && p[1] == 0x80) return p[2] == 0x82 ? 2 : (p[2] == 0x81 || p[2] == 0x80 ? 1 : 0);
    if (p[0] == 0xEF && p[1] == 0xBC) return p[2] == 0x81 || p[2] == 0x9F || p[2] == 0x9B ? 2 : (p[2] == 0x8C ? 1 : 0);
    return 0;
  }
  if (n != 2) return 0;
  if (p[0] == 0xA1) return p[1] == 0xA3 ? 2 : (p[1] == 0xA2 || p[1] == 0xA1 ? 1 : 0);
  if (p[0] == 0xA3) return p[1] == 0xA1 || p[1] == 0xBF || p[1] == 0xBB ? 2 : (p[1] == 0xAC ? 1 : 0);
  return 0;
}

// Well-formed UTF-8 up to nLimit, a character cut off at the end allowed.
bool LooksUtf8(const unsigned char* p, size_t nLimit) {
  for (size_t i = 0; i < nLimit;) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    uint32_t nCode = 0;
    const size_t n = DecodeUtf8Char(p + i, nLimit - i, &nCode);
    // A failed decode passes only as a character cut off by the limit: fewer than four bytes left
    // and a lead byte of at least 0xC2.
    if (n == 0) return nLimit - i < 4 && p[i] >= 0xC2;
    i += n;
  }
  return true;
}
}  // namespace

size_t SafeCut(const char* pText, size_t nLimit, ReaderMode::Cut nCut) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pText);
  // Detect mode treats the text as UTF-8 only when its first nLimit bytes scan as UTF-8; otherwise
  // any byte from 0x81 up leads a two-byte character.
  bool bUtf8 = nCut == ReaderMode::kUtf8 || (nCut == ReaderMode::kDetect && LooksUtf8(p, nLimit));
  size_t nEnd = 0, nMark = 0, nChange = 0, nBoundary = 0;
  int nPrevClass = -1;
  for (size_t i = 0; i < nLimit;) {
    size_t n = 1;
    if (p[i] >= 0x80) {
      if (bUtf8) {
        uint32_t nCode = 0;
        n = DecodeUtf8Char(p + i, nLimit - i, &nCode);
        if (n == 0) {
          if (nLimit - i < 4 && p[i] >= 0xC2) break;  // a character cut by the limit
          n = 1;
        }
      } else if (p[i] >= 0x81) {
        n = 2;
      }
    }
    if (i + n > nLimit) break;
    const int nClass = p[i] >= 0x80 ? 2 : (isalnum(p[i]) ? 1 : 0);
    // nChange marks where the last run of one class began; the classes are non-ASCII, ASCII letter
    // or digit, and anything else.
    if (nClass != nPrevClass && i > 0) nChange = i;
    nPrevClass = nClass;
    i += n;
    const int nCutClass = CutClass(p + i - n, n, bUtf8);
    if (nCutClass == 2) nEnd = i;
    if (nCutClass == 1) nMark = i;
    nBoundary = i;
  }
  // A candidate counts only if it lies past half the limit, so pieces are not cut far short. With
  // nLimit 100, a sentence end at 40 and a comma at 70, the cut falls at 70.
  const size_t nHalf = nLimit / 2;
  for (size_t nCandidate : {nEnd, nMark, nChange})
    if (nCandidate > nHalf) return nCandidate;
  return nBoundary > 0 ? nBoundary : nLimit;
}

bool LineReader::Fill() {
  if (m_bEof) return false;
  char sBuffer[kReadBytes];
  ssize_t n;
  do {
    n = read(fileno(m_fp), sBuffer, sizeof(sBuffer));
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    m_bEof = true;
    if (n < 0) m_bFailed = true;
    if (m_nUtf16 != 0) {
      // An input that ends with an odd byte or an unpaired high surrogate gets one U+FFFD for it.
      if (!m_sRaw.empty() || m_nHighSurrogate != 0) m_sPending += "\xEF\xBF\xBD";
      m_sRaw.clear();
      m_nHighSurrogate = 0;
    }
    return false;
  }
  m_nRead += n;
  if (!m_bStarted) {
    m_sRaw.append(sBuffer, static_cast<size_t>(n));
    // Reads on until three bytes are in, so a byte-order mark split across reads is still seen;
    // the inner call then does the detection.
    if (m_sRaw.size() < 3 && Fill()) return true;  // a byte-order mark may span reads
    m_bStarted = true;
    size_t nSkip = 0;
    if (m_mode.bUtf16 && m_sRaw.compare(0, 2, "\xFF\xFE") == 0) {
      m_nUtf16 = 1;
      nSkip = 2;
    } else if (m_mode.bUtf16 && m_sRaw.compare(0, 2, "\xFE\xFF") == 0) {
      m_nUtf16 = 2;
      nSkip = 2;
    } else if (m_mode.bUtf8Bom && m_sRaw.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      nSkip = 3;
    }
    m_sRaw.erase(0, nSkip);
    if (m_nUtf16 != 0) {
      DecodeUtf16();
    } else {
      m_sPending += m_sRaw;
      m_sRaw.clear();
    }
    return true;
  }
  if (m_nUtf16 != 0) {
    m_sRaw.append(sBuffer, static_cast<size_t>(n));
    DecodeUtf16();
  } else {
    m_sPending.append(sBuffer, static_cast<size_t>(n));
  }
  return true;
}

void LineReader::DecodeUtf16() {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(m_sRaw.data());
  size_t i = 0;
  for (; i + 1 < m_sRaw.size(); i += 2) {
    // With m_nUtf16 1 each unit is taken low byte first, with 2 high byte first; an odd last byte
    // stays in m_sRaw for the next read.
    const unsigned u = m_nUtf16 == 1 ? (p[i] | (p[i + 1] << 8)) : ((p[i] << 8) | p[i + 1]);
    if (m_nHighSurrogate != 0) {
      const unsigned nHigh = m_nHighSurrogate;
      m_nHighSurrogate = 0;
      if (u >= 0xDC00 && u <= 0xDFFF) {
        AppendUtf8(0x10000 + ((nHigh - 0xD800) << 10) + (u - 0xDC00), m_sPending);
        continue;
      }
      // A high surrogate without its low one becomes U+FFFD, and the current unit is then handled
      // on its own.
      m_sPending += "\xEF\xBF\xBD";
    }
    if (u >= 0xD800 && u <= 0xDBFF) m_nHighSurrogate = u;
    else if (u >= 0xDC00 && u <= 0xDFFF) m_sPending += "\xEF\xBF\xBD";
    else AppendUtf8(u, m_sPending);
  }
  m_sRaw.erase(0, i);
}

void LineReader::TakePiece(InputPiece& piece, size_t nEnd, bool bLineEnd, size_t nSkip) {
  if (!m_bInLine) {
    ++m_nLine;
    m_nLineOffset = 0;
    m_bInLine = true;
  }
  piece.nLine = m_nLine;
  piece.nOffset = m_nLineOffset;
  piece.bLineEnd = bLineEnd;
  piece.bCrLf = bLineEnd && nSkip == 2;
  piece.bFromUtf16 = m_nUtf16 != 0;
  piece.sText.assign(m_sPending, m_nHead, nEnd);
  m_nHead += nEnd + nSkip;
  m_nScan = m_nHead;
  m_nLineOffset += static_cast<long long>(nEnd);
  if (bLineEnd) m_bInLine = false;
  // Delivered text is erased only once more than kReadBytes of it has built up, so the erase is
  // not paid on every piece; m_nScan shifts with it.
  if (m_nHead > kReadBytes) {
    m_sPending.erase(0, m_nHead);
    m_nScan -= m_nHead;
    m_nHead = 0;
  }
}

bool LineReader::Next(InputPiece& piece) {
  while (true) {
    const size_t nAvail = m_sPending.size() - m_nHead;
    const size_t nFeed = m_sPending.find('\n', m_nScan);
    // A feed counts only if the line up to it fits in one piece; otherwise the line is cut first,
    // even when its end is already buffered.
    if (nFeed != std::string::npos && nFeed - m_nHead <= kPieceBytes) {
      size_t nEnd = nFeed - m_nHead;
      size_t nSkip = 1;
      if (nEnd > 0 && m_sPending[nFeed - 1] == '\r') {
        --nEnd;
        ++nSkip;
      }
      TakePiece(piece, nEnd, true, nSkip);
      return true;
    }
    if (nAvail > kPieceBytes) {
      const size_t nCut = SafeCut(m_sPending.data() + m_nHead, kPieceBytes, m_mode.nCut);
      TakePiece(piece, nCut, false, 0);
      return true;
    }
    m_nScan = m_sPending.size();
    if (!Fill()) {
      // At the end, the rest is a last line without a feed. If all bytes of a cut line were
      // already delivered, an empty piece still ends that line.
      if (m_sPending.size() == m_nHead && !m_bInLine) return false;
      TakePiece(piece, m_sPending.size() - m_nHead, true, 0);
      return true;
    }
  }
}
