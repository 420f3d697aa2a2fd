// The keeper of the texts and record arrays that the engine's calls return.
//
// A call copies its result into a new array and hands it to the keeper, so
// callers never free what the engine returns and a worker is free for the
// next call at once. Arrays are freed in batches: once more than 20,000 are
// kept, the next one to be kept first frees the oldest 10,000. A returned
// array therefore stays valid while at least the next 10,000 results are
// handed out, to any caller on any thread; exit frees all of them.
#ifndef KAVEL_ENGINE_BUFFER_MANAGER_H_
#define KAVEL_ENGINE_BUFFER_MANAGER_H_

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

class CBufferManager {
 public:
  static constexpr size_t kKeepLimit = 20000;  // more than this starts a batch
  static constexpr size_t kBatch = 10000;      // arrays freed per batch

  CBufferManager() = default;
  // Frees every array still kept.
  ~CBufferManager();
  CBufferManager(const CBufferManager&) = delete;
  CBufferManager& operator=(const CBufferManager&) = delete;

  // Takes ownership of pBuffer (allocated with new[]) and returns it. Frees
  // the oldest batch first when the keeper is full.
  char* AddBuffer(char* pBuffer);
  // With bAllClear frees every array; otherwise frees the oldest batch when
  // more than kKeepLimit are kept. The arrays are freed outside the lock.
  void ReleaseBuf(bool bAllClear);
  // Number of arrays kept now.
  size_t GetBufferCount() const;

 private:
  mutable std::mutex m_hBuffer;   // guards m_vecBuffer
  std::deque<char*> m_vecBuffer;  // oldest first
};

// Copies nLen bytes into a new NUL-terminated array kept by g_pBufManager and
// returns it; an empty text when there is no keeper (engine stopped).
const char* KeepCopy(const char* pData, size_t nLen);
inline const char* KeepCopy(const std::string& sText) { return KeepCopy(sText.data(), sText.size()); }

// Empties g_sLine and returns its text: the empty result of some calls.
const char* EmptyLine();

// A process-wide text through which some calls return an empty result.
extern std::string g_sLine;

#endif  // KAVEL_ENGINE_BUFFER_MANAGER_H_
