#include "entity/entity_tagger.h"

#include <climits>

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
  // Best totals of the current word, then back pointers of every word.
  // Which label may follow which, worked out once.
  static const struct Allowed {
    bool a[kEntityLabels][kEntityLabels];
    Allowed() {
      for (int x = 0; x < kEntityLabels; ++x)
        for (int y = 0; y < kEntityLabels; ++y) a[x][y] = EntityPairAllowed(x, y);
    }
  } kAllowed;
  vecScratch.assign(static_cast<size_t>(2 * L) + static_cast<size_t>(nCount) * L, -1);
  long long aBest[kEntityLabels], aNext[kEntityLabels];
  int* pBack = vecScratch.data() + 2 * L;
  const long long kNone = LLONG_MIN / 4;
  for (int b = 0; b < L; ++b)
    aBest[b] = EntityPairAllowed(-1, b) ? 1LL * pScores[b] + pPairs[Row(-1) * L + b] : kNone;
  for (int i = 1; i < nCount; ++i) {
    for (int b = 0; b < L; ++b) {
      long long nTop = kNone;
      int nFrom = -1;
      for (int a = 0; a < L; ++a) {
        if (aBest[a] == kNone || !kAllowed.a[a][b]) continue;
        const long long n = aBest[a] + pPairs[a * L + b];
        if (n > nTop) {
          nTop = n;
          nFrom = a;
        }
      }
      aNext[b] = nFrom < 0 ? kNone : nTop + pScores[i * L + b];
      pBack[i * L + b] = nFrom;
    }
    for (int b = 0; b < L; ++b) aBest[b] = aNext[b];
  }
  int nLabel = kOutside;
  long long nTop = kNone;
  for (int b = 0; b < L; ++b)
    if (aBest[b] != kNone && EntityEndAllowed(b) && aBest[b] > nTop) {
      nTop = aBest[b];
      nLabel = b;
    }
  for (int i = nCount - 1; i >= 0; --i) {
    pLabels[i] = nLabel;
    if (i > 0) nLabel = pBack[i * L + nLabel];
    if (nLabel < 0) nLabel = kOutside;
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

void CEntityTagger::Find(const EntityToken* pTokens, int nCount, std::vector<EntitySpan>& vecSpans) {
  vecSpans.clear();
  if (m_pModel == nullptr || m_pModel->Empty() || pTokens == nullptr || nCount <= 0) return;
  m_vecScores.assign(static_cast<size_t>(nCount) * kEntityLabels, 0);
  uint64_t aHashes[kMaxEntityFeatures];
  for (int i = 0; i < nCount; ++i) {
    const int n = EntityFeatures(pTokens, nCount, i, aHashes, m_sScratch);
    int* pRow = m_vecScores.data() + static_cast<size_t>(i) * kEntityLabels;
    for (int k = 0; k < n; ++k) m_pModel->AddWeights(aHashes[k], pRow);
  }
  int aPairs[kEntityLabels * kEntityLabels];
  for (int a = 0; a < kEntityLabels; ++a)
    for (int b = 0; b < kEntityLabels; ++b) aPairs[a * kEntityLabels + b] = m_pModel->PairWeight(a, b);
  m_vecLabels.resize(static_cast<size_t>(nCount));
  EntityBestLabels(m_vecScores.data(), nCount, aPairs, m_vecLabels.data(), m_vecScratch);
  EntitySpansOf(m_vecLabels.data(), nCount, vecSpans);
}
