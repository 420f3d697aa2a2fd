/*
 * Builds one processor's pipeline from the engine-wide dictionaries and models, and owns every
 * object it makes. Preprocessing and segmentation are always attempted. The POS tagger and the
 * person-role tagger are built only when they are switched on and their tables are loaded, so
 * either may stay null. The destructor frees all of these, along with the entity tagger made later
 * on demand and the finer-result buffer. GetResult returns whichever record vector the last call
 * filled.
 */
#include "system/main_system.h"

#include <cstdlib>
#include <new>

#include "base/log.h"
#include "document/key_word_finder.h"
#include "encoding/unicode_convert.h"
#include "english/english.h"
#include "lexicon/pdat.h"
#include "lexicon/unigram.h"
#include "segment/engine_globals.h"
#include "segment/pre_process.h"
#include "segment/bigram_segment.h"
#include "tagger/hmm_tagger.h"
#include "tagger/tag_base.h"

namespace {
// These only reserve capacity for the result string, the record vectors and the word vector; their
// sizes stay zero.
const size_t kResultCapacity = 10240;
const size_t kRecordCapacity = 2048;
const size_t kWordCapacity = 1024;
// Default labels of words without candidates in each tagger.
const int kDefaultPOS = 21;
// Each HMM tagger uses its default label for a word that has no candidate tags.
const int kDefaultRole = 22;
}  // namespace

CMainSystem::CMainSystem() {
  m_pPreProcess = new (std::nothrow) CPreProcess(g_pCharset, g_pCoreDict, g_pUserDict);
  if (m_pPreProcess == nullptr) WriteError("Cannot build object CPreProcess.\n");
  m_pSegmenter = new (std::nothrow) CSegment(g_pCoreDict, g_pUnigram, g_pBiDict);
  if (m_pSegmenter == nullptr) WriteError("Cannot build object  CSegment");
  // A missing unigram table gives the taggers an item count of 0.
  const double dItems = g_pUnigram != nullptr ? g_pUnigram->GetItemCount() : 0;
  if (g_bPOSTagger && g_pCorePOS != nullptr && g_pPOSContext != nullptr)
    m_pTagger = new CHMMTagger(g_pCorePOS, g_pPOSContext, dItems, kDefaultPOS);
  BuildBaseTags(g_ppPOSmap != nullptr ? g_ppPOSmap[0] : nullptr, m_aBaseTag);
  if (g_bNERPerson && g_pPersonRole != nullptr && g_pPersonContext != nullptr)
    m_pPERTagger = new CHMMTagger(g_pPersonRole, g_pPersonContext, dItems, kDefaultRole);
  m_pEnglishParser = new CEnglish();
  m_pKeyWordFinder = new CKeyWordFinder(g_pUnigram, nullptr, FUNC_KEYWORD);
  if (g_pCoreDict != nullptr) m_nStandInHandle = g_pCoreDict->Find(kGbkStandIn);
  m_sResult.reserve(kResultCapacity);
  m_vecResult.reserve(kRecordCapacity);
  m_vecOut.reserve(kRecordCapacity);
  m_vecWords.reserve(kWordCapacity);
}

CMainSystem::~CMainSystem() {
  delete m_pPreProcess;
  delete m_pSegmenter;
  delete m_pTagger;
  delete m_pPERTagger;
  delete m_pEnglishParser;
  delete m_pEntityTagger;
  delete m_pKeyWordFinder;
  free(m_pFinerResult);
}

// Long-text calls gather their records in m_vecOut and other calls in m_vecResult. The returned
// pointer stays valid only until that vector changes.
result_t* CMainSystem::GetResult(int* p_nCount) {
  std::vector<result_t>& vec = m_bLongText ? m_vecOut : m_vecResult;
  if (p_nCount != nullptr) *p_nCount = static_cast<int>(vec.size());
  return vec.data();
}

bool CMainSystem::SetPOSmap(int nPOSmap) {
  // Only tag sets 0 to 3 are accepted. Any other value leaves the current choice unchanged and
  // returns false.
  if (nPOSmap < 0 || nPOSmap > 3) return false;
  m_nPOSmap = nPOSmap;
  if (m_pEnglishParser != nullptr) m_pEnglishParser->SetPOSmap(nPOSmap);
  return true;
}
