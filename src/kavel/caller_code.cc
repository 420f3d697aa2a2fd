/*
 * Holds what every Kavel call shares: the caller's encoding, the checks on a call's input, and the
 * conversions between caller texts and the engine's GBK. A call first passes CheckStarted or
 * CheckText, which record any refusal through SetFailure and answer false. It then turns its text
 * into GBK with ToEngine and runs the engine. It brings engine text back with ToCaller or ToUtf8
 * and hands the caller a malloc'd copy from CopyOut.
 */
#include "kavel/caller_code.h"

#include "base/last_error.h"
#include "encoding/unicode_convert.h"
#include "kavel/kavel.h"
#include "programs/kavel_segment/text_bridge.h"
#include "segment/engine_globals.h"

// UTF-8 until KV_Init stores the caller's choice.
int g_nCallerEncoding = KV_UTF8;

OutputOptions CallerOptions(bool bTag, bool bJson) {
  OutputOptions options;
  // UTF-8 goes through the program's own bridge (exact offsets, every
  // character kept); GBK is read as it is.
  options.bBridge = g_nCallerEncoding == KV_UTF8;
  options.nEncoding = 0;
  options.bTag = bTag;
  options.bJson = bJson;
  return options;
}

void SetFailure(const std::string& sMessage) { SetLastErrorMessage(sMessage); }

bool CheckStarted(const char* sCall) {
  if (g_bActive) return true;
  SetFailure(std::string(sCall) + ": the library is not started (KV_Init)");
  return false;
}

bool CheckText(const char* sCall, const char* pText, size_t nLength) {
  if (!CheckStarted(sCall)) return false;
  // A null text is accepted only with length zero; ToEngine then reads it as empty.
  if (pText == nullptr && nLength != 0) {
    SetFailure(std::string(sCall) + ": the text is null");
    return false;
  }
  if (nLength > kMaxTextBytes) {
    SetFailure(std::string(sCall) + ": the text is longer than " + std::to_string(kMaxTextBytes) +
               " bytes");
    return false;
  }
  return true;
}

std::string ToEngine(const char* pText, size_t nLength, bool* pbStandIn) {
  std::string sGbk;
  std::vector<int> vecOffset;
  const TextCode nCode = g_nCallerEncoding == KV_UTF8 ? TextCode::kUtf8 : TextCode::kGbk;
  LineForEngine(pText != nullptr ? pText : "", pText != nullptr ? nLength : 0, nCode, sGbk,
                vecOffset);
  if (pbStandIn != nullptr) {
    *pbStandIn = false;
    // The stand-in is a double-byte character: look on character boundaries.
    for (size_t i = 0; i + 1 < sGbk.size();) {
      // A byte below 0x80 is one character; any other starts a two-byte pair. For the bytes "a",
      // X, Y the scan tests only the pair X Y at index 1, never Y with a following byte.
      if (static_cast<unsigned char>(sGbk[i]) < 0x80) {
        ++i;
        continue;
      }
      if (sGbk[i] == kGbkStandIn[0] && sGbk[i + 1] == kGbkStandIn[1]) *pbStandIn = true;
      i += 2;
    }
  }
  return sGbk;
}

std::string ToUtf8(const char* sGbk) {
  std::string sOut;
  if (sGbk != nullptr) AppendUtf8(sGbk, strlen(sGbk), TextCode::kGbk, sOut);
  return sOut;
}

std::string ToCaller(const char* sGbk) {
  if (g_nCallerEncoding == KV_UTF8) return ToUtf8(sGbk);
  return sGbk != nullptr ? sGbk : "";
}

char* CopyOut(const std::string& sText) {
  char* p = static_cast<char*>(malloc(sText.size() + 1));
  // Copies size + 1 bytes, so the terminating NUL comes along.
  if (p != nullptr) memcpy(p, sText.c_str(), sText.size() + 1);
  return p;
}
