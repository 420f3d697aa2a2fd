// The few file operations the classification library needs, with the same
// meaning on POSIX systems and on Windows. On Windows a name is taken as
// UTF-8 when bUtf8Names is set and converted to the system's wide names;
// otherwise it is passed on in the ANSI code page, as the C library does.
#ifndef KAVEL_CLASSIFIER_PLATFORM_FILE_H_
#define KAVEL_CLASSIFIER_PLATFORM_FILE_H_

#include <cstdio>
#include <string>

namespace kaveltc {

// fopen() with a binary mode ("rb", "wb"); nullptr on failure.
std::FILE* OpenFileStream(const std::string& sName, const char* sMode, bool bUtf8Names);
// Replaces sTo by sFrom, also when sTo exists. False on failure.
bool RenameOver(const std::string& sFrom, const std::string& sTo, bool bUtf8Names);
bool RemoveFile(const std::string& sName, bool bUtf8Names);
// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& sName, bool bUtf8Names, std::string* pText);
// The next line of a text table read by ReadWholeFile, from *pPos on:
// without its line end ("\n" or "\r\n"), skipping blank lines and lines
// starting with "#". *pLine counts every line read, skipped ones included, so
// messages can name it. False at the end of the text.
bool NextTableLine(const std::string& sText, size_t* pPos, int* pLine, std::string* pOut);
// A number that tells this process from others, for temporary names.
long ProcessId();

}  // namespace kaveltc

#endif  // KAVEL_CLASSIFIER_PLATFORM_FILE_H_
