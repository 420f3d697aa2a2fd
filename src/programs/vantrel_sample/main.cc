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

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vantrel/vantrel.h"

namespace {

const int kUtf8 = 1;
const unsigned int kEveryElement = 0xffff;

// The whole file as a string; false, with the reason, when it cannot be
// opened, measured or read, or is a directory or empty.
bool ReadWholeFile(const char* sPath, std::string& sText, std::string& sReason) {
  FILE* fp = fopen(sPath, "rb");
  if (fp == nullptr) {
    sReason = strerror(errno);
    return false;
  }
  struct stat info;
  bool bRead = fstat(fileno(fp), &info) == 0;
  if (!bRead) {
    sReason = strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    sReason = "is a directory";
    bRead = false;
  } else if (info.st_size == 0) {
    sReason = "is empty";
    bRead = false;
  } else {
    sText.resize(static_cast<size_t>(info.st_size));
    bRead = fread(&sText[0], 1, sText.size(), fp) == sText.size();
    if (!bRead) sReason = ferror(fp) ? strerror(errno) : "changed while read";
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
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    printf("Usage: %s [data_path] [input_file]\n", argv[0]);
    printf("Analyses one UTF-8 text file with the data set in data_path/Data and\n"
           "writes every element list to input_file_Vantrel.txt.\n");
    return 0;
  }
  if (argc != 3) {
    fprintf(stderr, "vantrel-sample: %s\n",
            argc < 3 ? "needs the data path and the input file" : "takes two arguments only");
    printf("Usage: %s [data_path] [input_file]\n", argv[0]);
    return -1;
  }
  if (VT_Init(argv[1], kUtf8, nullptr) == 0) {
    printf("%s\n", VT_GetLastErrMsg());
    return 1;
  }
  printf("Success!\n");

  std::string sText;
  std::string sReason;
  if (!ReadWholeFile(argv[2], sText, sReason)) {
    printf("Read File %s FAILED!\n%s: %s\n", argv[2], argv[2], sReason.c_str());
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
