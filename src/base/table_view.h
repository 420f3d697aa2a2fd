// The elements of a loaded table, wherever they are kept: in a vector the
// table built, or where they lie in a mapped file (base/mapped_file.h).
#ifndef KAVEL_BASE_TABLE_VIEW_H_
#define KAVEL_BASE_TABLE_VIEW_H_

#include <cstddef>
#include <vector>

template <class T>
class TableView {
 public:
  TableView() = default;
  TableView(const T* pData, size_t nSize) : m_pData(pData), m_nSize(nSize) {}
  explicit TableView(const std::vector<T>& vec) : m_pData(vec.data()), m_nSize(vec.size()) {}

  const T* data() const { return m_pData; }
  size_t size() const { return m_nSize; }
  bool empty() const { return m_nSize == 0; }
  const T& operator[](size_t i) const { return m_pData[i]; }
  const T* begin() const { return m_pData; }
  const T* end() const { return m_pData + m_nSize; }

 private:
  const T* m_pData = nullptr;
  size_t m_nSize = 0;
};

#endif  // KAVEL_BASE_TABLE_VIEW_H_
