// Makes writes fail for as long as the object lives: the directory is made
// read-only, and since the superuser writes regardless, the file size of this
// process (and of the programs it starts) is limited to nBytes, with the
// signal for going past it ignored so that the write itself fails.
#ifndef KAVEL_TESTS_COMMON_FAILING_WRITES_H_
#define KAVEL_TESTS_COMMON_FAILING_WRITES_H_

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

class FailingWrites {
 public:
  explicit FailingWrites(const std::string& sDir, rlim_t nBytes = 0) : m_sDir(sDir) {
    chmod(m_sDir.c_str(), 0555);
    getrlimit(RLIMIT_FSIZE, &m_limit);
    struct rlimit small = m_limit;
    small.rlim_cur = nBytes;
    m_pOldHandler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FailingWrites() {
    setrlimit(RLIMIT_FSIZE, &m_limit);
    signal(SIGXFSZ, m_pOldHandler);
    chmod(m_sDir.c_str(), 0755);
  }
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;

 private:
  std::string m_sDir;
  struct rlimit m_limit;
  void (*m_pOldHandler)(int);
};

#endif  // KAVEL_TESTS_COMMON_FAILING_WRITES_H_
