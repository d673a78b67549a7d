/*
 * Builds and reads the little-endian datagrams of the link. The Put functions write into the
 * caller's 64-byte send buffer and leave bytes past their fields untouched, so a QUIT may still
 * carry an older INPUT's words after its type. The readers check type and length before touching
 * any field, and return nothing for a short datagram or one of another type.
 */
#include "tools/netpilot/packet.h"

#include <cstring>

namespace netpilot {

namespace {

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Writes the low half first, so 0x12345678 becomes bytes 78 56 34 12.
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, static_cast<uint16_t>(v));
  Put16(p + 2, static_cast<uint16_t>(v >> 16));
}

// p[1] is promoted to int before the shift, so its bits survive the shift by 8.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t Get32(const uint8_t* p) { return Get16(p) | static_cast<uint32_t>(Get16(p + 2)) << 16; }

}  // namespace

std::optional<uint16_t> ReadPacketType(const uint8_t* data, size_t size) {
  if (size < 2) return std::nullopt;
  return Get16(data);
}

void PutInput(SendBuffer buffer, uint32_t counter, const std::vector<uint16_t>& windowNewestFirst) {
  Put16(buffer, PKT_INPUT);
  Put32(buffer + 2, counter);
  // The 6-byte header leaves room for 29 words, so a longer window is cut to its newest 29.
  const size_t room = (kSendBufferSize - kInputHeaderSize) / 2;
  for (size_t k = 0; k < windowNewestFirst.size() && k < room; ++k)
    Put16(buffer + kInputHeaderSize + 2 * k, windowNewestFirst[k]);
}

void PutConnect(SendBuffer buffer) {
  Put16(buffer, PKT_CONNECT);
  Put16(buffer + 2, kConnectTag);
  Put16(buffer + 4, kProtocolVersion);
}

void PutAccept(SendBuffer buffer, const NetPlaySettings& settings) {
  Put16(buffer, PKT_ACCEPT);
  // The 56 settings bytes follow the type, 58 bytes in all, inside the 64-byte buffer.
  settings.Encode(buffer + 2);
}

void PutQuit(SendBuffer buffer) { Put16(buffer, PKT_QUIT); }

std::vector<uint8_t> MakeReject() {
  // Zero-filled, so every byte after the type is zero.
  std::vector<uint8_t> d(kRejectSize, 0);
  Put16(d.data(), PKT_REJECT);
  return d;
}

std::optional<InputPacket> ReadInput(const uint8_t* data, size_t size, size_t windowWords) {
  // Reads exactly windowWords words and ignores any extra bytes. With 2 words the datagram needs
  // 10 bytes.
  if (ReadPacketType(data, size) != PKT_INPUT || size < kInputHeaderSize + 2 * windowWords) return std::nullopt;
  InputPacket p;
  p.counter = Get32(data + 2);
  p.words.resize(windowWords);
  for (size_t k = 0; k < windowWords; ++k) p.words[k] = Get16(data + kInputHeaderSize + 2 * k);
  return p;
}

bool IsValidConnect(const uint8_t* data, size_t size) {
  // The type check already needs 2 bytes, and the size check follows it, so the tag and version
  // are only read from a datagram of at least 6 bytes.
  return ReadPacketType(data, size) == PKT_CONNECT && size >= 6 && Get16(data + 2) == kConnectTag &&
         Get16(data + 4) == kProtocolVersion;
}

std::optional<NetPlaySettings> ReadAccept(const uint8_t* data, size_t size) {
  if (ReadPacketType(data, size) != PKT_ACCEPT || size < 2 + NetPlaySettings::kBytes) return std::nullopt;
  return NetPlaySettings::Decode(data + 2);
}

}  // namespace netpilot
