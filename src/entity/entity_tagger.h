// Labelling the words of a sentence with entity labels (entity_model.h) and
// reading the spans off the labels.
//
// The labeller scores every label of every word as the sum of the weights of
// the word's features, adds the weight of each pair of neighbouring labels and
// takes the best labelling whose labels form whole spans: B (I)* E or S of one
// type, with O between them. Ties go to the lower label.
#ifndef KAVEL_ENTITY_ENTITY_TAGGER_H_
#define KAVEL_ENTITY_ENTITY_TAGGER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "entity/entity_features.h"
#include "entity/entity_model.h"

// An entity over the words nFirst..nLast (inclusive) of a sentence.
struct EntitySpan {
  int nFirst;
  int nLast;
  int nType;  // 0 PER, 1 LOC, 2 ORG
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
// depend on: nRows rows of kEntityLabels, in a direct-mapped table of
// nEntries (a power of two). An entry stays valid until the next Find.
template <int nRows, size_t nEntries>
class CEntityScoreCache {
 public:
  struct Entry {
    uint64_t nKey;  // 0 for a free entry
    int aScores[nRows][kEntityLabels];
  };
  // The entry of nKey and whether it holds its sums; when not, it is taken
  // for nKey with every score 0, to be filled by the caller.
  Entry& Find(uint64_t nKey, bool& bFound) {
    if (m_vecEntries.empty()) m_vecEntries.assign(nEntries, Entry());
    if (nKey == 0) nKey = 1;
    Entry& entry = m_vecEntries[(nKey ^ (nKey >> 29)) & (nEntries - 1)];
    bFound = entry.nKey == nKey;
    if (!bFound) entry = Entry{nKey, {}};
    return entry;
  }

 private:
  std::vector<Entry> m_vecEntries;
};

// The labeller of one worker: its buffers, over a shared model. It keeps the
// summed weights of the features of recently seen words (by word text and
// tag, for every role), of word pairs and of tag contexts, so a frequent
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

  const CEntityModel* m_pModel;
  bool m_bPrepared = false;
  int m_aPairs[kEntityLabels * kEntityLabels] = {};
  int m_aEdges[2][kEntityRoles][kEntityLabels] = {};  // before the first word, after the last
  // 8192 words, the bulk of running text, in about two megabytes.
  CEntityScoreCache<kEntityRoles, 8192> m_words;
  // Tag bigrams: the "tt=" row of the later word, the "tn=" row of the
  // earlier; word pairs likewise ("ww=", "wn="); tag trigrams.
  CEntityScoreCache<2, 4096> m_bigrams;
  CEntityScoreCache<2, 8192> m_wordPairs;
  CEntityScoreCache<1, 2048> m_trigrams;
  std::vector<uint64_t> m_vecTokenKeys;  // EntityTokenKey, with the edges
  std::vector<uint64_t> m_vecTagKeys;    // EntityTagKey, with the edges
  int m_aBias[kEntityLabels] = {};
  std::vector<int> m_vecScores;
  std::vector<int> m_vecLabels;
  std::vector<int> m_vecScratch;
};

#endif  // KAVEL_ENTITY_ENTITY_TAGGER_H_
