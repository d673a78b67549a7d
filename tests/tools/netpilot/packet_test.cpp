// The datagrams' bytes: each packet as the send buffer carries it, and the
// readers' refusals of what is short, foreign or of another version.
#include "tools/netpilot/packet.h"
#include "tools/netpilot/input_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace netpilot {
namespace {

// The first n bytes of a buffer as a vector, so that EXPECT_EQ can compare and print them byte by
// byte.
std::vector<uint8_t> Bytes(const SendBuffer b, size_t n) { return std::vector<uint8_t>(b, b + n); }

TEST(NetpilotPacket, InputCarriesCounterAndWindowNewestFirstAndLeavesTheRestOfTheBuffer) {
  SendBuffer buffer;
  // The 0xEE fill marks every byte PutInput leaves alone, so the last byte still reading 0xEE
  // shows it writes only the header and the window.
  std::memset(buffer, 0xEE, sizeof buffer);
  PutInput(buffer, 0x01020304, {0x0201, 0x03FF, 0x0000, 0x0155});
  // Traced: type 10 and a zero byte, the counter little-endian as 4 3 2 1, then each word low byte
  // first (0x03FF gives FF 03, 0x0155 gives 55 01); the fourteenth byte onward keeps the fill.
  const std::vector<uint8_t> expected = {10, 0, 4, 3, 2, 1, 0x01, 0x02, 0xFF, 0x03, 0, 0, 0x55, 0x01, 0xEE, 0xEE};
  EXPECT_EQ(Bytes(buffer, expected.size()), expected);
  EXPECT_EQ(buffer[kSendBufferSize - 1], 0xEE);

  const auto read = ReadInput(buffer, kSendBufferSize, 4);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->counter, 0x01020304u);
  EXPECT_EQ(read->words, (std::vector<uint16_t>{0x0201, 0x03FF, 0x0000, 0x0155}));
}

TEST(NetpilotPacket, WidestWindowFitsTheSendBuffer) {
  SendBuffer buffer = {};
  std::vector<uint16_t> window(SendWindow::SizeFor(NetPlaySettings::kMaxFrameSkip));
  for (size_t k = 0; k < window.size(); ++k) window[k] = static_cast<uint16_t>(k + 1);
  PutInput(buffer, 7, window);
  // The reader gets only the header and 20 bytes, ten two-byte words, so this passes only while
  // the widest window is ten words.
  const auto read = ReadInput(buffer, kInputHeaderSize + 20, 10);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->words, window);
}

TEST(NetpilotPacket, HandshakePacketsAsTheyGoOut) {
  SendBuffer buffer = {};
  PutConnect(buffer);
  // Only the type and the four bytes after the zero byte are checked by IsValidConnect; the
  // refused cases below change each of them.
  EXPECT_EQ(Bytes(buffer, 6), (std::vector<uint8_t>{11, 0, 0x0B, 0x05, 0x91, 0x10}));
  EXPECT_TRUE(IsValidConnect(buffer, kSendBufferSize));

  NetPlaySettings s;
  // Each word differs in all four bytes (word 1 is 0x010100FE), so a swapped or misplaced byte
  // would break the round trip.
  for (int i = 0; i < NetPlaySettings::kWords; ++i) s.words[i] = i * 0x01010101 - 3;
  PutAccept(buffer, s);
  EXPECT_EQ(buffer[0], 12);
  EXPECT_EQ(buffer[1], 0);
  EXPECT_EQ(Bytes(buffer, 6), (std::vector<uint8_t>{12, 0, 0xFD, 0xFF, 0xFF, 0xFF}));  // word 0 = -3
  const auto back = ReadAccept(buffer, 2 + NetPlaySettings::kBytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->words, s.words);

  PutQuit(buffer);
  EXPECT_EQ(ReadPacketType(buffer, kSendBufferSize), PKT_QUIT);

  const std::vector<uint8_t> reject = MakeReject();
  ASSERT_EQ(reject.size(), kRejectSize);
  EXPECT_EQ(reject[0], 13);
  for (size_t i = 1; i < reject.size(); ++i) EXPECT_EQ(reject[i], 0) << i;
}

// A byte string a reader must refuse, with `what` naming the case in the failure message.
struct Refused {
  const char* what;
  std::vector<uint8_t> bytes;
};

TEST(NetpilotPacket, ReadersRefuseShortForeignAndOtherVersions) {
  const std::vector<Refused> connects = {
      {"empty", {}},
      {"type only", {11, 0}},
      {"no version", {11, 0, 0x0B, 0x05}},
      {"other version", {11, 0, 0x0B, 0x05, 0x92, 0x10}},
      {"other tag", {11, 0, 0x0C, 0x05, 0x91, 0x10}},
      {"other type", {12, 0, 0x0B, 0x05, 0x91, 0x10}},
  };
  for (const Refused& r : connects) EXPECT_FALSE(IsValidConnect(r.bytes.data(), r.bytes.size())) << r.what;

  // Type 10, counter 1 and three words 5, 6, 7 make 12 bytes; a window of four would need 14.
  std::vector<uint8_t> input = {10, 0, 1, 0, 0, 0, 5, 0, 6, 0, 7, 0};
  EXPECT_TRUE(ReadInput(input.data(), input.size(), 3));
  EXPECT_FALSE(ReadInput(input.data(), input.size(), 4)) << "one word short of the window";
  // Five bytes is one short of the two type bytes and the four counter bytes.
  EXPECT_FALSE(ReadInput(input.data(), 5, 0)) << "no counter";
  input[0] = 14;
  EXPECT_FALSE(ReadInput(input.data(), input.size(), 3)) << "another type";

  std::vector<uint8_t> accept(2 + NetPlaySettings::kBytes, 0);
  accept[0] = 12;
  // All-zero settings are accepted, so the reader checks length and type, not the values.
  EXPECT_TRUE(ReadAccept(accept.data(), accept.size()));
  EXPECT_FALSE(ReadAccept(accept.data(), accept.size() - 1)) << "one byte short";
  EXPECT_FALSE(ReadPacketType(accept.data(), 1));
}

}  // namespace
}  // namespace netpilot
