// The processor's entity operations: entities over the records of a
// paragraph, and the "Merge" setting that writes places and organisations as
// single words.
#include <algorithm>
#include <cstring>

#include "document/tag_ids.h"
#include "segment/engine_globals.h"
#include "system/main_system.h"

namespace {
// Only spans of these two types are merged into single words by MergeEntities.
const int kPlaceType = 1;
const int kOrganisationType = 2;
// Records carrying this tag split the record list into runs. They are never passed to the entity
// tagger.
const char kSymbolTag[] = "xx";
}  // namespace

// The flag is set before the attempt. With no POS tagger or no current model, later calls keep
// returning null without trying again.
CEntityTagger* CMainSystem::EntityTagger() {
  if (!m_bEntityTaggerMade) {
    m_bEntityTaggerMade = true;
    CEntityModel* pModel = m_pTagger != nullptr ? CurrentEntityModel() : nullptr;
    if (pModel != nullptr) m_pEntityTagger = new CEntityTagger(pModel);
  }
  return m_pEntityTagger;
}

// The spans come back as indices into pRecords. Each run between xx records is labelled on its
// own, and its spans are shifted by the run's first index. For example, with xx at record 3, a
// span covering run records 0 to 1 of the second run becomes 4 to 5.
void CMainSystem::FindEntities(const char* sGBK, const result_t* pRecords, int nCount,
                               std::vector<EntitySpan>& vecSpans) {
  vecSpans.clear();
  if (sGBK == nullptr || pRecords == nullptr || nCount <= 0 || EntityTagger() == nullptr) return;
  const int nTextLen = static_cast<int>(strlen(sGBK));
  m_vecEntityTokens.resize(static_cast<size_t>(nCount));
  for (int k = 0; k < nCount; ++k) {
    const result_t& r = pRecords[k];
    // The check is written as start <= nTextLen - length so that start + length is never formed. A
    // record lying outside the text gets an empty token.
    const bool bInside = r.start >= 0 && r.length >= 0 && r.start <= nTextLen - r.length;
    m_vecEntityTokens[k] = {bInside ? sGBK + r.start : "", bInside ? r.length : 0, r.sPOS};
  }
  // A symbol the engine cannot represent (tagged xx) is no part of a name:
  // the words between such symbols are labelled apart.
  std::vector<EntitySpan> vecPart;
  for (int nFrom = 0; nFrom < nCount;) {
    int nTo = nFrom;
    while (nTo < nCount && strcmp(pRecords[nTo].sPOS, kSymbolTag) != 0) ++nTo;
    m_pEntityTagger->Find(m_vecEntityTokens.data() + nFrom, nTo - nFrom, vecPart);
    for (EntitySpan span : vecPart) {
      span.nFirst += nFrom;
      span.nLast += nFrom;
      vecSpans.push_back(span);
    }
    // This skips the xx record. When nTo has reached nCount, the loop ends.
    nFrom = nTo + 1;
  }
}

// For each span cut inside a word, the span's byte start and end are stored as a pair, in span
// order. MapEntityCutsToCaller reads the pairs back in that same order.
void CMainSystem::KeepEntityCutEnds(const result_t* pRecords) {
  m_vecCutEnds.clear();
  for (const EntitySpan& span : m_vecEntities) {
    if (span.nCutStart == 0 && span.nCutEnd == 0) continue;
    int nStart, nEnd;
    EntityBytes(span, pRecords, &nStart, &nEnd);
    m_vecCutEnds.push_back(nStart);
    m_vecCutEnds.push_back(nEnd);
  }
}

// Spans are skipped exactly as KeepEntityCutEnds skipped them, and each pair is mapped through
// CallerOffset. The cuts are then measured again from the records and clamped at 0. For example,
// first.start 10 and a mapped start of 12 give nCutStart 2.
void CMainSystem::MapEntityCutsToCaller(const result_t* pRecords) {
  size_t n = 0;
  for (EntitySpan& span : m_vecEntities) {
    if (span.nCutStart == 0 && span.nCutEnd == 0) continue;
    // The loop stops when fewer pairs were kept than there are cut spans now.
    if (n + 2 > m_vecCutEnds.size()) break;
    const int nStart = CallerOffset(static_cast<size_t>(m_vecCutEnds[n]));
    const int nEnd = CallerOffset(static_cast<size_t>(m_vecCutEnds[n + 1]));
    n += 2;
    const result_t& first = pRecords[span.nFirst];
    const result_t& last = pRecords[span.nLast];
    span.nCutStart = std::max(0, nStart - first.start);
    span.nCutEnd = std::max(0, last.start + last.length - nEnd);
  }
}

bool CMainSystem::MergeEntities(const char* sLine, bool bPOStagged, bool bUserDict) {
  if (m_vecResult.empty() || EntityTagger() == nullptr) return false;
  std::vector<EntitySpan> vecSpans;
  FindEntities(sLine, m_vecResult.data(), static_cast<int>(m_vecResult.size()), vecSpans);
  bool bMerged = false;
  // From the last span back, so that the word indices of earlier ones hold.
  for (auto it = vecSpans.rbegin(); it != vecSpans.rend(); ++it) {
    // Only whole words merge: a name inside a word stays as it was cut.
    if ((it->nType != kPlaceType && it->nType != kOrganisationType) || it->nCutStart != 0 || it->nCutEnd != 0)
      continue;
    // Words must start exactly at nStart and end exactly at nEnd. If the span's edges fall inside
    // words, it is skipped.
    const int nStart = m_vecResult[it->nFirst].start;
    const int nEnd = m_vecResult[it->nLast].start + m_vecResult[it->nLast].length;
    auto first = std::find_if(m_vecWords.begin(), m_vecWords.end(),
                              [nStart](const word_t& w) { return w.start == nStart; });
    auto last = std::find_if(first, m_vecWords.end(), [nEnd](const word_t& w) { return w.end == nEnd; });
    if (first == m_vecWords.end() || last == m_vecWords.end()) continue;
    const bool bPlace = it->nType == kPlaceType;
    // The first word is widened over the span, and the words after it up to the one ending at nEnd
    // are erased.
    first->end = nEnd;
    first->handle = bPlace ? gUnknown_ns_ID : gUnknown_nt_ID;
    first->type = 0;
    first->POS_id = static_cast<unsigned char>(bPlace ? tag_id::kPlace : tag_id::kOrganisation);
    m_vecWords.erase(first + 1, last + 1);
    bMerged = true;
  }
  if (!bMerged) return false;
  // Output rebuilds both of these from the merged words.
  m_vecResult.clear();
  m_sResult.clear();
  Output(sLine, m_vecWords.data(), static_cast<int>(m_vecWords.size()), 0, bPOStagged, bUserDict);
  return true;
}
