// File processing of the classification library: reads documents from a
// file, scores them and writes the result file (format in kaveltc.h).
#ifndef KAVEL_CLASSIFIER_FILE_CLASSIFIER_H_
#define KAVEL_CLASSIFIER_FILE_CLASSIFIER_H_

#include <string>

#include "classifier/text_decoder.h"
#include "classifier/topic_model.h"

namespace kaveltc {

// What a started library holds; loaded once, then only read.
struct ClassifierData {
  CTopicModel model;
  CGbkTable gbk;
  bool bUtf8 = true;
};

// Loads "topics.model" and "gbk.table" from sDir. False with *pError set.
bool LoadClassifierData(const std::string& sDir, bool bUtf8, ClassifierData* pData,
                        std::string* pError);

// Classifies sInput into sResult; bLines: one document per line, else the
// whole file. Returns the number of documents, or -1 with *pError set; on
// failure sResult is untouched.
int ClassifyFile(const ClassifierData& data, const std::string& sInput,
                 const std::string& sResult, bool bLines, std::string* pError);

// Appends the result line of one document (without "\n"); empty when
// bBlank. Exposed for tests.
void AppendResultLine(const CTopicModel& model, const std::vector<double>& vecProb, bool bBlank,
                      std::string* pOut);

}  // namespace kaveltc

#endif  // KAVEL_CLASSIFIER_FILE_CLASSIFIER_H_
