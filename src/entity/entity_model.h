// The entity model: weights of word features for the labels of a BIOES
// labelling of persons, places and organisations, and the weights of label
// pairs.
//
// Labels: 0 is O (outside any entity); 1 + 4 * type + k for the types PER (0),
// LOC (1), ORG (2) and k = 0 B (first word), 1 I (inner word), 2 E (last word),
// 3 S (single-word entity).
//
// Text form (GBK, what the trainer writes and kavel-data reads), one entry a
// line, fields separated by a tab:
//   "@pairs" followed by 169 integers separated by blanks: the weight of label
//            a followed by label b at index 13 * a + b;
//   a feature's text (entity_features.h) followed by "label:weight" items
//            separated by blanks;
//   "cut=WORD|TAG" followed by "1:a 2:b": the word WORD tagged TAG holds a
//            person's name that leaves out its first a and last b
//            characters (邓小平理论 gives "1:0 2:2"). The labeller reads it
//            under EntityCutKey; it is stored like a feature. "cute=TAG|C"
//            and "cuts=TAG|C" give the same for words tagged TAG that end or
//            start with the character C and have no entry of their own
//            (EntityCutAffixKeys); "3:1" alone gives a word an entry that
//            keeps it whole (老舍 against "cuts=nr|老").
// Blank lines and lines starting with "#" are ignored.
//
// Binary form ("entity.model"), 32-bit little-endian integers:
//   the mark "KEM2", nFeatures, nItems, then 169 pair weights, then nFeatures times
//   (key low word, key high word, item count) with EntityFeatureKey of the
//   feature's text, then nItems items, each
//   weight * 256 + label. Keys strictly ascend; the counts add up to nItems.
//   Weights lie within +-kEntityWeightLimit.
// Nothing read is trusted: Load checks every count and label against the file.
#ifndef KAVEL_ENTITY_ENTITY_MODEL_H_
#define KAVEL_ENTITY_ENTITY_MODEL_H_

#include <cstdint>
#include <string>
#include <vector>

const int kEntityLabels = 13;
const int kEntityTypes = 3;
// The largest weight of a feature or a label pair; the text form's larger
// weights are cut to it.
const int kEntityWeightLimit = 16383;

// Type names as written for users: "PER", "LOC", "ORG".
const char* EntityTypeName(int nType);

class CEntityModel {
 public:
  // Reads the binary form; false (the model left empty) when the file is
  // missing or fails a check, with the reason in *pProblem when given.
  bool Load(const char* sFilename, std::string* pProblem = nullptr);
  // Writes the binary form through a temporary file; false on failure.
  bool Save(const char* sFilename) const;
  // Reads the text form; false with the line and reason in *pProblem.
  bool ImportText(const char* sFilename, std::string* pProblem);

  // Adds a feature's weights to nScores[kEntityLabels], each less the
  // feature's weight of O (so O gets 0); nothing when the feature is unknown.
  // Every word gets one label, so labellings compare as with the weights
  // themselves.
  void AddWeights(uint64_t nHash, int* nScores) const;
  // Starts loading the memory where AddWeights will look for nHash, so that
  // the lookups of many features overlap.
  void Prefetch(uint64_t nHash) const {
    if (MayHold(nHash)) __builtin_prefetch(&m_vecSlots[nHash & m_nMask]);
  }
  // False when nHash is certainly no feature (most unknown ones, such as
  // rare words and word pairs, are told apart here).
  bool MayHold(uint64_t nHash) const {
    const uint64_t nBit = nHash & kFilterMask;
    return !m_vecFilter.empty() && (m_vecFilter[nBit >> 6] >> (nBit & 63) & 1) != 0;
  }
  // Starts loading the part of the bit table that MayHold reads for nHash.
  void PrefetchFilter(uint64_t nHash) const {
    if (!m_vecFilter.empty()) __builtin_prefetch(&m_vecFilter[(nHash & kFilterMask) >> 6]);
  }
  int PairWeight(int nFrom, int nTo) const { return m_aPairs[nFrom * kEntityLabels + nTo]; }

  // Builds a model from (hash, weights) entries in any order; later entries
  // of the same hash add to earlier ones.
  struct Entry {
    uint64_t nHash;
    int aWeights[kEntityLabels];
  };
  void Build(std::vector<Entry> vecEntries, const int* pPairs);

  size_t FeatureCount() const { return m_vecKeys.size(); }
  bool Empty() const { return m_vecKeys.empty(); }

 private:
  void BuildIndex();

  int m_aPairs[kEntityLabels * kEntityLabels] = {};
  std::vector<uint64_t> m_vecKeys;     // ascending
  std::vector<uint32_t> m_vecFirst;    // first item of each key; one more at the end
  std::vector<int32_t> m_vecItems;     // weight * 256 + label
  // Open addressing over the keys, each slot holding its key's weights
  // relative to O (one cache line holds two slots), so a lookup reads one
  // slot. A free slot holds kFreeKey; a feature with that key lives apart.
  static const int kSlotLabels = kEntityLabels - 1;
  struct alignas(32) Slot {
    uint64_t nKey;
    int16_t aWeights[kSlotLabels];  // labels 1..12
  };
  static const uint64_t kFreeKey = 0;
  std::vector<Slot> m_vecSlots;
  // One bit for each value of a key's low bits, set when some feature's key
  // has it: most unknown features (rare words and word pairs) end there, in
  // a table small enough to stay near the processor.
  static const int kFilterBits = 20;
  static const uint64_t kFilterMask = (1ULL << kFilterBits) - 1;
  std::vector<uint64_t> m_vecFilter;
  uint64_t m_nMask = 0;
  bool m_bFreeKeyUsed = false;
  Slot m_freeKeySlot = {};
};

// The model of the loaded data set ("entity.model"); null when the data set
// has none or tagging is off, and then no entities are found. A start-up
// that checked the file against the data set's manifest may leave it to be
// read at the first call that finds entities (DeferEntityModel): callers
// take it from CurrentEntityModel.
extern CEntityModel* g_pEntityModel;

// Reads sPath into g_pEntityModel on the first CurrentEntityModel call; an
// empty path drops a deferral not yet carried out.
void DeferEntityModel(const std::string& sPath);
// g_pEntityModel, read first if it was deferred (a file that then fails to
// load is logged and leaves it null). Safe on many threads at once.
CEntityModel* CurrentEntityModel();

#endif  // KAVEL_ENTITY_ENTITY_MODEL_H_
