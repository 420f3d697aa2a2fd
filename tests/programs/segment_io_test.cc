// The program's input and output pieces on their own: reading lines in
// bounded pieces, byte-order marks, safe cuts, output conversion and JSON.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "common/test_files.h"
#include "encoding/code_table.h"
#include "programs/kavel_segment/json_writer.h"
#include "programs/kavel_segment/line_reader.h"
#include "programs/kavel_segment/text_bridge.h"

namespace {

// Writes the input to a temporary file and reads it back with LineReader until Next returns false;
// the reader must not report a failure.
std::vector<InputPiece> ReadPieces(const std::string& sInput, ReaderMode mode = ReaderMode()) {
  ScopedTempDir dir;
  WriteAll(dir.Path("in"), sInput);
  FILE* fp = fopen(dir.Path("in").c_str(), "rb");
  LineReader reader(fp, mode);
  std::vector<InputPiece> vecPieces;
  InputPiece piece;
  while (reader.Next(piece)) vecPieces.push_back(piece);
  EXPECT_FALSE(reader.Failed());
  fclose(fp);
  return vecPieces;
}

// The lines of the pieces, joined back.
std::vector<std::string> Lines(const std::vector<InputPiece>& vecPieces) {
  std::vector<std::string> vecLines;
  std::string sLine;
  for (const InputPiece& piece : vecPieces) {
    // Pieces of one line must arrive in order with no gap: each offset equals the bytes of that
    // line gathered so far, starting at 0.
    EXPECT_EQ(piece.nOffset, static_cast<long long>(sLine.size()));
    EXPECT_LE(piece.sText.size(), kPieceBytes);
    sLine += piece.sText;
    if (piece.bLineEnd) {
      // Line numbers start at 1 and count only pieces that end a line.
      EXPECT_EQ(piece.nLine, static_cast<long>(vecLines.size() + 1));
      vecLines.push_back(sLine);
      sLine.clear();
    }
  }
  // Input always ends on a finished line: "c" at the end without a newline is still delivered with
  // bLineEnd set.
  EXPECT_EQ(sLine, "");
  return vecLines;
}

TEST(LineReaderTest, LinesEndsAndByteOrderMarks) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Lines(ReadPieces("a\nb\r\n\nc")), (V{"a", "b", "", "c"}));
  // Only the CR directly before the LF is dropped, so a second CR stays in the line.
  EXPECT_EQ(Lines(ReadPieces("a\r\r\n")), (V{"a\r"}));
  // A NUL byte is kept inside the line rather than ending it.
  EXPECT_EQ(Lines(ReadPieces(std::string("x\0y\n", 4))), (V{std::string("x\0y", 3)}));
  EXPECT_EQ(Lines(ReadPieces("")), V{});
  // A UTF-8 byte-order mark is dropped from the start of the first line.
  EXPECT_EQ(Lines(ReadPieces("\xEF\xBB\xBF" "ab\n")), (V{"ab"}));
  // UTF-16 with a mark (either order) is decoded whole: every line arrives.
  const std::string sLe("\xFF\xFE" "A\0\n\0" "\x2D\x4E\x3D\xD8\x00\xDE\n\0" "B\0", 16);
  const std::vector<InputPiece> vecLe = ReadPieces(sLe);
  EXPECT_EQ(Lines(vecLe), (V{"A", "中😀", "B"}));
  EXPECT_TRUE(vecLe[0].bFromUtf16);
  // Big-endian input works too, and a unit cut off at the end of the input still gives a line of
  // its own.
  EXPECT_EQ(Lines(ReadPieces(std::string("\xFE\xFF\0A\0\n\xD8\x3D", 8))), (V{"A", "\xEF\xBF\xBD"}));
  // Where the user named a double-byte encoding, the bytes are left alone.
  ReaderMode gbk;
  // With double-byte cutting and both mark options off, bytes that would otherwise read as a
  // UTF-16 mark stay in the text.
  gbk.nCut = ReaderMode::kDoubleByte;
  gbk.bUtf8Bom = gbk.bUtf16 = false;
  EXPECT_EQ(Lines(ReadPieces("\xFF\xFE" "a\n", gbk)), (V{"\xFF\xFE" "a"}));
}

TEST(LineReaderTest, LongLinesComeInBoundedPiecesCutAtSafePlaces) {
  std::string sSentence = "这是一个很长的句子，";
  std::string sLine;
  while (sLine.size() < 3 * kPieceBytes) sLine += sSentence + "它还没有结束。";
  std::string sNoBreak;
  // 200000 three-byte characters with no punctuation, so this line can only be cut between
  // characters.
  for (int k = 0; k < 200000; ++k) sNoBreak += "啊";
  const std::vector<InputPiece> vecPieces = ReadPieces(sLine + "\n" + sNoBreak + "\nend\n");
  EXPECT_EQ(Lines(vecPieces), (std::vector<std::string>{sLine, sNoBreak, "end"}));
  ASSERT_GT(vecPieces.size(), 6u);
  // The first line is cut after its sentence ends, the second between whole
  // characters.
  for (const InputPiece& piece : vecPieces) {
    if (piece.nLine == 1 && !piece.bLineEnd) EXPECT_EQ(piece.sText.substr(piece.sText.size() - 3), "。");
    if (piece.nLine == 2) EXPECT_EQ(piece.sText.size() % 3, 0u);
  }
}

TEST(SafeCutTest, PrefersSentenceEndsThenMarksThenClassChanges) {
  const struct {
    std::string sText;
    size_t nLimit;
    ReaderMode::Cut nCut;
    size_t nExpected;
  } cases[] = {
      {"aaaa。bb，cc", 13, ReaderMode::kUtf8, 7},
      {"aaaa，bbbbbb", 13, ReaderMode::kUtf8, 7},
      {"aaaaaaaa中中中", 14, ReaderMode::kUtf8, 8},
      {"中中中中中中", 10, ReaderMode::kUtf8, 9},
      {"\xD6\xD0\xD6\xD0\xA1\xA3\xD6\xD0\xD6", 9, ReaderMode::kDoubleByte, 6},
      {"\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0\xD6", 9, ReaderMode::kDoubleByte, 8},
      {"\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0\xD6", 9, ReaderMode::kDetect, 8},
      {"中中中中中中", 10, ReaderMode::kDetect, 9},
  };
  // With a limit of 13, "aaaa。bb，cc" is cut at 7, after the full stop, even though the comma
  // ending at 12 also fits; "aaaaaaaa中中中" with 14 is cut at 8, where ASCII turns into Chinese;
  // "中中中中中中" with 10 gives 9, three whole characters.
  for (const auto& c : cases)
    EXPECT_EQ(SafeCut(c.sText.data(), c.nLimit, c.nCut), c.nExpected) << c.sText;
}

TEST(TextBridgeTest, OutputKeepsEveryCharacterAndMarksWhatIsNotText) {
  const std::string kFffd = "\xEF\xBF\xBD";
  const struct {
    std::string sInput;
    TextCode nCode;
    std::string sUtf8;
  } cases[] = {
      {"a中😀\xE2\x80\xA2", TextCode::kUtf8, "a中😀•"},
      {"a\xFF" "b\xE4\xB8", TextCode::kUtf8, "a" + kFffd + "b" + kFffd + kFffd},
      {"\xD6\xD0\x80\xFF", TextCode::kGbk, "中€" + kFffd},
      {"\x81\x30" "a\xFF\xFF", TextCode::kGbk, kFffd + "0a" + kFffd + kFffd},
      {"\xA4\xA4" "a", TextCode::kBig5, "中a"},
      {std::string("\x2D\x4E\x3D\xD8\x00\xDE\x00\xDC", 8), TextCode::kUtf16Le, "中😀" + kFffd},
  };
  for (const auto& c : cases) {
    std::string sOut;
    // Each case checks the UTF-8 that AppendUtf8 produces from input in the given encoding, with
    // the replacement character kFffd wherever the expected value has it.
    AppendUtf8(c.sInput.data(), c.sInput.size(), c.nCode, sOut);
    EXPECT_EQ(sOut, c.sUtf8);
  }
  // Towards the engine, what GBK cannot hold becomes the stand-in, and every
  // GBK byte knows the input byte it came from.
  std::string sGBK;
  std::vector<int> vecOffset;
  const std::string sLine("a😀\0\xFF" "中", 10);
  // "a😀\0\xFF中" is 10 bytes: a at 0, the emoji at 1 to 4, NUL at 5, 0xFF at 6 and 中 at 7 to 9.
  LineForEngine(sLine.data(), sLine.size(), TextCode::kUtf8, sGBK, vecOffset);
  EXPECT_EQ(sGBK, "a\xA1\xFE\xA1\xFE\xA1\xFE\xD6\xD0");
  // Each output byte records the input offset where its character starts: a gives 0, the emoji's
  // replacement pair 1,1, the NUL's 5,5, the 0xFF's 6,6, 中 7,7; the final 10 is the input length,
  // which marks the end.
  EXPECT_EQ(vecOffset, (std::vector<int>{0, 1, 1, 5, 5, 6, 6, 7, 7, 10}));
}

// The conversion writes in place and reads UTF-8 with shortcuts; on random
// mixtures of characters and broken pieces it must give what reading the line
// character by character with NextChar gives, and report a line that is all
// characters exactly when AppendUtf8 gives it back unchanged.
TEST(TextBridgeTest, EngineLineAgreesWithCharacterByCharacterReading) {
  const std::vector<std::string> vecPieces = {
      "a", "Z", " ", "中", "国", "，", "😀", "€", "é", "가", std::string(1, '\0'),
      "\xFF", "\x80", "\xE4\xB8", "\xED\xA0\x80", "\xC0\xAF", "\xE0\x80\x80", "\xD6\xD0",
      "\xA4\xA4", "\x81\x30"};
  const unsigned short* pToGbk = CodeTable();
  // A fixed seed makes every run test the same random lines.
  std::mt19937 rng(21);
  for (TextCode nCode : {TextCode::kUtf8, TextCode::kGbk, TextCode::kBig5}) {
    for (int k = 0; k < 3000; ++k) {
      std::string sLine;
      // Each line joins 0 to 11 random pieces, so empty lines and broken sequences at the end of a
      // line both occur.
      for (int n = rng() % 12; n > 0; --n) sLine += vecPieces[rng() % vecPieces.size()];
      std::string sExpected;
      std::vector<int> vecExpected;
      bool bAllRead = true;
      const unsigned char* p = reinterpret_cast<const unsigned char*>(sLine.data());
      for (size_t i = 0; i < sLine.size();) {
        int32_t nCodePoint = -1;
        const size_t nChar = NextChar(p + i, sLine.size() - i, nCode, &nCodePoint);
        // Code points above 0xFFFF and unread positions (negative) have no table entry and count
        // as 0.
        const unsigned nGbk = nCodePoint > 0 && nCodePoint <= 0xFFFF ? pToGbk[nCodePoint] : 0;
        // The code point must be positive, so a NUL byte gets the two-byte replacement rather than
        // being copied; table values below 0x8100 are not two-byte GBK and are replaced too.
        if (nCodePoint > 0 && nCodePoint < 0x80) sExpected += static_cast<char>(nCodePoint);
        else if (nGbk >= 0x8100) sExpected += {static_cast<char>(nGbk >> 8), static_cast<char>(nGbk)};
        else sExpected += "\xA1\xFE";
        // Every byte just appended gets the offset i where its input character starts.
        vecExpected.resize(sExpected.size(), static_cast<int>(i));
        // The line counts as fully read only if NextChar never reported -1.
        bAllRead = bAllRead && nCodePoint >= 0;
        i += nChar;
      }
      vecExpected.push_back(static_cast<int>(sLine.size()));
      // Outputs are filled beforehand so that the asserts show LineForEngine replaces their
      // contents instead of appending.
      std::string sGBK = "old";
      std::vector<int> vecOffset(3, 7);
      const bool bRead = LineForEngine(sLine.data(), sLine.size(), nCode, sGBK, vecOffset);
      ASSERT_EQ(sGBK, sExpected);
      ASSERT_EQ(vecOffset, vecExpected);
      ASSERT_EQ(bRead, bAllRead);
      if (nCode == TextCode::kUtf8) {
        std::string sUtf8;
        AppendUtf8(sLine.data(), sLine.size(), nCode, sUtf8);
        // For UTF-8, the line converts back unchanged exactly when LineForEngine reported it fully
        // read.
        ASSERT_EQ(sUtf8 == sLine, bRead);
      }
    }
  }
}

TEST(JsonWriterTest, EscapesAndAlwaysGivesValidJson) {
  std::string sOut;
  // 13 bytes: quote, backslash, a newline, a tab, a control byte, a NUL, the three bytes of 中 and
  // a lone 0xFF.
  const std::string sText("q\"b\\n\n\t\x01\0中\xFF", 13);
  AppendJsonString(sText.data(), sText.size(), sOut);
  EXPECT_EQ(sOut, "\"q\\\"b\\\\n\\n\\t\\u0001\\u0000中\xEF\xBF\xBD\"");
  sOut.clear();
  // The smallest 32-bit int is written in full.
  AppendJsonInt(-2147483648LL, sOut);
  sOut += ' ';
  AppendJsonInt(0, sOut);
  EXPECT_EQ(sOut, "-2147483648 0");
  // Random bytes: always parsed back by a JSON reader as the same text once
  // the malformed bytes are marked.
  std::mt19937 rng(11);
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> pReader(builder.newCharReader());
  for (int k = 0; k < 2000; ++k) {
    std::string sBytes(rng() % 40, ' ');
    // About one byte in four can be any value and the rest are ASCII, so malformed UTF-8 and
    // control bytes occur often.
    for (char& c : sBytes) c = static_cast<char>(rng() % 4 == 0 ? rng() % 256 : rng() % 128);
    std::string sJson;
    AppendJsonString(sBytes.data(), sBytes.size(), sJson);
    Json::Value value;
    std::string sErrors;
    ASSERT_TRUE(pReader->parse(sJson.data(), sJson.data() + sJson.size(), &value, &sErrors))
        << sErrors;
    std::string sExpected;
    AppendUtf8(sBytes.data(), sBytes.size(), TextCode::kUtf8, sExpected);
    // The parsed string must equal AppendUtf8's reading of the same bytes, so escaping loses
    // nothing beyond marking malformed bytes.
    EXPECT_EQ(value.asString(), sExpected);
  }
}

}  // namespace
