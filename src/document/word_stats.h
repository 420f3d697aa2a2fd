// The records of document analysis: per-word statistics, rankings and
// sentences, and the sorted neighbour lists.
#ifndef KAVEL_DOCUMENT_WORD_STATS_H_
#define KAVEL_DOCUMENT_WORD_STATS_H_

#include <string>
#include <vector>

// The sentence-end word "末##末" (GBK): every sentence boundary and line
// break of a document counts as this word.
inline constexpr char kSentenceEndWord[] = "\xC4\xA9##\xC4\xA9";

// One neighbour of a word: the neighbour's handle and how often it was seen.
struct _word_freq {
  int handle;
  int freq;
  _word_freq(int nHandle, int nFreq) : handle(nHandle), freq(nFreq) {}
};

// The statistics of one distinct word of a document.
struct _tWordAV {
  std::string word;           // text (GBK) as first counted
  std::string original_word;  // base form (English regular form), else the text
  std::string pos;            // tag text of the first occurrence
  int pos_id = -1;            // tag id of the first occurrence, 0..255; -1 unset
  int freq = 0;               // occurrences counted
  double weight = 0;          // score; its meaning depends on the stage
  std::vector<int> vecInvertList;  // word positions of the occurrences, ascending
  bool is_stopword = false;   // never a keyword or new word; collects no neighbours
  bool is_freq_bigram = false;     // combined from a pair the core tables know well
  std::vector<_word_freq> vecLV;   // left neighbours, sorted by handle
  std::vector<_word_freq> vecRV;   // right neighbours, sorted by handle
  int unit_count = 1;         // scanned words the entry is made of

  _tWordAV() = default;
  // A word with its tag. It is a stop word when the tag starts with one of
  // u w c o p q r e y or the word with "<" or ">"; otherwise a tag starting
  // with "key" (any case) gives the weight 1000 and one starting with "vshi"
  // (any case) makes it a stop word.
  _tWordAV(const std::string& sWord, const std::string& sPos, int iPosId, int unit_count_in);
};

// A place in a ranking: the handle of a word and its score.
struct _tWordAVWeight {
  int index;
  double weight;
  _tWordAVWeight(int nIndex, double dWeight) : index(nIndex), weight(dWeight) {}
  // Ranking order: greater weight first, then smaller index.
  bool operator<(const _tWordAVWeight& other) const {
    return weight != other.weight ? weight > other.weight : index < other.index;
  }
};

// One sentence of a scanned document.
struct _tSentenceInfo {
  bool b_selected = false;  // chosen for the summary
  int start_pos = 0;        // word position of the first word
  int end_pos = 0;          // word position of the last word
  int length = 0;           // byte length of line as scanned
  double weight = 0;        // sentence score of the summary
  std::string line;         // text, tabs, CR and LF turned into blanks
  std::vector<int> vecWordID;  // distinct scored word handles, ascending
};

// Binary search of a neighbour list sorted by handle. True when the handle
// is present; index receives its place, or the place where it belongs.
bool Find(int handle, std::vector<_word_freq>& list, int& index);

// Counts one more occurrence of the handle in the list, inserting it with
// count 1 at its sorted place when absent. Returns its index.
int Add(int handle, std::vector<_word_freq>& list);

// Replaces every tab, CR and LF of s by a blank, in place; returns s.
char* replacelinechar(char* s);
// The same for a string.
void replacelinechar(std::string& s);

// True when sText begins with sPrefix, ASCII letters compared without
// regard to case.
bool StartsWithNoCase(const std::string& sText, const char* sPrefix);

#endif  // KAVEL_DOCUMENT_WORD_STATS_H_
