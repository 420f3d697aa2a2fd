// The word index of one document: word text to handle.
#ifndef KAVEL_DOCUMENT_WORD_INDEX_H_
#define KAVEL_DOCUMENT_WORD_INDEX_H_

#include <cstddef>
#include <string>
#include <unordered_map>

// Gives each new text the next handle 0, 1, 2 ... ASCII capitals are folded,
// so texts that differ only in the case of ASCII letters are one word. Empty
// texts and texts of kMaxBytes or more are never held. One hash lookup per
// call, whatever the size of the vocabulary.
class CWordIndex {
 public:
  static const size_t kMaxBytes = 1024;

  // Handle of the text, or -1.
  int Find(const char* sText, size_t nLen) const;
  // Handle of the text, adding it with the next handle when new; -1 for a
  // text the index does not hold.
  int Add(const char* sText, size_t nLen);
  void Clear() { m_mapHandle.clear(); }
  size_t Size() const { return m_mapHandle.size(); }

 private:
  // The folded text in the reused key buffer.
  const std::string& Key(const char* sText, size_t nLen) const;

  std::unordered_map<std::string, int> m_mapHandle;
  mutable std::string m_sKey;
};

#endif  // KAVEL_DOCUMENT_WORD_INDEX_H_
