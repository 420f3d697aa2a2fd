/*
 * Loads user word files into the engine in order and stops at the first file the engine rejects.
 * Each file's skipped lines are reported one by one, or as a single hint when most look
 * undecodable.
 */
#include "programs/program_support/user_words.h"

#include <cstdio>

#include "engine/kavel.h"

bool LoadUserWordFiles(const char* sProgram, const std::vector<std::string>& vecFiles,
                       int nEncoding) {
  for (const std::string& sFile : vecFiles) {
    std::vector<std::string> vecBadLines;
    if (KAVEL_AddUserWordFile(sFile.c_str(), nEncoding, &vecBadLines) < 0) {
      fprintf(stderr, "%s: %s\n", sProgram, KAVEL_GetLastErrorMsg());
      return false;
    }
    // A file in another encoding: one hint instead of a message per line.
    size_t nUndecodable = 0;
    // Only the engine's messages about undecodable text or GBK gaps count as signs of a wrong
    // encoding.
    for (const std::string& sBad : vecBadLines)
      if (sBad.find(" is not valid ") != std::string::npos ||
          sBad.find("GBK lacks") != std::string::npos)
        ++nUndecodable;
    // The hint needs more than 3 such lines making up at least half the bad ones. With 4 of 8 the
    // hint replaces all 8 messages, while 3 of 3 lists each line.
    if (nUndecodable > 3 && nUndecodable * 2 >= vecBadLines.size()) {
      fprintf(stderr,
              "%s: %s: %zu lines are not valid in the chosen encoding and were skipped; "
              "-e 0 reads GBK, -e 2 BIG5, -e -1 recognises the encoding\n",
              sProgram, sFile.c_str(), nUndecodable);
      continue;
    }
    for (const std::string& sBad : vecBadLines)
      fprintf(stderr, "%s: %s: %s (skipped)\n", sProgram, sFile.c_str(), sBad.c_str());
  }
  return true;
}
