#pragma once
// An event one thread sets and another waits on: manual reset (stays set
// until reset) or automatic reset (one wait takes it).
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace netpilot {

class SyncEvent {
 public:
  explicit SyncEvent(bool manualReset) : manual_(manualReset) {}
  void Set() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      set_ = true;
    }
    changed_.notify_all();
  }
  void Reset() {
    std::lock_guard<std::mutex> hold(lock_);
    set_ = false;
  }
  // true when the event was (or became) set within the time.
  bool WaitFor(std::chrono::milliseconds time) {
    std::unique_lock<std::mutex> hold(lock_);
    if (!changed_.wait_for(hold, time, [this] { return set_; })) return false;
    if (!manual_) set_ = false;
    return true;
  }

 private:
  const bool manual_;
  bool set_ = false;
  std::mutex lock_;
  std::condition_variable changed_;
};

}  // namespace netpilot
