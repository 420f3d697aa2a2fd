// CCodeTran: loading and the shared translation loop.
#include "encoding/code_tran.h"

#include <cstring>

#include "base/data_manifest.h"
#include "base/log.h"
#include "lexicon/id_maps.h"
#include "lexicon/pdat.h"
#include "lexicon/word_list.h"

namespace {

// Data files of one encoding setting, relative to the data directory: the GBK dictionary and word
// list, the other side's dictionary and word list, and the two ID maps.
struct FileSet {
  const char* gbkDict;
  const char* gbkList;
  const char* codeDict;
  const char* codeList;
  const char* code2gbk;
  const char* gbk2code;
};

// Indexed by encoding - 1; settings 1 and 4 read the same files with the two maps swapped.
const FileSet kFiles[5] = {
    {"GBKA.pdat", "GBKA.wordlist", "UTF8.pdat", "UTF8.wordlist", "UTF2GBKA.map", "GBKA2UTF.map"},
    {"GBK.pdat", "GBK.wordlist", "BIG5.pdat", "BIG5.wordlist", "BIG2GBK.map", "GBK2BIG.map"},
    {"GBK.pdat", "GBK.wordlist", "GBKA.pdat", "GBKA.wordlist", "GBKA2GBK.map", "GBK2GBKA.map"},
    {"GBKA.pdat", "GBKA.wordlist", "UTF8.pdat", "UTF8.wordlist", "GBKA2UTF.map", "UTF2GBKA.map"},
    {"GBK.pdat", "GBK.wordlist", "UTF8.pdat", "UTF8.wordlist", "UTF2GBK.map", "GBK2UTF.map"},
};

const char kBom[] = "\xEF\xBB\xBF";

template <typename T>
bool LoadOne(T* pObject, const std::string& sPath, std::string* psFailed) {
  // Loading fails too when the manifest reports a problem for the file in its directory; the
  // failed path is logged and kept.
  const std::string sDir = sPath.substr(0, sPath.rfind('/'));
  if (pObject->Load(sPath.c_str()) && ManifestProblem(sDir, sPath).empty()) return true;
  WriteError(sPath + " cannot load!\n");
  *psFailed = sPath;
  return false;
}

// Encodings whose source side is scanned as UTF-8 characters, with its byte-order mark dropped.
bool IsUtf8Code(int nEncoding) { return nEncoding == 1 || nEncoding == 4 || nEncoding == 5; }

}  // namespace

CCodeTran::CCodeTran(const char* sDataPath, int encoding) {
  // An encoding outside 1..5 loads nothing and leaves the status unset.
  if (encoding < 1 || encoding > 5) return;
  const FileSet& f = kFiles[encoding - 1];
  std::string sDir = std::string(sDataPath != nullptr ? sDataPath : ".") + "/";
  m_pGBKSrcDict = new CPDAT(1);
  m_pGBKWordList = new CWordList(false, m_pGBKSrcDict);
  m_pCodeDict = new CPDAT(1);
  m_pCodeWordList = new CWordList(false, m_pCodeDict);
  m_pCode2GBKMap = new CIDMaps();
  m_pGBK2CodeMap = new CIDMaps();
  std::string* psFailed = &m_sFailedFile;
  // && stops at the first failure, so m_sFailedFile names that file; Free then deletes all six
  // objects, loaded or not.
  bool ok = LoadOne(m_pGBKSrcDict, sDir + f.gbkDict, psFailed) &&
            LoadOne(m_pGBKWordList, sDir + f.gbkList, psFailed) &&
            LoadOne(m_pCodeDict, sDir + f.codeDict, psFailed) &&
            LoadOne(m_pCodeWordList, sDir + f.codeList, psFailed) &&
            LoadOne(m_pCode2GBKMap, sDir + f.code2gbk, psFailed) &&
            LoadOne(m_pGBK2CodeMap, sDir + f.gbk2code, psFailed);
  if (!ok) {
    Free();
    return;
  }
  // The fast tables are built only once all six files have loaded: into GBK keyed as UTF-8 where
  // the encoding is, out of GBK keyed as double-byte.
  m_nEncoding = encoding;
  m_nStatus = 1;
  BuildFastTable(m_pCodeDict, m_pCodeWordList, m_pCode2GBKMap, m_pGBKWordList, IsUtf8Code(encoding),
                 m_vecToGBK);
  BuildFastTable(m_pGBKSrcDict, m_pGBKWordList, m_pGBK2CodeMap, m_pCodeWordList, false, m_vecFromGBK);
}

CCodeTran::~CCodeTran() { Free(); }

void CCodeTran::Free() {
  delete m_pGBKWordList;
  delete m_pCodeWordList;
  delete m_pGBKSrcDict;
  delete m_pCodeDict;
  delete m_pCode2GBKMap;
  delete m_pGBK2CodeMap;
  m_pGBKWordList = m_pCodeWordList = nullptr;
  m_pGBKSrcDict = m_pCodeDict = nullptr;
  m_pCode2GBKMap = m_pGBK2CodeMap = nullptr;
}

const char* CCodeTran::CodeToGBK(const char* sLine, std::string& result) const {
  return Translate(sLine, result, m_pCodeDict, m_pCode2GBKMap, m_pGBKWordList, false, &m_vecToGBK);
}

const char* CCodeTran::GBKToCode(const char* sLine, std::string& result) const {
  return Translate(sLine, result, m_pGBKSrcDict, m_pGBK2CodeMap, m_pCodeWordList, true, &m_vecFromGBK);
}

const char* CCodeTran::CodeTrans(const char* sLine, std::string& result, CPDAT* pSrcDict, CIDMaps* pIDMaps,
                                 CWordList* pDsnWordList, bool bOutput) const {
  return Translate(sLine, result, pSrcDict, pIDMaps, pDsnWordList, bOutput, nullptr);
}

// Byte length used to skip a character the dictionary lacks: 1 for ASCII, a lone last byte or
// anything malformed; a UTF-8 source takes 2 to 4 from the lead byte when the continuation bytes
// check, e.g. E4 B8 AD gives 3 and E4 41 gives 1.
size_t CCodeTran::CharLength(const unsigned char* p, size_t nLeft, bool bOutput) const {
  unsigned char c = p[0];
  if (c < 0x80 || nLeft < 2) return 1;
  bool bUtf8Source = !bOutput && IsUtf8Code(m_nEncoding);
  if (bUtf8Source) {
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
    if (n > nLeft) return 1;
    for (size_t k = 1; k < n; ++k) {
      if ((p[k] & 0xC0) != 0x80) return 1;
    }
    return n;
  }
  // Double-byte encodings; the four-byte form of the extended GBK has a
  // digit as its second and fourth byte, which no double-byte trail has.
  if (c < 0x81 || c > 0xFE) return 1;
  // E.g. 81 30 81 30 gives 4, 81 30 41 gives 1, 81 40 gives 2.
  if (p[1] >= 0x30 && p[1] <= 0x39) {
    if (nLeft >= 4 && p[2] >= 0x81 && p[2] <= 0xFE && p[3] >= 0x30 && p[3] <= 0x39) return 4;
    return 1;
  }
  return p[1] >= 0x40 && p[1] <= 0xFE && p[1] != 0x7F ? 2 : 1;
}

// Translates one NUL-terminated line into result and returns its c_str: ASCII is copied, text
// between two "^^" markers is copied untranslated, fast-table runs are appended whole, and other
// characters take the first mapped word of the longest dictionary match. An untranslatable
// character becomes a blank on output, else a "^^ ^^" marker.
const char* CCodeTran::Translate(const char* sLine, std::string& result, CPDAT* pSrcDict, CIDMaps* pIDMaps,
                                 CWordList* pDsnWordList, bool bOutput, const FastTable* pTable) const {
  result.clear();
  if (sLine == nullptr || *sLine == 0 || pSrcDict == nullptr || pIDMaps == nullptr || pDsnWordList == nullptr) {
    return result.c_str();
  }
  const unsigned char* p = reinterpret_cast<const unsigned char*>(sLine);
  size_t n = strlen(sLine);
  size_t i = 0;
  if (!bOutput && IsUtf8Code(m_nEncoding) && n >= 3 && memcmp(sLine, kBom, 3) == 0) i = 3;
  result.reserve(n + n / 2);
  bool bPrevInvalid = false;
  bool bNoCloser = false;  // no "^^" is left after the last opener tried
  // An empty fast table counts as none.
  if (pTable != nullptr && pTable->empty()) pTable = nullptr;
  const bool bUtf8Key = !bOutput && IsUtf8Code(m_nEncoding);
  while (i < n) {
    unsigned char c = p[i];
    // '^' ends the run so a marker can be checked.
    if (c < 0x80 && c != '^') {
      size_t nEnd = i + 1;
      while (nEnd < n && p[nEnd] < 0x80 && p[nEnd] != '^') ++nEnd;
      result.append(sLine + i, nEnd - i);
      i = nEnd;
      bPrevInvalid = false;
      continue;
    }
    if (pTable != nullptr) {
      // A run of table characters is gathered first and appended at once.
      char sRun[256];
      size_t nRun = 0;
      // The bound leaves room for copying an entry's full sText; the run stops at a byte-order
      // mark, or where the key yields no character or the entry's length differs, and the
      // dictionary path takes over.
      while (i < n && p[i] >= 0x80 && nRun + sizeof(FastChar::sText) <= sizeof(sRun)) {
        if (p[i] == 0xEF && n - i >= 3 && memcmp(p + i, kBom, 3) == 0) break;
        size_t nUnit = 0;
        const FastChar& entry = (*pTable)[CharKey(p + i, n - i, bUtf8Key, &nUnit)];
        if (nUnit == 0 || entry.nUnit != nUnit) break;
        memcpy(sRun + nRun, entry.sText, sizeof(entry.sText));
        nRun += entry.nText;
        i += nUnit;
      }
      if (nRun > 0) {
        result.append(sRun, nRun);
        bPrevInvalid = false;
        continue;
      }
    }
    if (c < 0x80) {
      // After one opener finds no closer, no later "^^" can find one either, so each '^' is then
      // copied as it is.
      if (c == '^' && i + 1 < n && p[i + 1] == '^' && !bNoCloser) {
        const char* pClose = strstr(sLine + i + 2, "^^");
        if (pClose != nullptr) {
          // E.g. a^^xyz^^b gives axyzb: markers dropped, inner text kept.
          result.append(sLine + i + 2, pClose);
          i = static_cast<size_t>(pClose - sLine) + 2;
          bPrevInvalid = false;
          continue;
        }
        bNoCloser = true;
      }
      result += static_cast<char>(c);
      ++i;
      bPrevInvalid = false;
      continue;
    }
    // Longest dictionary character at i (characters are at most 4 bytes).
    size_t nUnit = 0;
    int nHandle = -1;
    // A byte-order mark is never looked up; CharLength gives its skip length.
    bool bBom = n - i >= 3 && memcmp(p + i, kBom, 3) == 0;
    // Lengths from min(4, bytes left) down to 1, so the longest match wins.
    for (size_t len = n - i < 4 ? n - i : 4; len >= 1 && !bBom; --len) {
      nHandle = pSrcDict->Find(sLine + i, static_cast<unsigned int>(len));
      if (nHandle >= 0) {
        nUnit = len;
        break;
      }
    }
    if (nHandle >= 0) {
      int nCount = 0;
      // Only the first mapping is used; no mapping or an empty word falls to the invalid path,
      // skipping the matched length.
      const idmaps_info* pMaps = pIDMaps->GetMaps(nHandle, &nCount);
      if (pMaps != nullptr && nCount > 0) {
        const char* sText = pDsnWordList->GetWord(pMaps[0].handle2);
        if (sText != nullptr && *sText != 0) {
          result += sText;
          i += nUnit;
          bPrevInvalid = false;
          continue;
        }
      }
    } else {
      nUnit = CharLength(p + i, n - i, bOutput);
    }
    if (bOutput) {
      result += ' ';
    } else if (bPrevInvalid) {
      // A further bad character in a row widens the marker: "^^ ^^" becomes "^^  ^^".
      result.insert(result.size() - 2, 1, ' ');
    } else {
      result += "^^ ^^";
    }
    bPrevInvalid = true;
    i += nUnit;
  }
  return result.c_str();
}
