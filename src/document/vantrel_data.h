// The element record of an analysed document: one text per kind of
// document element and the document's sentiment score.
#ifndef KAVEL_DOCUMENT_VANTREL_DATA_H_
#define KAVEL_DOCUMENT_VANTREL_DATA_H_

#include <cstddef>

// Element indices. A list element holds entries each closed by "#".
enum {
  EXTRACT_PERSON = 0,        // person names
  EXTRACT_LOCATION = 1,      // place names
  EXTRACT_ORGANIZATION = 2,  // organisation names
  EXTRACT_KEYWORD = 3,       // keyword result string, at most 5 entries
  EXTRACT_AUTHOR = 4,        // authors and reporters
  EXTRACT_MEDIA = 5,         // media names
  EXTRACT_COUNTRY = 6,       // countries
  EXTRACT_PROVINCE = 7,      // provinces
  EXTRACT_ABSTRACT = 8,      // summary
  EXTRACT_POSITIVE = 9,      // positive sentiment words, each "word/score"
  EXTRACT_NEGATIVE = 10,     // negative sentiment words, each "word/score"
  EXTRACT_TEXT = 11,         // plain text after HTML removal (may be longer)
  EXTRACT_TIME = 12,         // time expressions
  EXTRACT_USER = 13,         // 13 + k: words of the k-th user-defined tag
};

// Bits of the function-required mask: which elements a document fills.
enum : unsigned int {
  FUNC_PERSON = 0x1,
  FUNC_LOCATION = 0x2,
  FUNC_ORGANIZATION = 0x4,
  FUNC_KEYWORD = 0x8,
  FUNC_AUTHOR = 0x10,
  FUNC_MEDIA = 0x100,
  FUNC_ABSTRACT = 0x800,
  FUNC_SENTIMENT_WORDS = 0x1000,
  FUNC_SENTIMENT_SCORE = 0x2000,
  FUNC_TIME = 0x4000,
};

struct _tVantrelData {
  // Size of every element buffer: at most 600 bytes of text and a NUL.
  static const size_t kElementSize = 601;
  // Longest text an element list grows to by appending.
  static const size_t kListLimit = 599;

  unsigned int entity_count;  // 13 + the number of user-defined tags
  char** entity_list;         // entity_count NUL-terminated buffers
  int sentiment_score;        // 0 at creation

  // 13 + nUserTags empty buffers of kElementSize bytes.
  explicit _tVantrelData(unsigned int nUserTags);
  ~_tVantrelData();
  _tVantrelData(const _tVantrelData&) = delete;
  _tVantrelData& operator=(const _tVantrelData&) = delete;

  // The buffer of element nType; null when nType is negative or not below
  // entity_count.
  char* GetElement(int nType) const;
  // Replaces the buffer of element nType by an empty one of nBytes bytes (at
  // least kElementSize) and returns it; null for an index out of range.
  char* ResizeElement(int nType, size_t nBytes);
};

#endif  // KAVEL_DOCUMENT_VANTREL_DATA_H_
