// Fuzz target: arbitrary bytes through the calls of the engine interface
// that take a text, a word or a file name, on an engine started for UTF-8
// callers over a private copy of the data directory (links; saves replace
// them by files, so the real data set is never written).
//
// Build and run as process_fuzz (see there), with the target calls_fuzz.
//
// The first byte of an input picks the options and which file calls run; the
// rest is the text, up to its first NUL byte. File calls read the text from a
// file of the private directory, and a name taken from the text is confined
// to that directory (every "/" dropped).
#include <json/json.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/test_files.h"
#include "engine/engine_data.h"
#include "engine/kavel.h"

namespace {
ScopedTempDir* g_pRoot = nullptr;

std::string PrivateFile(const std::string& sName) {
  std::string sSafe;
  for (char c : sName)
    if (c != '/') sSafe.push_back(c);
  return g_pRoot->Path(sSafe.empty() ? "empty" : "f_" + sSafe);
}

// Records lie inside the text, in order, without overlap.
void CheckRecords(const std::string& sText, const result_t* pRecords, int nCount) {
  if ((pRecords == nullptr) != (nCount == 0)) __builtin_trap();
  int nEnd = 0;
  for (int k = 0; k < nCount; ++k) {
    if (pRecords[k].start < nEnd || pRecords[k].length < 0) __builtin_trap();
    nEnd = pRecords[k].start + pRecords[k].length;
    if (nEnd > static_cast<int>(sText.size())) __builtin_trap();
    if (memchr(pRecords[k].sPOS, 0, sizeof(pRecords[k].sPOS)) == nullptr) __builtin_trap();
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  g_pRoot = new ScopedTempDir("kavel_fuzz");
  const std::string sData = g_pRoot->Path("Data");
  mkdir(sData.c_str(), 0755);
  if (!LinkDataSet(sData)) {
    fprintf(stderr, "no data set at %s\n", RealDataDir().c_str());
    abort();
  }
  WriteAll(sData + "/Configure.xml",
           "<Configure><Log>off</Log><TagSet>KAVEL.map</TagSet><UserDict>on</UserDict>"
           "<FieldDict>on</FieldDict></Configure>");
  if (KAVEL_Init(g_pRoot->Dir().c_str(), 1, nullptr) != 1) {
    fprintf(stderr, "cannot start the engine: %s\n", KAVEL_GetLastErrorMsg());
    abort();
  }
  // Stop the engine (workers, kept results) before the process ends, so that
  // the leak check at exit sees only real leaks.
  atexit([] {
    KAVEL_Exit();
    delete g_pRoot;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize == 0) return 0;
  const uint8_t nMode = pData[0];
  const std::string sText(reinterpret_cast<const char*>(pData + 1), nSize - 1);
  const char* sLine = sText.c_str();
  const std::string sLineText(sLine);  // up to the first NUL

  if (KAVEL_ParagraphProcess(sLine, nMode & 1) == nullptr) __builtin_trap();
  int nCount = 0;
  const result_t* pRecords = KAVEL_ParagraphProcessA(sLine, &nCount, (nMode & 2) != 0);
  CheckRecords(sLineText, pRecords, nCount);
  // The frequency count builds a table of its own per call, the costliest
  // step here: a quarter of the inputs take it.
  if ((nMode & 0xC0) == 0xC0 && KAVEL_WordFreqStat(sLine, (nMode & 4) != 0) == nullptr)
    __builtin_trap();
  if (KAVEL_FinerSegment(sLine) == nullptr) __builtin_trap();
  KAVEL_GetEngWordOrign(sLine);
  const std::string sJson = KAVEL_Tokenizer4IR(sLine);
  Json::Value tokens;
  if (!sJson.empty() && !Json::Reader().parse(sJson, tokens)) __builtin_trap();
  if (KAVEL_GetWordPOS(sLine) == nullptr) __builtin_trap();
  KAVEL_IsWord(sLine);
  KAVEL_IsUserWord(sLine, (nMode & 8) != 0);
  KAVEL_GetUniProb(sLine);
  if (nCount > 0) {
    int nAgain = KAVEL_GetParagraphProcessAWordCount(sLine);
    result_t* pCopy = new result_t[nAgain > 0 ? nAgain : 1];
    KAVEL_ParagraphProcessAW(nAgain, pCopy);
    delete[] pCopy;
  }

  if ((nMode & 0x10) != 0) {
    KAVEL_AddUserWord(sLine);
    KAVEL_DelUsrWord(sLine);
  }
  if ((nMode & 0x20) != 0) {
    const std::string sFile = PrivateFile("input.txt");
    WriteAll(sFile, sText);
    KAVEL_FileWordFreqStat(sFile.c_str(), (nMode & 4) != 0);
    KAVEL_FileProcess(sFile.c_str(), PrivateFile("result.txt").c_str(), nMode & 1);
    if ((nMode & 0x40) != 0) KAVEL_ImportUserDict(sFile.c_str(), (nMode & 0x80) != 0);
    else KAVEL_ImportKeyBlackList(sFile.c_str(), (nMode & 0x80) != 0 ? sLine : nullptr);
  }
  if ((nMode & 0x30) == 0x30) {
    KAVEL_FileWordFreqStat(PrivateFile(sLineText).c_str(), true);
    KAVEL_ImportUserDict(PrivateFile(sLineText).c_str(), false);
  }
  return 0;
}
