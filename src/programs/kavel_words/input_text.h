// Reading an input text for kavel-words, in parts of bounded size.
#ifndef KAVEL_PROGRAMS_KAVEL_WORDS_INPUT_TEXT_H_
#define KAVEL_PROGRAMS_KAVEL_WORDS_INPUT_TEXT_H_

#include <cstdio>
#include <memory>
#include <string>

class LineReader;

// Texts up to this many bytes are analysed whole; longer ones in parts of
// about this size, so that memory stays bounded however long a text is.
constexpr size_t kPartBytes = 4 * 1024 * 1024;

// The text of a file or of standard input ("-"), ready for the engine and
// delivered in parts. NUL bytes, which would end the text for the engine,
// become blanks, so nothing after them is lost. A text that starts with a
// UTF-16 byte-order mark (either byte order) is decoded into UTF-8 when the
// encoding is UTF-8 (1) or recognised per text (-1).
//
// A text of at most nPartBytes is one part, byte for byte. A longer one is
// cut after a line break in the second half of a part, else where a line of
// kavel-segment is cut (a sentence end, a blank or punctuation mark, a
// character boundary), so the parts, concatenated, are the text.
class InputParts {
 public:
  InputParts(size_t nPartBytes, int nEncoding);
  ~InputParts();
  InputParts(const InputParts&) = delete;
  InputParts& operator=(const InputParts&) = delete;

  // Opens the input; false (errno set) when it cannot be opened.
  bool Open(const std::string& sName);
  // The next part; false at the end of the text or when reading failed.
  bool Next(std::string& sPart);
  // True when reading failed; Error() is then the errno of the failure.
  bool Failed() const { return m_nError != 0; }
  int Error() const { return m_nError; }

 private:
  // Reads up to one buffer more into m_sText; false at the end or on error.
  bool Fill();
  // Starts the UTF-16 decoding of an input that begins with a mark.
  bool StartUtf16();

  size_t m_nPartBytes;
  int m_nEncoding;
  FILE* m_fp = nullptr;
  bool m_bOwnFile = false;
  bool m_bEnd = false;
  int m_nError = 0;
  std::string m_sText;  // read, not yet delivered
  std::unique_ptr<LineReader> m_pUtf16;
};

// Where a part of sText that goes on past nLimit bytes ends (see above).
size_t PartEnd(const std::string& sText, size_t nLimit, int nEncoding);

#endif  // KAVEL_PROGRAMS_KAVEL_WORDS_INPUT_TEXT_H_
