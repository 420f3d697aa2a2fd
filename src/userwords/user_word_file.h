// Files of a user's own words.
//
// One entry a line, its fields separated by blanks or tabs:
//   word                 the tag is the caller's default ("n" for the engine)
//   word tag             a tag: a letter, then letters, digits or "_"
//   word freq            a frequency: a whole number
//   word freq tag
// Blank lines are skipped; a carriage return before the line break is not
// part of the line. A line that fits none of these forms, a word with
// bytes that are not text in the file's encoding or with a character GBK
// lacks, and a word or tag that is too long are bad lines: each is reported
// with its number and reason, and nothing is made of it.
//
// Words come back in GBK, the engine's own encoding, whatever the file's.
#ifndef KAVEL_USERWORDS_USER_WORD_FILE_H_
#define KAVEL_USERWORDS_USER_WORD_FILE_H_

#include <cstddef>
#include <string>
#include <vector>

// Encodings of a user-word file.
enum class UserWordCode {
  kUtf8,   // a leading byte-order mark is skipped
  kGbk,
  kBig5,
  kGuess,  // UTF-8 when the whole file is valid UTF-8, else GBK
};

// The file encoding that goes with an engine encoding code: 0 GBK, 2 BIG5,
// -1 recognised, any other UTF-8.
UserWordCode UserWordCodeOf(int nEngineCode);

// The name of an encoding as messages give it ("UTF-8", "GBK", "BIG5").
const char* UserWordCodeName(UserWordCode nCode);

// Longest word and tag accepted, in GBK bytes.
constexpr size_t kMaxUserWordBytes = 200;
constexpr size_t kMaxUserTagBytes = 39;

struct UserWordEntry {
  std::string sWord;  // GBK, not empty
  std::string sTag;   // empty when the line gives none
  long nFreq = -1;    // -1 when the line gives none
  int nLine = 0;      // 1 for the first line
};

struct UserWordBadLine {
  int nLine = 0;
  std::string sReason;  // e.g. "more than three fields"
};

struct UserWordFile {
  UserWordCode nCode = UserWordCode::kUtf8;  // the encoding read (kGuess decided)
  std::vector<UserWordEntry> vecEntries;
  std::vector<UserWordBadLine> vecBadLines;
  std::string sError;  // why the file could not be read; empty when it was
};

// Reads a whole user-word file. False with pOut->sError set ("No such file
// or directory", "is a directory", "is UTF-16; save it as UTF-8") when the
// file cannot be read; bad lines do not make it fail.
bool ReadUserWordFile(const char* sFilename, UserWordCode nCode, UserWordFile* pOut);

enum class UserWordLine { kEntry, kBlank, kBad };

// Parses one line (without its line break) in the given encoding (kGuess is
// taken as UTF-8). kBad leaves the reason in *psReason.
UserWordLine ParseUserWordLine(const char* pLine, size_t nLen, UserWordCode nCode,
                               UserWordEntry* pEntry, std::string* psReason);

// "line N: reason" for a bad line, the form programs print.
std::string DescribeBadLine(const UserWordBadLine& bad);

#endif  // KAVEL_USERWORDS_USER_WORD_FILE_H_
