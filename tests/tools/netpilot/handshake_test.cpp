// The start of a match: the two sides' state machines, and the network
// object's host and guest sessions over a transport in memory (its threads
// copy each datagram under a lock before the session reads it).
#include "tools/netpilot/handshake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/tools/netpilot/memory_transport.h"
#include "tools/netpilot/failure.h"
#include "tools/netpilot/network.h"
#include "tools/netpilot/packet.h"

namespace netpilot {
namespace {

using test::MemoryTransport;
using test::SentDatagram;

// The three peers share one address and differ only by port, so telling the host from a stranger
// needs the port too, as the 9943 case below shows.
constexpr PeerAddress kHost{0x7F000001, 9942};
constexpr PeerAddress kGuest{0x7F000001, 40001};
constexpr PeerAddress kStranger{0x7F000001, 40002};

// Builds a CONNECT from a fixed four-byte lead followed by the version, low byte first;
// Connect(0x1092), for example, ends in 0x92, 0x10, a version the host must reject.
std::vector<uint8_t> Connect(uint16_t version = kProtocolVersion) {
  return {11, 0, 0x0B, 0x05, static_cast<uint8_t>(version), static_cast<uint8_t>(version >> 8)};
}

// Carries a frame rate of 30 and a frame skip of 2, the values the session test reads back, so an
// impostor's settings are told apart by these words.
NetPlaySettings HostSettings() {
  NetPlaySettings s;
  s.words = {2, 1, 30, 3, 1, 2, 0, 5, 7, 1, 0, 2, 3, 4};
  return s;
}

// Returns the whole send buffer, kSendBufferSize bytes, not just the part PutAccept filled,
// because that is the size the host's ACCEPT has on the wire.
std::vector<uint8_t> Accept(const NetPlaySettings& s) {
  SendBuffer b = {};
  PutAccept(b, s);
  return std::vector<uint8_t>(b, b + kSendBufferSize);
}

// Only a well-formed CONNECT of this protocol version earns kAccept; anything malformed or of
// another version earns kReject, while a sender with a zero address or zero port gets kIgnore, as
// no answer could be addressed to it.
TEST(NetpilotHandshake, HostAcceptsOnlyAProperConnectFromAnAnswerableSender) {
  const HostHandshake host;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    PeerAddress from;
    HostHandshake::Action action;
  } cases[] = {
      {"connect", Connect(), kGuest, HostHandshake::kAccept},
      {"other version", Connect(0x1092), kGuest, HostHandshake::kReject},
      {"input", {10, 0, 1, 0, 0, 0, 0, 0}, kGuest, HostHandshake::kReject},
      {"one byte", {11}, kGuest, HostHandshake::kReject},
      {"no port to answer", Connect(), PeerAddress{0x7F000001, 0}, HostHandshake::kIgnore},
      {"no address to answer", Connect(), PeerAddress{0, 5000}, HostHandshake::kIgnore},
  };
  // The host object is const, so every case is judged on its own bytes and sender, with nothing
  // carried over from the cases before.
  for (const auto& c : cases) EXPECT_EQ(host.OnDatagram(c.bytes.data(), c.bytes.size(), c.from), c.action) << c.what;
}

TEST(NetpilotHandshake, GuestTakesTheAnswerOnlyFromTheHostItAsked) {
  // Packets from anyone but kHost yield kWait rather than a result, even when only the port
  // differs; unreadable packets from kHost yield kNoResponse.
  const GuestHandshake guest(kHost);
  NetPlaySettings bad = HostSettings();
  // 61 is one above the frame rate's top of 60, so the ACCEPT parses but its settings fail
  // adoption.
  bad.words[NetPlaySettings::kFrameRate] = 61;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    PeerAddress from;
    GuestHandshake::Result result;
  } cases[] = {
      {"accept", Accept(HostSettings()), kHost, GuestHandshake::kAccepted},
      {"accept from a stranger", Accept(HostSettings()), kStranger, GuestHandshake::kWait},
      {"accept from the host's address, another port", Accept(HostSettings()), PeerAddress{kHost.ip, 9943},
       GuestHandshake::kWait},
      {"reject", MakeReject(), kHost, GuestHandshake::kRejected},
      {"reject from a stranger", MakeReject(), kStranger, GuestHandshake::kWait},
      {"input", {10, 0, 1, 0, 0, 0, 0, 0}, kHost, GuestHandshake::kNoResponse},
      {"short accept", {12, 0, 2, 0, 0, 0}, kHost, GuestHandshake::kNoResponse},
      {"accept out of range", Accept(bad), kHost, GuestHandshake::kInvalidSettings},
  };
  for (const auto& c : cases) {
    NetPlaySettings got;
    EXPECT_EQ(guest.OnDatagram(c.bytes.data(), c.bytes.size(), c.from, &got), c.result) << c.what;
    // The guest returns the host's settings with only the side word changed to 2, its own side;
    // every other word must arrive unchanged.
    if (c.result == GuestHandshake::kAccepted) {
      NetPlaySettings expected = HostSettings();
      expected.words[NetPlaySettings::kSide] = 2;
      EXPECT_EQ(got.words, expected.words);
    }
  }
}

// Tests queue datagrams on wire before starting a session and inspect what was sent afterwards;
// each network is a local of the test body, so it is destroyed before the messages and wire it
// refers to.
class NetpilotSession : public ::testing::Test {
 protected:
  // A zero rejectInterval lets every wrong request be answered; the rate-limit test passes a long
  // one instead.
  std::unique_ptr<network> Make(std::chrono::milliseconds rejectInterval = std::chrono::milliseconds(0)) {
    NetworkOptions options;
    options.bindAddress = 0x7F000001;
    options.connectWait = std::chrono::milliseconds(1500);
    options.rejectInterval = rejectInterval;
    options.receivePoll = std::chrono::milliseconds(10);
    return std::make_unique<network>(messages, options, std::make_unique<MemoryTransport>(wire));
  }
  // Counts datagrams sent to one peer whose first bytes read as the given packet type.
  static size_t CountTo(const std::vector<SentDatagram>& sent, const PeerAddress& to, uint16_t type) {
    return static_cast<size_t>(std::count_if(sent.begin(), sent.end(), [&](const SentDatagram& d) {
      return d.to == to && ReadPacketType(d.bytes.data(), d.bytes.size()) == type;
    }));
  }
  // A missing failure comes back as "nothing thrown", so it shows up as a text mismatch;
  // exceptions of other types pass through and fail the test.
  static std::string Thrown(const std::function<void()>& f) {
    try {
      f();
    } catch (const Failure& failure) {
      return failure.Text();
    }
    return "nothing thrown";
  }

  ThreadMessageQueue messages;
  MemoryTransport::Wire wire;
};

TEST_F(NetpilotSession, HostRejectsWrongRequestsAndAcceptsTheGuest) {
  auto host = Make();
  // Garbage and a wrong-version CONNECT are queued ahead of the guest's CONNECT, so the host
  // answers both before HostSession returns with the guest.
  wire.Deliver({1, 2, 3}, kStranger);
  wire.Deliver(Connect(0x1000), kStranger);
  wire.Deliver(Connect(), kGuest);
  host->HostSession(HostSettings());
  EXPECT_TRUE(host->InPlay());
  EXPECT_EQ(host->Peer(), kGuest);
  EXPECT_EQ(wire.bound, (PeerAddress{0x7F000001, kDefaultPort}));
  // Seven datagrams: three REJECTs for each of the two wrong requests plus the one ACCEPT, 3 + 3 +
  // 1.
  const auto sent = wire.SentWhen(7);
  EXPECT_EQ(CountTo(sent, kStranger, PKT_REJECT), 6u) << "three for each wrong request";
  ASSERT_EQ(CountTo(sent, kGuest, PKT_ACCEPT), 1u);
  const auto accept = std::find_if(sent.begin(), sent.end(), [](const SentDatagram& d) { return d.to == kGuest; });
  EXPECT_EQ(accept->bytes.size(), kSendBufferSize);
  // The host sends its settings as they are, side included; only the guest's copy gets its own
  // side.
  EXPECT_EQ(ReadAccept(accept->bytes.data(), accept->bytes.size())->words, HostSettings().words);
}

// The host's game sends its first inputs the moment the handshake returns,
// into the one send buffer that held the ACCEPT: by then the ACCEPT has left,
// however late the send thread comes (a guest takes anything else from its
// host for no answer).
TEST_F(NetpilotSession, TheAcceptLeavesBeforeTheFirstInputsTakeTheSendBuffer) {
  // Ten rounds, each with a fresh wire, give a late send thread several chances to let the inputs
  // go out first.
  for (int round = 0; round < 10; ++round) {
    MemoryTransport::Wire line;
    NetworkOptions options;
    options.bindAddress = 0x7F000001;
    options.receivePoll = std::chrono::milliseconds(10);
    auto host = std::make_unique<network>(messages, options, std::make_unique<MemoryTransport>(line));
    line.Deliver(Connect(), kGuest);
    host->HostSession(HostSettings());
    host->SendInputs(0x77);
    // Returns as soon as anything has gone out, so the very first datagram must be the ACCEPT to
    // the guest.
    const auto sent = line.SentWhen(1);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().to, kGuest);
    EXPECT_EQ(ReadPacketType(sent.front().bytes.data(), sent.front().bytes.size()), PKT_ACCEPT) << "round " << round;
    host.reset();
  }
}

TEST_F(NetpilotSession, RejectAnswersAreRateLimited) {
  // With a 60-second interval only the first of the five stranger packets is answered; the other
  // four fall inside the interval.
  auto host = Make(std::chrono::milliseconds(60000));
  for (int i = 0; i < 5; ++i) wire.Deliver({9, 9}, kStranger);
  wire.Deliver(Connect(), kGuest);
  host->HostSession(HostSettings());
  // Four datagrams: one answer of three REJECTs plus the guest's ACCEPT.
  const auto sent = wire.SentWhen(4);
  EXPECT_EQ(CountTo(sent, kStranger, PKT_REJECT), 3u) << "one answer of three datagrams in the interval";
}

TEST_F(NetpilotSession, GuestAsksItsHostAndAdoptsTheAnswer) {
  auto guest = Make();
  NetPlaySettings impostor = HostSettings();
  impostor.words[NetPlaySettings::kFrameRate] = 12;
  // The impostor's ACCEPT arrives first, with a valid frame rate of 12, and must be passed over
  // because its sender is not kHost.
  wire.Deliver(Accept(impostor), kStranger);
  wire.Deliver(Accept(HostSettings()), kHost);
  // Only the address is given; the first datagram going to kHost shows which port the guest
  // contacts.
  const NetPlaySettings got = guest->ConnectSession(kHost.ip);
  EXPECT_EQ(got.FrameRate(), 30);
  EXPECT_EQ(got.Side(), 2);
  EXPECT_EQ(got.FrameSkip(), 2);
  EXPECT_TRUE(guest->InPlay());
  // The guest binds port 0, unlike the host's default port.
  EXPECT_EQ(wire.bound, (PeerAddress{0x7F000001, 0}));
  const auto sent = wire.SentWhen(1);
  ASSERT_GE(sent.size(), 1u);
  EXPECT_EQ(sent[0].to, kHost);
  EXPECT_TRUE(IsValidConnect(sent[0].bytes.data(), sent[0].bytes.size()));
}

TEST_F(NetpilotSession, GuestFailuresEndWithTheirTexts) {
  {
    auto guest = Make();
    wire.Deliver(MakeReject(), kHost);
    EXPECT_EQ(Thrown([&] { guest->ConnectSession(kHost.ip); }), "Remote host reject.");
  }
  {
    // The wire is shared across these blocks and the first guest consumed the REJECT, so this
    // guest hears nothing and gives up with the no-response text.
    auto guest = Make();
    EXPECT_EQ(Thrown([&] { guest->ConnectSession(kHost.ip); }), "Remote host no response.");
  }
  {
    auto guest = Make();
    NetPlaySettings bad = HostSettings();
    // 5 lies above the frame skip's range, so the ACCEPT is refused and the guest never enters
    // play.
    bad.words[NetPlaySettings::kFrameSkip] = 5;
    wire.Deliver(Accept(bad), kHost);
    EXPECT_EQ(Thrown([&] { guest->ConnectSession(kHost.ip); }), "Remote host settings invalid.");
    EXPECT_FALSE(guest->InPlay());
  }
}

}  // namespace
}  // namespace netpilot
