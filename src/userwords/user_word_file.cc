/*
 * Reads a user-word file and turns each line into either a GBK word entry or a numbered bad-line
 * reason. ReadUserWordFile loads the whole file and rejects UTF-16 byte-order marks. It settles
 * kGuess by testing whether every byte sequence decodes as UTF-8, skips a UTF-8 byte-order mark,
 * then hands each '\n'-delimited line to ParseUserWordLine. That splits the line into
 * blank-separated fields, converts the word through FieldToGbk and classifies any remaining fields
 * as frequency or tag. Results collect in the caller's UserWordFile, which is reset first.
 */
#include "userwords/user_word_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "encoding/code_table.h"
#include "encoding/unicode_convert.h"

namespace {
// CR and LF are absent here: trailing ones are stripped before the split, and any left inside a
// field are rejected later as control characters.
bool IsFieldBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Appends the GBK form of a code point; false when GBK lacks it.
bool AppendGbk(uint32_t nCodePoint, std::string& sOut) {
  // ASCII is the same byte in GBK, so it needs no table lookup.
  if (nCodePoint < 0x80) {
    sOut.push_back(static_cast<char>(nCodePoint));
    return true;
  }
  // Code points above 0xFFFF are never looked up and count as missing from GBK.
  if (nCodePoint > 0xFFFF) return false;
  const unsigned short nGbk = CodeTable()[nCodePoint];
  if (nGbk < 0x100) return false;  // none, or the single-byte euro sign
  sOut.push_back(static_cast<char>(nGbk >> 8));
  sOut.push_back(static_cast<char>(nGbk & 0xFF));
  return true;
}

std::string CodePointName(uint32_t nCodePoint) {
  char sName[16];
  // Upper-case hex padded to four digits, so a tab (9) becomes "U+0009".
  snprintf(sName, sizeof(sName), "U+%04X", static_cast<unsigned>(nCodePoint));
  return sName;
}

// The GBK form of one field; false with the reason when a byte is not text
// in the encoding or a character has no GBK form.
bool FieldToGbk(const char* p, size_t nLen, UserWordCode nCode, std::string& sOut,
                std::string& sReason) {
  sOut.clear();
  const unsigned char* q = reinterpret_cast<const unsigned char*>(p);
  size_t i = 0;
  while (i < nLen) {
    uint32_t nCodePoint = 0;
    size_t nChar = 0;
    if (q[i] < 0x80) {
      nCodePoint = q[i];
      nChar = 1;
    } else if (nCode == UserWordCode::kGbk || nCode == UserWordCode::kBig5) {
      // Both bytes must lie inside the field and form a valid pair; otherwise nChar stays 0 and
      // the field is rejected below.
      if (i + 1 < nLen && IsDoubleBytePair(q[i], q[i + 1])) {
        const unsigned short* pTable =
            nCode == UserWordCode::kGbk ? GbkToUnicodeTable() : Big5ToUnicodeTable();
        nCodePoint = pTable[DoubleByteIndex(q[i], q[i + 1])];
        // A table entry of 0 means the pair maps to no character, which is treated like an invalid
        // pair.
        nChar = nCodePoint != 0 ? 2 : 0;
      }
    } else {
      nChar = DecodeUtf8Char(q + i, nLen - i, &nCodePoint);
    }
    if (nChar == 0) {
      sReason = std::string("is not valid ") + UserWordCodeName(nCode);
      return false;
    }
    // Tested on the decoded code point, so a control character is caught whatever the encoding.
    if (nCodePoint < 0x20 || nCodePoint == 0x7F) {
      sReason = "holds the control character " + CodePointName(nCodePoint);
      return false;
    }
    // GBK pairs are copied byte for byte instead of being looked up back from the code point; BIG5
    // and UTF-8 characters go through AppendGbk.
    if (nCode == UserWordCode::kGbk && nChar == 2) {
      sOut.append(p + i, 2);  // GBK as it stands
    } else if (!AppendGbk(nCodePoint, sOut)) {
      sReason = "holds " + CodePointName(nCodePoint) + ", a character GBK lacks";
      return false;
    }
    i += nChar;
  }
  return true;
}

bool IsFrequency(const std::string& sField) {
  // At most nine digits, so the value (at most 999999999) fits in a long; a sign fails the digit
  // test, so "-1" or "+5" is not a frequency.
  if (sField.empty() || sField.size() > 9) return false;
  for (char c : sField)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsTag(const std::string& sField) {
  if (sField.empty() || sField.size() > kMaxUserTagBytes) return false;
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!isLetter(sField[0])) return false;
  for (char c : sField)
    if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  return true;
}

// Quotes a field for a message, shortened when long.
std::string Quoted(const std::string& sField) {
  // Fields longer than 40 bytes keep their first 40 bytes followed by "...".
  return "\"" + (sField.size() > 40 ? sField.substr(0, 40) + "..." : sField) + "\"";
}

// ASCII bytes pass directly; any other byte must start a sequence DecodeUtf8Char accepts, and a
// zero length returns false. An empty text counts as valid.
bool IsValidUtf8(const std::string& sText) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(sText.data());
  size_t nLeft = sText.size();
  while (nLeft > 0) {
    uint32_t nCodePoint = 0;
    const size_t nChar = *p < 0x80 ? 1 : DecodeUtf8Char(p, nLeft, &nCodePoint);
    if (nChar == 0) return false;
    p += nChar;
    nLeft -= nChar;
  }
  return true;
}

bool ReadWhole(const char* sFilename, std::string& sText, std::string& sError) {
  FILE* fp = fopen(sFilename, "rb");
  if (fp == nullptr) {
    sError = strerror(errno);
    return false;
  }
  struct stat info;
  // Opening a directory for reading can succeed, so it is caught here with fstat instead of
  // surfacing as a read error.
  if (fstat(fileno(fp), &info) == 0 && S_ISDIR(info.st_mode)) {
    fclose(fp);
    sError = "is a directory";
    return false;
  }
  char buffer[65536];
  size_t nRead;
  while ((nRead = fread(buffer, 1, sizeof(buffer), fp)) > 0) sText.append(buffer, nRead);
  const bool bFailed = ferror(fp) != 0;
  // errno is saved before fclose, which may change it; EIO is reported when the read error left
  // errno at 0.
  const int nError = errno;
  fclose(fp);
  if (bFailed) sError = strerror(nError != 0 ? nError : EIO);
  return !bFailed;
}
}  // namespace

// Engine codes 1, 3, 4 and any other unlisted value all map to UTF-8.
UserWordCode UserWordCodeOf(int nEngineCode) {
  switch (nEngineCode) {
    case 0:
      return UserWordCode::kGbk;
    case 2:
      return UserWordCode::kBig5;
    case -1:
      return UserWordCode::kGuess;
    default:
      return UserWordCode::kUtf8;
  }
}

// kGuess also yields "UTF-8", matching how ParseUserWordLine treats it.
const char* UserWordCodeName(UserWordCode nCode) {
  switch (nCode) {
    case UserWordCode::kGbk:
      return "GBK";
    case UserWordCode::kBig5:
      return "BIG5";
    default:
      return "UTF-8";
  }
}

UserWordLine ParseUserWordLine(const char* pLine, size_t nLen, UserWordCode nCode,
                               UserWordEntry* pEntry, std::string* psReason) {
  if (nCode == UserWordCode::kGuess) nCode = UserWordCode::kUtf8;
  while (nLen > 0 && (pLine[nLen - 1] == '\r' || pLine[nLen - 1] == '\n')) --nLen;
  std::vector<std::string> vecFields;
  // Runs of blanks collapse, so leading, trailing or doubled blanks create no empty fields; a line
  // of only blanks yields none and is kBlank.
  for (size_t i = 0; i < nLen;) {
    while (i < nLen && IsFieldBlank(pLine[i])) ++i;
    const size_t nStart = i;
    while (i < nLen && !IsFieldBlank(pLine[i])) ++i;
    if (i > nStart) vecFields.emplace_back(pLine + nStart, i - nStart);
  }
  if (vecFields.empty()) return UserWordLine::kBlank;
  const auto bad = [&](const std::string& sReason) {
    *psReason = sReason;
    return UserWordLine::kBad;
  };
  if (vecFields.size() > 3) return bad("more than three fields (word freq tag)");
  UserWordEntry entry;
  std::string sReason;
  if (!FieldToGbk(vecFields[0].data(), vecFields[0].size(), nCode, entry.sWord, sReason))
    return bad("the word " + sReason);
  // The limit is applied after conversion: a three-byte UTF-8 Chinese character counts as 2 bytes
  // here.
  if (entry.sWord.size() > kMaxUserWordBytes) return bad("the word is too long");
  if (vecFields.size() == 3) {
    if (!IsFrequency(vecFields[1]))
      return bad(Quoted(vecFields[1]) + " is not a frequency (a whole number)");
    if (!IsTag(vecFields[2])) return bad(Quoted(vecFields[2]) + " is not a tag");
    entry.nFreq = strtol(vecFields[1].c_str(), nullptr, 10);
    entry.sTag = vecFields[2];
  } else if (vecFields.size() == 2) {
    // The frequency test runs first; since a tag must start with a letter, "500" is always a
    // frequency and "n500" always a tag.
    if (IsFrequency(vecFields[1])) {
      entry.nFreq = strtol(vecFields[1].c_str(), nullptr, 10);
    } else if (IsTag(vecFields[1])) {
      entry.sTag = vecFields[1];
    } else {
      return bad(Quoted(vecFields[1]) + " is neither a frequency nor a tag");
    }
  }
  *pEntry = std::move(entry);
  // pEntry is written only on this path; on kBad and kBlank it keeps its previous value.
  return UserWordLine::kEntry;
}

bool ReadUserWordFile(const char* sFilename, UserWordCode nCode, UserWordFile* pOut) {
  *pOut = UserWordFile();
  if (sFilename == nullptr || sFilename[0] == 0) {
    pOut->sError = "no file name";
    return false;
  }
  std::string sText;
  if (!ReadWhole(sFilename, sText, pOut->sError)) return false;
  // UTF-16 is recognised only by a byte-order mark at the start, in either byte order.
  if (sText.size() >= 2 && ((sText[0] == '\xFF' && sText[1] == '\xFE') ||
                            (sText[0] == '\xFE' && sText[1] == '\xFF'))) {
    pOut->sError = "is UTF-16; save it as UTF-8";
    return false;
  }
  // One invalid sequence anywhere in the file makes every line be read as GBK.
  if (nCode == UserWordCode::kGuess)
    nCode = IsValidUtf8(sText) ? UserWordCode::kUtf8 : UserWordCode::kGbk;
  pOut->nCode = nCode;
  size_t nPos = 0;
  // The byte-order mark is skipped only when the encoding is UTF-8, whether given or guessed.
  if (nCode == UserWordCode::kUtf8 && sText.compare(0, 3, "\xEF\xBB\xBF") == 0) nPos = 3;
  int nLine = 0;
  while (nPos < sText.size()) {
    size_t nEnd = sText.find('\n', nPos);
    if (nEnd == std::string::npos) nEnd = sText.size();
    ++nLine;
    UserWordEntry entry;
    std::string sReason;
    switch (ParseUserWordLine(sText.data() + nPos, nEnd - nPos, nCode, &entry, &sReason)) {
      case UserWordLine::kEntry:
        entry.nLine = nLine;
        pOut->vecEntries.push_back(std::move(entry));
        break;
      case UserWordLine::kBad:
        pOut->vecBadLines.push_back({nLine, sReason});
        break;
      case UserWordLine::kBlank:
        break;
    }
    nPos = nEnd + 1;
  }
  return true;
}

std::string DescribeBadLine(const UserWordBadLine& bad) {
  return "line " + std::to_string(bad.nLine) + ": " + bad.sReason;
}
