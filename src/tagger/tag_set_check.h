// The checks a tag set must pass before the engine uses it.
//
// The engine compares tag ids directly (blanks, numbers, person names,
// punctuation, symbols...), so every tag set it loads must list the same
// ids in the same order as the fine set it was built for: kEngineTagCount
// names, each one printable word that fits a result record, and at the ids
// the engine relies on a tag of the right family (its first letter; the
// coarse and corpus sets name families the same way). Word-bound tags
// ("BASE.KEY", tag_base.h) may follow the fixed ones. A truncated, emptied,
// shifted or garbled file fails these checks.
#ifndef KAVEL_TAGGER_TAG_SET_CHECK_H_
#define KAVEL_TAGGER_TAG_SET_CHECK_H_

#include <string>

class CPOSmap;

// Number of fixed tags, the ids the engine's code knows.
constexpr int kEngineTagCount = 109;

// Empty when the set passes; otherwise what is wrong with it, in words.
std::string TagSetProblem(const CPOSmap& map);

#endif  // KAVEL_TAGGER_TAG_SET_CHECK_H_
