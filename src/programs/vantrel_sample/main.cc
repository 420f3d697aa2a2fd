// vantrel-sample DATA_PATH INPUT_FILE
//
// Starts Vantrel in UTF-8 on DATA_PATH (the directory holding "Data"),
// analyses INPUT_FILE with every element requested and writes the text and
// every element list to INPUT_FILE + "_Vantrel.txt".
//
// Exit status: 0 result written; -1 (255) too few arguments; 1 the library
// could not start; 2 the input could not be read or is empty; 3 the result
// file could not be created or written.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "vantrel/vantrel.h"

namespace {

const int kUtf8 = 1;
const unsigned int kEveryElement = 0xffff;

// The whole file as a string; false when it cannot be opened, measured or
// read, or is empty.
bool ReadWholeFile(const char* sPath, std::string& sText) {
  FILE* fp = fopen(sPath, "rb");
  if (fp == nullptr) return false;
  struct stat info;
  bool bRead = fstat(fileno(fp), &info) == 0 && info.st_size > 0;
  if (bRead) {
    sText.resize(static_cast<size_t>(info.st_size));
    bRead = fread(&sText[0], 1, sText.size(), fp) == sText.size();
  }
  fclose(fp);
  return bRead;
}

// The element of a document, or "" when the library returns none.
const char* Element(DOC_PARSER_HANDLE handle, int nType) {
  const char* sText = VT_GetResult(handle, nType);
  return sText != nullptr ? sText : "";
}

// Writes the analysis; false at the first failed write.
bool WriteResult(FILE* fp, const char* sInput, const std::string& sText,
                 DOC_PARSER_HANDLE handle) {
  // The fixed words are UTF-8, the encoding the library was started in.
  bool bOk = fprintf(fp,
                     "-------------------------------------\nfile:%s\ncontent\xEF\xBC\x9A\n%s\n\n"
                     "------------------------------------\n"
                     "\xE5\x88\x86\xE6\x9E\x90\xE7\xBB\x93\xE6\x9E\x9C\xEF\xBC\x9A\n",
                     sInput, sText.c_str()) >= 0;
  static const struct {
    const char* sFormat;
    int nType;
  } kLines[] = {
      {"Person list:%s\n", 0}, {"Loc list:%s\n", 1},       {"Org list:%s\n", 2},
      {"Time:%s\n", 12},       {"Abstract list:%s\n", 8},  {"Keyword list:%s\n", 3},
      {"Media list:%s\n", 5},  {"Author list:%s\n", 4},    {"Country:%s\n", 6},
      {"Province:%s\n", 7},    {"User1:%s\n", 13},         {"User2:%s\n", 14},
      {"User3:%s\n", 15},
  };
  for (const auto& line : kLines) bOk = bOk && fprintf(fp, line.sFormat, Element(handle, line.nType)) >= 0;
  return bOk && fprintf(fp, "SENTIMENT:%d\n", VT_GetSentimentScore(handle)) >= 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    printf("Usage: %s [data_path] [input_file]\n", argv[0]);
    return -1;
  }
  if (VT_Init(argv[1], kUtf8, nullptr) == 0) {
    printf("%s\n", VT_GetLastErrMsg());
    return 1;
  }
  printf("Success!\n");

  std::string sText;
  if (!ReadWholeFile(argv[2], sText)) {
    printf("Read File %s FAILED!\n", argv[2]);
    return 2;
  }
  printf("Read File %s success!\n", argv[2]);

  // The result goes to a temporary file first and replaces the previous one
  // only when every byte is written, so a failed write leaves it as it was.
  const std::string sResult = std::string(argv[2]) + "_Vantrel.txt";
  const std::string sTemp = sResult + ".tmp" + std::to_string(static_cast<long>(getpid()));
  FILE* fp = fopen(sTemp.c_str(), "wb");
  if (fp == nullptr) {
    VT_Exit();
    printf("Write File %s FAILED!\n", sResult.c_str());
    return 3;
  }

  DOC_PARSER_HANDLE handle = VT_ParseDocE(sText.c_str(), "a#v#gms", true, kEveryElement);
  bool bWritten = WriteResult(fp, argv[2], sText, handle);
  VT_ReleaseHandle(handle);
  VT_Exit();
  bWritten = fflush(fp) == 0 && bWritten;
  bWritten = fclose(fp) == 0 && bWritten;
  if (!bWritten || rename(sTemp.c_str(), sResult.c_str()) != 0) {
    remove(sTemp.c_str());
    printf("Write File %s FAILED!\n", sResult.c_str());
    return 3;
  }
  printf("Write File %s success!\n", sResult.c_str());
  return 0;
}
