#pragma once
// The main thread's message queue: the game thread and the network threads
// tell the main thread what happened by posting messages to it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace netpilot {

enum : uint32_t {
  NPM_ERROR = 0x8001,         // text: a failure
  NPM_GAME_EXIT = 0x8002,     // the game has ended
  NPM_LOCAL_INPUT = 0x8006,   // first: the local input word; second: 1 when the peer is ahead
  NPM_REMOTE_INPUT = 0x8007,  // first: a remote input word
  NPM_RESEND = 0x8008,        // the game waits for the peer: send the window again
  NPM_PEER_QUIT = 0x800B,     // the peer has ended the match
};

struct ThreadMessage {
  uint32_t message = 0;
  uint32_t first = 0;
  uint32_t second = 0;
  std::string text;
};

class ThreadMessageQueue {
 public:
  void Post(uint32_t message, uint32_t first = 0, uint32_t second = 0);
  void PostText(uint32_t message, std::string text);
  // The oldest message, waiting for one as long as it takes.
  ThreadMessage Wait();
  // The oldest message, or none when nothing came within the time.
  std::optional<ThreadMessage> WaitFor(std::chrono::milliseconds time);

 private:
  std::mutex lock_;
  std::condition_variable posted_;
  std::deque<ThreadMessage> messages_;
};

}  // namespace netpilot
