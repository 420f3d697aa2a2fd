// Rankings of the parts of a long text added up into one.
#ifndef KAVEL_PROGRAMS_KAVEL_WORDS_RANKING_MERGE_H_
#define KAVEL_PROGRAMS_KAVEL_WORDS_RANKING_MERGE_H_

#include <string>
#include <unordered_map>
#include <vector>

// Collects the keyword or new-word results of the parts of one text (or the
// rounds of one batch), in the engine's text form ("word/tag/weight/count#")
// or its JSON form, and ranks the words of all of them: a word's weight and
// count are the sums over the parts, its tag the one of its first part.
class RankingMerge {
 public:
  explicit RankingMerge(bool bJson) : m_bJson(bJson) {}
  // Adds one part's result (null: nothing).
  void Add(const char* sResult);
  // The words by weight (greatest first, ties in order of first
  // appearance), in the form of the results added.
  std::string Result() const;

 private:
  struct Entry {
    std::string sWord;
    std::string sPos;
    double dWeight = 0;
    long nFreq = 0;
  };
  void AddEntry(const std::string& sWord, const std::string& sPos, double dWeight, long nFreq);

  bool m_bJson;
  std::vector<Entry> m_vecEntries;
  std::unordered_map<std::string, size_t> m_mapIndex;
};

#endif  // KAVEL_PROGRAMS_KAVEL_WORDS_RANKING_MERGE_H_
