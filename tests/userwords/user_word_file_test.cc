// Reading files of the user's own words: the line forms, the bad lines and
// the encodings.
#include "userwords/user_word_file.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "common/test_files.h"

namespace {

// Words come back in GBK whatever the input code, a missing frequency is -1 and a missing tag is
// empty. A second field is a frequency only when it is a whole number not below zero, otherwise a
// tag; with three fields it must be the frequency.
TEST(UserWordLineTest, FormsAndBadLines) {
  struct Case {
    const char* sLine;
    const char* sWord;  // null: not an entry
    const char* sTag;
    long nFreq;
    const char* sReason;  // part of the reason of a bad line
  } cases[] = {
      {"微博", "\xCE\xA2\xB2\xA9", "", -1, nullptr},
      {"微博 nz", "\xCE\xA2\xB2\xA9", "nz", -1, nullptr},
      {"微博 100", "\xCE\xA2\xB2\xA9", "", 100, nullptr},
      {"  微博\t100\tnz_1 \r", "\xCE\xA2\xB2\xA9", "nz_1", 100, nullptr},
      {"", nullptr, nullptr, 0, nullptr},
      {" \t\r", nullptr, nullptr, 0, nullptr},
      {"微博 100 nz x", nullptr, nullptr, 0, "more than three fields"},
      {"微博 nz 100", nullptr, nullptr, 0, "\"nz\" is not a frequency"},
      {"微博 1.5 nz", nullptr, nullptr, 0, "\"1.5\" is not a frequency"},
      {"微博 -3", nullptr, nullptr, 0, "neither a frequency nor a tag"},
      {"微博 100 名词", nullptr, nullptr, 0, "is not a tag"},
      {"\xB0\xA2\xC0\xEF n", nullptr, nullptr, 0, "is not valid UTF-8"},
      {"😀 n", nullptr, nullptr, 0, "GBK lacks"},
      {"a\x01" "b", nullptr, nullptr, 0, "control character"},
  };
  for (const Case& c : cases) {
    UserWordEntry entry;
    std::string sReason;
    const UserWordLine nKind =
        ParseUserWordLine(c.sLine, strlen(c.sLine), UserWordCode::kUtf8, &entry, &sReason);
    // Each case is one of three kinds: an entry with its fields, a blank line, or a bad line whose
    // reason contains the given words.
    if (c.sWord != nullptr) {
      ASSERT_EQ(nKind, UserWordLine::kEntry) << c.sLine << ": " << sReason;
      EXPECT_EQ(entry.sWord, c.sWord) << c.sLine;
      EXPECT_EQ(entry.sTag, c.sTag) << c.sLine;
      EXPECT_EQ(entry.nFreq, c.nFreq) << c.sLine;
    } else if (c.sReason == nullptr) {
      EXPECT_EQ(nKind, UserWordLine::kBlank) << c.sLine;
    } else {
      ASSERT_EQ(nKind, UserWordLine::kBad) << c.sLine;
      EXPECT_NE(sReason.find(c.sReason), std::string::npos) << c.sLine << ": " << sReason;
    }
  }
  UserWordEntry entry;
  std::string sReason;
  // A word two bytes over kMaxUserWordBytes makes the line bad.
  const std::string sLong(kMaxUserWordBytes + 2, 'a');
  EXPECT_EQ(ParseUserWordLine(sLong.data(), sLong.size(), UserWordCode::kUtf8, &entry, &sReason),
            UserWordLine::kBad);
}

TEST(UserWordFileTest, LinesAreNumberedAndEncodingsRead) {
  ScopedTempDir dir;
  // A byte-order mark, CRLF lines, a blank line and a bad line.
  WriteAll(dir.Path("utf8.txt"), "\xEF\xBB\xBF微博 nz\r\n\r\n阿里巴巴 100 nt\r\n坏 1 2 3\r\n云计算");
  UserWordFile file;
  ASSERT_TRUE(ReadUserWordFile(dir.Path("utf8.txt").c_str(), UserWordCode::kUtf8, &file));
  ASSERT_EQ(file.vecEntries.size(), 3u);
  EXPECT_EQ(file.vecEntries[0].sWord, "\xCE\xA2\xB2\xA9");
  EXPECT_EQ(file.vecEntries[1].nLine, 3);
  EXPECT_EQ(file.vecEntries[1].sTag, "nt");
  EXPECT_EQ(file.vecEntries[2].nLine, 5);
  ASSERT_EQ(file.vecBadLines.size(), 1u);
  EXPECT_EQ(DescribeBadLine(file.vecBadLines[0]), "line 4: more than three fields (word freq tag)");

  // GBK (微博 nz, 阿里巴巴) read as GBK, recognised, and wrongly as UTF-8.
  WriteAll(dir.Path("gbk.txt"), "\xCE\xA2\xB2\xA9 nz\n\xB0\xA2\xC0\xEF\xB0\xCD\xB0\xCD\n");
  // The same UserWordFile is read again each time, and the counts show it holds only the latest
  // file. With kGuess, nCode reports the code the reader settled on.
  for (UserWordCode nCode : {UserWordCode::kGbk, UserWordCode::kGuess}) {
    ASSERT_TRUE(ReadUserWordFile(dir.Path("gbk.txt").c_str(), nCode, &file));
    EXPECT_EQ(file.nCode, UserWordCode::kGbk);
    ASSERT_EQ(file.vecEntries.size(), 2u);
    EXPECT_EQ(file.vecEntries[1].sWord, "\xB0\xA2\xC0\xEF\xB0\xCD\xB0\xCD");
  }
  // Read as UTF-8 the GBK bytes are invalid, so both lines go to vecBadLines.
  ASSERT_TRUE(ReadUserWordFile(dir.Path("gbk.txt").c_str(), UserWordCode::kUtf8, &file));
  EXPECT_TRUE(file.vecEntries.empty());
  EXPECT_EQ(file.vecBadLines.size(), 2u);
  // BIG5 微博 comes back in GBK.
  WriteAll(dir.Path("big5.txt"), "\xB7\x4C\xB3\xD5 nz\n");
  // The BIG5 line comes out as the same GBK bytes as the UTF-8 one above.
  ASSERT_TRUE(ReadUserWordFile(dir.Path("big5.txt").c_str(), UserWordCode::kBig5, &file));
  ASSERT_EQ(file.vecEntries.size(), 1u);
  EXPECT_EQ(file.vecEntries[0].sWord, "\xCE\xA2\xB2\xA9");
}

TEST(UserWordFileTest, UnreadableFilesSayWhy) {
  ScopedTempDir dir;
  // The file starts with the bytes FF FE, and the reader must refuse it with a message naming
  // UTF-16.
  WriteAll(dir.Path("utf16.txt"), std::string("\xFF\xFE\x2E\x5FY\x53", 6));
  const struct {
    std::string sName;
    const char* sError;
  } cases[] = {
      {dir.Path("missing.txt"), "No such file"},
      {dir.Dir(), "is a directory"},
      {dir.Path("utf16.txt"), "UTF-16"},
      {"", "no file name"},
  };
  // Every failure returns false and explains itself in sError.
  for (const auto& c : cases) {
    UserWordFile file;
    EXPECT_FALSE(ReadUserWordFile(c.sName.c_str(), UserWordCode::kUtf8, &file)) << c.sName;
    EXPECT_NE(file.sError.find(c.sError), std::string::npos) << c.sName << ": " << file.sError;
  }
  UserWordFile file;
  // A null name fails too.
  EXPECT_FALSE(ReadUserWordFile(nullptr, UserWordCode::kUtf8, &file));
}

}  // namespace
