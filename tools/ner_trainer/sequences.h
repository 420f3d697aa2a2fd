// Sentences of a prepared word file: one word a line, "word<TAB>tag<TAB>label"
// in GBK (the label column may be missing), a blank line after each sentence.
#ifndef KAVEL_TOOLS_NER_TRAINER_SEQUENCES_H_
#define KAVEL_TOOLS_NER_TRAINER_SEQUENCES_H_

#include <string>
#include <vector>

#include "entity/entity_features.h"

struct Sentence {
  std::vector<std::string> vecWords;
  std::vector<std::string> vecTags;
  std::vector<int> vecLabels;  // -1 where the file has none
  // Tokens over the strings above; valid while the sentence is not changed.
  std::vector<EntityToken> Tokens() const;
};

// Reads every sentence of the file; false with a message when it cannot be
// read or a label is not 0..12.
bool ReadSentences(const char* sFilename, std::vector<Sentence>& vecOut, std::string& sError);

#endif  // KAVEL_TOOLS_NER_TRAINER_SEQUENCES_H_
