/*
 * Maps a whole regular file read-only and hands out a shared owner whose destructor unmaps it, so
 * pointers from Data() stay valid while any copy of that owner lives.
 */
#include "base/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

std::shared_ptr<const MappedFile> MappedFile::Open(const char* sFilename) {
  if (sFilename == nullptr) return nullptr;
  const int fd = open(sFilename, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  void* pMap = MAP_FAILED;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    // One call maps every page: the loader reads them all at once anyway.
    pMap = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                fd, 0);
  }
  // The mapping does not need the descriptor, so it is closed at once, whether mmap succeeded or
  // not.
  close(fd);
  if (pMap == MAP_FAILED) return nullptr;
  return std::shared_ptr<const MappedFile>(
      new MappedFile(static_cast<const unsigned char*>(pMap), static_cast<size_t>(info.st_size)));
}

MappedFile::~MappedFile() { munmap(const_cast<unsigned char*>(m_pData), m_nSize); }
