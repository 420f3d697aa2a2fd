// Transliterated places and brands that the person automaton took for
// foreign names: a merged foreign name right before a place, company,
// institution or agreement head word (埃特纳 火山, 瓦尔登 湖, 桑塔纳 轿车,
// 代顿 协议) names the place or the thing, not a person. Such a word keeps its span and becomes an unknown place (or proper
// noun) for the tagger.
#ifndef KAVEL_SYSTEM_FOREIGN_PLACES_H_
#define KAVEL_SYSTEM_FOREIGN_PLACES_H_

#include "segment/word_types.h"

// Words pWords[0, nCount) over the GBK text sLine. A word with nNameHandle and
// type nForeignTag (a merged transliterated name) followed by a place head word
// gets nPlaceHandle, by any other head word nBrandHandle; its type
// becomes 0. Returns the number of words changed.
int RetypeForeignPlaces(const char* sLine, word_t* pWords, int nCount, int nNameHandle,
                        unsigned char nForeignTag, unsigned char nChineseTag, int nPlaceHandle,
                        int nBrandHandle);

#endif  // KAVEL_SYSTEM_FOREIGN_PLACES_H_
