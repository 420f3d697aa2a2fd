#include "document/word_index.h"

const std::string& CWordIndex::Key(const char* sText, size_t nLen) const {
  m_sKey.assign(sText, nLen);
  for (char& c : m_sKey)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return m_sKey;
}

int CWordIndex::Find(const char* sText, size_t nLen) const {
  if (sText == nullptr || nLen == 0 || nLen >= kMaxBytes) return -1;
  auto it = m_mapHandle.find(Key(sText, nLen));
  return it != m_mapHandle.end() ? it->second : -1;
}

int CWordIndex::Add(const char* sText, size_t nLen) {
  if (sText == nullptr || nLen == 0 || nLen >= kMaxBytes) return -1;
  return m_mapHandle.emplace(Key(sText, nLen), static_cast<int>(m_mapHandle.size())).first->second;
}
