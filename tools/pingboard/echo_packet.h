#pragma once
// The bytes of an ICMP echo: the request the echo unit sends and the check of
// what comes back, apart from the sockets.
#include <cstddef>
#include <vector>

#include "platform/core/win32_types.h"

namespace pingboard {

inline constexpr BYTE kIcmpEchoReply = 0;
inline constexpr BYTE kIcmpEchoRequest = 8;
inline constexpr std::size_t kIcmpHeaderSize = 8;
// Every data byte of a request is this letter, and so must every echoed byte be.
inline constexpr BYTE kEchoFill = 'E';

// The Internet checksum (one's complement of the one's complement sum of 16-bit words).
WORD IcmpChecksum(const BYTE* data, std::size_t length);

// An echo request: type 8, code 0, checksum, identifier and sequence number
// (both big-endian), then `dataSize` bytes of 'E'.
std::vector<BYTE> BuildEchoRequest(WORD id, WORD sequence, std::size_t dataSize);

// How one echo ended.
enum class EchoStatus {
  kSuccess,      // the reply came back with the data sent
  kNotOurs,      // a packet about another echo (or none): keep waiting
  kWrongData,    // our reply, but its data is not what was sent
  kUnreachable,  // an ICMP error about our echo (unreachable, time exceeded...)
  kTimedOut,
  kNoSocket,     // the system allows no ICMP socket
  kUnresolved,   // the host name has no address
  kSendFailed,
};

// What the echo expects back.
struct EchoExpectation {
  bool withIpHeader = false;  // raw sockets hand the IP header too, datagram sockets do not
  WORD id = 0;
  WORD sequence = 0;
  std::size_t dataSize = 0;
};

struct ReplyCheck {
  EchoStatus status = EchoStatus::kNotOurs;
  BYTE type = 0, code = 0;  // of the ICMP message checked
};

// Checks one received packet. An echo reply counts only from the target
// (`fromTarget`) and with our identifier and sequence number; then its data
// must be exactly the request's: as many bytes, each 'E'. An error message
// counts when the request it quotes is ours. Anything else (our own request
// seen by a raw socket, other programs' echoes, a bad checksum, a cut
// packet) is not ours.
ReplyCheck CheckEchoReply(const BYTE* packet, std::size_t length, bool fromTarget, const EchoExpectation& expect);

}  // namespace pingboard
