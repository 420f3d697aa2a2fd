// Fuzz target: arbitrary documents, masks and category lists through the
// Vantrel library's C interface.
//
// Build as the other fuzz target (clang, -DKAVEL_FUZZ=ON), then:
//   cmake --build build-fuzz --target vantrel_fuzz kavel_data
//   build-fuzz/tests/fuzz/vantrel_fuzz -max_total_time=300 -max_len=2048 -detect_leaks=0 \
//       /tmp/vcorpus tests/fuzz/corpus
// VANTREL_FUZZ_DATA names the directory holding "Data" (default: the build's)
// and VANTREL_FUZZ_ENCODING the start-up encoding (default 1, UTF-8; 0 GBK,
// -1 recognition per text).
//
// Bytes 0-1 of an input are the mask, byte 2 chooses the summary flag and a
// category list, the rest is the text up to its first NUL byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vantrel/vantrel.h"

namespace {
const char* const kCategoryLists[] = {"",  "a", "a#v#gms", "#", "n#nr#ns#nt#t#m#a#v#d", "##a##",
                                      " \t", "x", "a#a#a"};
const int kListCount = sizeof(kCategoryLists) / sizeof(kCategoryLists[0]);
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  const char* sData = getenv("VANTREL_FUZZ_DATA");
  const char* sEncoding = getenv("VANTREL_FUZZ_ENCODING");
  if (VT_Init(sData != nullptr ? sData : KAVEL_BINARY_DIR, sEncoding != nullptr ? atoi(sEncoding) : 1,
              nullptr) != 1) {
    fprintf(stderr, "cannot start Vantrel: %s\n", VT_GetLastErrMsg());
    abort();
  }
  atexit(VT_Exit);  // the workers live until the library stops
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize < 3) return 0;
  const unsigned int nMask = pData[0] | (pData[1] << 8);
  const bool bSummary = pData[2] & 0x80;
  const int nList = (pData[2] & 0x7F) % kListCount;
  const std::string sText(reinterpret_cast<const char*>(pData + 3), nSize - 3);
  DOC_PARSER_HANDLE h = VT_ParseDocE(sText.c_str(), kCategoryLists[nList], bSummary, nMask);
  if (h == 0) __builtin_trap();
  int nElements = 0;
  while (VT_GetResult(h, nElements) != nullptr) ++nElements;
  if (nElements < 13 || nElements > 13 + 9) __builtin_trap();
  for (int i = 0; i < nElements; ++i) {
    const size_t nLen = strlen(VT_GetResult(h, i));
    if (i != 11 && nLen > 600) __builtin_trap();
    if (nMask == 0 && (i == 6 || i == 7 || i == 11) && nLen != 0) __builtin_trap();
  }
  VT_GetSentimentScore(h);
  VT_ReleaseHandle(h);
  return 0;
}
