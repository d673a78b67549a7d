// The echo request's bytes and the check of crafted replies: only the
// target's reply to our identifier and sequence number with exactly the data
// sent counts; errors about our request fail the echo; the rest is not ours.
#include <gtest/gtest.h>

#include <vector>

#include "tools/pingboard/echo_packet.h"

namespace {

using pingboard::EchoStatus;

// Identifier and sequence differ in each byte, so the byte order of the request header is visible;
// 90 data bytes follow the 8-byte header.
constexpr WORD kId = 0x1234;
constexpr WORD kSequence = 0x0102;
constexpr std::size_t kData = 90;

// The checksum field is zeroed first because the sum covers it, then the result is stored high
// byte first at offsets 2 and 3, after which IcmpChecksum over the whole message yields 0.
void Seal(std::vector<BYTE>& icmp) {
  icmp[2] = icmp[3] = 0;
  const WORD sum = pingboard::IcmpChecksum(icmp.data(), icmp.size());
  icmp[2] = static_cast<BYTE>(sum >> 8);
  icmp[3] = static_cast<BYTE>(sum & 0xFF);
}

// The reply a host gives to our request: the request with type 0.
std::vector<BYTE> Reply(WORD id = kId, WORD sequence = kSequence, std::size_t data = kData) {
  // Changing the type to 0 changes the sum, so the reply must be resealed or the checker would
  // drop it as damaged.
  std::vector<BYTE> icmp = pingboard::BuildEchoRequest(id, sequence, data);
  icmp[0] = pingboard::kIcmpEchoReply;
  Seal(icmp);
  return icmp;
}

// A 20-byte IPv4 header carrying ICMP, in front of `payload`.
std::vector<BYTE> WithIpHeader(const std::vector<BYTE>& payload) {
  // 0x45 is version 4 with a 5-word (20-byte) header, 64 the time to live and 1 the ICMP protocol;
  // the header's own checksum stays zero.
  std::vector<BYTE> packet = {0x45, 0, 0, 0, 0, 0, 0, 0, 64, 1, 0, 0, 127, 0, 0, 1, 127, 0, 0, 1};
  // Total length counts header plus payload, big-endian: a 98-byte reply gives 118.
  const std::size_t total = packet.size() + payload.size();
  packet[2] = static_cast<BYTE>(total >> 8);
  packet[3] = static_cast<BYTE>(total & 0xFF);
  packet.insert(packet.end(), payload.begin(), payload.end());
  return packet;
}

// An ICMP error of `type` quoting the IP header and first 8 bytes of a request.
std::vector<BYTE> ErrorQuoting(BYTE type, WORD id, WORD sequence) {
  // Only the request's 8-byte header is quoted, so the checker must find identifier and sequence
  // at offsets 4 to 7 past the inner IP header.
  std::vector<BYTE> request = pingboard::BuildEchoRequest(id, sequence, kData);
  request.resize(8);
  // Type, code 1, a checksum to fill and four unused bytes form the 8-byte error header.
  std::vector<BYTE> icmp = {type, 1, 0, 0, 0, 0, 0, 0};
  const std::vector<BYTE> quoted = WithIpHeader(request);
  icmp.insert(icmp.end(), quoted.begin(), quoted.end());
  Seal(icmp);
  return icmp;
}

// withIpHeader says packets begin with an IPv4 header, as raw sockets deliver them; fromTarget
// says the sender was the host pinged.
EchoStatus Check(const std::vector<BYTE>& packet, bool withIpHeader = false, bool fromTarget = true) {
  pingboard::EchoExpectation expect;
  expect.withIpHeader = withIpHeader;
  expect.id = kId;
  expect.sequence = kSequence;
  expect.dataSize = kData;
  return pingboard::CheckEchoReply(packet.data(), packet.size(), fromTarget, expect).status;
}

TEST(EchoRequestTest, HeaderDataAndChecksum) {
  const std::vector<BYTE> request = pingboard::BuildEchoRequest(kId, kSequence, kData);
  ASSERT_EQ(request.size(), 8 + kData);
  EXPECT_EQ(request[0], 8);
  EXPECT_EQ(request[1], 0);
  EXPECT_EQ(request[4], 0x12);
  EXPECT_EQ(request[5], 0x34);
  EXPECT_EQ(request[6], 0x01);
  EXPECT_EQ(request[7], 0x02);
  for (std::size_t i = 8; i < request.size(); ++i) EXPECT_EQ(request[i], 'E') << i;
  EXPECT_EQ(pingboard::IcmpChecksum(request.data(), request.size()), 0);  // a sealed message sums to zero
  EXPECT_NE(request[2] | request[3], 0);
}

TEST(EchoRequestTest, ChecksumOfOddLengthPadsWithZero) {
  const BYTE odd[] = {0x01, 0x02, 0x03};
  // 0x0102 + 0x0300 = 0x0402, complemented.
  EXPECT_EQ(pingboard::IcmpChecksum(odd, sizeof odd), 0xFBFD);
}

// Every case is checked bare and behind an IP header, so both framings must follow one rule.
TEST(EchoReplyTest, OurReplyWithTheDataSentSucceeds) {
  EXPECT_EQ(Check(Reply()), EchoStatus::kSuccess);
  EXPECT_EQ(Check(WithIpHeader(Reply()), true), EchoStatus::kSuccess);
}

TEST(EchoReplyTest, RepliesToOtherEchoesAreNotOurs) {
  const struct {
    const char* what;
    std::vector<BYTE> packet;
    bool fromTarget;
  } cases[] = {
      {"wrong id", Reply(kId + 1), true},
      {"wrong sequence", Reply(kId, kSequence + 1), true},
      {"from another host", Reply(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Check(c.packet, false, c.fromTarget), EchoStatus::kNotOurs) << c.what;
    EXPECT_EQ(Check(WithIpHeader(c.packet), true, c.fromTarget), EchoStatus::kNotOurs) << c.what;
  }
}

// Matching identifier and sequence with other data is ours but failed, kWrongData; offset 53 sits
// mid-data and the last byte shows the comparison reaches the end, each resealed so only the data
// differs.
TEST(EchoReplyTest, OurReplyWithOtherDataFails) {
  std::vector<BYTE> wrongByte = Reply();
  wrongByte[8 + 45] = 'F';
  Seal(wrongByte);
  std::vector<BYTE> lastByte = Reply();
  lastByte.back() = 0;
  Seal(lastByte);
  const struct {
    const char* what;
    std::vector<BYTE> packet;
  } cases[] = {
      {"short data", Reply(kId, kSequence, kData - 1)},
      {"no data", Reply(kId, kSequence, 0)},
      {"long data", Reply(kId, kSequence, kData + 1)},
      {"a wrong byte", wrongByte},
      {"a wrong last byte", lastByte},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Check(c.packet), EchoStatus::kWrongData) << c.what;
    EXPECT_EQ(Check(WithIpHeader(c.packet), true), EchoStatus::kWrongData) << c.what;
  }
}

// Only echo replies, and errors of types 3 and 11 quoting our identifier and sequence, count;
// types 8 and 14 are skipped.
TEST(EchoReplyTest, OtherMessageTypes) {
  // A raw socket sees our own request go out to the loopback host.
  std::vector<BYTE> ownRequest = pingboard::BuildEchoRequest(kId, kSequence, kData);
  std::vector<BYTE> timestamp = Reply();
  timestamp[0] = 14;
  Seal(timestamp);
  const struct {
    const char* what;
    std::vector<BYTE> packet;
    EchoStatus expected;
  } cases[] = {
      {"our own request", ownRequest, EchoStatus::kNotOurs},
      {"a timestamp reply", timestamp, EchoStatus::kNotOurs},
      {"unreachable, about our request", ErrorQuoting(3, kId, kSequence), EchoStatus::kUnreachable},
      {"time exceeded, about our request", ErrorQuoting(11, kId, kSequence), EchoStatus::kUnreachable},
      {"unreachable, about another echo", ErrorQuoting(3, kId + 7, kSequence), EchoStatus::kNotOurs},
      {"time exceeded, about another sequence", ErrorQuoting(11, kId, kSequence + 1), EchoStatus::kNotOurs},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Check(c.packet), c.expected) << c.what;
    EXPECT_EQ(Check(WithIpHeader(c.packet), true), c.expected) << c.what;
  }
}

// Malformed input is skipped as not ours rather than failed: bad checksum, under 8 bytes, an IP
// header under 20 bytes or running past a sound message, another protocol or version, or a null
// buffer.
TEST(EchoReplyTest, DamagedPacketsAreNotOurs) {
  std::vector<BYTE> badSum = Reply();
  badSum[3] ^= 0x01;
  std::vector<BYTE> cut = Reply();
  cut.resize(7);
  std::vector<BYTE> badIhl = WithIpHeader(Reply());
  badIhl[0] = 0x44;  // a header of 16 bytes
  std::vector<BYTE> longIhl = WithIpHeader(Reply());
  longIhl[0] = 0x4F;  // claims 60 bytes: what follows is no sound ICMP message
  std::vector<BYTE> notIcmp = WithIpHeader(Reply());
  // 17 in the protocol byte is UDP.
  notIcmp[9] = 17;
  std::vector<BYTE> ipv6 = WithIpHeader(Reply());
  ipv6[0] = 0x65;
  EXPECT_EQ(Check(badSum), EchoStatus::kNotOurs);
  EXPECT_EQ(Check(cut), EchoStatus::kNotOurs);
  EXPECT_EQ(Check({}), EchoStatus::kNotOurs);
  EXPECT_EQ(Check(WithIpHeader({}), true), EchoStatus::kNotOurs);
  EXPECT_EQ(Check(badIhl, true), EchoStatus::kNotOurs);
  EXPECT_EQ(Check(longIhl, true), EchoStatus::kNotOurs);
  EXPECT_EQ(Check(notIcmp, true), EchoStatus::kNotOurs);
  EXPECT_EQ(Check(ipv6, true), EchoStatus::kNotOurs);
  pingboard::EchoExpectation expect;
  EXPECT_EQ(pingboard::CheckEchoReply(nullptr, 100, true, expect).status, EchoStatus::kNotOurs);
}

}  // namespace
