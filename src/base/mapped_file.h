// A data file mapped read-only into memory, so that a loader can use its
// tables where they lie instead of copying them.
//
// The pages come from the page cache as they are: nothing is copied and no
// memory is zeroed for them. Data files are replaced by renaming a new file
// over the old (AtomicFileWriter), which leaves a mapping of the old file
// intact; a file shortened in place while it is mapped would fault on the
// lost pages, as it would for any program that maps its data.
#ifndef KAVEL_BASE_MAPPED_FILE_H_
#define KAVEL_BASE_MAPPED_FILE_H_

#include <cstddef>
#include <memory>

class MappedFile {
 public:
  // The whole of a regular, non-empty file; null when it is missing, not a
  // regular file, empty or cannot be mapped.
  static std::shared_ptr<const MappedFile> Open(const char* sFilename);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Page-aligned, so a table at an offset aligned to its type may be used
  // in place.
  const unsigned char* Data() const { return m_pData; }
  size_t Size() const { return m_nSize; }

 private:
  MappedFile(const unsigned char* pData, size_t nSize) : m_pData(pData), m_nSize(nSize) {}
  const unsigned char* m_pData;
  size_t m_nSize;
};

#endif  // KAVEL_BASE_MAPPED_FILE_H_
