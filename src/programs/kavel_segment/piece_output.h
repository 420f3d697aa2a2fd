// Turns one input piece into output text with a processor of the engine.
//
// Every byte of the piece comes back: the words written for a line,
// concatenated, equal the line (what cannot be read in the input's encoding
// is written as U+FFFD, see text_bridge.h), and the line ends as it ended
// ("\r\n" or "\n"). Plain output writes each word, then the tag delimiter and
// its tag when it has one, then the word boundary; JSON output writes one
// object per line, {"file":NAME,"line":N,"words":[...],"entities":[...]}
// ("file" only when named), whose words carry their text, tag, byte offset
// and length in the input line, and, unless short, word id, type and weight;
// then its entities (entity_lines.h): each person, place and organisation
// with its text, type ("PER", "LOC", "ORG"), byte offset and length in the
// input line. Plain entity output writes only the entities of each line.
// Pieces of one line are formatted independently and may be written one
// after another.
#ifndef KAVEL_PROGRAMS_KAVEL_SEGMENT_PIECE_OUTPUT_H_
#define KAVEL_PROGRAMS_KAVEL_SEGMENT_PIECE_OUTPUT_H_

#include <string>
#include <vector>

#include "programs/kavel_segment/entity_lines.h"
#include "programs/kavel_segment/line_reader.h"
#include "system/result.h"

class CMainSystem;

// In UTF-8 (the default), GBK and recognition per text the program converts
// each line to GBK itself (text_bridge.h); in the other encodings the engine
// converts with its tables and gives offsets in the input's bytes.
struct OutputOptions {
  bool bBridge = true;  // UTF-8 input (nEncoding is then not used)
  int nEncoding = 0;    // encoding code: 0 GBK, -1 recognised per text, 1..4 engine tables
  bool bJson = false;
  bool bJsonShort = false;  // JSON words without id, type and weight
  bool bTag = true;
  bool bEntities = false;   // plain entity output instead of the words
  std::string sFile;        // named in each JSON record when not empty
};

// True when the output carries entities (JSON or plain entity output).
inline bool WritesEntities(const OutputOptions& options) { return options.bJson || options.bEntities; }

// True when the program hands the engine GBK text of its own making.
bool EngineReadsGbk(const OutputOptions& options);
// The encoding the engine is started with.
int EngineEncoding(const OutputOptions& options);

// The reader settings that suit the options.
ReaderMode ReaderModeFor(const OutputOptions& options);

// The encoding in which a piece of input is read (UTF-8 for a piece decoded
// from UTF-16).
TextCode InputCodeOf(const OutputOptions& options, const InputPiece& piece);

class PieceOutput {
 public:
  PieceOutput(const OutputOptions& options, CMainSystem* pSystem)
      : m_options(options), m_pSystem(pSystem) {}

  struct Word {
    int nStart, nEnd;  // byte range in the piece
    const result_t* pRecord;  // null for input the records did not cover
  };

  // Appends the output of the piece to sOut, and its entities to those of
  // the batch.
  void Format(const InputPiece& piece, std::string& sOut, BatchEntities& entities);

  // The words of the piece, covering it in order; the records stay valid
  // until the next call on the processor.
  const std::vector<Word>& Words(const InputPiece& piece);

  // The input byte range of engine text offsets nStart..nEnd of the last
  // processed piece.
  void InputRange(const InputPiece& piece, int& nStart, int& nEnd) const;

 private:
  // The words of the piece: the records mapped onto its bytes, in order,
  // with any uncovered bytes as words of their own.
  void CollectWords(const InputPiece& piece, const char* sEngineText);
  void AppendWord(const InputPiece& piece, const Word& word, TextCode nCode, bool bFirst,
                  std::string& sOut);
  // The entities of the last processed piece as items of the batch.
  void AddEntities(const InputPiece& piece, TextCode nCode, BatchEntities& entities);
  // Appends input bytes nStart..nEnd of the piece to sOut as UTF-8.
  void AppendText(const InputPiece& piece, int nStart, int nEnd, TextCode nCode,
                  std::string& sOut) const;
  const OutputOptions& m_options;
  CMainSystem* m_pSystem;
  std::string m_sEngineText;
  std::string m_sTrans;
  std::vector<int> m_vecOffset;  // input offset of each byte of m_sEngineText
  bool m_bMapped = false;        // records refer to m_sEngineText, not the input
  TextCode m_nCode = TextCode::kUtf8;  // encoding of the last piece
  bool m_bAsIs = false;  // the last piece is UTF-8 throughout: its bytes are written as they are
  std::vector<Word> m_vecWords;
  std::string m_sWord;
  std::string m_sItem;
};

#endif  // KAVEL_PROGRAMS_KAVEL_SEGMENT_PIECE_OUTPUT_H_
