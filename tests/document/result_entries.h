// Reading keyword and new-word result strings in the tests.
#ifndef KAVEL_TESTS_DOCUMENT_RESULT_ENTRIES_H_
#define KAVEL_TESTS_DOCUMENT_RESULT_ENTRIES_H_

#include <string>
#include <vector>

// One item of a result string: the word, its tag field, its score and, if present, its count.
struct Entry {
  std::string sWord;
  std::string sPos;
  double dWeight = 0;
  int nFreq = -1;  // -1: the entry has no count
};

// Entries of a text-form result "word/tag/score/count#...".
inline std::vector<Entry> Parse(const std::string& sResult) {
  std::vector<Entry> vecEntries;
  size_t nStart = 0;
  // Each '#'-separated item is read in turn; an empty string gives no entries, and a trailing '#'
  // ends the loop because nStart then equals the size.
  while (nStart < sResult.size()) {
    size_t nEnd = sResult.find('#', nStart);
    if (nEnd == std::string::npos) nEnd = sResult.size();
    const std::string sItem = sResult.substr(nStart, nEnd - nStart);
    Entry entry;
    const size_t a = sItem.find('/');
    const size_t b = sItem.find('/', a + 1);
    // For "折叠屏手机/n_new/12.5/4" the slashes split off the word, the tag, 12.5 and 4; with only two
    // slashes c is npos, and the score runs to the item's end.
    const size_t c = sItem.find('/', b + 1);
    entry.sWord = sItem.substr(0, a);
    entry.sPos = sItem.substr(a + 1, b - a - 1);
    entry.dWeight = std::stod(sItem.substr(b + 1, c - b - 1));
    if (c != std::string::npos) entry.nFreq = std::stoi(sItem.substr(c + 1));
    vecEntries.push_back(entry);
    nStart = nEnd + 1;
  }
  return vecEntries;
}

#endif  // KAVEL_TESTS_DOCUMENT_RESULT_ENTRIES_H_
