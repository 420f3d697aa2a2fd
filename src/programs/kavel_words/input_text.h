// Reading a whole input text for kavel-words.
#ifndef KAVEL_PROGRAMS_KAVEL_WORDS_INPUT_TEXT_H_
#define KAVEL_PROGRAMS_KAVEL_WORDS_INPUT_TEXT_H_

#include <string>

// The whole content of a file or of standard input ("-"), ready for the
// engine; false when it cannot be read. A text that starts with a UTF-16
// byte-order mark (either byte order) is decoded into UTF-8 when bUtf16 is
// set (the UTF-8 and recognition modes). NUL bytes, which would end the text
// for the engine, become blanks, so nothing after them is lost.
bool ReadInputText(const std::string& sName, bool bUtf16, std::string& sText);

#endif  // KAVEL_PROGRAMS_KAVEL_WORDS_INPUT_TEXT_H_
