// Word-bound tags. After the engine's fixed ids a tag set may list tags named
// "BASE.KEY" ("p.wei": 为 as a preposition). The part-of-speech tagger keeps
// each one as a state of its own, so the transitions into and out of a
// frequent ambiguous word are that word's own rather than its family's;
// every stage after the tagger sees the fixed tag BASE instead.
#ifndef KAVEL_TAGGER_TAG_BASE_H_
#define KAVEL_TAGGER_TAG_BASE_H_

class CPOSmap;

// The fixed tag a word-bound tag of the set stands for; any other id (a
// fixed tag, 255, an id the set does not name) is answered unchanged.
unsigned char BaseTagOf(const CPOSmap* pMap, unsigned char nTag);

// BaseTagOf for every id, for the inner loops.
void BuildBaseTags(const CPOSmap* pMap, unsigned char aBase[256]);

#endif  // KAVEL_TAGGER_TAG_BASE_H_
