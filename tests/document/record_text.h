// Hand-built processing results for document-analysis tests: a GBK text and
// one record per word, as the processor would give them.
#ifndef KAVEL_TESTS_DOCUMENT_RECORD_TEXT_H_
#define KAVEL_TESTS_DOCUMENT_RECORD_TEXT_H_

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/gbk_text.h"
#include "document/tag_ids.h"
#include "system/result.h"

// One word: its text (UTF-8 in the test source), tag text and tag id.
struct TaggedWord {
  const char* sText;
  const char* sTag;
  int nTagId;
};

// Common tags of the main tag set.
const TaggedWord kFullStop = {"\xE3\x80\x82", "wj", tag_id::kFullStop};  // "。"
const TaggedWord kBreak = {"\n", "", 255};

class RecordText {
 public:
  RecordText(std::initializer_list<TaggedWord> words) { Append(words); }
  void Append(std::initializer_list<TaggedWord> words) {
    for (const TaggedWord& word : words) {
      const std::string sGbk = Gbk(word.sText);
      result_t record;
      memset(&record, 0, sizeof(record));
      record.start = static_cast<int>(m_sText.size());
      record.length = static_cast<int>(sGbk.size());
      strncpy(record.sPOS, word.sTag, sizeof(record.sPOS) - 1);
      record.iPOS = word.nTagId;
      record.word_ID = -1;
      m_vecRecords.push_back(record);
      m_sText += sGbk;
    }
  }
  const char* Text() const { return m_sText.c_str(); }
  int Count() const { return static_cast<int>(m_vecRecords.size()); }
  result_t* Records() { return m_vecRecords.data(); }

 private:
  std::string m_sText;
  std::vector<result_t> m_vecRecords;
};

#endif  // KAVEL_TESTS_DOCUMENT_RECORD_TEXT_H_
