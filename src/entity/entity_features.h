// The features of a word for the entity labeller: the word, its tag, its
// neighbours and their tags, its first and last characters, its length, the
// classes of its characters (Chinese, Latin, digits, the dot of foreign
// names).
//
// Each feature is a short GBK text, a prefix naming the feature followed by
// its parts joined with "|" ("w=统计局", "tt=n|n", "e1=局"); bytes below 0x21
// in words and tags are written as "_", so a feature text never holds a
// blank or a line break. Positions before the first and after the last word
// read "<s>" and "</s>". The trainer keeps the texts, the engine only their
// keys (EntityFeatureKey of the text), which it works out from the
// numbers of the parts (EntityPart) without writing the text.
//
// Most features depend on one word alone, seen from the word being labelled
// at a fixed distance (its role): the word itself ("w=", "wt=", affixes,
// length, "sh=" its shape), the word before ("w-1=", "t-1=", "pe1="),
// after ("w+1=", "t+1=", "ne1="), two before and two after. The labeller adds them up once per word
// text and tag and reuses the sums; the rest (the bias, tag n-grams and word
// bigrams) are taken per position.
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

// The key of a feature's text. The text after the prefix (up to and with
// the first "=") is read as a number in a fixed base modulo 2^61 - 1, one
// digit a byte, so that the number of parts joined with "|" follows from
// the numbers of the parts (a word's number is worked out once for all its
// features); the key mixes that number with the prefix's own hash. The low
// kEntityHomeBits bits (where the model's table starts looking for a key)
// come from the number of the word of the features "w=", "w-1=", "w+1=",
// "w-2=", "w+2=" and "wt=" (the text after "=", without "|" and the tag for
// "wt="), and from that of the word pair of "ww=" and "wn=". So the features
// of one word, or of one word pair, lie side by side in memory.
const int kEntityHomeBits = 20;
uint64_t EntityFeatureKey(const char* p, size_t nLen);

// Upper bound of the number of features of one word.
const int kMaxEntityFeatures = 32;

// The distance from which a word's own features are seen: the word being
// labelled is at 0; kRolePrev means the word lies one before it.
enum EntityRole { kRoleSelf, kRolePrev, kRoleNext, kRolePrev2, kRoleNext2, kEntityRoles };

// The offset of the labelled word from a word in role nRole (+1 for
// kRolePrev: a word's "before" features score the word after it).
inline int EntityRoleOffset(int nRole) {
  return nRole == kRolePrev ? 1 : nRole == kRoleNext ? -1 : nRole == kRolePrev2 ? 2 : nRole == kRoleNext2 ? -2 : 0;
}

// A piece of a feature's text: its bytes (as written, bytes below 0x21 read
// as "_"), their number modulo 2^61 - 1 and the base to the power of
// their count.
struct EntityPart {
  const char* p;
  int n;
  uint64_t nHash;
  uint64_t nPower;
};

// What the features of one word are made of, worked out once: its text and
// its tag (its characters are read off the text when its features are).
struct EntityWord {
  EntityPart word, tag;
};
void EntityWordOf(const EntityToken& token, EntityWord& word);
// The positions before the first word ("<s>", bStart) and after the last
// ("</s>"), as words of a sentence for the tag and word pairs.
const EntityWord& EntityEdgeWord(bool bStart);

// Writes the keys of all features of word i into pHashes (room for
// kMaxEntityFeatures) and returns their number. With pTexts the texts are
// appended there as well. sScratch is working space.
int EntityFeatures(const EntityToken* pTokens, int nCount, int i, uint64_t* pHashes,
                   std::string& sScratch, std::vector<std::string>* pTexts = nullptr);

// The keys of the features that a word of the sentence brings in role
// nRole; returns their number.
int EntityWordFeatures(const EntityWord& word, int nRole, uint64_t* pHashes);

// The same for the positions around a sentence: bStart the ones before its
// first word ("<s>"), else after its last ("</s>"); only kRolePrev and
// kRolePrev2 exist before, kRoleNext and kRoleNext2 after.
int EntityEdgeFeatures(bool bStart, int nRole, uint64_t* pHashes);

// The keys of the features of a word that depend on more than one word or
// on none: the bias ("b", the same for every word); those of the tags of
// word b and its neighbours a (before) and c (after): "tt=" of a and b, "tn="
// of b and c and the trigram "ttt="; and the two of a pair of neighbours a
// (earlier) and b by their texts, "ww=" of b, then "wn=" of a. Each returns
// the number of keys.
int EntityBiasFeatures(uint64_t* pHashes);
int EntityTagFeatures(const EntityWord& a, const EntityWord& b, const EntityWord& c, uint64_t* pHashes);
int EntityWordPairFeatures(const EntityWord& a, const EntityWord& b, uint64_t* pHashes);

// Keys for caching what depends on them: a word's text and tag together,
// and its tag alone.
uint64_t EntityTokenKey(const EntityWord& word);
uint64_t EntityTagKey(const EntityWord& word);

// The key of the entry "cut=WORD|TAG", which tells where a person's name
// lies inside the word WORD tagged TAG (entity_model.h), from the word's
// EntityTokenKey: the labeller finds a word's entry without hashing its text
// again. EntityFeatureKey gives the same key for the entry's text.
inline uint64_t EntityCutKey(uint64_t nTokenKey) { return (nTokenKey ^ 0x5D588B656C078965ULL) * 1099511628211ULL; }

// For a word tagged as a name (a tag starting "nr") that has no entry of its
// own: the keys of the entries "cute=TAG|LAST" and "cuts=TAG|FIRST" by its
// tag and its last or first character (郭某 under "cute=nr|某", 老张 under
// "cuts=nr|老"), written to pKeys[2]; returns their number, 0 for other
// words and words of one character.
int EntityCutAffixKeys(const EntityWord& word, uint64_t* pKeys);

#endif  // KAVEL_ENTITY_ENTITY_FEATURES_H_
