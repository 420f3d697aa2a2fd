// Building and saving a new sentiment dictionary from a "word score" list.
#ifndef KAVEL_VANTREL_SENTIMENT_IMPORT_H_
#define KAVEL_VANTREL_SENTIMENT_IMPORT_H_

#include <memory>
#include <string>

class CPDAT;
class CUnigram;

// Reads sFilename (GBK name; lines in the caller's encoding, each a word, a
// blank and an integer score; empty lines skipped), builds the dictionary of
// the first token of every line and the score of every word (a later line
// for a word replaces its score) and saves both into sDir as
// "sentiment.pdat" and "sentiment.ung". Both files are written under
// temporary names first and renamed only when both were written, so a
// failure leaves the old files as they were.
//
// Returns the number of tokens read with the new objects in pDict and
// pScore; 0 when the list cannot be opened ("Failed Open file " and the name
// in the error log) or the files cannot be saved ("Cannot Save user
// dictionary  " and the path as two error-log lines), with pDict and pScore
// left empty.
unsigned int BuildSentimentTables(const char* sFilename, const std::string& sDir,
                                  std::unique_ptr<CPDAT>& pDict, std::unique_ptr<CUnigram>& pScore);

#endif  // KAVEL_VANTREL_SENTIMENT_IMPORT_H_
