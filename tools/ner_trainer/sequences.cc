/*
 * Reads a prepared word file into Sentences and makes EntityTokens from a sentence's own strings.
 * The tokens point into the Sentence without copying, so it must outlive them and stay unchanged
 * while they are used. Blank lines end sentences, and a missing label column is stored as -1.
 */
#include "sequences.h"

#include <cstdio>
#include <cstdlib>

#include "entity/entity_model.h"

std::vector<EntityToken> Sentence::Tokens() const {
  std::vector<EntityToken> vecTokens(vecWords.size());
  for (size_t i = 0; i < vecWords.size(); ++i)
    vecTokens[i] = {vecWords[i].data(), static_cast<int>(vecWords[i].size()), vecTags[i].c_str()};
  return vecTokens;
}

bool ReadSentences(const char* sFilename, std::vector<Sentence>& vecOut, std::string& sError) {
  FILE* fp = fopen(sFilename, "rb");
  if (fp == nullptr) {
    sError = std::string("cannot open ") + sFilename;
    return false;
  }
  Sentence current;
  std::string sLine;
  long nLine = 0;
  // The loop stops once fgetc reports EOF, so a last line with no newline is still read.
  for (int c = 0; c != EOF;) {
    sLine.clear();
    while ((c = fgetc(fp)) != EOF && c != '\n') sLine.push_back(static_cast<char>(c));
    // A file ending in a newline yields no extra empty line.
    if (c == EOF && sLine.empty()) break;
    ++nLine;
    if (sLine.empty()) {
      // Runs of blank lines produce no empty sentences.
      if (!current.vecWords.empty()) vecOut.push_back(std::move(current));
      current = Sentence();
      continue;
    }
    const size_t nTab = sLine.find('\t');
    const size_t nTab2 = nTab == std::string::npos ? nTab : sLine.find('\t', nTab + 1);
    current.vecWords.push_back(sLine.substr(0, nTab));
    // A line with no tab gets an empty tag; with one tab, nTab2 is npos and the tag runs to the
    // end of the line.
    current.vecTags.push_back(nTab == std::string::npos ? "" : sLine.substr(nTab + 1, nTab2 - nTab - 1));
    int nLabel = -1;
    if (nTab2 != std::string::npos) {
      // atoi reads text that is not a number as 0, so such a label becomes 0.
      nLabel = atoi(sLine.c_str() + nTab2 + 1);
      if (nLabel < 0 || nLabel >= kEntityLabels) {
        sError = std::string(sFilename) + ":" + std::to_string(nLine) + ": label out of range";
        fclose(fp);
        return false;
      }
    }
    current.vecLabels.push_back(nLabel);
  }
  if (!current.vecWords.empty()) vecOut.push_back(std::move(current));
  // Checks ferror after the loop, so a read error that looked like EOF makes the call fail.
  const bool bOk = !ferror(fp);
  fclose(fp);
  if (!bOk) sError = std::string("cannot read ") + sFilename;
  return bOk;
}
