// The word index of one document: word text to handle.
#ifndef KAVEL_DOCUMENT_WORD_INDEX_H_
#define KAVEL_DOCUMENT_WORD_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Gives each new text the next handle 0, 1, 2 ... ASCII capitals are folded,
// so texts that differ only in the case of ASCII letters are one word. Empty
// texts and texts of kMaxBytes or more are never held.
//
// An open-addressing table of handles over the folded texts kept back to
// back: a lookup hashes and compares the caller's bytes in place (no copy,
// no allocation), one probe sequence whatever the size of the vocabulary.
class CWordIndex {
 public:
  static const size_t kMaxBytes = 1024;

  // Handle of the text, or -1.
  int Find(const char* sText, size_t nLen) const;
  // Handle of the text, adding it with the next handle when new; -1 for a
  // text the index does not hold.
  int Add(const char* sText, size_t nLen);
  void Clear();
  size_t Size() const { return m_vecHash.size(); }

 private:
  static uint32_t Hash(const char* sText, size_t nLen);
  // The slot that holds the text (hash nHash), or the empty slot where it
  // belongs. The table is never full.
  size_t Slot(const char* sText, size_t nLen, uint32_t nHash) const;
  // Doubles the table and puts every handle in again.
  void Grow();

  std::string m_sKeys;               // folded texts back to back
  std::vector<size_t> m_vecEnd;      // end of text h in m_sKeys
  std::vector<uint32_t> m_vecHash;   // hash of text h
  std::vector<int32_t> m_vecSlots;   // handles, -1 for an empty slot; a power of two long
};

#endif  // KAVEL_DOCUMENT_WORD_INDEX_H_
