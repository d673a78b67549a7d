/*
 * Builds ICMP echo requests and checks received packets against one expected echo, with no socket
 * code. BuildEchoRequest and CheckEchoReply share IcmpChecksum: a request carries the checksum of
 * its own bytes, and a received message passes only when summing it, checksum field included,
 * gives zero. CheckEchoReply first strips an IPv4 header when the expectation says the socket
 * delivers one. It then either matches an echo reply by identifier, sequence and fill bytes, or
 * looks inside an error message for the quoted request.
 */
#include "tools/pingboard/echo_packet.h"

namespace pingboard {
namespace {

constexpr BYTE kIpProtocolIcmp = 1;
constexpr std::size_t kMinIpHeader = 20;

WORD ReadBig16(const BYTE* p) { return static_cast<WORD>((p[0] << 8) | p[1]); }

// The length of the IPv4 header at the start of `packet`, or 0 when there is no sound one.
std::size_t IpHeaderLength(const BYTE* packet, std::size_t length) {
  // The version nibble must be 4; the low nibble is the header length in 32-bit words, so a first
  // byte of 0x45 gives 5 * 4 = 20 bytes.
  if (length < kMinIpHeader || (packet[0] >> 4) != 4) return 0;
  const std::size_t header = static_cast<std::size_t>(packet[0] & 0x0F) * 4;
  // A length field below 5 words, a header longer than the bytes received, or a protocol other
  // than ICMP all count as no header.
  if (header < kMinIpHeader || header > length || packet[9] != kIpProtocolIcmp) return 0;
  return header;
}

// ICMP messages that quote the datagram they are about.
bool QuotesRequest(BYTE type) { return type == 3 || type == 4 || type == 11 || type == 12; }

}  // namespace

WORD IcmpChecksum(const BYTE* data, std::size_t length) {
  std::uint32_t sum = 0;
  std::size_t i = 0;
  for (; i + 1 < length; i += 2) sum += ReadBig16(data + i);
  // An odd last byte is summed as the high half of a word padded with zero.
  if (i < length) sum += static_cast<std::uint32_t>(data[i]) << 8;
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  // Carries were folded back in above, e.g. 0x1FFFE becomes 0xFFFE + 1 = 0xFFFF, whose complement
  // is 0; over a whole message with a correct checksum field the result is 0.
  return static_cast<WORD>(~sum & 0xFFFF);
}

std::vector<BYTE> BuildEchoRequest(WORD id, WORD sequence, std::size_t dataSize) {
  std::vector<BYTE> packet(kIcmpHeaderSize + dataSize, kEchoFill);
  packet[0] = kIcmpEchoRequest;
  packet[1] = 0;
  // The checksum field is zero while the sum is taken, then filled with the result.
  packet[2] = packet[3] = 0;
  packet[4] = static_cast<BYTE>(id >> 8);
  packet[5] = static_cast<BYTE>(id & 0xFF);
  packet[6] = static_cast<BYTE>(sequence >> 8);
  packet[7] = static_cast<BYTE>(sequence & 0xFF);
  const WORD sum = IcmpChecksum(packet.data(), packet.size());
  packet[2] = static_cast<BYTE>(sum >> 8);
  packet[3] = static_cast<BYTE>(sum & 0xFF);
  return packet;
}

ReplyCheck CheckEchoReply(const BYTE* packet, std::size_t length, bool fromTarget, const EchoExpectation& expect) {
  ReplyCheck check;
  if (!packet) return check;
  if (expect.withIpHeader) {
    const std::size_t header = IpHeaderLength(packet, length);
    if (header == 0) return check;
    packet += header;
    length -= header;
  }
  // Checked over the ICMP part only; a zero result means the checksum field agrees with the rest.
  if (length < kIcmpHeaderSize || IcmpChecksum(packet, length) != 0) return check;
  check.type = packet[0];
  check.code = packet[1];

  if (check.type == kIcmpEchoReply) {
    // A reply from another address or for another echo leaves the status at kNotOurs, so the
    // caller keeps waiting.
    if (!fromTarget || ReadBig16(packet + 4) != expect.id || ReadBig16(packet + 6) != expect.sequence) return check;
    const std::size_t size = length - kIcmpHeaderSize;
    bool same = size == expect.dataSize;
    for (std::size_t i = 0; same && i < size; ++i) same = packet[kIcmpHeaderSize + i] == kEchoFill;
    check.status = same ? EchoStatus::kSuccess : EchoStatus::kWrongData;
    return check;
  }

  if (QuotesRequest(check.type)) {
    // The quoted datagram: its IP header and at least the first 8 bytes of our request.
    const BYTE* quoted = packet + kIcmpHeaderSize;
    const std::size_t quotedLength = length - kIcmpHeaderSize;
    const std::size_t header = IpHeaderLength(quoted, quotedLength);
    // The header is at most quotedLength here, so the subtraction cannot wrap; the quoted
    // request's 8-byte header is needed to read its identifier and sequence.
    if (header == 0 || quotedLength - header < kIcmpHeaderSize) return check;
    const BYTE* request = quoted + header;
    if (request[0] == kIcmpEchoRequest && ReadBig16(request + 4) == expect.id &&
        ReadBig16(request + 6) == expect.sequence)
      check.status = EchoStatus::kUnreachable;
  }
  return check;
}

}  // namespace pingboard
