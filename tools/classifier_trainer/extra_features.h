// Features beyond the library's character 1- to 3-grams, for measuring in
// cross-validation what they would gain: character 4-grams, gapped bigrams, the words of a
// segmentation given beside the title files (unigrams, and bigrams of
// adjacent words), or the words found by longest match over a word list
// taken from that segmentation. The library computes none of them, so
// models trained with them are measured by EvaluateKeys, which scores the
// corpus's own keys.
#ifndef KAVEL_TOOLS_CLASSIFIER_TRAINER_EXTRA_FEATURES_H_
#define KAVEL_TOOLS_CLASSIFIER_TRAINER_EXTRA_FEATURES_H_

#include <string>
#include <vector>

#include "classifier_trainer/corpus.h"
#include "classifier_trainer/evaluation.h"

namespace kaveltc {

struct ExtraOptions {
  bool bOrder4 = false;
  bool bSkipBigrams = false;  // pairs of symbols one apart (a, any, b)
  // Segmented title files (words separated by blanks), line for line the
  // title files; empty: no word features.
  std::vector<std::string> vecWordFiles;
  bool bWordBigrams = false;
  // > 0: words are not the segmentation's but the longest matches over the
  // segmentation's words of two or more characters found in at least this
  // many of the texts vecTrain.
  int nMatchMinCount = 0;
  bool Any() const { return bOrder4 || bSkipBigrams || !vecWordFiles.empty(); }
};

// Adds the extra features to every text's keys and to the corpus's names
// (their keys are recorded in corpus.setExtra). False with *pError when a
// word file cannot be read or does not match its title file.
bool AddExtraFeatures(const ExtraOptions& options, const std::vector<int>& vecTrain, Corpus* pCorpus,
                      std::string* pError);

// Measures a model in its text form on the texts vecTexts by their keys.
Evaluation EvaluateKeys(const std::string& sModel, const Corpus& corpus,
                        const std::vector<int>& vecTexts);

}  // namespace kaveltc

#endif  // KAVEL_TOOLS_CLASSIFIER_TRAINER_EXTRA_FEATURES_H_
