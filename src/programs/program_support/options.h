// Command-line pieces the programs share: encoding names, whole numbers in a
// range, and usage errors that name the offending option first.
#ifndef KAVEL_PROGRAMS_PROGRAM_SUPPORT_OPTIONS_H_
#define KAVEL_PROGRAMS_PROGRAM_SUPPORT_OPTIONS_H_

#include <string>

// The engine code of an encoding given to -e: a name ("utf8", "utf-8",
// "gbk", "big5", "auto"; any case) or a code from -1 to 4. False for
// anything else.
bool ParseEncodingName(const std::string& sValue, int* pnCode);

// The message of a bad -e value, listing what is accepted.
std::string EncodingError(const std::string& sOption, const std::string& sValue);

// A whole number from nLow to nHigh, the whole of sValue; false otherwise.
bool ParseWholeNumber(const std::string& sValue, long nLow, long nHigh, long* pnOut);

// "OPTION needs a number from LOW to HIGH, not "VALUE"" (or "... needs a
// value" when the value is missing).
std::string RangeError(const std::string& sOption, const std::string& sValue, bool bMissing,
                       long nLow, long nHigh);

// Writes "PROGRAM: MESSAGE", a blank line and the usage to standard error;
// returns the usage-error status 2.
int UsageError(const char* sProgram, const std::string& sMessage, const char* sUsage);

#endif  // KAVEL_PROGRAMS_PROGRAM_SUPPORT_OPTIONS_H_
