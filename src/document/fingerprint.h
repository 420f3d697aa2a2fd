// The document fingerprint: a hash of the text of a document's leading
// keywords, equal for documents about the same few words.
#ifndef KAVEL_DOCUMENT_FINGERPRINT_H_
#define KAVEL_DOCUMENT_FINGERPRINT_H_

#include <cstddef>

class CHash {
 public:
  // Starting from 0, h = h * 31 + byte for every byte of str (taken as
  // unsigned), in unsigned 32-bit arithmetic. 0 for a null text.
  static unsigned long Strhash(const char* str);
  // The same over nLen bytes, which may hold NULs.
  static unsigned long Strhash(const char* str, size_t nLen);
};

#endif  // KAVEL_DOCUMENT_FINGERPRINT_H_
