/*
 * Classifies English terms. EnglishTablesFromGlobals gathers the engine's tables. A parser
 * following them refreshes its copy at each AddWord, GetWordPos and GetEngWordOrign call, and
 * looks up the common-word handles again when the dictionary pointer changes. AddWord sets the
 * character class, takes the most frequent tag (or the regular form's when the word's own is
 * weak), guesses a tag from the term's shape when none was found, then names it through the tag
 * set. A field dictionary entry can override both before the term is appended to the results.
 */
#include "english/english.h"

#include <cstring>

#include "analysis/num_utility.h"
#include "lexicon/id_maps.h"
#include "lexicon/pdat.h"
#include "lexicon/word_list.h"
#include "segment/engine_globals.h"
#include "tagger/pos.h"
#include "tagger/pos_map.h"

namespace {

// Tag ids used by this file. kNoPOS (255) marks a still undetermined tag, matching the default of
// english_term_result::iPOS.
const int kPOSLineEnd = 1;
const int kPOSNumber = 18;
const int kPOSUnknown = 21;
const int kPOSPerson = 24;
const int kPOSPlace = 29;
const int kPOSOrganisation = 31;
const int kPOSAddress = 97;
const int kNoPOS = 255;

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

EnglishTables EnglishTablesFromGlobals(int nPOSmap) {
  EnsureEnglishTables();
  EnglishTables tables;
  tables.pDict = g_pEnglishDict;
  tables.pWordList = g_pEnglishWordList;
  tables.pUnigram = g_pEnglishUnigram;
  tables.pPOS = g_pEnglishPOS;
  tables.pIrre2Reg = g_pEnglishIrre2Reg;
  tables.pNEDict = g_pEngNEDict;
  tables.pNEPOS = g_pEngNEPOS;
  // When tagging is off, the tag sets are missing or the index is out of range, pPOSmap stays
  // null, which turns tag names off.
  if (g_bPOSTagger && g_ppPOSmap != nullptr && nPOSmap >= 0 && nPOSmap < 4)
    tables.pPOSmap = g_ppPOSmap[nPOSmap];
  tables.pFieldDict = g_pFieldDict;
  tables.pFieldPOS = g_pFieldPOS;
  tables.pUserDict = g_pUserDict;
  return tables;
}

// The engine's tables are taken at the first call that needs them: they may
// be read at their first use.
CEnglish::CEnglish() : m_bGlobalTables(true), m_nPOSmap(g_nPosMap) {}

// A parser with fixed tables is never refreshed, so the common-word handles are looked up here
// once.
CEnglish::CEnglish(const EnglishTables& tables) : m_tables(tables), m_bGlobalTables(false) {
  FindCommonWords();
}

CEnglish::~CEnglish() = default;

void CEnglish::RefreshTables() {
  if (!m_bGlobalTables) return;
  const CPDAT* pOldDict = m_tables.pDict;
  m_tables = EnglishTablesFromGlobals(m_nPOSmap);
  // The first refresh of a default-built parser starts from a null dictionary, so it always looks
  // up the handles when the engine has a dictionary.
  if (m_tables.pDict != pOldDict) FindCommonWords();
}

void CEnglish::FindCommonWords() {
  const CPDAT* pDict = m_tables.pDict;
  m_nTheHandle = pDict != nullptr ? pDict->Find("the") : -1;
  m_nOfHandle = pDict != nullptr ? pDict->Find("of") : -1;
  m_nInHandle = pDict != nullptr ? pDict->Find("in") : -1;
  m_nAndHandle = pDict != nullptr ? pDict->Find("and") : -1;
}

// A state machine over the bytes. Traced: "Hello" gives 1, "ABC" gives 1 then 3, "abc" gives 7,
// "a1" gives 7 then 4, "-5" and "3.5%" give 6, and "e.g." gives 7. The single-byte and line-end
// checks after the loop override the scan.
int CEnglish::GetWordType(english_term_result& term) const {
  const std::string& w = term.word;
  size_t n = w.size();
  int nState = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = w[i];
    if (IsUpper(c)) {
      if (i == 0) {
        nState = kEngCapitalised;
      } else if (nState == kEngOther) {
        // A capital after leading bytes that set no state, for example "#Tag": '#' leaves 0 and
        // 'T' gives 2, which the lower-case letters keep.
        nState = kEngCapitalAfterSymbol;
      } else if (nState == kEngCapitalised || nState == kEngCapitalAfterSymbol) {
        nState = kEngCapitals;
      } else if (nState == kEngNumber) {
        nState = kEngMixed;
      }
    } else if (IsLower(c)) {
      if (nState == kEngNumber) {
        nState = kEngMixed;
      } else if (nState == kEngOther) {
        nState = kEngLower;
      }
    } else if (IsDigit(c) || (i == 0 && (c == '-' || c == '+')) ||
               (nState == kEngNumber && (strchr(",.:", c) != nullptr ||
                                         (c == '%' && i + 1 == n)))) {
      if (nState == kEngLower) {
        nState = kEngMixed;
      } else if (nState == kEngOther) {
        nState = kEngNumber;
      }
    } else if (c == ',' || c == '.' || c == ':') {
      // Punctuation inside a mixed or lower word leaves it lower, so "a1.b" goes 7, 4, 7, 7.
      if (nState == kEngMixed || nState == kEngLower) nState = kEngLower;
    }
  }
  if (n == 1 && (w[0] == '.' || w[0] == '!' || w[0] == '?')) {
    nState = kEngSentenceEnd;
  } else if ((n == 1 && w[0] == '\r') || (n > 0 && w[n - 1] == '\n')) {
    nState = kEngSentenceEnd;
    term.iPOS = kPOSLineEnd;
  } else if (n == 1 && (w[0] == '\'' || w[0] == '"' || w[0] == ',' || w[0] == ':')) {
    nState = kEngQuoteCommaColon;
  }
  if (nState == kEngNumber) term.iPOS = kPOSNumber;
  return nState;
}

// The first entry is the starting tag. A later entry replaces it when more frequent, or when the
// word is capitalised and the tag is person, place or organisation, whatever the frequency. So for
// a capitalised word, entries (x,50),(29,3) give 29 with frequency 3.
void CEnglish::ChoosePOS(int nHandle, bool bCapital, int& nPOS, int& nFreq) const {
  nFreq = 0;
  if (m_tables.pPOS == nullptr || nHandle < 0) return;
  int nCount = 0;
  const POS_info* pInfo = m_tables.pPOS->GetPOS(nHandle, &nCount);
  if (pInfo == nullptr || nCount <= 0) return;
  nPOS = pInfo[0].POS_id;
  nFreq = pInfo[0].freq;
  for (int k = 1; k < nCount; ++k) {
    int nId = pInfo[k].POS_id;
    if (pInfo[k].freq > nFreq ||
        (bCapital && (nId == kPOSPerson || nId == kPOSPlace || nId == kPOSOrganisation))) {
      nPOS = nId;
      nFreq = pInfo[k].freq;
    }
  }
}

// The regular form's tags replace the current one only when more frequent than nFreq. nRegular is
// set only when one of them did.
bool CEnglish::UseRegularForm(int nHandle, int& nPOS, int& nFreq, int& nRegular) const {
  if (m_tables.pIrre2Reg == nullptr || m_tables.pPOS == nullptr || nHandle < 0) return false;
  int nReg = m_tables.pIrre2Reg->GetMapID(nHandle);
  if (nReg < 0) return false;
  int nCount = 0;
  const POS_info* pInfo = m_tables.pPOS->GetPOS(nReg, &nCount);
  bool bUsed = false;
  for (int k = 0; pInfo != nullptr && k < nCount; ++k) {
    if (pInfo[k].freq > nFreq) {
      nPOS = pInfo[k].POS_id;
      nFreq = pInfo[k].freq;
      bUsed = true;
    }
  }
  if (bUsed) nRegular = nReg;
  return bUsed;
}

int CEnglish::AddWord(english_term_result& term) {
  RefreshTables();
  term.iPOS = kNoPOS;
  term.word_type = GetWordType(term);
  const std::string& w = term.word;

  if (term.word_ID >= 0) {
    int nPOS = term.iPOS;
    int nFreq = 0;
    ChoosePOS(term.word_ID, !w.empty() && IsUpper(w[0]), nPOS, nFreq);
    // A tag seen at most twice is weak. If the regular form has a tag with frequency 40, that tag
    // is taken and the term moves to the regular form's handle and text.
    if (nFreq <= 2) {
      int nRegular = -1;
      if (UseRegularForm(term.word_ID, nPOS, nFreq, nRegular)) {
        term.word_ID = nRegular;
        if (m_tables.pWordList != nullptr) term.original_word = m_tables.pWordList->GetWord(nRegular);
      }
    }
    term.iPOS = nPOS;
  }

  // Shape guesses for untagged terms. A leading '@' gives person. An '@' later with something
  // after it gives address. A leading digit gives GetNumType's positive value, unknown for a
  // negative one, and leaves 255 for 0. Anything else is unknown.
  if (term.iPOS == kNoPOS && !w.empty()) {
    size_t nAt = w.find('@');
    if (w[0] == '@') {
      term.iPOS = kPOSPerson;
    } else if (nAt != std::string::npos && nAt + 1 < w.size()) {
      term.iPOS = kPOSAddress;
    } else if (IsDigit(w[0])) {
      int nType = GetNumType(w.c_str(), w.size());
      if (nType > 0) {
        term.iPOS = nType;
      } else if (nType < 0) {
        term.iPOS = kPOSUnknown;
      }
    } else {
      term.iPOS = kPOSUnknown;
    }
  } else if (term.iPOS == kPOSNumber) {
    int nType = GetNumType(w.c_str(), w.size());
    if (nType > 0) term.iPOS = nType;
  }

  // sPOS stays empty without a tag set. The copy is bounded and always NUL-terminated.
  term.sPOS[0] = 0;
  if (m_tables.pPOSmap != nullptr) {
    strncpy(term.sPOS, m_tables.pPOSmap->GetPOS(static_cast<unsigned char>(term.iPOS)),
            sizeof(term.sPOS) - 1);
    term.sPOS[sizeof(term.sPOS) - 1] = 0;
  }

  // Terms whose tag name starts with 'w' are left out. A field word's tag name replaces the tag
  // and is mapped back to an id, which is unknown when there is no tag set or the name is not in
  // it.
  if (m_tables.pFieldDict != nullptr && m_tables.pFieldPOS != nullptr && term.sPOS[0] != 'w' &&
      !w.empty()) {
    int nField = m_tables.pFieldDict->Find(w.c_str(), static_cast<unsigned int>(w.size()));
    if (nField >= 0) {
      strncpy(term.sPOS, m_tables.pFieldPOS->GetWord(nField), sizeof(term.sPOS) - 1);
      term.sPOS[sizeof(term.sPOS) - 1] = 0;
      unsigned char nId = m_tables.pPOSmap != nullptr ? m_tables.pPOSmap->GetID(term.sPOS) : kNoPOS;
      term.iPOS = nId == kNoPOS ? kPOSUnknown : nId;
    }
  }

  m_vecResult.push_back(term);
  return term.word_ID;
}

int CEnglish::GetWordPos(const char* sWord, int nLen, int* handle) {
  RefreshTables();
  if (handle != nullptr) *handle = -1;
  if (sWord == nullptr || nLen <= 0 || m_tables.pDict == nullptr) return kNoPOS;
  // Stops at a NUL before nLen bytes.
  size_t n = strnlen(sWord, static_cast<size_t>(nLen));
  if (n == 0) return kNoPOS;
  int nHandle = m_tables.pDict->Find(sWord, static_cast<unsigned int>(n));
  if (nHandle < 0) return kNoPOS;
  if (handle != nullptr) *handle = nHandle;
  int nPOS = kNoPOS;
  int nFreq = 0;
  ChoosePOS(nHandle, IsUpper(sWord[0]), nPOS, nFreq);
  // A tag seen more than twice keeps the word's own handle.
  if (nFreq > 2) return nPOS;
  int nRegular = -1;
  // *handle moves to the regular form only when that form supplied the tag.
  if (UseRegularForm(nHandle, nPOS, nFreq, nRegular) && handle != nullptr) *handle = nRegular;
  return nPOS;
}

const char* CEnglish::GetEngWordOrign(const char* sWord) {
  RefreshTables();
  return ::GetEngWordOrign(sWord, m_tables);
}

// Returns sWord itself when any input or table is missing, the word is not in the dictionary, it
// has no regular form, or that form's text is empty.
const char* GetEngWordOrign(const char* sWord, const EnglishTables& tables) {
  if (sWord == nullptr || sWord[0] == 0 || tables.pDict == nullptr || tables.pIrre2Reg == nullptr ||
      tables.pWordList == nullptr)
    return sWord;
  int nHandle = tables.pDict->Find(sWord);
  if (nHandle < 0) return sWord;
  int nRegular = tables.pIrre2Reg->GetMapID(nHandle);
  if (nRegular < 0) return sWord;
  const char* sRegular = tables.pWordList->GetWord(nRegular);
  return sRegular[0] != 0 ? sRegular : sWord;
}

const char* GetEngWordOrign(const char* sWord) {
  // Tag set 0 is passed, but the lookup above uses only the dictionary, the irregular-form map and
  // the word list.
  return GetEngWordOrign(sWord, EnglishTablesFromGlobals(0));
}
