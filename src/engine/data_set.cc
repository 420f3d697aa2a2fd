// The data-set table: which file feeds which global, when, and what a
// failure means.
#include "engine/data_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <vector>

#include "base/data_manifest.h"
#include "base/file_problem.h"
#include "base/last_error.h"
#include "base/log.h"
#include "entity/entity_model.h"
#include "lexicon/bigram.h"
#include "lexicon/id_maps.h"
#include "lexicon/pdat.h"
#include "lexicon/trie.h"
#include "lexicon/unigram.h"
#include "lexicon/word_list.h"
#include "segment/charset.h"
#include "segment/engine_globals.h"
#include "segment/live_dicts.h"
#include "tagger/context_stat.h"
#include "tagger/fsa.h"
#include "tagger/pos.h"
#include "tagger/pos_map.h"
#include "tagger/tag_set_check.h"

namespace {
const char kCannotOpen[] = "Cannot open file ";

enum Failure {
  kFatal,         // error log and last error; start-up stops
  kFatalTwoLines, // the message and the path as two error-log lines; start-up stops
  kOptionalLog,   // log and last error; start-up goes on
  kOptionalErr,   // error log and last error; start-up goes on
  kSilent,        // start-up goes on without a word
};

// What a loader found wrong with the file it refused, when it can say more
// than that the file is damaged. Start-up runs on one thread; the English
// tables read at their first use are read under their deferral's lock, and
// no start runs while the engine processes text.
std::string g_sLoadProblem;

template <class T>
void Destroy(T*& pObject) {
  delete pObject;
  pObject = nullptr;
}

// Objects are built and loaded by one of these; null when the file could
// not be loaded.
template <class T, class... Args>
T* Loaded(const std::string& sPath, Args... args) {
  std::unique_ptr<T> pObject(new T(args...));
  return pObject->Load(sPath.c_str()) ? pObject.release() : nullptr;
}

// Loads one row into pGlobal; false when the row was fatal and failed.
template <class T, class MakeFn>
bool LoadRow(T*& pGlobal, const std::string& sPath, Failure nFailure, const char* sMessage,
             MakeFn make) {
  delete pGlobal;
  g_sLoadProblem.clear();
  pGlobal = make(sPath);
  if (pGlobal != nullptr) {
    // Loaded; the manifest catches what the format's checks cannot.
    g_sLoadProblem = ManifestProblem(g_sDataPath, sPath);
    if (g_sLoadProblem.empty()) return true;
    Destroy(pGlobal);
  }
  // The last error carries the reason for a file that is there; a missing
  // file is named alone.
  const std::string sText = FileFailureMessage(sMessage, sPath, g_sLoadProblem);
  const std::string sReason = sPath + ": " + FileProblem(sPath, g_sLoadProblem);
  switch (nFailure) {
    case kFatal:
      WriteError(sMessage + sPath);
      WriteError(sReason);
      SetLastErrorMessage(sText);
      return false;
    case kFatalTwoLines:
      WriteError(sMessage);
      WriteError(sPath);
      WriteError(sReason);
      SetLastErrorMessage(sText);
      return false;
    case kOptionalLog:
      WriteLog(sMessage + sPath);
      WriteLog(sReason);
      SetLastErrorMessage(sText);
      return true;
    case kOptionalErr:
      WriteError(sMessage + sPath);
      WriteError(sReason);
      SetLastErrorMessage(sText);
      return true;
    case kSilent:
      return true;
  }
  return true;
}

std::string DataFile(const std::string& sName) { return g_sDataPath + "/" + sName; }
std::string EnglishFile(const std::string& sName) { return g_sDataPath + "/English/" + sName; }

auto MakePDAT = [](const std::string& p) { return Loaded<CPDAT>(p, 0); };
auto MakeUnigram = [](const std::string& p) { return Loaded<CUnigram>(p, -1); };
auto MakePOS = [](const std::string& p) { return Loaded<CPOS>(p); };
// A tag set must also pass the engine's checks (tag_set_check.h) and name
// every tag of the part-of-speech table (loaded before the sets).
auto MakePOSmap = [](const std::string& p) -> CPOSmap* {
  std::unique_ptr<CPOSmap> pMap(Loaded<CPOSmap>(p));
  if (pMap == nullptr) return nullptr;
  std::string sProblem = TagSetProblem(*pMap);
  const int nHighest = g_pCorePOS != nullptr ? g_pCorePOS->GetHighestTag() : -1;
  if (sProblem.empty() && nHighest >= pMap->GetItemCount())
    sProblem = "it lists " + std::to_string(pMap->GetItemCount()) +
               " tags, the part-of-speech table uses tag " + std::to_string(nHighest);
  if (sProblem.empty()) return pMap.release();
  g_sLoadProblem = "damaged: " + sProblem;
  return nullptr;
};
auto MakeWordList = [](const std::string& p) {
  return Loaded<CWordList>(p, false, static_cast<CPDAT*>(nullptr));
};
auto MakeContext = [](const std::string& p) {
  std::unique_ptr<CContextStat> pObject(new CContextStat());
  return pObject->Load(p.c_str(), false) ? pObject.release() : nullptr;
};

const char* const kEnglishFiles[] = {"English.pdat",      "English.wordlist", "English.ung",
                                     "English.pos",       "Irrel2regular.map", "ne.pdat",
                                     "ne.pos"};

bool LoadEnglishTables() {
  return LoadRow(g_pEnglishDict, EnglishFile("English.pdat"), kFatal, kCannotOpen, MakePDAT) &&
         LoadRow(g_pEnglishWordList, EnglishFile("English.wordlist"), kFatal, kCannotOpen,
                 MakeWordList) &&
         LoadRow(g_pEnglishUnigram, EnglishFile("English.ung"), kFatal, kCannotOpen, MakeUnigram) &&
         LoadRow(g_pEnglishPOS, EnglishFile("English.pos"), kFatal, kCannotOpen, MakePOS) &&
         LoadRow(g_pEnglishIrre2Reg, EnglishFile("Irrel2regular.map"), kFatal, kCannotOpen,
                 [](const std::string& p) { return Loaded<CIDMaps>(p); }) &&
         LoadRow(g_pEngNEDict, EnglishFile("ne.pdat"), kFatal, kCannotOpen, MakePDAT) &&
         LoadRow(g_pEngNEPOS, EnglishFile("ne.pos"), kFatal, kCannotOpen, MakePOS);
}

void ReleaseEnglishTables() {
  Destroy(g_pEnglishDict);
  Destroy(g_pEnglishWordList);
  Destroy(g_pEnglishPOS);
  Destroy(g_pEnglishUnigram);
  Destroy(g_pEnglishIrre2Reg);
  Destroy(g_pEngNEDict);
  Destroy(g_pEngNEPOS);
}

// Runs once, under the deferral's lock. A file that changed since the start
// vouched for it is logged with its reason (as at the start) and leaves all
// English tables out, as a data set without them would.
void LoadDeferredEnglishTables() {
  if (!LoadEnglishTables()) ReleaseEnglishTables();
}

}  // namespace

bool LoadDataSet(const DataSetOptions& options) {
  // The user dictionary and the sentiment tables hold what callers saved:
  // when the configuration asks for them, starting without them would lose
  // that silently.
  if (options.bUserDict) {
    CDictWriteScope writer;
    if (!LoadRow(g_pUserDict, DataFile("UserDict.pdat"), kFatal, "Cannot open user dictionary ",
                 [](const std::string& p) { return Loaded<CTrie>(p); }))
      return false;
  }
  if (options.bFieldDict) {
    LoadRow(g_pFieldDict, DataFile("FieldDict.pdat"), kOptionalLog, "Cannot open field dictionary ",
            MakePDAT);
    if (g_bPOSTagger)
      LoadRow(g_pFieldPOS, DataFile("FieldDict.pos"), kOptionalLog,
              "Cannot open field dictionary POS data ", MakeWordList);
  }
  if (options.bGranularity) {
    LoadRow(g_pGranDict, DataFile("GranDict.pdat"), kOptionalErr,
            "Cannot open Granularity dictionary ", MakePDAT);
    if (g_bPOSTagger)
      LoadRow(g_pGranPOS, DataFile("GranDict.pos"), kOptionalErr,
              "Cannot open Granularity dictionary POS data ", MakePOS);
  }
  if (options.bSentiment &&
      (!LoadRow(g_pSentiDict, DataFile("sentiment.pdat"), kFatal, kCannotOpen, MakePDAT) ||
       !LoadRow(g_pSentiScore, DataFile("sentiment.ung"), kFatal, kCannotOpen, MakeUnigram)))
    return false;
  if (!LoadRow(g_pCharset, DataFile("charset.type"), kFatal, kCannotOpen,
               [](const std::string& p) -> CCharset* {
                 std::unique_ptr<CCharset> pCharset(new CCharset());
                 std::string sProblem;
                 if (pCharset->Load(p.c_str(), &sProblem)) return pCharset.release();
                 if (access(p.c_str(), F_OK) == 0) g_sLoadProblem = "damaged: " + sProblem;
                 return nullptr;
               }) ||
      !LoadRow(g_pCoreDict, DataFile("CoreDict.pdat"), kFatal, kCannotOpen, MakePDAT) ||
      !LookUpSpecialIds() ||
      !LoadRow(g_pUnigram, DataFile("CoreDict.unig"), kFatalTwoLines, kCannotOpen, MakeUnigram) ||
      !LoadRow(g_pBiDict, DataFile("BiWord.big"), kFatal, kCannotOpen,
               [](const std::string& p) { return Loaded<CBigram>(p, true, 0); }))
    return false;
  if (g_bPOSTagger) {
    if (g_ppPOSmap == nullptr) g_ppPOSmap = new CPOSmap*[4]();
    // A missing "TagSet" key names no map file: the path is the directory.
    if (!LoadRow(g_pCorePOS, DataFile("CoreDict.pos"), kFatal, kCannotOpen, MakePOS) ||
        !LoadRow(g_pPOSContext, DataFile("KAVEL.ctx"), kFatal, kCannotOpen, MakeContext) ||
        !LoadRow(g_ppPOSmap[0], DataFile(g_sTagset), kFatal, kCannotOpen,
                 [](const std::string& p) -> CPOSmap* {
                   if (g_sTagset.empty()) {
                     g_sLoadProblem = "Configure.xml has no TagSet item";
                     return nullptr;
                   }
                   if (g_sTagset.find_first_of("<\r\n") != std::string::npos) {
                     g_sLoadProblem = "the TagSet item of Configure.xml has no closing tag";
                     return nullptr;
                   }
                   return MakePOSmap(p);
                 }) ||
        !LoadRow(g_ppPOSmap[3], DataFile("PKU_First.map"), kFatalTwoLines, kCannotOpen,
                 MakePOSmap) ||
        !LoadRow(g_ppPOSmap[1], DataFile("KAVEL_First.map"), kFatal, kCannotOpen, MakePOSmap) ||
        !LoadRow(g_ppPOSmap[2], DataFile("PKU.map"), kFatal, kCannotOpen, MakePOSmap))
      return false;
  }
  if (g_bNERPerson) {
    if (!LoadRow(g_pPersonRole, DataFile("nr.role"), kFatal, kCannotOpen, MakePOS) ||
        !LoadRow(g_pPersonContext, DataFile("nr.ctx"), kFatal, kCannotOpen, MakeContext) ||
        !LoadRow(g_pPersonFSA, DataFile("nr.fsa"), kFatal, kCannotOpen,
                 [](const std::string& p) { return Loaded<CFSA>(p); }))
      return false;
  }
  // Entities are optional: without the model none are found. A model that
  // is there but damaged, or missing from a data set whose manifest lists
  // it, stops the start like any other file.
  // A model the manifest vouches for is read at the first call that finds
  // entities, so that a start without them does not pay for it.
  const std::string sEntityModel = DataFile("entity.model");
  const bool bEntitiesRequired =
      access(sEntityModel.c_str(), F_OK) == 0 || ManifestLists(g_sDataPath, sEntityModel);
  DeferEntityModel("");
  if (g_bPOSTagger && ManifestVouchesFor(g_sDataPath, sEntityModel)) {
    Destroy(g_pEntityModel);
    DeferEntityModel(sEntityModel);
  } else if (g_bPOSTagger &&
      !LoadRow(g_pEntityModel, sEntityModel, bEntitiesRequired ? kFatal : kOptionalErr,
               kCannotOpen, [](const std::string& p) -> CEntityModel* {
                 std::unique_ptr<CEntityModel> pModel(new CEntityModel());
                 std::string sProblem;
                 if (pModel->Load(p.c_str(), &sProblem)) return pModel.release();
                 if (access(p.c_str(), F_OK) == 0) g_sLoadProblem = "damaged: " + sProblem;
                 return nullptr;
               }))
    return false;
  LoadRow(g_pKeyBlackList, DataFile("KeyBlackList.pdat"), kSilent, "", MakePDAT);
  // The English tables (9 MB) serve only English words. When the manifest
  // vouches for every one of them they are read at their first use, so a
  // damaged file is still refused at the start; otherwise they load now.
  DeferEnglishTables(nullptr);
  bool bVouched = true;
  for (const char* sName : kEnglishFiles)
    bVouched = bVouched && ManifestVouchesFor(g_sDataPath, EnglishFile(sName));
  if (!bVouched) return LoadEnglishTables();
  ReleaseEnglishTables();
  DeferEnglishTables(LoadDeferredEnglishTables);
  return true;
}

bool LookUpSpecialIds() {
  struct SpecialWord {
    int* pnId;
    const char* sWord;
  };
  static const SpecialWord kWords[] = {
      {&gSent_StartID, "\xCA\xBC##\xCA\xBC"},   {&gSent_EndID, "\xC4\xA9##\xC4\xA9"},
      {&gUnknown_x_ID, "\xCE\xB4##\xB4\xAE"},   {&gUnknown_nr_ID, "\xCE\xB4##\xC8\xCB"},
      {&gUnknown_ns_ID, "\xCE\xB4##\xB5\xD8"},  {&gUnknown_nt_ID, "\xCE\xB4##\xCD\xC5"},
      {&gUnknown_t_ID, "\xCE\xB4##\xCA\xB1"},   {&gUnknown_m_ID, "\xCE\xB4##\xCA\xFD"},
      {&gUnknown_nz_ID, "\xCE\xB4##\xD7\xA8"},  {&gQuatation_LD_ID, "\xA1\xB0"},
      {&gQuatation_RD_ID, "\xA1\xB1"},          {&gQuatation_LS_ID, "\xA1\xAE"},
      {&gQuatation_RS_ID, "\xA1\xAF"},          {&gPunctation_WP_ID, "\xA1\xAA\xA1\xAA\xA1\xAA"},
      {&gOneID, "\xD2\xBB"},
  };
  const int kRequired = 9;  // the markers and class tokens
  bool bComplete = true;
  for (int k = 0; k < static_cast<int>(sizeof(kWords) / sizeof(kWords[0])); ++k) {
    *kWords[k].pnId = g_pCoreDict != nullptr ? g_pCoreDict->Find(kWords[k].sWord) : -1;
    if (k < kRequired && *kWords[k].pnId < 0) bComplete = false;
  }
  if (!bComplete) {
    WriteError("The Core Dictionary has been destroyed! ");
    SetLastErrorMessage("The Core Dictionary has been destroyed! ");
  }
  return bComplete;
}

void ReleaseDataSet() {
  DeferEntityModel("");
  Destroy(g_pEntityModel);
  Destroy(g_pCharset);
  Destroy(g_pCoreDict);
  Destroy(g_pUnigram);
  Destroy(g_pBiDict);
  {
    CDictWriteScope writer;
    Destroy(g_pUserDict);
  }
  Destroy(g_pFieldDict);
  Destroy(g_pGranDict);
  Destroy(g_pCorePOS);
  Destroy(g_pPOSContext);
  if (g_ppPOSmap != nullptr) {
    for (int k = 0; k < 4; ++k) Destroy(g_ppPOSmap[k]);
    delete[] g_ppPOSmap;
    g_ppPOSmap = nullptr;
  }
  Destroy(g_pFieldPOS);
  Destroy(g_pGranPOS);
  Destroy(g_pPersonRole);
  Destroy(g_pPersonContext);
  Destroy(g_pPersonFSA);
  Destroy(g_pKeyBlackList);
  DeferEnglishTables(nullptr);
  ReleaseEnglishTables();
}
