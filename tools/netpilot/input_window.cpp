/*
 * The window, counter, queue and key-word arithmetic declared beside it.
 */
#include "tools/netpilot/input_window.h"

namespace netpilot {

void SendWindow::Push(uint16_t word) {
  // Popping before inserting keeps the size fixed; an empty window stays empty.
  if (words_.empty()) return;
  words_.pop_back();
  words_.insert(words_.begin(), word);
}

RemoteCounter::Result RemoteCounter::Take(const InputPacket& packet, std::vector<uint16_t>* fresh) {
  fresh->clear();
  const uint32_t c = packet.counter;
  if (c > last_ + static_cast<uint32_t>(window_)) return kTooFar;
  if (c <= last_) return kNothing;
  // k counts down from c - last_ to 1. With last_ 5 and c 8 it pushes words[2], words[1],
  // words[0], that is frames 6, 7 and 8, because the window is newest first.
  for (uint32_t k = c - last_; k-- > 0;) fresh->push_back(packet.words[k]);
  last_ = c;
  return kNew;
}

uint16_t InputQueue::TakeOldest() {
  // The queue must not be empty.
  const uint16_t w = words_.back();
  words_.pop_back();
  return w;
}

uint16_t ReadKeySlots(const int32_t held[10]) {
  uint16_t word = 0;
  // Each step shifts earlier inputs up, so with only held[0] non-zero the word is 0x200.
  for (int input = 0; input < 10; ++input) word = static_cast<uint16_t>(word << 1 | (held[input] != 0 ? 1 : 0));
  return word;
}

void WriteKeySlots(int32_t held[10], uint16_t word) {
  for (int input = 9; input >= 0; --input) {
    held[input] = (word & 1) ? 128 : 0;
    word >>= 1;
  }
}

}  // namespace netpilot
