// Reading "net.txt".
#include "virelquand4/game/net/net_info.h"

#include <gtest/gtest.h>

#include <string>

using namespace vq4;

namespace {

// Passes the string's bytes with an explicit length and no terminating null, so the parser has to
// stop by count rather than at a zero byte.
NetInfoError Parse(const std::string& text, NetInfo& info) {
  return ParseNetInfo(reinterpret_cast<const BYTE*>(text.data()), text.size(), info);
}

// The four header lines in the order the parser expects them, each ending in a line feed; tests
// append peer lines after this.
const std::string kHeader = "NAME=Alice\nPORT=12000\nCOMMENT=hello there\nBOOST=3\n";

TEST(NetInfo, HeaderOnlyGivesOwnRecordAndNoPeers) {
  NetInfo info;
  ASSERT_EQ(Parse(kHeader, info), NetInfoError::kNone);
  EXPECT_STREQ(info.name, "Alice");
  EXPECT_EQ(info.port, 12000);
  EXPECT_STREQ(info.comment, "hello there");
  EXPECT_EQ(info.boost, 3);
  EXPECT_TRUE(info.peers.empty());
}

// A carriage return before each line feed is dropped, so "COMMENT=\r\n" gives an empty comment.
// The peer label keeps everything after the port, including its leading space.
TEST(NetInfo, WindowsLineEndsReadLikeTextMode) {
  NetInfo info;
  ASSERT_EQ(Parse("NAME=Bob\r\nPORT=2000\r\nCOMMENT=\r\nBOOST=0\r\n10.0.0.1:3000 far\r\n", info), NetInfoError::kNone);
  EXPECT_STREQ(info.name, "Bob");
  EXPECT_STREQ(info.comment, "");
  ASSERT_EQ(info.peers.size(), 1u);
  EXPECT_STREQ(info.peers[0].label, " far");
}

TEST(NetInfo, NameRules) {
  NetInfo info;
  ASSERT_EQ(Parse("NAME=\nPORT=2000\nCOMMENT=\nBOOST=0\n", info), NetInfoError::kNone);
  // An empty name is stored as "(unknown)" instead of an empty string.
  EXPECT_STREQ(info.name, "(unknown)");
  // 25 characters keep 19, and the rest of the line is skipped.
  ASSERT_EQ(Parse("NAME=ABCDEFGHIJKLMNOPQRSTUVWXY\nPORT=2000\nCOMMENT=\nBOOST=0\n", info), NetInfoError::kNone);
  EXPECT_STREQ(info.name, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(info.port, 2000);
  // Exactly 19 characters: kept whole, and the next line is the PORT line.
  ASSERT_EQ(Parse("NAME=ABCDEFGHIJKLMNOPQRS\nPORT=2001\nCOMMENT=\nBOOST=0\n", info), NetInfoError::kNone);
  EXPECT_STREQ(info.name, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(info.port, 2001);
}

// Sixty characters are cut to 49, and parsing still reaches the BOOST line after the cut.
TEST(NetInfo, LongCommentIsCutTo49) {
  NetInfo info;
  std::string comment(60, 'c');
  ASSERT_EQ(Parse("NAME=a\nPORT=2000\nCOMMENT=" + comment + "\nBOOST=0\n", info), NetInfoError::kNone);
  EXPECT_EQ(std::string(info.comment), std::string(49, 'c'));
}

struct PortCase {
  const char* text;
  int expected;
};

class NetInfoPort : public ::testing::TestWithParam<PortCase> {};

// The same text is used as the own port and as a peer's port, so both are checked to be bounded by
// the same rule.
TEST_P(NetInfoPort, IsBoundedToTheUserRange) {
  NetInfo info;
  std::string text = std::string("NAME=a\nPORT=") + GetParam().text + "\nCOMMENT=\nBOOST=0\n1.2.3.4:" +
                     GetParam().text + "\n";
  ASSERT_EQ(Parse(text, info), NetInfoError::kNone);
  EXPECT_EQ(info.port, GetParam().expected);
  ASSERT_EQ(info.peers.size(), 1u);
  EXPECT_EQ(info.peers[0].port, GetParam().expected);
}

// Anything outside 1024 to 49151 becomes 9999. That covers 80 and 49152 just past either end, a
// negative value, and a number too large for an int; both ends themselves are kept.
INSTANTIATE_TEST_SUITE_P(Ports, NetInfoPort,
                         ::testing::Values(PortCase{"80", 9999}, PortCase{"49152", 9999}, PortCase{"-5", 9999},
                                           PortCase{"49151", 49151}, PortCase{"1024", 1024},
                                           PortCase{"99999999999", 9999}));

struct BadCase {
  const char* text;
  NetInfoError error;
};

class NetInfoBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(NetInfoBad, FailsWithTheMessageOfItsLine) {
  NetInfo info;
  EXPECT_EQ(Parse(GetParam().text, info), GetParam().error);
}

// Each header line fails with the error of its own line when it is absent, misspelled, lowercase,
// uses another separator, or lacks a line feed. A peer octet above 255 or below 0 fails the whole
// parse with kAddress rather than skipping the line.
INSTANTIATE_TEST_SUITE_P(
    Lines, NetInfoBad,
    ::testing::Values(BadCase{"", NetInfoError::kName}, BadCase{"NAME:x\n", NetInfoError::kName},
                      BadCase{"NAME=no line feed", NetInfoError::kName},
                      BadCase{"NAME=a\nport=1\nCOMMENT=\nBOOST=0\n", NetInfoError::kPort},
                      BadCase{"NAME=a\nPORT=2000\nCOMMENT=x", NetInfoError::kComment},
                      BadCase{"NAME=a\nPORT=2000\nREMARK=x\nBOOST=0\n", NetInfoError::kComment},
                      BadCase{"NAME=a\nPORT=2000\nCOMMENT=\n", NetInfoError::kBoost},
                      BadCase{"NAME=a\nPORT=2000\nCOMMENT=\nBOOST=0\n1.2.300.4:5000\n", NetInfoError::kAddress},
                      BadCase{"NAME=a\nPORT=2000\nCOMMENT=\nBOOST=0\n1.2.3.-1:5000\n", NetInfoError::kAddress}));

// The port 80 is bounded to 9999 as in the own-port cases. A line with nothing after the port
// gives an empty label, and a long label is cut to 49 characters, its leading space plus 48.
TEST(NetInfo, PeerLinesGiveAddressPortAndLabel) {
  NetInfo info;
  ASSERT_EQ(Parse(kHeader + "192.168.0.10:80 label\n127.0.0.1:5000\n10.1.2.3:6000 " + std::string(60, 'L') + "\n",
                  info),
            NetInfoError::kNone);
  ASSERT_EQ(info.peers.size(), 3u);
  EXPECT_EQ(info.peers[0].address[0], 192);
  EXPECT_EQ(info.peers[0].address[3], 10);
  EXPECT_EQ(info.peers[0].port, 9999);
  EXPECT_STREQ(info.peers[0].label, " label");
  EXPECT_STREQ(info.peers[1].label, "");
  EXPECT_EQ(info.peers[1].port, 5000);
  EXPECT_EQ(std::string(info.peers[2].label), " " + std::string(48, 'L'));
}

TEST(NetInfo, MalformedPeerLinesAreSkippedAndReported) {
  NetInfo info;
  std::string text = kHeader + "1.2.3.4:5000 one\nnot an address\n1.2.3\n\n5.6.7.8 no port\n9.9.9.9:7000 two";
  ASSERT_EQ(Parse(text, info), NetInfoError::kNone);
  ASSERT_EQ(info.peers.size(), 2u);
  EXPECT_STREQ(info.peers[0].label, " one");
  EXPECT_EQ(info.peers[1].address[0], 9);
  EXPECT_STREQ(info.peers[1].label, " two");
  EXPECT_EQ(info.skippedLines, (std::vector<int>{6, 7, 9}));
}

// Of 101 peer lines only the first 100 are kept, the last of them being 10.0.0.99.
TEST(NetInfo, AtMostOneHundredPeersAreRead) {
  std::string text = kHeader;
  for (int i = 0; i < 101; ++i) text += "10.0.0." + std::to_string(i) + ":5000 p\n";
  NetInfo info;
  ASSERT_EQ(Parse(text, info), NetInfoError::kNone);
  ASSERT_EQ(info.peers.size(), 100u);
  EXPECT_EQ(info.peers[99].address[3], 99);
}

}  // namespace
