/*
 * Converts caller texts and file names through g_pCodeTranslator, and returns text unchanged when
 * there is no translator. LocalePath and CallerFileName test the name with access() first, so a
 * name that already exists is never converted; only a missing name is tried in another encoding.
 */
#include "engine/caller_text.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "encoding/code_tran.h"
#include "encoding/unicode_convert.h"
#include "segment/engine_globals.h"

namespace {
// The path as multibyte text of the process locale, read as UTF-8; empty
// when it cannot be converted.
std::string Utf8ToLocale(const std::string& sPath) {
  std::wstring sWide;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(sPath.data());
  size_t nLeft = sPath.size();
  while (nLeft > 0) {
    uint32_t nCode = 0;
    const size_t nLen = DecodeUtf8Char(p, nLeft, &nCode);
    if (nLen == 0) return std::string();
    sWide.push_back(static_cast<wchar_t>(nCode));
    p += nLen;
    nLeft -= nLen;
  }
  // A null destination makes wcstombs measure only. It returns -1 when some character has no form
  // in the locale.
  const size_t nBytes = wcstombs(nullptr, sWide.c_str(), 0);
  if (nBytes == static_cast<size_t>(-1)) return std::string();
  std::string sOut(nBytes + 1, '\0');
  // One extra byte holds the terminator that wcstombs writes. resize then removes it from the
  // string's length.
  wcstombs(&sOut[0], sWide.c_str(), nBytes + 1);
  sOut.resize(nBytes);
  return sOut;
}
}  // namespace

std::string CallerToGBK(const char* sText) {
  if (sText == nullptr) return std::string();
  if (g_pCodeTranslator == nullptr) return sText;
  std::string sOut;
  g_pCodeTranslator->CodeToGBK(sText, sOut);
  return sOut;
}

std::string GBKToCaller(const std::string& sText) {
  if (g_pCodeTranslator == nullptr) return sText;
  std::string sOut;
  g_pCodeTranslator->GBKToCode(sText.c_str(), sOut);
  return sOut;
}

std::string LocalePath(const char* sPath) {
  if (sPath == nullptr) return std::string();
  if (access(sPath, F_OK) == 0) return sPath;
  const std::string sLocale = Utf8ToLocale(sPath);
  return sLocale.empty() ? std::string(sPath) : sLocale;
}

std::string CallerFileName(const char* sFilename) {
  if (sFilename == nullptr) return std::string();
  // A file found under the caller's own name is opened as given.
  if (access(sFilename, F_OK) == 0 || g_pCodeTranslator == nullptr) return sFilename;
  return CallerToGBK(sFilename);
}
