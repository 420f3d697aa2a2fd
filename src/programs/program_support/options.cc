/*
 * Parses command-line values the programs share and builds the messages reporting bad ones.
 * ParseEncodingName falls back to ParseWholeNumber, and UsageError prints any such message above
 * the usage.
 */
#include "programs/program_support/options.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

bool ParseEncodingName(const std::string& sValue, int* pnCode) {
  std::string sName;
  // tolower gets the byte as unsigned char, since a negative char value is undefined for it.
  for (char c : sValue) sName.push_back(static_cast<char>(tolower(static_cast<unsigned char>(c))));
  if (sName == "utf8" || sName == "utf-8") {
    *pnCode = 1;
  } else if (sName == "gbk" || sName == "gb2312" || sName == "cp936") {
    *pnCode = 0;
  } else if (sName == "big5") {
    *pnCode = 2;
  } else if (sName == "auto") {
    *pnCode = -1;
  } else {
    long nCode = 0;
    // The number is read from sValue as given, in the same -1 to 4 range that EncodingError names.
    if (!ParseWholeNumber(sValue, -1, 4, &nCode)) return false;
    *pnCode = static_cast<int>(nCode);
  }
  return true;
}

std::string EncodingError(const std::string& sOption, const std::string& sValue) {
  return sOption + " needs utf8, gbk, big5, auto or an engine code from -1 to 4, not \"" +
         sValue + "\"";
}

bool ParseWholeNumber(const std::string& sValue, long nLow, long nHigh, long* pnOut) {
  // strtol returns 0 for an empty string without consuming anything, so empty is rejected first.
  if (sValue.empty()) return false;
  char* pEnd = nullptr;
  const long n = strtol(sValue.c_str(), &pEnd, 10);
  // Any text after the number, as in "3x", fails. *pnOut is written only on success.
  if (*pEnd != 0 || n < nLow || n > nHigh) return false;
  *pnOut = n;
  return true;
}

std::string RangeError(const std::string& sOption, const std::string& sValue, bool bMissing,
                       long nLow, long nHigh) {
  std::string sMessage = sOption + " needs a number from " + std::to_string(nLow) + " to " +
                         std::to_string(nHigh);
  if (!bMissing) sMessage += ", not \"" + sValue + "\"";
  return sMessage;
}

int UsageError(const char* sProgram, const std::string& sMessage, const char* sUsage) {
  fprintf(stderr, "%s: %s\n\n%s", sProgram, sMessage.c_str(), sUsage);
  return 2;
}
