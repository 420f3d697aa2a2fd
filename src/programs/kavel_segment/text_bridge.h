// Conversion between the program's input lines and the GBK text the engine
// reads, keeping every input byte accounted for.
//
// The engine cannot take a NUL byte, a malformed byte or a character that
// GBK lacks. The program hands it a stand-in instead (the geta mark, which
// the engine takes as a symbol) and remembers where each GBK byte came from,
// so every word is written back from the input's own bytes.
#ifndef KAVEL_PROGRAMS_KAVEL_SEGMENT_TEXT_BRIDGE_H_
#define KAVEL_PROGRAMS_KAVEL_SEGMENT_TEXT_BRIDGE_H_

#include <cstddef>
#include <string>
#include <vector>

// Encodings of input text as the program reads them.
enum class TextCode { kUtf8, kGbk, kBig5, kUtf16Le };

// The GBK form of a UTF-8 line. vecOffset gets one entry per GBK byte plus a
// final one: the offset in the input of the character that byte belongs to
// (the input length at the end). A malformed byte, a NUL and a character
// without a GBK code each become the stand-in.
void Utf8LineToGbk(const char* pLine, size_t nLen, std::string& sGBK, std::vector<int>& vecOffset);

// A copy of the line for an engine that reads it in its own encoding: each
// NUL byte becomes a blank, so offsets stay those of the input.
void WithoutNul(const char* pLine, size_t nLen, std::string& sOut);

// Appends nLen input bytes in the given encoding to sOut as UTF-8. Every
// character comes back as itself; what cannot be read as a character of
// that encoding becomes U+FFFD: a malformed UTF-8 byte (once per byte), a
// double-byte unit (a byte of 0x81 or more and the next byte) without a
// Unicode counterpart, a lone last byte, a lone surrogate.
void AppendUtf8(const char* pText, size_t nLen, TextCode nCode, std::string& sOut);

#endif  // KAVEL_PROGRAMS_KAVEL_SEGMENT_TEXT_BRIDGE_H_
