#pragma once
// The frame-skip arithmetic of the input exchange: the window of recent
// inputs each INPUT carries, the receiver's counter that turns a window into
// the inputs it has not seen yet, the queues that delay the inputs by frame
// skip + 1 frames, and the packing of one player's held values into a word.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "tools/netpilot/packet.h"

namespace netpilot {

// The sender's window: the last 2 x frame skip + 2 inputs, newest first,
// zeros before the first.
class SendWindow {
 public:
  static size_t SizeFor(int frameSkip) { return 2 * static_cast<size_t>(frameSkip) + 2; }
  explicit SendWindow(int frameSkip = 0) : words_(SizeFor(frameSkip), 0) {}
  // The word becomes the newest; the oldest drops out.
  void Push(uint16_t word);
  const std::vector<uint16_t>& Words() const { return words_; }

 private:
  std::vector<uint16_t> words_;
};

// The receiver's last remote counter and what each INPUT adds to it.
class RemoteCounter {
 public:
  enum Result { kNew, kNothing, kTooFar };
  explicit RemoteCounter(size_t windowWords) : window_(windowWords) {}
  // An INPUT with counter c, the last counter being r: c > r + window is
  // kTooFar (inputs were lost for good); c <= r (a repeat or an older window)
  // is kNothing; otherwise the inputs of frames r + 1 to c, oldest first, go
  // to `fresh` and r becomes c.
  Result Take(const InputPacket& packet, std::vector<uint16_t>* fresh);
  uint32_t Last() const { return last_; }

 private:
  size_t window_;
  uint32_t last_ = 0;
};

// Input words waiting to be applied: pushed at the front, taken from the back.
class InputQueue {
 public:
  void Clear() { words_.clear(); }
  void Fill(size_t zeros) { words_.assign(zeros, 0); }
  void Push(uint16_t word) { words_.push_front(word); }
  bool Empty() const { return words_.empty(); }
  size_t Size() const { return words_.size(); }
  uint16_t TakeOldest();

 private:
  std::deque<uint16_t> words_;
};

// One player's ten held values as a word: input 0 in bit 9 down to input 9
// in bit 0, a bit set for a non-zero value.
uint16_t ReadKeySlots(const int32_t held[10]);
// The reverse: each held value becomes 128 for a set bit, else 0.
void WriteKeySlots(int32_t held[10], uint16_t word);

}  // namespace netpilot
