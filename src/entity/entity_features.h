// The features of a word for the entity labeller: the word, its tag, its
// neighbours and their tags, its first and last characters, its length.
//
// Each feature is a short GBK text, a prefix naming the feature followed by
// its parts joined with "|" ("w=统计局", "tt=n|n", "e1=局"); bytes below 0x21
// in words and tags are written as "_", so a feature text never holds a
// blank or a line break. Positions before the first and after the last word
// read "<s>" and "</s>". The trainer keeps the texts, the engine only their
// hashes (EntityFeatureHash).
#ifndef KAVEL_ENTITY_ENTITY_FEATURES_H_
#define KAVEL_ENTITY_ENTITY_FEATURES_H_

#include <cstdint>
#include <string>
#include <vector>

// One word of a sentence: its GBK text and its tag name ("" when untagged).
struct EntityToken {
  const char* pText;
  int nLen;
  const char* sTag;
};

// Upper bound of the number of features of one word.
const int kMaxEntityFeatures = 32;

// Writes the hashes of the features of word i into pHashes (room for
// kMaxEntityFeatures) and returns their number. With pTexts the texts are
// appended there as well. sScratch is working space.
int EntityFeatures(const EntityToken* pTokens, int nCount, int i, uint64_t* pHashes,
                   std::string& sScratch, std::vector<std::string>* pTexts = nullptr);

#endif  // KAVEL_ENTITY_ENTITY_FEATURES_H_
