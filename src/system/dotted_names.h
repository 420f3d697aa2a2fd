// Foreign names written with a middle dot (拉吉夫·甘地, 罗马诺·普罗迪): the role
// tagger only joins the parts it knows as pieces of one name, so a name whose
// parts it has never met comes out in fragments. After the person automaton,
// this step joins every run of transliteration-like words linked by "·" into
// one foreign name.
#ifndef KAVEL_SYSTEM_DOTTED_NAMES_H_
#define KAVEL_SYSTEM_DOTTED_NAMES_H_

#include "segment/word_types.h"

class CPDAT;
class CPOS;

// Whether the word sLine[w.start, w.end) of GBK text holds the middle dot.
bool HoldsMiddleDot(const char* sLine, const word_t& w);

// A word is transliteration-like when it is a merged person name (its handle
// is nNameHandle), when at least 1/20 of its person-role counts are roles of
// transliterated names, or when that holds for each of its characters.
// Words sLine[start, end) of pWords[0, *npCount) are joined in place around
// each dot that has such a word on both sides (a merged name that already
// holds a dot counts as such a run), across further dots and adjacent
// transliteration-like words, to at most kMaxDottedNameBytes bytes; the
// joined word gets nNameHandle and type nForeignTag, as a merged name does.
// GBK text. Returns the number of joins; *npCount is updated.
const int kMaxDottedNameBytes = 48;
int JoinDottedNames(const char* sLine, word_t* pWords, int* npCount, const CPDAT* pDict,
                    const CPOS* pRoles, int nNameHandle, unsigned char nForeignTag);

#endif  // KAVEL_SYSTEM_DOTTED_NAMES_H_
