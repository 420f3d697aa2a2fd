// The sentiment-dictionary import: list to dictionary and scores, saved
// through temporary files.
#include "vantrel/sentiment_import.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <vector>

#include "base/data_manifest.h"
#include "base/last_error.h"
#include "base/line_reader.h"
#include "base/log.h"
#include "encoding/code_tran.h"
#include "lexicon/pdat.h"
#include "lexicon/unigram.h"
#include "segment/engine_globals.h"

namespace {

// Used both to trim the start of each line and to end its first token, so the dictionary word runs
// up to the first blank.
const char kBlanks[] = " \t\r\n\v\f";

// A name no other import of this process uses at the same time.
std::string TemporaryName(const std::string& sPath) {
  // The process id separates these names from other processes writing the same directory, and the
  // atomic counter separates concurrent imports in this one, e.g. "sentiment.pdat.tmp4242-0", then
  // "-1".
  static std::atomic<unsigned> nSerial(0);
  return sPath + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(nSerial++);
}

void ReportSaveFailure(const std::string& sPath) {
  const std::string sText = "Cannot Save sentiment tables " + sPath;
  SetLastErrorMessage(sText);
  WriteError(sText);
}

}  // namespace

unsigned int BuildSentimentTables(const char* sFilename, const std::string& sDir,
                                  std::unique_ptr<CPDAT>& pDict,
                                  std::unique_ptr<CUnigram>& pScore) {
  // Both are emptied first so every early return leaves them empty.
  pDict.reset();
  pScore.reset();
  CLineReader reader(sFilename, true);
  if (!reader.IsOpen()) {
    WriteError(std::string("Failed Open file ") + (sFilename != nullptr ? sFilename : ""));
    return 0;
  }
  // Every line in GBK: the scores are imported from this copy, so words and
  // scores meet in one encoding whatever the caller's.
  std::vector<std::string> vecLines;
  std::string sLine, sGBK;
  while (reader.Next(&sLine)) {
    if (g_pCodeTranslator != nullptr) {
      g_pCodeTranslator->CodeToGBK(sLine.c_str(), sGBK);
      sLine.swap(sGBK);
    }
    // Leading blanks are removed and blank-only lines dropped, so each kept line begins with its
    // word.
    const size_t nStart = sLine.find_first_not_of(kBlanks);
    if (nStart == std::string::npos) continue;
    vecLines.push_back(sLine.substr(nStart));
  }

  std::unique_ptr<CPDAT> pNewDict(new CPDAT(0));
  pNewDict->AddWordInit();
  for (const std::string& s : vecLines) pNewDict->AddWord(s.substr(0, s.find_first_of(kBlanks)).c_str(), false);
  pNewDict->AddWordComplete();

  const std::string sDictPath = sDir + "/sentiment.pdat";
  const std::string sScorePath = sDir + "/sentiment.ung";
  const std::string sList = TemporaryName(sDir + "/sentiment.list");
  // The trimmed GBK lines go to a file because the score import reads from a path; it is given the
  // dictionary just built from the same lines.
  FILE* fp = fopen(sList.c_str(), "wb");
  bool bListWritten = fp != nullptr;
  for (size_t i = 0; bListWritten && i < vecLines.size(); ++i)
    bListWritten = fprintf(fp, "%s\n", vecLines[i].c_str()) >= 0;
  if (fp != nullptr && fclose(fp) != 0) bListWritten = false;
  std::unique_ptr<CUnigram> pNewScore(new CUnigram(-1));
  if (bListWritten) pNewScore->Import(sList.c_str(), pNewDict.get(), 0);
  // The list and the two files named after it are removed whether or not the import ran.
  for (const std::string& sEcho : {sList, sList + "_unigram_export.txt", sList + ".log"})
    remove(sEcho.c_str());
  if (!bListWritten) {
    ReportSaveFailure(sDictPath);
    return 0;
  }

  const std::string sDictTemp = TemporaryName(sDictPath);
  const std::string sScoreTemp = TemporaryName(sScorePath);
  // Both tables are saved under temporary names before either rename, so a save failure leaves
  // both old files in place.
  if (!pNewDict->Save(sDictTemp.c_str())) {
    ReportSaveFailure(sDictPath);
    return 0;
  }
  if (!pNewScore->Save(sScoreTemp.c_str()) || rename(sDictTemp.c_str(), sDictPath.c_str()) != 0) {
    remove(sDictTemp.c_str());
    remove(sScoreTemp.c_str());
    ReportSaveFailure(sScorePath);
    return 0;
  }
  if (rename(sScoreTemp.c_str(), sScorePath.c_str()) != 0) {
    remove(sScoreTemp.c_str());
    ReportSaveFailure(sScorePath);
    return 0;
  }
  // The manifest follows the new tables, or the next start would take them
  // for damaged ones.
  if (!UpdateManifestEntry(sDir, sDictPath) || !UpdateManifestEntry(sDir, sScorePath)) {
    // A manifest failure is only reported; the new tables are already renamed, so the call still
    // succeeds.
    const std::string sText = std::string("Cannot Save data set manifest ") + sDir + "/" + kManifestName;
    SetLastErrorMessage(sText);
    WriteError(sText);
  }
  pDict = std::move(pNewDict);
  pScore = std::move(pNewScore);
  // The count is of non-blank lines, so a word given twice counts twice.
  return static_cast<unsigned int>(vecLines.size());
}
