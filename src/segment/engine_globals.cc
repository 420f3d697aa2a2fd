#include "segment/engine_globals.h"

#include <atomic>

bool g_bActive = false;
bool g_bInitStart = false;
std::mutex g_mutex;
std::mutex g_hWoker;

std::string g_sDataPath;
std::string g_sDefaultDir;

std::string g_sTagset;
std::string g_sPOSDelimiter = "/";
std::string g_sWordBoundary = "  ";
bool g_bWordMerged = false;
bool g_bNERPerson = true;
bool g_bPOSTagger = true;
bool g_bUserDictPrior = false;
int g_nGranularity = 0;
int g_nPOSPresent = 2;
bool g_bFinerSegCombined = false;
int g_nPosMap = 0;
int g_nEncodeType = 0;
CCodeTran* g_pCodeTranslator = nullptr;

CTrie* g_pUserDict = nullptr;
CPDAT* g_pFieldDict = nullptr;
CWordList* g_pFieldPOS = nullptr;
CPDAT* g_pGranDict = nullptr;
CPOS* g_pGranPOS = nullptr;
CPDAT* g_pSentiDict = nullptr;
CUnigram* g_pSentiScore = nullptr;
CCharset* g_pCharset = nullptr;
CPDAT* g_pCoreDict = nullptr;
CUnigram* g_pUnigram = nullptr;
CBigram* g_pBiDict = nullptr;
CPOS* g_pCorePOS = nullptr;
CContextStat* g_pPOSContext = nullptr;
CPOSmap** g_ppPOSmap = nullptr;
CPOS* g_pPersonRole = nullptr;
CContextStat* g_pPersonContext = nullptr;
CFSA* g_pPersonFSA = nullptr;
CPDAT* g_pKeyBlackList = nullptr;
std::string g_pKeyPOSBlacklist;
CPDAT* g_pEnglishDict = nullptr;
CWordList* g_pEnglishWordList = nullptr;
CUnigram* g_pEnglishUnigram = nullptr;
CPOS* g_pEnglishPOS = nullptr;
CIDMaps* g_pEnglishIrre2Reg = nullptr;
CPDAT* g_pEngNEDict = nullptr;
CPOS* g_pEngNEPOS = nullptr;

int gSent_StartID = -1;
int gSent_EndID = -1;
int gUnknown_x_ID = -1;
int gUnknown_nr_ID = -1;
int gUnknown_ns_ID = -1;
int gUnknown_nt_ID = -1;
int gUnknown_t_ID = -1;
int gUnknown_m_ID = -1;
int gUnknown_nz_ID = -1;
int gQuatation_LD_ID = -1;
int gQuatation_RD_ID = -1;
int gQuatation_LS_ID = -1;
int gQuatation_RS_ID = -1;
int gPunctation_WP_ID = -1;
int gOneID = -1;

CMainSystem* g_pKAVEL = nullptr;
CMainSystem** g_vecKAVEL = nullptr;
unsigned int g_nCopyMemSize = 0;
CBufferManager* g_pBufManager = nullptr;

namespace {
// The deferred reader of the English tables; g_bEnglishDeferred is set while
// it waits, and its clearing (release) publishes the tables it read to the
// threads that see it cleared (acquire).
std::mutex g_hEnglishDeferred;
void (*g_pLoadEnglish)() = nullptr;
std::atomic<bool> g_bEnglishDeferred{false};
}  // namespace

void DeferEnglishTables(void (*pLoad)()) {
  std::lock_guard<std::mutex> lock(g_hEnglishDeferred);
  g_pLoadEnglish = pLoad;
  g_bEnglishDeferred.store(pLoad != nullptr, std::memory_order_release);
}

void EnsureEnglishTables() {
  if (!g_bEnglishDeferred.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(g_hEnglishDeferred);
  if (!g_bEnglishDeferred.load(std::memory_order_relaxed)) return;
  g_pLoadEnglish();
  g_pLoadEnglish = nullptr;
  g_bEnglishDeferred.store(false, std::memory_order_release);
}
