// Sentiment words in their context: "不好", "不满意", "没那么干净" say the
// opposite of the evaluative word they contain, and "很满意", "非常干净" say
// it more strongly.
//
// During a scan a sentiment word counts with the opposite sign when the word
// right before it is a negation word (不, 没有, 并不, 毫无, ...), or when a
// negation word and one degree or link word (很, 太, 那么, 是, ...) come
// right before it, as in "不太好", "不是很好" and "没那么干净". Otherwise a
// sentiment word right after a degree adverb (很, 非常, 太, 特别, ...) counts
// double, and one right after a diminisher (有点, 稍微, 比较, ...) counts half.
// A negation word that turns a sentiment word round is not an evaluation of
// its own there: the scan takes back what the negation word added itself
// (没有 -3 in "没有问题"). A negation word negated in turn by the same rule
// cancels with it ("不是不好吃", "没有不满意"): the sentiment word counts as it
// stands, and neither negation word keeps a score. Words farther back and
// words across a sentence end change nothing.
// Words the dictionary holds whole ("不错", "不满") are sentiment words of
// their own and are scored as the table says.
#ifndef KAVEL_DOCUMENT_SENTIMENT_NEGATION_H_
#define KAVEL_DOCUMENT_SENTIMENT_NEGATION_H_

// GBK word texts; a null or empty text is no word.
bool IsNegationWord(const char* sWord);
bool IsDegreeWord(const char* sWord);

// Which word before a sentiment word negates it: 1 (sPrev), 2 (sPrevPrev,
// with a degree, diminisher or link word between) or 0 (none).
int NegatorDistance(const char* sPrev, const char* sPrevPrev);

// The score a sentiment word of table score nScore contributes, given the
// texts of the word right before it (sPrev) and of the one before that
// (sPrevPrev); null where the sentence has no such word.
int SentimentInContext(int nScore, const char* sPrev, const char* sPrevPrev);

// The same rules over the parts the words play, so that a scan finds the
// parts of each distinct word once: bits of the lists a text is in, 0 for
// none (and for a null or empty text).
enum : unsigned {
  kNegationRole = 1,
  kDegreeRole = 2,
  kDiminisherRole = 4,
  kLinkRole = 8,
};
unsigned SentimentRoles(const char* sWord);
int NegatorDistanceOfRoles(unsigned nPrev, unsigned nPrevPrev);
int SentimentInContextOfRoles(int nScore, unsigned nPrev, unsigned nPrevPrev);

#endif  // KAVEL_DOCUMENT_SENTIMENT_NEGATION_H_
