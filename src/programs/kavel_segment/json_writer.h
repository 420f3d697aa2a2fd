// A small writer of JSON text into a string, for the program's records.
// It keeps no tree: values are appended as they come, so a record costs
// only the bytes it writes.
#ifndef KAVEL_PROGRAMS_KAVEL_SEGMENT_JSON_WRITER_H_
#define KAVEL_PROGRAMS_KAVEL_SEGMENT_JSON_WRITER_H_

#include <cstddef>
#include <string>

// Appends the JSON string literal (quotes included) of nLen bytes of UTF-8.
// Quotes, backslashes and control characters are escaped; a malformed byte
// becomes U+FFFD, so the output is always valid UTF-8 and valid JSON.
void AppendJsonString(const char* pText, size_t nLen, std::string& sOut);

// Appends a decimal integer.
void AppendJsonInt(long long nValue, std::string& sOut);

#endif  // KAVEL_PROGRAMS_KAVEL_SEGMENT_JSON_WRITER_H_
