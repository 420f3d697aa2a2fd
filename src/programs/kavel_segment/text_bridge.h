// Conversion between the program's input lines and the GBK text the engine
// reads, keeping every input byte accounted for.
//
// The input is read one character at a time in its encoding. A character GBK
// holds goes to the engine as itself; a NUL, a character GBK lacks and bytes
// that are no character of the encoding go as a stand-in (the geta mark,
// which the engine takes as a symbol). Every GBK byte remembers the input
// character it came from, so every word is written back from the input's own
// bytes, and a word never splits an input character.
#ifndef KAVEL_PROGRAMS_KAVEL_SEGMENT_TEXT_BRIDGE_H_
#define KAVEL_PROGRAMS_KAVEL_SEGMENT_TEXT_BRIDGE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Encodings of input text as the program reads them.
enum class TextCode { kUtf8, kGbk, kBig5, kUtf16Le };

// The character at p (nLeft > 0 bytes) in the encoding: its byte length, and
// its code point in *pnCodePoint, or -1 when the bytes there are not a
// character (a malformed UTF-8 byte, a double-byte code without a Unicode
// counterpart or a lone lead byte, a lone surrogate or odd last byte).
size_t NextChar(const unsigned char* p, size_t nLeft, TextCode nCode, int32_t* pnCodePoint);

// The GBK form of a line for the engine. vecOffset gets one entry per GBK
// byte plus a final one: the offset in the input of the character that byte
// belongs to (the input length at the end). Returns true when every piece of
// the line was a character of the encoding (AppendUtf8 then changes none).
bool LineForEngine(const char* pLine, size_t nLen, TextCode nCode, std::string& sGBK,
                   std::vector<int>& vecOffset);

// A copy of the line for an engine that reads it in its own encoding: each
// NUL byte becomes a blank, so offsets stay those of the input.
void WithoutNul(const char* pLine, size_t nLen, std::string& sOut);

// Appends nLen input bytes in the given encoding to sOut as UTF-8: every
// character as itself, and U+FFFD for each piece that NextChar finds to be
// no character.
void AppendUtf8(const char* pText, size_t nLen, TextCode nCode, std::string& sOut);

#endif  // KAVEL_PROGRAMS_KAVEL_SEGMENT_TEXT_BRIDGE_H_
