/*
 * A mutex-guarded queue that other threads post to and a waiting thread drains, oldest first.
 */
#include "tools/netpilot/thread_messages.h"

#include <utility>

namespace netpilot {

void ThreadMessageQueue::Post(uint32_t message, uint32_t first, uint32_t second) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    messages_.push_back(ThreadMessage{message, first, second, {}});
  }
  // The notify comes after the lock is released, so the woken waiter need not block on it.
  posted_.notify_one();
}

void ThreadMessageQueue::PostText(uint32_t message, std::string text) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    messages_.push_back(ThreadMessage{message, 0, 0, std::move(text)});
  }
  posted_.notify_one();
}

ThreadMessage ThreadMessageQueue::Wait() {
  std::unique_lock<std::mutex> hold(lock_);
  // The predicate covers spurious wakeups and a message posted before the wait began.
  posted_.wait(hold, [this] { return !messages_.empty(); });
  ThreadMessage m = std::move(messages_.front());
  messages_.pop_front();
  return m;
}

std::optional<ThreadMessage> ThreadMessageQueue::WaitFor(std::chrono::milliseconds time) {
  std::unique_lock<std::mutex> hold(lock_);
  // On a timeout with the queue still empty, nothing is removed.
  if (!posted_.wait_for(hold, time, [this] { return !messages_.empty(); })) return std::nullopt;
  ThreadMessage m = std::move(messages_.front());
  messages_.pop_front();
  return m;
}

}  // namespace netpilot
