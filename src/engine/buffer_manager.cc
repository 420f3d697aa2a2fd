/*
 * KeepCopy copies each result into a new[] array and hands it to g_pBufManager. AddBuffer first
 * trims the oldest batch, then appends under the mutex. EmptyLine serves empty results through the
 * shared g_sLine.
 */
#include "engine/buffer_manager.h"

#include <cstring>
#include <new>
#include <vector>

#include "segment/engine_globals.h"

std::string g_sLine;

CBufferManager::~CBufferManager() { ReleaseBuf(true); }

char* CBufferManager::AddBuffer(char* pBuffer) {
  ReleaseBuf(false);
  std::lock_guard<std::mutex> lock(m_hBuffer);
  m_vecBuffer.push_back(pBuffer);
  return pBuffer;
}

void CBufferManager::ReleaseBuf(bool bAllClear) {
  std::vector<char*> vecBatch;
  {
    std::lock_guard<std::mutex> lock(m_hBuffer);
    // Under the lock the size is above 20,000, so the 10,000-element batch always exists. The
    // arrays are deleted after the lock is released, so other callers are not kept waiting.
    if (!bAllClear && m_vecBuffer.size() <= kKeepLimit) return;
    const size_t nBatch = bAllClear ? m_vecBuffer.size() : kBatch;
    vecBatch.assign(m_vecBuffer.begin(), m_vecBuffer.begin() + nBatch);
    m_vecBuffer.erase(m_vecBuffer.begin(), m_vecBuffer.begin() + nBatch);
  }
  for (char* pBuffer : vecBatch) delete[] pBuffer;
}

size_t CBufferManager::GetBufferCount() const {
  std::lock_guard<std::mutex> lock(m_hBuffer);
  return m_vecBuffer.size();
}

const char* KeepCopy(const char* pData, size_t nLen) {
  if (g_pBufManager == nullptr) return "";
  char* pCopy = new char[nLen + 1];
  if (nLen > 0) memcpy(pCopy, pData, nLen);
  pCopy[nLen] = 0;
  return g_pBufManager->AddBuffer(pCopy);
}

const char* EmptyLine() {
  g_sLine.clear();
  return g_sLine.c_str();
}
