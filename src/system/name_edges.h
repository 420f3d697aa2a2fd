// A function character at the edge of a merged transliterated name (让 of
// 让波波夫, 已 of 汤普森已): the role tagger read it as the first or last piece
// of the name. Such a character, which transliterated names hold in under
// 1/20 of its person-role counts, goes back to being a word of its own.
#ifndef KAVEL_SYSTEM_NAME_EDGES_H_
#define KAVEL_SYSTEM_NAME_EDGES_H_

#include "segment/word_types.h"

class CPDAT;
class CPOS;

// Words pWords[0, *npCount) over the GBK text sLine; the array holds
// nCapacity words. A merged name (nNameHandle, type nForeignTag) of at least
// four characters and without a middle dot loses one such edge character (the
// first if it qualifies, else the last), while the array has room for the
// extra word; the character becomes a word with its dictionary handle and
// type 0. Returns the
// number of names trimmed; *npCount is updated.
int TrimForeignNameEdges(const char* sLine, word_t* pWords, int* npCount, int nCapacity,
                         const CPDAT* pDict, const CPOS* pRoles, int nNameHandle,
                         unsigned char nForeignTag);

#endif  // KAVEL_SYSTEM_NAME_EDGES_H_
