// Labelling the words of a sentence with entity labels (entity_model.h) and
// reading the spans off the labels.
//
// The labeller scores every label of every word as the sum of the weights of
// the word's features, adds the weight of each pair of neighbouring labels and
// takes the best labelling whose labels form whole spans: B (I)* E or S of one
// type, with O between them. Ties go to the lower label.
#ifndef KAVEL_ENTITY_ENTITY_TAGGER_H_
#define KAVEL_ENTITY_ENTITY_TAGGER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "entity/entity_features.h"
#include "entity/entity_model.h"

// An entity over the words nFirst..nLast (inclusive) of a sentence, less
// nCutStart bytes at the start of the first word and nCutEnd bytes at the
// end of the last: a person's name inside a word (邓小平 of 邓小平理论, 郭 of
// 郭某) keeps some of the word out.
struct EntitySpan {
  int nFirst;
  int nLast;
  int nType;  // 0 PER, 1 LOC, 2 ORG
  int nCutStart = 0;
  int nCutEnd = 0;
};

// Whether label nTo may follow label nFrom (-1: the sentence start), and
// whether a sentence may end with label nLast.
bool EntityPairAllowed(int nFrom, int nTo);
bool EntityEndAllowed(int nLast);

// The best allowed labelling of nCount words from their label scores
// (pScores[i * kEntityLabels + label]) and the pair weights; pLabels receives
// nCount labels. vecScratch is working space.
void EntityBestLabels(const int* pScores, int nCount, const int* pPairs, int* pLabels,
                      std::vector<int>& vecScratch);

// The spans of an allowed labelling, in order.
void EntitySpansOf(const int* pLabels, int nCount, std::vector<EntitySpan>& vecSpans);

// Summed weights of features (entity_features.h) kept by a key of what they
// depend on: nRows rows of the labels after O (a feature's weights are
// relative to O, so O sums to 0), in 16 bits, in a direct-mapped table of
// nEntries (a power of two). Sums that do not fit in 16 bits are not kept.
template <int nRows, size_t nEntries>
class CEntityScoreCache {
 public:
  static const int kLabels = kEntityLabels - 1;
  struct alignas(nRows == 1 ? 32 : 64) Entry {
    uint64_t nKey;  // 0 for a free entry
    int16_t aScores[nRows][kLabels];
  };
  // The sums kept for nKey, or null.
  const Entry* Lookup(uint64_t nKey) const {
    if (m_vecEntries.empty()) return nullptr;
    const Entry& entry = m_vecEntries[Index(nKey)];
    return entry.nKey == Stored(nKey) ? &entry : nullptr;
  }
  // Keeps the rows of labels pScores[0..nRows - 1] as the sums of nKey, in
  // place of what the entry held.
  void Store(uint64_t nKey, const int (*pScores)[kEntityLabels]) {
    Entry entry;
    entry.nKey = Stored(nKey);
    for (int r = 0; r < nRows; ++r) {
      if (pScores[r][0] != 0) return;
      for (int b = 0; b < kLabels; ++b) {
        const int n = pScores[r][b + 1];
        if (n < INT16_MIN || n > INT16_MAX) return;
        entry.aScores[r][b] = static_cast<int16_t>(n);
      }
    }
    if (m_vecEntries.empty()) m_vecEntries.assign(nEntries, Entry());
    m_vecEntries[Index(nKey)] = entry;
  }
  // Starts loading the entry of nKey (every cache line of it).
  void Prefetch(uint64_t nKey) const {
    if (m_vecEntries.empty()) return;
    const char* p = reinterpret_cast<const char*>(&m_vecEntries[Index(nKey)]);
    for (size_t n = 0; n < sizeof(Entry); n += 64) __builtin_prefetch(p + n);
  }

 private:
  static uint64_t Stored(uint64_t nKey) { return nKey == 0 ? 1 : nKey; }
  static size_t Index(uint64_t nKey) {
    nKey = Stored(nKey);
    return static_cast<size_t>((nKey ^ (nKey >> 29)) & (nEntries - 1));
  }

  std::vector<Entry> m_vecEntries;
};

// The labeller of one worker: its buffers, over a shared model. It keeps the
// summed weights of the features of recently seen words (by word text and
// tag, for every role) and of tag contexts, so a frequent
// word costs a lookup in a small table instead of a search for each of its
// features.
class CEntityTagger {
 public:
  explicit CEntityTagger(const CEntityModel* pModel) : m_pModel(pModel) {}

  // The entities of nCount words, in order, into vecSpans (emptied first).
  void Find(const EntityToken* pTokens, int nCount, std::vector<EntitySpan>& vecSpans);

 private:
  void Prepare();
  void AddFeatures(const uint64_t* pHashes, int nHashes, int* pRow) const;
  // What a cache did not hold: the features of one word, of a word's tag
  // with its neighbours' or of a word pair, whose weights are looked up once
  // every such miss of the sentence is known, so that the lookups overlap.
  enum MissKind { kMissTags, kMissWord, kMissWordPair };
  struct Miss {
    uint64_t nKey;
    int nKind;
    int nPos;    // the word, or the later word of a pair
    int nFirst;  // the first key in m_vecMissHashes
    int aCounts[kEntityRoles];
  };
  uint64_t* MissRoom(int nKeys);
  void AddMiss(int nKind, int nPos, uint64_t nKey, const int* pCounts, int nRows);
  void FillMisses(int* pScores);
  void FindNamesInWords(const EntityToken* pTokens, int nCount, const uint64_t* pTokenKeys,
                        std::vector<EntitySpan>& vecSpans);

  const CEntityModel* m_pModel;
  bool m_bPrepared = false;
  int m_aPairs[kEntityLabels * kEntityLabels] = {};
  int m_aEdges[2][kEntityRoles][kEntityLabels] = {};  // before the first word, after the last
  // 8192 words, the bulk of running text, in one megabyte.
  CEntityScoreCache<kEntityRoles, 8192> m_words;
  // The tags of a word and its neighbours ("tt=", "tn=", "ttt=").
  CEntityScoreCache<1, 8192> m_tags;
  std::vector<EntityWord> m_vecWords;    // the words, with the edges
  std::vector<uint64_t> m_vecTokenKeys;  // EntityTokenKey, with the edges
  std::vector<uint64_t> m_vecTagKeys;    // EntityTagKey, with the edges
  std::vector<uint64_t> m_vecTrigramKeys;  // cache keys of each word's tag trigram
  std::vector<uint64_t> m_vecWordPairs;    // the two keys of words k - 1 and k
  std::vector<Miss> m_vecMisses;
  std::vector<uint64_t> m_vecMissHashes;
  size_t m_nMissHashes = 0;  // used of m_vecMissHashes
  int m_aBias[kEntityLabels] = {};
  std::vector<int> m_vecScores;
  std::vector<int> m_vecLabels;
  std::vector<int> m_vecScratch;
  std::vector<EntitySpan> m_vecFound;
};

#endif  // KAVEL_ENTITY_ENTITY_TAGGER_H_
