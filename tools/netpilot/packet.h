#pragma once
// The datagrams two netpilot programs exchange over UDP. Little-endian; the
// first field is the 16-bit type. What the send thread sends is always the
// 64-byte send buffer; REJECT is a 32-byte datagram of its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/netpilot/net_play_settings.h"

namespace netpilot {

enum PacketType : uint16_t {
  PKT_INPUT = 10,    // u32 frame counter of the newest input, then the window's words, newest first
  PKT_CONNECT = 11,  // u16 0x050B, u16 protocol version
  PKT_ACCEPT = 12,   // NetPlaySettings (56 bytes)
  PKT_REJECT = 13,   // 30 zero bytes
  PKT_QUIT = 14,     // nothing
};

inline constexpr uint16_t kProtocolVersion = 0x1091;
inline constexpr uint16_t kConnectTag = 0x050B;
inline constexpr uint16_t kDefaultPort = 9942;
inline constexpr size_t kSendBufferSize = 64;
inline constexpr size_t kRejectSize = 32;
inline constexpr size_t kReceiveBufferSize = 192;
inline constexpr size_t kInputHeaderSize = 6;

using SendBuffer = uint8_t[kSendBufferSize];

// The type of a datagram, none when it is shorter than the type field.
std::optional<uint16_t> ReadPacketType(const uint8_t* data, size_t size);

// These write their fields at the front of the 64-byte send buffer and leave
// the rest as it was.
void PutInput(SendBuffer buffer, uint32_t counter, const std::vector<uint16_t>& windowNewestFirst);
void PutConnect(SendBuffer buffer);
void PutAccept(SendBuffer buffer, const NetPlaySettings& settings);
void PutQuit(SendBuffer buffer);
std::vector<uint8_t> MakeReject();

struct InputPacket {
  uint32_t counter = 0;
  std::vector<uint16_t> words;  // newest first: words[k] is the input of frame counter - k
};
// An INPUT datagram that holds `windowWords` words; none when it is another
// type or too short for them.
std::optional<InputPacket> ReadInput(const uint8_t* data, size_t size, size_t windowWords);
// A CONNECT with the tag and this protocol's version.
bool IsValidConnect(const uint8_t* data, size_t size);
// The settings of an ACCEPT datagram; none when it is another type or short.
std::optional<NetPlaySettings> ReadAccept(const uint8_t* data, size_t size);

}  // namespace netpilot
