// Shared pieces of the Kavel library's calls: the caller's encoding, the
// conversions between caller texts and the GBK text the engine reads, the
// checks every call makes and the copies handed to the caller.
#ifndef KAVEL_KAVEL_CALLER_CODE_H_
#define KAVEL_KAVEL_CALLER_CODE_H_

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "programs/kavel_segment/piece_output.h"

// Texts longer than this are refused: word offsets are 32-bit, and the GBK
// form of a text may take up to twice its bytes.
constexpr size_t kMaxTextBytes = size_t(1) << 29;

// The caller's encoding, KV_GBK or KV_UTF8; set by KV_Init.
extern int g_nCallerEncoding;

// Options for the segmenting pieces that read the caller's texts.
OutputOptions CallerOptions(bool bTag, bool bJson);

// Stores a failure as the last error message.
void SetFailure(const std::string& sMessage);

// True when the library is started and (text, nLength) is a text it takes;
// otherwise stores why, naming sCall, and answers false.
bool CheckText(const char* sCall, const char* pText, size_t nLength);
// True when the library is started; otherwise stores why.
bool CheckStarted(const char* sCall);

// The GBK form of a caller's text: characters the engine cannot hold, NUL
// and malformed bytes become a stand-in symbol. bStandIn (when given) tells
// whether any did.
std::string ToEngine(const char* pText, size_t nLength, bool* pbStandIn = nullptr);

// Engine text (GBK) in the caller's encoding.
std::string ToCaller(const char* sGbk);
// Engine text (GBK) as UTF-8, whatever the caller's encoding.
std::string ToUtf8(const char* sGbk);

// A copy the caller frees with KV_Free (malloc'd, NUL-terminated); null
// when memory runs out.
char* CopyOut(const std::string& sText);

// A malloc'd array of the items (at least one element's room, so an empty
// result is not null).
template <typename T>
T* CopyArray(const std::vector<T>& vecItems) {
  T* p = static_cast<T*>(malloc((vecItems.empty() ? 1 : vecItems.size()) * sizeof(T)));
  if (p != nullptr && !vecItems.empty()) memcpy(p, vecItems.data(), vecItems.size() * sizeof(T));
  return p;
}

#endif  // KAVEL_KAVEL_CALLER_CODE_H_
