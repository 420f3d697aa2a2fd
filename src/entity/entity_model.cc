/*
 * Holds the entity model's per-feature label weights and its label-pair weights, reads them from a
 * checked binary file or imports them from the text form, and looks them up by feature hash. Build
 * and Load each end in BuildIndex, which turns the sorted key and item lists into an
 * open-addressing table of weights relative to label 0, plus a bit filter over each key's low 20
 * bits. AddWeights, MayHold and Prefetch read only that table and filter. DeferEntityModel arms a
 * deferred read that publishes g_pEntityModel, and CurrentEntityModel runs that read before
 * returning the pointer.
 */
#include "entity/entity_model.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/binary_io.h"
#include "base/deferred_load.h"
#include "base/log.h"
#include "entity/entity_features.h"

// Owned by this file: the deferred read deletes whatever model it holds before storing the new
// one, or null.
CEntityModel* g_pEntityModel = nullptr;

namespace {
// The read of a model left to its first use; it publishes g_pEntityModel.
DeferredLoad g_deferredModel;

// Compared with the text before the tab to tell the label-pair line from a feature line.
const char kPairsKey[] = "@pairs";
// The first word of the binary form: "KEM2", the model of the feature keys
// read from their parts. A file without it holds keys of another kind.
const uint32_t kModelMark = 0x324D454B;

// Works in long long so that the sum of two ints cannot overflow before the cut, e.g. 16000 + 1000
// gives 16383 and -20000 gives -16383.
int Clamp(long long n) {
  return static_cast<int>(std::max<long long>(-kEntityWeightLimit, std::min<long long>(kEntityWeightLimit, n)));
}

bool Fail(std::string* pProblem, const std::string& sWhy) {
  if (pProblem != nullptr) *pProblem = sWhy;
  return false;
}
}  // namespace

// An empty path arms nothing, so a deferral not yet carried out is dropped.
void DeferEntityModel(const std::string& sPath) {
  if (sPath.empty()) {
    g_deferredModel.Arm(nullptr);
    return;
  }
  // The path is captured by value, so the caller's string need not outlive the deferral.
  g_deferredModel.Arm([sPath] {
    CEntityModel* pModel = new CEntityModel();
    std::string sProblem;
    if (!pModel->Load(sPath.c_str(), &sProblem)) {
      WriteError("Cannot open file " + sPath + ": " + sProblem);
      delete pModel;
      pModel = nullptr;
    }
    // Runs on success and on failure alike, so a failed file leaves g_pEntityModel null rather
    // than keeping an older model.
    delete g_pEntityModel;
    g_pEntityModel = pModel;
  });
}

CEntityModel* CurrentEntityModel() {
  g_deferredModel.Run();
  return g_pEntityModel;
}

const char* EntityTypeName(int nType) {
  static const char* const kNames[kEntityTypes] = {"PER", "LOC", "ORG"};
  // Any type outside 0..2 gets an empty name, not an out-of-range read.
  return nType >= 0 && nType < kEntityTypes ? kNames[nType] : "";
}

// Sorting puts equal hashes side by side, so each group is summed once and stored as one key.
void CEntityModel::Build(std::vector<Entry> vecEntries, const int* pPairs) {
  std::sort(vecEntries.begin(), vecEntries.end(),
            [](const Entry& a, const Entry& b) { return a.nHash < b.nHash; });
  m_vecKeys.clear();
  m_vecFirst.clear();
  m_vecItems.clear();
  for (size_t i = 0; i < vecEntries.size();) {
    int aSum[kEntityLabels] = {};
    const uint64_t nHash = vecEntries[i].nHash;
    for (; i < vecEntries.size() && vecEntries[i].nHash == nHash; ++i)
      for (int k = 0; k < kEntityLabels; ++k) aSum[k] = Clamp(1LL * aSum[k] + vecEntries[i].aWeights[k]);
    const size_t nBefore = m_vecItems.size();
    for (int k = 0; k < kEntityLabels; ++k)
      if (aSum[k] != 0) m_vecItems.push_back(aSum[k] * 256 + k);
    // A key whose sums are all zero is dropped and keeps no empty entry.
    if (m_vecItems.size() == nBefore) continue;
    m_vecKeys.push_back(nHash);
    m_vecFirst.push_back(static_cast<uint32_t>(nBefore));
  }
  // Closes the last key's range, so key i's items always run from m_vecFirst[i] to m_vecFirst[i +
  // 1].
  m_vecFirst.push_back(static_cast<uint32_t>(m_vecItems.size()));
  // Null pairs give all-zero pair weights.
  for (int k = 0; k < kEntityLabels * kEntityLabels; ++k) m_aPairs[k] = pPairs != nullptr ? pPairs[k] : 0;
  BuildIndex();
}

void CEntityModel::BuildIndex() {
  // Starts at 16 and doubles, e.g. 100 keys grow the table 16, 32, 64, 128, 256 and stop at 256,
  // since 512 is not below 300.
  size_t nSize = 16;
  // At most two thirds full: a key that is not there ends its search soon.
  while (nSize * 2 < m_vecKeys.size() * 3) nSize *= 2;
  m_vecSlots.assign(nSize, Slot{kFreeKey, {}});
  m_nMask = nSize - 1;
  m_bFreeKeyUsed = false;
  // 2^20 bits held in 16384 words.
  m_vecFilter.assign((kFilterMask + 1) / 64, 0);
  for (size_t i = 0; i < m_vecKeys.size(); ++i) {
    int aWeights[kEntityLabels] = {};
    // Labels without an item keep weight 0.
    for (uint32_t j = m_vecFirst[i]; j < m_vecFirst[i + 1]; ++j) aWeights[m_vecItems[j] & 255] = m_vecItems[j] >> 8;
    Slot slot{m_vecKeys[i], {}};
    bool bAny = false;
    for (int k = 1; k < kEntityLabels; ++k) {
      // Both weights lie within ±16383, so their difference fits in int16_t.
      slot.aWeights[k - 1] = static_cast<int16_t>(aWeights[k] - aWeights[0]);
      bAny = bAny || slot.aWeights[k - 1] != 0;
    }
    // A feature that weighs every label alike changes no labelling.
    if (!bAny) continue;
    // Set even for the free-slot key, so MayHold lets that key through to its separate slot.
    m_vecFilter[(slot.nKey & kFilterMask) >> 6] |= 1ULL << (slot.nKey & 63);
    // Key 0 would read as a free slot, so it is kept outside the table.
    if (slot.nKey == kFreeKey) {
      m_freeKeySlot = slot;
      m_bFreeKeyUsed = true;
      continue;
    }
    // Linear probing; the table always has free slots, so the probe ends.
    uint64_t nSlot = slot.nKey & m_nMask;
    while (m_vecSlots[nSlot].nKey != kFreeKey) nSlot = (nSlot + 1) & m_nMask;
    m_vecSlots[nSlot] = slot;
  }
}

void CEntityModel::AddWeights(uint64_t nHash, int* nScores) const {
  // The filter turns away most unknown hashes before any slot is read.
  if (!MayHold(nHash)) return;
  const Slot* pSlot = nullptr;
  if (nHash == kFreeKey) {
    if (!m_bFreeKeyUsed) return;
    pSlot = &m_freeKeySlot;
  } else {
    for (uint64_t nSlot = nHash & m_nMask;; nSlot = (nSlot + 1) & m_nMask) {
      const Slot& slot = m_vecSlots[nSlot];
      if (slot.nKey == nHash) {
        pSlot = &slot;
        break;
      }
      // A free slot ends the probe: the key would have been placed there or earlier.
      if (slot.nKey == kFreeKey) return;
    }
  }
  // Index 0 (O) is never touched, since slots hold weights relative to O.
  for (int k = 0; k < kSlotLabels; ++k) nScores[k + 1] += pSlot->aWeights[k];
}

bool CEntityModel::Load(const char* sFilename, std::string* pProblem) {
  // Clears first, so every failure below leaves an empty model that AddWeights and MayHold ignore.
  m_vecKeys.clear();
  m_vecFirst.assign(1, 0);
  m_vecItems.clear();
  m_vecSlots.clear();
  m_vecFilter.clear();
  BinaryFileReader reader;
  if (!reader.Open(sFilename)) return Fail(pProblem, "missing");
  uint32_t nMark = 0, nFeatures = 0, nItems = 0;
  if (!reader.ReadUInt32(&nMark)) return Fail(pProblem, "damaged: shorter than its header");
  if (nMark != kModelMark)
    return Fail(pProblem, "damaged: no entity model mark (a model of other feature keys: rebuild the data set)");
  if (!reader.ReadUInt32(&nFeatures) || !reader.ReadUInt32(&nItems) ||
      !reader.ReadArray(m_aPairs, sizeof(int32_t), kEntityLabels * kEntityLabels))
    return Fail(pProblem, "damaged: shorter than its header");
  // After the header, exactly 12 bytes per feature and 4 per item must remain, e.g. 2 features and
  // 5 items need 44 bytes.
  if (!reader.CanRead(12, nFeatures) || nItems > reader.Remaining() / 4 ||
      reader.Remaining() != 12ULL * nFeatures + 4ULL * nItems)
    return Fail(pProblem, "damaged: its size does not match its counts");
  std::vector<uint64_t> vecKeys(nFeatures);
  std::vector<uint32_t> vecFirst(nFeatures + 1, 0);
  for (uint32_t i = 0; i < nFeatures; ++i) {
    uint32_t aWords[3];
    if (!reader.ReadArray(aWords, sizeof(uint32_t), 3)) return Fail(pProblem, "damaged: truncated");
    vecKeys[i] = (static_cast<uint64_t>(aWords[1]) << 32) | aWords[0];
    // Strictly ascending keys also reject duplicates.
    if (i > 0 && vecKeys[i] <= vecKeys[i - 1]) return Fail(pProblem, "damaged: keys out of order");
    // Earlier checks keep vecFirst[i] within nItems, so the subtraction cannot wrap.
    if (aWords[2] > nItems - vecFirst[i]) return Fail(pProblem, "damaged: item counts exceed items");
    vecFirst[i + 1] = vecFirst[i] + aWords[2];
  }
  if (vecFirst[nFeatures] != nItems) return Fail(pProblem, "damaged: item counts do not add up");
  std::vector<int32_t> vecItems(nItems);
  if (!reader.ReadArray(vecItems.data(), sizeof(int32_t), nItems)) return Fail(pProblem, "damaged: truncated");
  for (int32_t nItem : vecItems) {
    if ((nItem & 255) >= kEntityLabels) return Fail(pProblem, "damaged: a label out of range");
    // The arithmetic shift keeps the weight's sign.
    if (std::abs(nItem >> 8) > kEntityWeightLimit) return Fail(pProblem, "damaged: a weight out of range");
  }
  for (int32_t nPair : m_aPairs)
    if (std::abs(nPair) > kEntityWeightLimit) return Fail(pProblem, "damaged: a pair weight out of range");
  // The model's lists are replaced only after every check has passed.
  m_vecKeys.swap(vecKeys);
  m_vecFirst.swap(vecFirst);
  m_vecItems.swap(vecItems);
  BuildIndex();
  return true;
}

bool CEntityModel::Save(const char* sFilename) const {
  AtomicFileWriter writer(sFilename);
  if (!writer.IsOpen()) return false;
  // Writes the same layout Load checks, with each key split into its low word and then its high
  // word.
  writer.WriteInt32(static_cast<int32_t>(kModelMark));
  writer.WriteInt32(static_cast<int32_t>(m_vecKeys.size()));
  writer.WriteInt32(static_cast<int32_t>(m_vecItems.size()));
  writer.Write(m_aPairs, sizeof(m_aPairs));
  for (size_t i = 0; i < m_vecKeys.size(); ++i) {
    writer.WriteInt32(static_cast<int32_t>(m_vecKeys[i] & 0xFFFFFFFFu));
    writer.WriteInt32(static_cast<int32_t>(m_vecKeys[i] >> 32));
    writer.WriteInt32(static_cast<int32_t>(m_vecFirst[i + 1] - m_vecFirst[i]));
  }
  // An empty item list writes nothing rather than passing data() of an empty vector.
  if (!m_vecItems.empty()) writer.Write(m_vecItems.data(), m_vecItems.size() * sizeof(int32_t));
  return writer.Commit();
}

bool CEntityModel::ImportText(const char* sFilename, std::string* pProblem) {
  FILE* fp = fopen(sFilename, "rb");
  if (fp == nullptr) return Fail(pProblem, std::string("cannot open ") + sFilename);
  std::vector<Entry> vecEntries;
  int aPairs[kEntityLabels * kEntityLabels] = {};
  std::string sLine;
  long nLine = 0;
  bool bOk = true;
  std::string sWhy;
  // A last line without a newline is still parsed, since the loop ends only after handling the
  // line read before EOF.
  for (int c = 0; bOk && c != EOF;) {
    sLine.clear();
    while ((c = fgetc(fp)) != EOF && c != '\n') sLine.push_back(static_cast<char>(c));
    ++nLine;
    // Lines ending in CR LF parse the same as lines ending in LF.
    if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
    if (sLine.empty() || sLine[0] == '#') continue;
    const size_t nTab = sLine.find('\t');
    // A tab at the start means an empty feature text, which is rejected like a missing tab.
    if (nTab == std::string::npos || nTab == 0) {
      bOk = false;
      sWhy = "no feature and tab";
      break;
    }
    const char* p = sLine.c_str() + nTab + 1;
    char* pEnd = nullptr;
    // Numbers beyond the 169th are ignored, and a later "@pairs" line overwrites an earlier one.
    if (sLine.compare(0, nTab, kPairsKey) == 0) {
      for (int k = 0; k < kEntityLabels * kEntityLabels; ++k) {
        errno = 0;
        const long n = strtol(p, &pEnd, 10);
        if (pEnd == p || errno != 0) {
          bOk = false;
          sWhy = "fewer than 169 pair weights";
          break;
        }
        aPairs[k] = Clamp(n);
        p = pEnd;
      }
      continue;
    }
    Entry entry;
    entry.nHash = EntityFeatureKey(sLine.data(), nTab);
    memset(entry.aWeights, 0, sizeof(entry.aWeights));
    while (*p != 0) {
      while (*p == ' ') ++p;
      if (*p == 0) break;
      errno = 0;
      const long nLabel = strtol(p, &pEnd, 10);
      if (pEnd == p || *pEnd != ':' || nLabel < 0 || nLabel >= kEntityLabels) {
        bOk = false;
        sWhy = "an item is not label:weight with a label 0..12";
        break;
      }
      p = pEnd + 1;
      const long nWeight = strtol(p, &pEnd, 10);
      if (pEnd == p || errno != 0) {
        bOk = false;
        sWhy = "an item has no weight";
        break;
      }
      // A label repeated on one line keeps its last weight; entries of the same feature on
      // different lines are summed by Build.
      entry.aWeights[nLabel] = Clamp(nWeight);
      p = pEnd;
    }
    if (bOk) vecEntries.push_back(entry);
  }
  fclose(fp);
  // nLine is the number of the line that failed.
  if (!bOk) return Fail(pProblem, "line " + std::to_string(nLine) + ": " + sWhy);
  Build(std::move(vecEntries), aPairs);
  return true;
}
