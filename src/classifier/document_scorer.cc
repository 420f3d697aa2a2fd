#include "classifier/document_scorer.h"

#include <algorithm>
#include <cmath>

namespace kaveltc {

namespace {
// Keys are handed to the model in batches of about this many.
constexpr size_t kKeyBatch = 4096;
}  // namespace

CDocumentScorer::CDocumentScorer(const CTopicModel& model)
    : m_model(model),
      m_vecSeen(model.FeatureCount(), 0),
      m_vecScore((model.Normalised() ? 2 : 1) * model.ClassCount(), 0.0) {
  m_vecKeys.reserve(kKeyBatch + 3 * kMaxOrder);
  m_vecFound.reserve(kKeyBatch + 3 * kMaxOrder);
}

void CDocumentScorer::Begin() {
  if (++m_nDocument == 0) {  // the stamps wrapped: start them afresh
    std::fill(m_vecSeen.begin(), m_vecSeen.end(), 0);
    m_nDocument = 1;
  }
  m_nKnown = 0;
  m_nSquares = 0;
  std::fill(m_vecScore.begin(), m_vecScore.end(), 0.0);
  m_vecKeys.clear();
  m_extractor.Begin(&m_vecKeys);
}

void CDocumentScorer::Add(const uint32_t* p, size_t n) {
  while (n > 0) {
    const size_t nStep = std::min(n, kKeyBatch / kMaxOrder);
    m_extractor.Add(p, nStep, &m_vecKeys);
    p += nStep;
    n -= nStep;
    if (m_vecKeys.size() >= kKeyBatch) Take();
  }
}

void CDocumentScorer::Take() {
  // Three passes over the batch, so the memory waits of its lookups overlap:
  // the keys' slots, then the features' weight ranges, then the sums.
  for (uint64_t nKey : m_vecKeys) m_model.PrefetchKey(nKey);
  m_vecFound.clear();
  for (uint64_t nKey : m_vecKeys) {
    const int32_t f = m_model.Find(nKey);
    if (f < 0) continue;
    m_model.PrefetchFeature(f);
    m_vecFound.push_back(f);
  }
  const bool bNormalised = m_model.Normalised();
  for (int32_t f : m_vecFound) {
    if (m_vecSeen[f] == m_nDocument) continue;
    m_vecSeen[f] = m_nDocument;
    ++m_nKnown;
    if (bNormalised) m_nSquares += m_model.SquaredIdf(f);
    for (uint32_t k = m_model.Begin(f); k < m_model.End(f); ++k) {
      m_vecScore[m_model.ClassAt(k)] += m_model.WeightAt(k);
    }
  }
  m_vecKeys.clear();
}

bool CDocumentScorer::End(std::vector<double>* pProb) {
  m_extractor.End(&m_vecKeys);
  Take();
  if (m_extractor.Symbols() == 0) return false;
  const int nClasses = m_model.ClassCount();
  pProb->resize(nClasses);
  // The normalised part's sums, divided by the document's idf norm (none
  // when no feature is known).
  const double nNorm = m_nSquares > 0 ? 1.0 / std::sqrt(m_nSquares) : 0.0;
  double nMax = -HUGE_VAL;
  for (int c = 0; c < nClasses; ++c) {
    double s = m_model.Bias()[c] + static_cast<double>(m_nKnown) * m_model.FeatureBias()[c] +
               m_vecScore[c];
    if (m_model.Normalised()) s += m_vecScore[nClasses + c] * nNorm;
    (*pProb)[c] = s;
    nMax = std::max(nMax, s);
  }
  double nSum = 0;
  for (double& v : *pProb) {
    v = std::exp(v - nMax);
    nSum += v;
  }
  for (double& v : *pProb) v /= nSum;
  return true;
}

}  // namespace kaveltc
