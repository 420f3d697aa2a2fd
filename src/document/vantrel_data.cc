/*
 * Owns entity_count element buffers: the constructor allocates each one zero-filled at
 * kElementSize bytes, the destructor frees them all, and ResizeElement swaps one buffer for a new
 * zeroed one.
 */
#include "document/vantrel_data.h"

_tVantrelData::_tVantrelData(unsigned int nUserTags)
    : entity_count(EXTRACT_USER + nUserTags), entity_list(nullptr), sentiment_score(0) {
  entity_list = new char*[entity_count];
  for (unsigned int k = 0; k < entity_count; ++k) entity_list[k] = new char[kElementSize]();
}

_tVantrelData::~_tVantrelData() {
  for (unsigned int k = 0; k < entity_count; ++k) delete[] entity_list[k];
  delete[] entity_list;
}

char* _tVantrelData::GetElement(int nType) const {
  if (nType < 0 || static_cast<unsigned int>(nType) >= entity_count) return nullptr;
  return entity_list[nType];
}

char* _tVantrelData::ResizeElement(int nType, size_t nBytes) {
  if (nType < 0 || static_cast<unsigned int>(nType) >= entity_count) return nullptr;
  if (nBytes < kElementSize) nBytes = kElementSize;
  // The new buffer is allocated before the old one is freed, so a failed allocation leaves the
  // element unchanged.
  char* pBuffer = new char[nBytes]();
  delete[] entity_list[nType];
  entity_list[nType] = pBuffer;
  return pBuffer;
}
