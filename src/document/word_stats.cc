/*
 * Builds the per-word statistics records and keeps neighbour lists sorted by handle: Add counts a
 * neighbour through Find's binary search, the constructor classifies a word by its tag with a
 * case-blind prefix test, and two helpers blank out tabs and line breaks.
 */
#include "document/word_stats.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {
// strchr would match the terminating NUL for 0, so the zero test keeps a NUL byte from counting as
// a stop letter.
bool IsStopTagLetter(char c) { return c != 0 && strchr("uwcopqrey", c) != nullptr; }
}  // namespace

bool StartsWithNoCase(const std::string& sText, const char* sPrefix) {
  // An empty prefix matches any text; a text shorter than the prefix fails.
  for (size_t k = 0; sPrefix[k] != 0; ++k) {
    if (k >= sText.size()) return false;
    const unsigned char a = static_cast<unsigned char>(sText[k]);
    const unsigned char b = static_cast<unsigned char>(sPrefix[k]);
    if (a != b && tolower(a) != tolower(b)) return false;
  }
  return true;
}

_tWordAV::_tWordAV(const std::string& sWord, const std::string& sPos, int iPosId,
                   int unit_count_in)
    : word(sWord), pos(sPos), pos_id(iPosId), unit_count(unit_count_in) {
  const char cFirst = sWord.empty() ? 0 : sWord[0];
  if ((!sPos.empty() && IsStopTagLetter(sPos[0])) || cFirst == '<' || cFirst == '>')
    is_stopword = true;
  else if (StartsWithNoCase(sPos, "key"))
    weight = 1000;
  else if (StartsWithNoCase(sPos, "vshi"))
    is_stopword = true;
}

// E.g. handles {3, 7, 9}: 8 gives index 2 and false, 7 gives index 1 and true.
bool Find(int handle, std::vector<_word_freq>& list, int& index) {
  auto it = std::lower_bound(list.begin(), list.end(), handle,
                             [](const _word_freq& item, int h) { return item.handle < h; });
  index = static_cast<int>(it - list.begin());
  return it != list.end() && it->handle == handle;
}

int Add(int handle, std::vector<_word_freq>& list) {
  int index = 0;
  if (Find(handle, list, index)) {
    ++list[index].freq;
  } else {
    // Most lists stay short: one allocation takes the first few neighbours.
    if (list.empty()) list.reserve(4);
    // Inserting at Find's index keeps the list sorted with one entry per handle, which Find relies
    // on.
    list.insert(list.begin() + index, _word_freq(handle, 1));
  }
  return index;
}

char* replacelinechar(char* s) {
  if (s == nullptr) return s;
  for (char* p = s; *p != 0; ++p)
    if (*p == '\t' || *p == '\r' || *p == '\n') *p = ' ';
  return s;
}

void replacelinechar(std::string& s) {
  for (char& c : s)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
}
