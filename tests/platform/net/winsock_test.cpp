// The WinSock layer over POSIX sockets, on 127.0.0.1 only.
#include "platform/net/winsock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/mmtime.h"
#include "platform/net/win_thread.h"
#include "tests/support/loopback.h"

namespace {

using vq::test::LoopbackAddress;

// Each test starts WinSock 2.0. It ends by clearing injected faults and the send filter, closing
// every socket in open_, and cleaning up.
class WinSockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
  }
  void TearDown() override {
    // Cleared here so that a test stopping early at an ASSERT still leaves no fault behind.
    platform::ClearSocketFaults();
    platform::SetSendFilter(nullptr);
    for (SOCKET s : open_) closesocket(s);
    WSACleanup();
  }
  // A non-blocking socket bound to a free loopback port.
  SOCKET Open(USHORT* portHost) {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    EXPECT_NE(s, INVALID_SOCKET);
    // Port 0 lets the system pick a free port, which getsockname then reads back.
    sockaddr_in a = LoopbackAddress(0);
    EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    int size = sizeof a;
    EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&a), &size), 0);
    *portHost = ntohs(a.sin_port);
    // WSAEventSelect puts the socket into non-blocking mode, and removing the events with a mask
    // of 0 leaves it that way, so the event can be closed.
    HANDLE ev = WSACreateEvent();
    EXPECT_EQ(WSAEventSelect(s, ev, FD_READ | FD_CLOSE), 0);
    WSAEventSelect(s, ev, 0);
    WSACloseEvent(ev);
    // Recorded so TearDown closes it.
    open_.push_back(s);
    return s;
  }
  int Send(SOCKET s, USHORT toPort, const std::string& text) {
    sockaddr_in to = LoopbackAddress(toPort);
    return sendto(s, text.data(), static_cast<int>(text.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  // Polls a non-blocking socket for up to a second; the received text, or "<none>".
  std::string Receive(SOCKET s, USHORT* fromPort = nullptr, int bufferSize = 64) {
    // bufferSize must not exceed 64; smaller values force a read that is too small.
    char buffer[64];
    for (int i = 0; i < 1000; ++i) {
      sockaddr_in from;
      int size = sizeof from;
      int n = recvfrom(s, buffer, bufferSize, 0, reinterpret_cast<sockaddr*>(&from), &size);
      if (n >= 0) {
        if (fromPort) *fromPort = ntohs(from.sin_port);
        return std::string(buffer, n);
      }
      // Only WSAEWOULDBLOCK means nothing has arrived yet. Any other error is returned as "<error
      // N>" so tests can compare a single string.
      if (WSAGetLastError() != WSAEWOULDBLOCK) return "<error " + std::to_string(WSAGetLastError()) + ">";
      Sleep(1);
    }
    return "<none>";
  }
  std::vector<SOCKET> open_;
};

TEST(WinSockStartup, ReportsTheVersionAskedForUpToTwoTwo) {
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
  // A request for 2.0 gets 2.0, with 2.2 reported as the highest version.
  EXPECT_EQ(data.wVersion, MAKEWORD(2, 0));
  EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));
  EXPECT_EQ(WSACleanup(), 0);
  // A request above 2.2 succeeds at 2.2, while 0.9 is below what is supported and is rejected.
  ASSERT_EQ(WSAStartup(MAKEWORD(3, 0), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WSAStartup(MAKEWORD(0, 9), &data), WSAVERNOTSUPPORTED);
}

TEST(WinSockStartup, CallsBeforeStartupAndExtraCleanupFail) {
  // No startup in this test, so the calls fail.
  EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST(WinSockStartup, InjectedStartupFaults) {
  WSADATA data;
  platform::SocketFault f;
  // failStartup makes startup fail with WSASYSNOTREADY.
  f.failStartup = true;
  platform::SetSocketFault(f);
  EXPECT_EQ(WSAStartup(MAKEWORD(2, 0), &data), WSASYSNOTREADY);
  f = platform::SocketFault{};
  // startupVersion replaces the version reported back.
  f.startupVersion = MAKEWORD(1, 1);
  platform::SetSocketFault(f);
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
  WSACleanup();
  platform::ClearSocketFaults();
}

TEST_F(WinSockTest, DatagramsTravelBetweenLoopbackSocketsWithTheSendersPort) {
  USHORT pa, pb;
  SOCKET a = Open(&pa);
  SOCKET b = Open(&pb);
  EXPECT_EQ(Send(a, pb, "hello"), 5);
  USHORT from = 0;
  EXPECT_EQ(Receive(b, &from), "hello");
  // The sender's bound port is reported as the source.
  EXPECT_EQ(from, pa);
  // A zero-length datagram is sent and received as "".
  EXPECT_EQ(Send(b, pa, ""), 0);
  EXPECT_EQ(Receive(a), "");
}

TEST_F(WinSockTest, EmptyNonBlockingSocketWouldBlock) {
  USHORT p;
  SOCKET s = Open(&p);
  char buffer[8];
  EXPECT_EQ(recvfrom(s, buffer, sizeof buffer, 0, nullptr, nullptr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
}

TEST_F(WinSockTest, OversizedDatagramIsMessageSizeErrorAndGone) {
  USHORT pa, pb;
  SOCKET a = Open(&pa);
  SOCKET b = Open(&pb);
  Send(a, pb, "0123456789");
  Send(a, pb, "next");
  // A 4-byte buffer is too small for 10 bytes, so the read fails with WSAEMSGSIZE and the datagram
  // is discarded; the next read gets "next".
  EXPECT_EQ(Receive(b, nullptr, 4), "<error " + std::to_string(WSAEMSGSIZE) + ">");
  EXPECT_EQ(Receive(b), "next");
}

TEST_F(WinSockTest, ClosedOrUnknownSocketIsNotASocket) {
  USHORT p;
  SOCKET s = Open(&p);
  // Taken out of open_ so TearDown does not close it a second time.
  open_.clear();
  int before = platform::OpenSocketCount();
  EXPECT_EQ(closesocket(s), 0);
  EXPECT_EQ(platform::OpenSocketCount(), before - 1);
  EXPECT_EQ(closesocket(s), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  char c;
  // 12345 is rejected as no socket.
  EXPECT_EQ(recvfrom(12345, &c, 1, 0, nullptr, nullptr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST_F(WinSockTest, BindingAPortInUseFails) {
  USHORT p;
  Open(&p);
  // Left unbound, and added to open_ for cleanup.
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  open_.push_back(s);
  sockaddr_in a = LoopbackAddress(p);
  // Port p is already bound by the first socket.
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
  // A length of 4 is shorter than sockaddr_in, which gives WSAEFAULT.
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), 4), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

TEST_F(WinSockTest, InjectedSocketFaults) {
  platform::SocketFault f;
  f.failSocket = true;
  // failSocket makes socket() fail. It is cleared before Open so the helper's sockets succeed.
  platform::SetSocketFault(f);
  EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
  platform::ClearSocketFaults();

  USHORT pa, pb;
  SOCKET a = Open(&pa);
  SOCKET b = Open(&pb);
  f = platform::SocketFault{};
  f.failBind = true;
  f.failEventSelect = true;
  // The next two sends fail with WSAENETDOWN and the third goes through. One receive fails with
  // WSAECONNRESET, after which "ok" arrives.
  f.sendError = WSAENETDOWN;
  f.sendErrorCount = 2;
  f.recvError = WSAECONNRESET;
  f.recvErrorCount = 1;
  platform::SetSocketFault(f);
  sockaddr_in any = LoopbackAddress(0);
  // failBind and failEventSelect make these calls fail even with valid arguments.
  EXPECT_EQ(bind(a, reinterpret_cast<sockaddr*>(&any), sizeof any), SOCKET_ERROR);
  EXPECT_EQ(WSAEventSelect(a, WSACreateEvent(), FD_READ), SOCKET_ERROR);
  EXPECT_EQ(Send(a, pb, "x"), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENETDOWN);
  EXPECT_EQ(Send(a, pb, "x"), SOCKET_ERROR);
  EXPECT_EQ(Send(a, pb, "ok"), 2);
  EXPECT_EQ(Receive(b), "<error " + std::to_string(WSAECONNRESET) + ">");
  EXPECT_EQ(Receive(b), "ok");
}

TEST_F(WinSockTest, SendFilterDropsDuplicatesAndReorders) {
  USHORT pa, pb;
  SOCKET a = Open(&pa);
  SOCKET b = Open(&pb);
  // The first byte picks the action; the length and destination port are ignored here.
  platform::SetSendFilter([](const BYTE* data, int, USHORT) {
    switch (data[0]) {
      case 'd': return platform::SendAction::kDrop;
      case '2': return platform::SendAction::kDuplicate;
      case 'h': return platform::SendAction::kHold;
      default: return platform::SendAction::kSend;
    }
  });
  // A dropped send still reports its full length.
  EXPECT_EQ(Send(a, pb, "drop"), 4);
  // The held datagram goes out after the next one that is sent.
  EXPECT_EQ(Send(a, pb, "held"), 4);
  EXPECT_EQ(Send(a, pb, "2x"), 2);
  // "2x" is delivered twice, and then the held datagram arrives.
  EXPECT_EQ(Receive(b), "2x");
  EXPECT_EQ(Receive(b), "2x");
  EXPECT_EQ(Receive(b), "held");
  EXPECT_EQ(Send(a, pb, "last"), 4);
  EXPECT_EQ(Receive(b), "last");
}

// One case: the text, whether it parses, and the expected percent, seed and type list.
struct DropText {
  const char* text;
  bool ok;
  int percent = 0;
  unsigned seed = 0;
  std::vector<BYTE> types = {};
};

class DropSettingsTest : public ::testing::TestWithParam<DropText> {};

TEST_P(DropSettingsTest, ReadsTheVariable) {
  const DropText& c = GetParam();
  platform::DropSettings s;
  // A marker showing that a failed parse leaves the settings untouched.
  s.percent = -7;
  ASSERT_EQ(platform::ParseDropSettings(c.text, &s), c.ok) << c.text;
  if (!c.ok) {
    EXPECT_EQ(s.percent, -7) << "left as it was";
    return;
  }
  EXPECT_EQ(s.percent, c.percent);
  EXPECT_EQ(s.seed, c.seed);
  EXPECT_EQ(s.types, c.types);
}

// Form is percent[:seed[:types]]. The seed is 1 when left out, as "10" shows. Rejected: percent
// above 100 or negative, empty fields, a trailing comma, a type of 256, extra characters, a
// leading space, and a seed past 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Texts, DropSettingsTest,
    testing::Values(DropText{"10", true, 10, 1, {}}, DropText{"0:5", true, 0, 5, {}},
                    DropText{"100:4294967295", true, 100, 4294967295u, {}},
                    DropText{"10:7:21", true, 10, 7, {21}}, DropText{"25:3:21,13,17", true, 25, 3, {21, 13, 17}},
                    DropText{"", false}, DropText{"101", false}, DropText{"-5", false}, DropText{"10:", false},
                    DropText{"10:x", false}, DropText{"10:7:", false}, DropText{"10:7:256", false},
                    DropText{"10:7:21,", false}, DropText{"10%", false}, DropText{" 10", false},
                    DropText{"10:4294967296", false}));

// Counts what a filter drops of `n` datagrams of type `type`.
int Dropped(platform::SendFilter& filter, int n, BYTE type) {
  int dropped = 0;
  // Each call passes a one-byte datagram whose byte is the type, addressed to port 9999.
  for (int i = 0; i < n; ++i) dropped += filter(&type, 1, 9999) == platform::SendAction::kDrop ? 1 : 0;
  return dropped;
}

TEST(DropFilter, DropsItsShareOfTheListedTypesTheSameWayForTheSameSeed) {
  platform::DropSettings s;
  ASSERT_TRUE(platform::ParseDropSettings("10:42:21", &s));
  platform::SendFilter a = platform::MakeDropFilter(s), b = platform::MakeDropFilter(s);
  // 10% of 10000 is about 1000; this bound allows ±200.
  const int dropped = Dropped(a, 10000, 21);
  EXPECT_GT(dropped, 800);
  EXPECT_LT(dropped, 1200);
  // b is built from the same settings, so it makes the same choices.
  EXPECT_EQ(Dropped(b, 10000, 21), dropped) << "the seed decides";
  EXPECT_EQ(Dropped(a, 1000, 2), 0) << "a type not listed always goes";
  // A datagram with no data is always sent.
  EXPECT_EQ(a(nullptr, 0, 9999), platform::SendAction::kSend);

  ASSERT_TRUE(platform::ParseDropSettings("10:43", &s));
  platform::SendFilter other = platform::MakeDropFilter(s);
  // Seed 43 with no type list.
  EXPECT_NE(Dropped(other, 10000, 21), dropped) << "another seed, other datagrams";
  EXPECT_GT(Dropped(other, 1000, 2), 0) << "no types: every datagram can go";
  ASSERT_TRUE(platform::ParseDropSettings("100", &s));
  platform::SendFilter all = platform::MakeDropFilter(s);
  // 100 drops every datagram and 0 drops none.
  EXPECT_EQ(Dropped(all, 100, 1), 100);
  ASSERT_TRUE(platform::ParseDropSettings("0", &s));
  platform::SendFilter none = platform::MakeDropFilter(s);
  EXPECT_EQ(Dropped(none, 100, 1), 0);
}

// In a program of its own (the variable is read once, by the first start-up):
// exits 0 when a datagram to itself arrived, 1 when it did not.
[[noreturn]] void SendToSelfAndExit(const char* dropSetting) {
  // Set before WSAStartup because the variable is read once, at the first start-up. EXPECT_EXIT
  // runs this function in a child process.
  if (dropSetting)
    setenv("VQ_NET_DROP", dropSetting, 1);
  else
    unsetenv("VQ_NET_DROP");
  WSADATA data;
  // Exit code 2 marks a setup failure, separate from 0 and 1.
  if (WSAStartup(MAKEWORD(2, 0), &data) != 0) std::_Exit(2);
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a = LoopbackAddress(0);
  int size = sizeof a;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) != 0)
    std::_Exit(2);
  HANDLE ev = WSACreateEvent();
  // Makes the socket non-blocking so the recvfrom below polls.
  WSAEventSelect(s, ev, FD_READ);
  // The byte 21 is the datagram's type.
  char byte = 21;
  if (sendto(s, &byte, 1, 0, reinterpret_cast<sockaddr*>(&a), sizeof a) != 1) std::_Exit(2);
  // Waits about 300 ms.
  for (int i = 0; i < 300; ++i) {
    char in[4];
    if (recvfrom(s, in, sizeof in, 0, nullptr, nullptr) == 1) std::_Exit(0);
    Sleep(1);
  }
  std::_Exit(1);
}

TEST(DropFilterFromEnvironment, DropsWhenSetAndDoesNothingWhenUnsetOrBad) {
  // The threadsafe style re-runs the test binary for each death test, so each child starts WinSock
  // for the first time and reads the variable afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(SendToSelfAndExit(nullptr), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(SendToSelfAndExit(""), testing::ExitedWithCode(0), "");
  // Only type 22 is dropped, so the datagram of type 21 arrives.
  EXPECT_EXIT(SendToSelfAndExit("100:1:22"), testing::ExitedWithCode(0), "") << "another type goes";
  // The third argument is matched against the child's stderr.
  EXPECT_EXIT(SendToSelfAndExit("100"), testing::ExitedWithCode(1), "100% of the datagrams are dropped");
  // A malformed value drops nothing, and a message is written to stderr.
  EXPECT_EXIT(SendToSelfAndExit("lots"), testing::ExitedWithCode(0), "VQ_NET_DROP: not");
}

TEST(WinSockHelpers, ByteOrderAndDottedAddresses) {
  // The value 0x3412 holds on a little-endian host.
  EXPECT_EQ(htons(0x1234), 0x3412);
  EXPECT_EQ(ntohl(htonl(0x01020304u)), 0x01020304u);
  in_addr a;
  // inet_addr returns network byte order, so the first byte is 127 and the last is 1.
  a.S_un.S_addr = inet_addr("127.0.0.1");
  EXPECT_EQ(a.S_un.S_un_b.s_b1, 127);
  EXPECT_EQ(a.S_un.S_un_b.s_b4, 1);
  // Malformed forms and nullptr all give INADDR_NONE.
  const char* bad[] = {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1..2.3", "a.b.c.d", "1.2.3.4 ", nullptr};
  for (const char* text : bad) EXPECT_EQ(inet_addr(text), INADDR_NONE) << (text ? text : "null");
}

}  // namespace
