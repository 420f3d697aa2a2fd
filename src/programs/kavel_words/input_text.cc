#include "programs/kavel_words/input_text.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>

#include "programs/kavel_segment/line_reader.h"

namespace {
bool StartsWithUtf16Mark(const std::string& sText) {
  return sText.size() >= 2 && ((sText[0] == '\xFF' && sText[1] == '\xFE') ||
                               (sText[0] == '\xFE' && sText[1] == '\xFF'));
}

// The UTF-16 text decoded into UTF-8 lines, joined by line feeds as they
// were; false when the text cannot be read back.
bool DecodeUtf16(const std::string& sRaw, std::string& sText) {
  // The reader reads a file descriptor: the bytes go to an unnamed file.
  const int nFd = memfd_create("kavel-words", 0);
  FILE* fp = nFd >= 0 ? fdopen(nFd, "w+b") : tmpfile();
  if (fp == nullptr) {
    if (nFd >= 0) close(nFd);
    return false;
  }
  if (fwrite(sRaw.data(), 1, sRaw.size(), fp) != sRaw.size() || fflush(fp) != 0 ||
      lseek(fileno(fp), 0, SEEK_SET) != 0) {
    fclose(fp);
    return false;
  }
  ReaderMode mode;
  LineReader reader(fp, mode);
  InputPiece piece;
  sText.clear();
  while (reader.Next(piece)) {
    sText += piece.sText;
    if (piece.bLineEnd) sText += '\n';
  }
  const bool bOk = !reader.Failed();
  fclose(fp);
  return bOk;
}
}  // namespace

bool ReadInputText(const std::string& sName, bool bUtf16, std::string& sText) {
  sText.clear();
  if (sName == "-") {
    std::ostringstream out;
    out << std::cin.rdbuf();
    sText = out.str();
  } else {
    FILE* fp = fopen(sName.c_str(), "rb");
    if (fp == nullptr) return false;
    char sBuf[65536];
    size_t n = 0;
    while ((n = fread(sBuf, 1, sizeof(sBuf), fp)) > 0) sText.append(sBuf, n);
    const bool bError = ferror(fp) != 0;
    fclose(fp);
    if (bError) return false;
  }
  if (bUtf16 && StartsWithUtf16Mark(sText)) {
    const std::string sRaw = std::move(sText);
    if (!DecodeUtf16(sRaw, sText)) return false;
  }
  for (char& c : sText)
    if (c == '\0') c = ' ';
  return true;
}
