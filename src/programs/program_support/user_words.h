// The --user-dict option of the programs: files of the user's own words
// loaded into the engine's user dictionary before any text is processed.
#ifndef KAVEL_PROGRAMS_PROGRAM_SUPPORT_USER_WORDS_H_
#define KAVEL_PROGRAMS_PROGRAM_SUPPORT_USER_WORDS_H_

#include <string>
#include <vector>

// Loads each file ("word freq tag" lines) in the engine encoding nEncoding
// into the started engine. Every bad line is reported on standard error as
// "PROGRAM: FILE: line N: reason (skipped)". False, after a message naming
// the file and the reason, when a file cannot be read.
bool LoadUserWordFiles(const char* sProgram, const std::vector<std::string>& vecFiles,
                       int nEncoding);

#endif  // KAVEL_PROGRAMS_PROGRAM_SUPPORT_USER_WORDS_H_
