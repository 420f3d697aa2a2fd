// Notices input read in the wrong encoding: a GBK file read as UTF-8 comes
// out as replacement characters, which a user easily takes for a fault of
// the engine. The programs count and warn once per input.
#ifndef KAVEL_PROGRAMS_PROGRAM_SUPPORT_ENCODING_CHECK_H_
#define KAVEL_PROGRAMS_PROGRAM_SUPPORT_ENCODING_CHECK_H_

#include <cstddef>
#include <string>

class EncodingCheck {
 public:
  // nEncoding: the engine code the input is read in (1 UTF-8, 0 GBK, 2 BIG5;
  // other codes are not checked).
  explicit EncodingCheck(int nEncoding) : m_nEncoding(nEncoding) {}

  // Counts the non-ASCII characters of input text and the bytes among them
  // that are not text in the encoding. Pieces should end on a line break.
  void AddInput(const char* pText, size_t nLen);
  // Counts the same in UTF-8 output, where each piece the reader could not
  // decode is a U+FFFD.
  void AddOutput(const char* pText, size_t nLen);

  // When most non-ASCII input is not text in the encoding (and there is
  // more than a little of it): "N of M characters are not valid UTF-8; -e 0
  // reads GBK, -e -1 recognises the encoding"; otherwise empty.
  std::string Warning() const;

 private:
  int m_nEncoding;
  size_t m_nChars = 0;
  size_t m_nBad = 0;
};

#endif  // KAVEL_PROGRAMS_PROGRAM_SUPPORT_ENCODING_CHECK_H_
