#include "entity/entity_tagger.h"

#include <climits>
#include <cstddef>
#include <cstring>

namespace {
const int kOutside = 0;
enum Part { kBegin = 0, kInside = 1, kEnd = 2, kSingle = 3 };

int TypeOf(int nLabel) { return (nLabel - 1) / 4; }
int PartOf(int nLabel) { return (nLabel - 1) % 4; }
// The pair table's row of the sentence start is that of O.
int Row(int nFrom) { return nFrom < 0 ? kOutside : nFrom; }
}  // namespace

bool EntityPairAllowed(int nFrom, int nTo) {
  const bool bOpen = nFrom > kOutside && (PartOf(nFrom) == kBegin || PartOf(nFrom) == kInside);
  if (nTo == kOutside) return !bOpen;
  const int nPart = PartOf(nTo);
  if (nPart == kBegin || nPart == kSingle) return !bOpen;
  return bOpen && TypeOf(nFrom) == TypeOf(nTo);
}

bool EntityEndAllowed(int nLast) {
  return nLast == kOutside || PartOf(nLast) == kEnd || PartOf(nLast) == kSingle;
}

void EntityBestLabels(const int* pScores, int nCount, const int* pPairs, int* pLabels,
                      std::vector<int>& vecScratch) {
  if (nCount <= 0) return;
  const int L = kEntityLabels;
  // A label that opens nothing (O, B, S) follows a closed one: O, E or S of
  // any type, listed here in ascending order so that ties go to the lower
  // label. I and E of a type follow B or I of that type. These 61 of the
  // 169 pairs are walked with fixed bounds, which the compiler unrolls.
  static const int kClosed[7] = {0, 3, 4, 7, 8, 11, 12};
  static const int kOpening[7] = {0, 1, 4, 5, 8, 9, 12};
  // The pair weights in the order they are read.
  int aOpen[7][7], aCont[kEntityTypes][4];
  for (int t = 0; t < 7; ++t)
    for (int k = 0; k < 7; ++k) aOpen[t][k] = pPairs[kClosed[k] * L + kOpening[t]];
  for (int x = 0; x < kEntityTypes; ++x) {
    const int nB = 1 + 4 * x, nI = nB + 1, nE = nB + 2;
    aCont[x][0] = pPairs[nB * L + nI];
    aCont[x][1] = pPairs[nI * L + nI];
    aCont[x][2] = pPairs[nB * L + nE];
    aCont[x][3] = pPairs[nI * L + nE];
  }
  // Best totals of the current word, then back pointers of every word. A
  // label that cannot open the sentence starts far below any real total, so
  // it never wins and needs no test of its own (from the second word on,
  // every label has an allowed label before it).
  vecScratch.resize(static_cast<size_t>(nCount) * L);
  long long aBest[kEntityLabels], aNext[kEntityLabels];
  int* pBack = vecScratch.data();
  const long long kNone = LLONG_MIN / 4;
  for (int b = 0; b < L; ++b) {
    aBest[b] = EntityPairAllowed(-1, b) ? 1LL * pScores[b] + pPairs[Row(-1) * L + b] : kNone;
    pBack[b] = kOutside;
  }
  for (int i = 1; i < nCount; ++i) {
    const int* pRow = pScores + static_cast<size_t>(i) * L;
    int* pFrom = pBack + static_cast<size_t>(i) * L;
    long long aClosed[7];
    for (int k = 0; k < 7; ++k) aClosed[k] = aBest[kClosed[k]];
    for (int t = 0; t < 7; ++t) {
      long long nTop = aClosed[0] + aOpen[t][0];
      int nFrom = kClosed[0];
      for (int k = 1; k < 7; ++k) {
        const long long n = aClosed[k] + aOpen[t][k];
        if (n > nTop) {
          nTop = n;
          nFrom = kClosed[k];
        }
      }
      aNext[kOpening[t]] = nTop + pRow[kOpening[t]];
      pFrom[kOpening[t]] = nFrom;
    }
    for (int x = 0; x < kEntityTypes; ++x) {
      const int nB = 1 + 4 * x, nI = nB + 1, nE = nB + 2;
      const long long nBI = aBest[nB] + aCont[x][0], nII = aBest[nI] + aCont[x][1];
      const long long nBE = aBest[nB] + aCont[x][2], nIE = aBest[nI] + aCont[x][3];
      // B is the lower label: it keeps a tie.
      aNext[nI] = (nII > nBI ? nII : nBI) + pRow[nI];
      pFrom[nI] = nII > nBI ? nI : nB;
      aNext[nE] = (nIE > nBE ? nIE : nBE) + pRow[nE];
      pFrom[nE] = nIE > nBE ? nI : nB;
    }
    for (int b = 0; b < L; ++b) aBest[b] = aNext[b];
  }
  int nLabel = kOutside;
  long long nTop = aBest[kOutside];
  for (int b = 1; b < L; ++b)
    if (EntityEndAllowed(b) && aBest[b] > nTop) {
      nTop = aBest[b];
      nLabel = b;
    }
  for (int i = nCount - 1; i >= 0; --i) {
    pLabels[i] = nLabel;
    if (i > 0) nLabel = pBack[static_cast<size_t>(i) * L + nLabel];
  }
}

void EntitySpansOf(const int* pLabels, int nCount, std::vector<EntitySpan>& vecSpans) {
  int nOpen = -1;
  for (int i = 0; i < nCount; ++i) {
    const int nLabel = pLabels[i];
    if (nLabel <= kOutside || nLabel >= kEntityLabels) {
      nOpen = -1;
      continue;
    }
    const int nPart = PartOf(nLabel);
    if (nPart == kSingle) {
      vecSpans.push_back({i, i, TypeOf(nLabel)});
      nOpen = -1;
    } else if (nPart == kBegin) {
      nOpen = i;
    } else if (nPart == kEnd && nOpen >= 0 && TypeOf(pLabels[nOpen]) == TypeOf(nLabel)) {
      vecSpans.push_back({nOpen, i, TypeOf(nLabel)});
      nOpen = -1;
    }
  }
}

void CEntityTagger::AddFeatures(const uint64_t* pHashes, int nHashes, int* pRow) const {
  for (int k = 0; k < nHashes; ++k) m_pModel->AddWeights(pHashes[k], pRow);
}

void CEntityTagger::Prepare() {
  m_bPrepared = true;
  for (int a = 0; a < kEntityLabels; ++a)
    for (int b = 0; b < kEntityLabels; ++b) m_aPairs[a * kEntityLabels + b] = m_pModel->PairWeight(a, b);
  uint64_t aHashes[kMaxEntityFeatures];
  for (int nSide = 0; nSide < 2; ++nSide)
    for (int nRole = 0; nRole < kEntityRoles; ++nRole)
      AddFeatures(aHashes, EntityEdgeFeatures(nSide == 0, nRole, aHashes), m_aEdges[nSide][nRole]);
  AddFeatures(aHashes, EntityBiasFeatures(aHashes), m_aBias);
}

namespace {
// Cache keys of two or three words from their own keys.
uint64_t Combine(uint64_t h, uint64_t nKey) { return (h ^ nKey) * 1099511628211ULL; }
const uint64_t kPairStart = 0x9E3779B97F4A7C15ULL;
const uint64_t kTrigramStart = 0xC2B2AE3D27D4EB4FULL;
// The keys of the positions before and after a sentence.
const uint64_t kBeforeKey = 0x165667B19E3779F9ULL;
const uint64_t kAfterKey = 0x27D4EB2F165667C5ULL;
}  // namespace

uint64_t* CEntityTagger::MissRoom(int nKeys) {
  if (m_vecMissHashes.size() < m_nMissHashes + nKeys) m_vecMissHashes.resize(2 * (m_nMissHashes + nKeys));
  return m_vecMissHashes.data() + m_nMissHashes;
}

void CEntityTagger::AddMiss(int nKind, int nPos, uint64_t nKey, const int* pCounts, int nRows) {
  Miss miss{nKey, nKind, nPos, static_cast<int>(m_nMissHashes), {}};
  // Only the keys that may be features stay on the list; a word pair none of
  // whose keys may be one leaves no miss at all (nothing is kept of it).
  uint64_t* pKeys = m_vecMissHashes.data() + m_nMissHashes;
  const uint64_t* pFrom = pKeys;
  for (int r = 0; r < nRows; ++r) {
    int nKept = 0;
    for (int k = 0; k < pCounts[r]; ++k, ++pFrom) {
      if (!m_pModel->MayHold(*pFrom)) continue;
      m_pModel->Prefetch(*pFrom);
      pKeys[nKept++] = *pFrom;
    }
    pKeys += nKept;
    miss.aCounts[r] = nKept;
  }
  m_nMissHashes = static_cast<size_t>(pKeys - m_vecMissHashes.data());
  if (nKind == kMissWordPair && m_nMissHashes == static_cast<size_t>(miss.nFirst)) return;
  m_vecMisses.push_back(miss);
}

namespace {
void AddRow(int* pScores, int k, const int* pWeights) {
  int* pRow = pScores + static_cast<ptrdiff_t>(k) * kEntityLabels;
  for (int b = 0; b < kEntityLabels; ++b) pRow[b] += pWeights[b];
}

// A kept row lacks O, which is 0; its 12 labels are added four at a time.
typedef int32_t Int32x4 __attribute__((vector_size(16)));
typedef int16_t Int16x4 __attribute__((vector_size(8)));
static_assert(kEntityLabels - 1 == 12, "a kept row is three groups of four labels");

void AddKeptRow(int* pScores, int k, const int16_t* pWeights) {
  int* pRow = pScores + static_cast<ptrdiff_t>(k) * kEntityLabels + 1;
  for (int b = 0; b < kEntityLabels - 1; b += 4) {
    Int16x4 nWeights;
    Int32x4 nSums;
    memcpy(&nWeights, pWeights + b, sizeof(nWeights));
    memcpy(&nSums, pRow + b, sizeof(nSums));
    nSums += __builtin_convertvector(nWeights, Int32x4);
    memcpy(pRow + b, &nSums, sizeof(nSums));
  }
}
}  // namespace

void CEntityTagger::FillMisses(int* pScores) {
  for (const Miss& miss : m_vecMisses) {
    int aRows[kEntityRoles][kEntityLabels];
    memset(aRows, 0, sizeof(int) * kEntityLabels * (miss.nKind == kMissWord ? kEntityRoles : 2));
    const uint64_t* pHashes = m_vecMissHashes.data() + miss.nFirst;
    const int i = miss.nPos;
    switch (miss.nKind) {
      case kMissTags:
        AddFeatures(pHashes, miss.aCounts[0], aRows[0]);
        AddRow(pScores, i, aRows[0]);
        m_tags.Store(miss.nKey, aRows);
        break;
      case kMissWord:
        // The same word may have come earlier in the sentence.
        if (const auto* pKept = m_words.Lookup(miss.nKey)) {
          for (int nRole = 0; nRole < kEntityRoles; ++nRole)
            AddKeptRow(pScores, i + EntityRoleOffset(nRole), pKept->aScores[nRole]);
          break;
        }
        for (int nRole = 0; nRole < kEntityRoles; ++nRole) {
          AddFeatures(pHashes, miss.aCounts[nRole], aRows[nRole]);
          pHashes += miss.aCounts[nRole];
        }
        // The bias belongs to every word: it rides with the word's own features.
        for (int b = 0; b < kEntityLabels; ++b) aRows[kRoleSelf][b] += m_aBias[b];
        for (int nRole = 0; nRole < kEntityRoles; ++nRole) AddRow(pScores, i + EntityRoleOffset(nRole), aRows[nRole]);
        m_words.Store(miss.nKey, aRows);
        break;
      default:
        // A pair: the later word's feature, then the earlier word's.
        AddFeatures(pHashes, miss.aCounts[0], aRows[0]);
        AddFeatures(pHashes + miss.aCounts[0], miss.aCounts[1], aRows[1]);
        AddRow(pScores, i, aRows[0]);
        AddRow(pScores, i - 1, aRows[1]);
        break;
    }
  }
}

void CEntityTagger::Find(const EntityToken* pTokens, int nCount, std::vector<EntitySpan>& vecSpans) {
  vecSpans.clear();
  if (m_pModel == nullptr || m_pModel->Empty() || pTokens == nullptr || nCount <= 0) return;
  if (!m_bPrepared) Prepare();
  // Two spare rows on either side take what falls outside the sentence.
  const int nSpare = 2;
  m_vecScores.assign(static_cast<size_t>(nCount + 2 * nSpare) * kEntityLabels, 0);
  int* pScores = m_vecScores.data() + nSpare * kEntityLabels;
  // What the features of every word are made of, and the keys of every word
  // and of its tag, with the positions just outside the sentence: word k at
  // k + 1.
  m_vecWords.resize(static_cast<size_t>(nCount) + 2);
  m_vecTokenKeys.resize(static_cast<size_t>(nCount) + 2);
  m_vecTagKeys.resize(static_cast<size_t>(nCount) + 2);
  EntityWord* pWords = m_vecWords.data() + 1;
  uint64_t* pTokenKeys = m_vecTokenKeys.data() + 1;
  uint64_t* pTagKeys = m_vecTagKeys.data() + 1;
  pWords[-1] = EntityEdgeWord(true);
  pWords[nCount] = EntityEdgeWord(false);
  pTokenKeys[-1] = pTagKeys[-1] = kBeforeKey;
  pTokenKeys[nCount] = pTagKeys[nCount] = kAfterKey;
  for (int i = 0; i < nCount; ++i) {
    EntityWordOf(pTokens[i], pWords[i]);
    pTokenKeys[i] = EntityTokenKey(pWords[i]);
    pTagKeys[i] = EntityTagKey(pWords[i]);
  }
  // The cache keys of every tag trigram, and the keys of every word pair
  // (words k - 1 and k at k), whose places in the model's bit table are
  // asked for at once.
  m_vecTrigramKeys.resize(static_cast<size_t>(nCount));
  m_vecWordPairs.resize(2 * (static_cast<size_t>(nCount) + 1));
  for (int i = 0; i < nCount; ++i)
    m_vecTrigramKeys[i] = Combine(Combine(Combine(kTrigramStart, pTagKeys[i - 1]), pTagKeys[i]), pTagKeys[i + 1]);
  for (int k = 0; k <= nCount; ++k) {
    uint64_t* pPair = &m_vecWordPairs[2 * static_cast<size_t>(k)];
    EntityWordPairFeatures(pWords[k - 1], pWords[k], pPair);
    m_pModel->PrefetchFilter(pPair[0]);
    m_pModel->PrefetchFilter(pPair[1]);
  }
  // The caches are larger than the processor's nearer caches: each step asks
  // for the entries a few positions ahead before it reads its own. What the
  // caches hold is added at once; the rest waits in the list of misses.
  const int kAhead = 8;
  auto prefetch = [&](int k) {
    if (k < nCount) {
      m_tags.Prefetch(m_vecTrigramKeys[k]);
      m_words.Prefetch(pTokenKeys[k]);
    }
  };
  m_vecMisses.clear();
  m_nMissHashes = 0;
  int aCounts[kEntityRoles];
  for (int k = 0; k < kAhead; ++k) prefetch(k);
  for (int k = 0; k <= nCount; ++k) {
    prefetch(k + kAhead);
    if (k < nCount) {
      if (const auto* pKept = m_tags.Lookup(m_vecTrigramKeys[k])) {
        AddKeptRow(pScores, k, pKept->aScores[0]);
      } else {
        aCounts[0] = EntityTagFeatures(pWords[k - 1], pWords[k], pWords[k + 1], MissRoom(kMaxEntityFeatures));
        AddMiss(kMissTags, k, m_vecTrigramKeys[k], aCounts, 1);
      }
      if (const auto* pKept = m_words.Lookup(pTokenKeys[k])) {
        for (int nRole = 0; nRole < kEntityRoles; ++nRole)
          AddKeptRow(pScores, k + EntityRoleOffset(nRole), pKept->aScores[nRole]);
      } else {
        uint64_t* pHashes = MissRoom(kEntityRoles * kMaxEntityFeatures);
        for (int nRole = 0; nRole < kEntityRoles; ++nRole) {
          aCounts[nRole] = EntityWordFeatures(pWords[k], nRole, pHashes);
          pHashes += aCounts[nRole];
        }
        AddMiss(kMissWord, k, pTokenKeys[k], aCounts, kEntityRoles);
      }
    }
    // The pair of words k - 1 and k: the later word's feature, then the
    // earlier word's. Most word pairs are no feature at all, and few come
    // back soon: they are looked up every time, most of them ending in the
    // model's bit table.
    const uint64_t* pPair = &m_vecWordPairs[2 * static_cast<size_t>(k)];
    if (m_pModel->MayHold(pPair[0]) || m_pModel->MayHold(pPair[1])) {
      uint64_t* pRoom = MissRoom(2);
      pRoom[0] = pPair[0];
      pRoom[1] = pPair[1];
      aCounts[0] = aCounts[1] = 1;
      AddMiss(kMissWordPair, k, 0, aCounts, 2);
    }
  }
  FillMisses(pScores);
  // "<s>" stands at -1 and -2, "</s>" at nCount and nCount + 1.
  for (int p : {-2, -1, nCount, nCount + 1})
    for (int nRole = 0; nRole < kEntityRoles; ++nRole) {
      const int k = p + EntityRoleOffset(nRole);
      if (k >= 0 && k < nCount) AddRow(pScores, k, m_aEdges[p < 0 ? 0 : 1][nRole]);
    }
  m_vecLabels.resize(static_cast<size_t>(nCount));
  EntityBestLabels(pScores, nCount, m_aPairs, m_vecLabels.data(), m_vecScratch);
  EntitySpansOf(m_vecLabels.data(), nCount, vecSpans);
  FindNamesInWords(pTokens, nCount, pTokenKeys, vecSpans);
}

namespace {
// The bytes of the first nChars characters of a GBK text of nLen bytes.
int BytesOfChars(const char* p, int nLen, int nChars) {
  int n = 0;
  for (; nChars > 0 && n < nLen; --nChars) n += static_cast<unsigned char>(p[n]) >= 0x80 && n + 1 < nLen ? 2 : 1;
  return n;
}

int CharsOf(const char* p, int nLen) {
  int n = 0;
  for (int b = 0; b < nLen; ++n) b += BytesOfChars(p + b, nLen - b, 1);
  return n;
}
}  // namespace

// A word that the model lists under "cut=" (or, tagged as a name, under
// "cute=" or "cuts=" by its last or first character) holds a person's name
// that does not take the whole word. Such a word is outside every span but
// its own single-word person span, which the name then takes the place of.
void CEntityTagger::FindNamesInWords(const EntityToken* pTokens, int nCount, const uint64_t* pTokenKeys,
                                     std::vector<EntitySpan>& vecSpans) {
  m_vecFound.clear();
  bool bFound = false;
  size_t nNext = 0;  // the first span that does not end before word k
  for (int k = 0; k < nCount; ++k) {
    while (nNext < vecSpans.size() && vecSpans[nNext].nLast < k) m_vecFound.push_back(vecSpans[nNext++]);
    const EntitySpan* pOwn = nNext < vecSpans.size() && vecSpans[nNext].nFirst <= k ? &vecSpans[nNext] : nullptr;
    if (pOwn != nullptr && (pOwn->nFirst != pOwn->nLast || pOwn->nType != 0)) continue;
    // A word of one character holds no name with more of the word around it.
    const EntityToken& token = pTokens[k];
    if (token.nLen < 3) continue;
    int aCut[kEntityLabels] = {};
    m_pModel->AddWeights(EntityCutKey(pTokenKeys[k]), aCut);
    // Label 3 marks a word's own entry that keeps it whole; only words
    // tagged as names (nr...) have entries by their characters.
    const char* sTag = token.sTag;
    if (aCut[1] == 0 && aCut[2] == 0 && aCut[3] == 0 && sTag != nullptr && sTag[0] == 'n' && sTag[1] == 'r') {
      uint64_t aKeys[2];
      const int nKeys = EntityCutAffixKeys(m_vecWords[k + 1], aKeys);
      for (int n = 0; n < nKeys && aCut[1] == 0 && aCut[2] == 0; ++n) m_pModel->AddWeights(aKeys[n], aCut);
    }
    // Labels 1 and 2 hold the characters left out before and after the name.
    if (aCut[1] < 0 || aCut[2] < 0 || aCut[1] + aCut[2] == 0) continue;
    const int nName = CharsOf(token.pText, token.nLen) - aCut[1] - aCut[2];
    if (nName <= 0) continue;
    const int nStart = BytesOfChars(token.pText, token.nLen, aCut[1]);
    const int nNameBytes = BytesOfChars(token.pText + nStart, token.nLen - nStart, nName);
    EntitySpan span{k, k, 0};
    span.nCutStart = nStart;
    span.nCutEnd = token.nLen - nStart - nNameBytes;
    if (pOwn != nullptr) ++nNext;
    m_vecFound.push_back(span);
    bFound = true;
  }
  if (!bFound) return;
  while (nNext < vecSpans.size()) m_vecFound.push_back(vecSpans[nNext++]);
  vecSpans.swap(m_vecFound);
}
