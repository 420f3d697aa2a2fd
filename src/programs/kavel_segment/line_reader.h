// Reads input lines in pieces of bounded size.
//
// A line longer than kPieceBytes is cut at a safe place (after a sentence
// end, else after a blank or punctuation mark, else at a character
// boundary), so memory stays bounded however long a line is. A piece keeps
// every byte of its line but the line end ("\n", or "\r\n", which bCrLf
// tells); the pieces of a line, concatenated, are the line.
//
// A UTF-8 byte-order mark at the start of the input is dropped when the
// input may be UTF-8. With UTF-16 allowed, an input that starts with a
// UTF-16 byte-order mark (either byte order) is decoded as a whole and
// delivered as UTF-8 lines, split at U+000A.
#ifndef KAVEL_PROGRAMS_KAVEL_SEGMENT_LINE_READER_H_
#define KAVEL_PROGRAMS_KAVEL_SEGMENT_LINE_READER_H_

#include <cstdio>
#include <string>

#include "programs/kavel_segment/text_bridge.h"

// Lines are cut into pieces of at most this many bytes. Fuzz builds make
// pieces small, so that short inputs already reach the cutting of long lines.
#ifndef KAVEL_PIECE_BYTES
#define KAVEL_PIECE_BYTES (64 * 1024)
#endif
constexpr size_t kPieceBytes = KAVEL_PIECE_BYTES;

struct InputPiece {
  long nLine = 0;           // line number, from 1
  long long nOffset = 0;    // byte offset of the piece in its line
  bool bLineEnd = false;    // the piece ends its line
  bool bCrLf = false;       // ... and the line ended with "\r\n"
  bool bFromUtf16 = false;  // the text was decoded from UTF-16 into UTF-8
  std::string sText;
};

// How the reader treats the bytes: where it may cut a line, and which
// byte-order marks it recognises.
struct ReaderMode {
  enum Cut { kUtf8, kDoubleByte, kDetect } nCut = kUtf8;
  bool bUtf8Bom = true;   // drop a leading UTF-8 byte-order mark
  bool bUtf16 = true;     // decode input that starts with a UTF-16 mark
};

class LineReader {
 public:
  LineReader(FILE* fp, const ReaderMode& mode) : m_fp(fp), m_mode(mode) {}

  // The next piece; false at the end of the input or on a read error.
  bool Next(InputPiece& piece);
  // True when reading failed (the input ended early).
  bool Failed() const { return m_bFailed; }
  // Bytes read from the input so far.
  long long BytesRead() const { return m_nRead; }
  // Numbers the lines after nLines earlier ones (the input continues another).
  void SetLinesBefore(long nLines) { m_nLine = nLines; }

 private:
  // Fills m_sRaw from the file; false when nothing more comes.
  bool Fill();
  // Moves decoded UTF-16 units from m_sRaw into m_sPending.
  void DecodeUtf16();
  // Takes a piece of at most kPieceBytes from m_sPending into piece.
  void TakePiece(InputPiece& piece, size_t nEnd, bool bLineEnd, size_t nSkip);

  FILE* m_fp;
  ReaderMode m_mode;
  bool m_bStarted = false;
  bool m_bEof = false;
  bool m_bFailed = false;
  int m_nUtf16 = 0;  // 0 none, 1 little-endian, 2 big-endian
  unsigned m_nHighSurrogate = 0;
  long long m_nRead = 0;
  std::string m_sRaw;       // bytes read but not yet decoded (UTF-16 only)
  std::string m_sPending;   // text not yet delivered, from m_nHead on
  size_t m_nHead = 0;
  size_t m_nScan = 0;       // m_sPending holds no line feed before this
  long m_nLine = 0;
  long long m_nLineOffset = 0;
  bool m_bInLine = false;
};

// Where to cut a line that goes on past nLimit bytes of pText: a position in
// (0, nLimit] that is a character boundary, chosen as described above.
size_t SafeCut(const char* pText, size_t nLimit, ReaderMode::Cut nCut);

#endif  // KAVEL_PROGRAMS_KAVEL_SEGMENT_LINE_READER_H_
