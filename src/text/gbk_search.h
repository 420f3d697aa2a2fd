// Substring search in GBK text that respects character boundaries.
#ifndef KAVEL_TEXT_GBK_SEARCH_H_
#define KAVEL_TEXT_GBK_SEARCH_H_

#include <cstddef>
#include <string>

// Byte offset of the first occurrence of the nWord bytes of sWord in the
// nText bytes of sText that starts on a character boundary of sText (a byte
// of 0x80 or more and the byte after it are one character; a byte below 0x40
// is never the second byte of one, as in GBK), searching from nFrom, which
// must be a boundary. std::string::npos when there is none or sWord is empty.
// A match never begins on the trailing byte of a character, so the last byte
// of one character and the first of the next never match. Candidates are
// found at memory-search speed; each is checked from the last byte below
// 0x40 before it.
size_t GbkFind(const char* sText, size_t nText, const char* sWord, size_t nWord,
               size_t nFrom = 0);

inline size_t GbkFind(const std::string& sText, const std::string& sWord, size_t nFrom = 0) {
  return GbkFind(sText.data(), sText.size(), sWord.data(), sWord.size(), nFrom);
}

#endif  // KAVEL_TEXT_GBK_SEARCH_H_
