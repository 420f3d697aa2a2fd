/*
 * Keeps the armed work behind a mutex and runs it once per arming, clearing the flag that Run's
 * fast path reads.
 */
#include "base/deferred_load.h"

#include <utility>

void DeferredLoad::Arm(std::function<void()> load) {
  std::lock_guard<std::mutex> lock(m_hLock);
  m_load = std::move(load);
  m_bArmed.store(static_cast<bool>(m_load), std::memory_order_release);
}

void DeferredLoad::RunArmed() {
  std::lock_guard<std::mutex> lock(m_hLock);
  if (!m_bArmed.load(std::memory_order_relaxed)) return;
  std::function<void()> load = std::move(m_load);
  m_load = nullptr;
  load();
  // The flag is cleared only after the work, so its release store publishes everything the work
  // wrote.
  m_bArmed.store(false, std::memory_order_release);
}
