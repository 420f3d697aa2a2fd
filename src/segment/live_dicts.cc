#include "segment/live_dicts.h"

#include <pthread.h>

#include <new>
#include <string>
#include <vector>

#include "lexicon/trie.h"
#include "segment/engine_globals.h"

namespace {
// A reader-writer lock whose waiting writers keep new readers out.
class CWriterFirstLock {
 public:
  CWriterFirstLock() {
    pthread_rwlockattr_t attr;
    pthread_rwlockattr_init(&attr);
    pthread_rwlockattr_setkind_np(&attr, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(&m_lock, &attr);
    pthread_rwlockattr_destroy(&attr);
  }
  ~CWriterFirstLock() { pthread_rwlock_destroy(&m_lock); }
  void ReadLock() { pthread_rwlock_rdlock(&m_lock); }
  void WriteLock() { pthread_rwlock_wrlock(&m_lock); }
  void Unlock() { pthread_rwlock_unlock(&m_lock); }

 private:
  pthread_rwlock_t m_lock;
};

CWriterFirstLock g_DictLock;

thread_local int t_nReadDepth = 0;
thread_local int t_nWriteDepth = 0;
thread_local std::vector<std::string> t_vecQueued;

// Adds one entry; the caller holds the write scope.
int AddEntryLocked(const char* sEntry) {
  if (g_pUserDict == nullptr) {
    g_pUserDict = new (std::nothrow) CTrie();
    if (g_pUserDict == nullptr) return 0;
  }
  return g_pUserDict->AddTrie(sEntry, false);
}

// Queued entries are words a call learned; one already in the dictionary
// keeps its POS.
void AddQueued() {
  std::vector<std::string> vecEntries;
  vecEntries.swap(t_vecQueued);
  CDictWriteScope writer;
  for (const std::string& sEntry : vecEntries)
    if (g_pUserDict == nullptr || g_pUserDict->Find(sEntry.c_str()) < 0) AddEntryLocked(sEntry.c_str());
}
}  // namespace

CDictReadScope::CDictReadScope() {
  if (t_nReadDepth++ == 0 && t_nWriteDepth == 0) g_DictLock.ReadLock();
}

CDictReadScope::~CDictReadScope() {
  if (--t_nReadDepth != 0 || t_nWriteDepth != 0) return;
  g_DictLock.Unlock();
  if (!t_vecQueued.empty()) AddQueued();
}

CDictWriteScope::CDictWriteScope() {
  if (t_nWriteDepth++ > 0) return;
  if (t_nReadDepth > 0) {
    m_nSuspendedReads = t_nReadDepth;
    g_DictLock.Unlock();
  }
  g_DictLock.WriteLock();
}

CDictWriteScope::~CDictWriteScope() {
  if (--t_nWriteDepth > 0) return;
  g_DictLock.Unlock();
  if (m_nSuspendedReads > 0) g_DictLock.ReadLock();
}

bool InDictReadScope() { return t_nReadDepth > 0 && t_nWriteDepth == 0; }

int AddUserEntry(const char* sEntry) {
  if (sEntry == nullptr || sEntry[0] == 0) return -1;
  if (InDictReadScope()) {
    // A word the dictionary has already costs no writer turn at the end.
    if (g_pUserDict == nullptr || g_pUserDict->Find(sEntry) < 0) t_vecQueued.emplace_back(sEntry);
    return 0;
  }
  CDictWriteScope writer;
  return AddEntryLocked(sEntry);
}
