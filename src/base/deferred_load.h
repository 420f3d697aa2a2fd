// A load put off until the first call that needs its result: a start-up
// arms it with the work, and readers call Run before they look. The first
// reader carries the work out under a lock while the others wait; after
// that Run costs one atomic load.
#ifndef KAVEL_BASE_DEFERRED_LOAD_H_
#define KAVEL_BASE_DEFERRED_LOAD_H_

#include <atomic>
#include <functional>
#include <mutex>

class DeferredLoad {
 public:
  // Sets the work to carry out at the next Run; an empty function drops
  // work not yet carried out.
  void Arm(std::function<void()> load);
  // Carries the armed work out once. Its writes are seen by every thread
  // whose Run returns after it (release when disarmed, acquire here).
  void Run() {
    if (m_bArmed.load(std::memory_order_acquire)) RunArmed();
  }

 private:
  void RunArmed();

  std::mutex m_hLock;
  std::function<void()> m_load;
  std::atomic<bool> m_bArmed{false};
};

#endif  // KAVEL_BASE_DEFERRED_LOAD_H_
