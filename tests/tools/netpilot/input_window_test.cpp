// The frame-skip arithmetic: window sizes, the receiver's counter, the
// delaying queues and the packing of held values into words.
#include "tools/netpilot/input_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace netpilot {
namespace {

TEST(NetpilotWindow, SizeIsTwiceFrameSkipPlusTwoAndNewestComesFirst) {
  for (int skip = 0; skip <= 4; ++skip) {
    SendWindow w(skip);
    EXPECT_EQ(w.Words().size(), static_cast<size_t>(2 * skip + 2)) << skip;
    EXPECT_EQ(w.Words(), std::vector<uint16_t>(2 * skip + 2, 0)) << skip;
  }
  SendWindow w(1);
  for (uint16_t word = 1; word <= 6; ++word) w.Push(word);
  EXPECT_EQ(w.Words(), (std::vector<uint16_t>{6, 5, 4, 3}));
}

struct CounterCase {
  const char* what;
  uint32_t last;     // the counter taken before
  uint32_t counter;  // of the new packet
  RemoteCounter::Result result;
  std::vector<uint16_t> fresh;  // oldest first
};

// A packet as a sender builds it: the word of frame n is 100 + n.
InputPacket SentAt(uint32_t counter) {
  InputPacket p{counter, {}};
  for (uint32_t k = 0; k < 6; ++k) p.words.push_back(static_cast<uint16_t>(100 + counter - k));
  return p;
}

TEST(NetpilotWindow, RemoteCounterTakesOnlyUnseenFramesWithinTheWindow) {
  // Frame skip 2: a window of 6 words.
  const std::vector<CounterCase> cases = {
      {"next frame", 10, 11, RemoteCounter::kNew, {111}},
      {"three new frames", 10, 13, RemoteCounter::kNew, {111, 112, 113}},
      {"six above: taken whole", 10, 16, RemoteCounter::kNew, {111, 112, 113, 114, 115, 116}},
      {"seven above: inputs lost", 10, 17, RemoteCounter::kTooFar, {}},
      {"a repeat", 10, 10, RemoteCounter::kNothing, {}},
      {"an older window", 10, 8, RemoteCounter::kNothing, {}},
      {"the first packet", 0, 1, RemoteCounter::kNew, {101}},
  };
  for (const CounterCase& c : cases) {
    RemoteCounter counter(SendWindow::SizeFor(2));
    std::vector<uint16_t> fresh;
    for (uint32_t at = 6; at <= c.last + 5; at += 6)  // brought to `last` within the window
      ASSERT_EQ(counter.Take(SentAt(std::min(at, c.last)), &fresh), RemoteCounter::kNew) << c.what;
    ASSERT_EQ(counter.Last(), c.last) << c.what;
    EXPECT_EQ(counter.Take(SentAt(c.counter), &fresh), c.result) << c.what;
    EXPECT_EQ(fresh, c.fresh) << c.what;
    EXPECT_EQ(counter.Last(), c.result == RemoteCounter::kNew ? c.counter : c.last) << c.what;
  }
}

TEST(NetpilotWindow, LostPacketsAreCoveredByTheNextWindow) {
  // A sender with frame skip 1 (window 4); the receiver sees only packets
  // 1, 4 and 7 and still gets every input once, in order.
  SendWindow w(1);
  RemoteCounter counter(4);
  std::vector<uint16_t> got, fresh;
  for (uint32_t frame = 1; frame <= 7; ++frame) {
    w.Push(static_cast<uint16_t>(0x200 + frame));
    if (frame % 3 != 1) continue;
    ASSERT_EQ(counter.Take(InputPacket{frame, w.Words()}, &fresh), RemoteCounter::kNew) << frame;
    got.insert(got.end(), fresh.begin(), fresh.end());
  }
  EXPECT_EQ(got, (std::vector<uint16_t>{0x201, 0x202, 0x203, 0x204, 0x205, 0x206, 0x207}));
}

TEST(NetpilotWindow, QueuesDelayByFrameSkipPlusOne) {
  for (int skip : {0, 4}) {
    InputQueue q;
    q.Fill(static_cast<size_t>(skip) + 1);
    std::vector<uint16_t> out;
    for (uint16_t word = 1; word <= 8; ++word) {
      q.Push(word);
      out.push_back(q.TakeOldest());
    }
    std::vector<uint16_t> expected(static_cast<size_t>(skip) + 1, 0);
    for (uint16_t word = 1; expected.size() < 8; ++word) expected.push_back(word);
    EXPECT_EQ(out, expected) << "frame skip " << skip;
    EXPECT_EQ(q.Size(), static_cast<size_t>(skip) + 1);
  }
}

TEST(NetpilotWindow, KeySlotsPackInputZeroHighest) {
  const struct {
    std::vector<int32_t> held;
    uint16_t word;
  } cases[] = {
      {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x200},      // left (an axis gives 1)
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}, 0x001},   // the second function input
      {{0, 0x80, 0, 0x80, 0x80, 0, 0, 0, 0, 0}, 0x160},  // right, down, button 1
      {{-1, 7, 1, 1, 1, 1, 1, 1, 1, 1}, 0x3FF},     // any non-zero value is held
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadKeySlots(c.held.data()), c.word);
    int32_t written[10];
    WriteKeySlots(written, c.word);
    for (int input = 0; input < 10; ++input)
      EXPECT_EQ(written[input], c.held[input] != 0 ? 128 : 0) << "word " << c.word << " input " << input;
  }
}

}  // namespace
}  // namespace netpilot
