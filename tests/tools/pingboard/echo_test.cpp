// The echo unit on this machine's loopback: a real echo to 127.0.0.1 over
// the socket kind the system allows (and over each kind where the test can
// allow it); names; and the unit when the system allows no ICMP socket.
#include <arpa/inet.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/core/messagebox.h"
#include "tools/pingboard/echo.h"

namespace {

using pingboard::CPing;
using pingboard::EchoStatus;
using pingboard::IcmpSocketKind;

class EchoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageBoxesEnabled(false);
    platform::ClearShownBoxes();
    CPing::Instance().SetDenial({});
    CPing::Instance().Reset();
  }
  void TearDown() override {
    CPing::Instance().SetDenial({});
    CPing::Instance().Reset();
    platform::ClearShownBoxes();
  }

  // Skips the test when the system allows this process no ICMP socket.
  static bool IcmpAllowed() { return pingboard::LoadIcmp() == 1; }
  static constexpr const char* kNoIcmp =
      "no ICMP socket here: the process's group is outside net.ipv4.ping_group_range and it lacks CAP_NET_RAW";

  static int Ping(const char* host, in_addr* from, DWORD* roundTrip) {
    return pingboard::PingHost(host, from, roundTrip, pingboard::kBoardTimeToLive, pingboard::kBoardTimeoutMs,
                               pingboard::kBoardDataSize);
  }
};

TEST_F(EchoTest, LoopbackAnswersWithTheDataSent) {
  if (!IcmpAllowed()) GTEST_SKIP() << kNoIcmp;
  const IcmpSocketKind kind = CPing::Instance().kind();
  std::cout << "echoes go over a " << (kind == IcmpSocketKind::kDatagram ? "datagram" : "raw") << " ICMP socket\n";
  in_addr from{};
  DWORD roundTrip = 12345;
  ASSERT_EQ(Ping("127.0.0.1", &from, &roundTrip), 1);
  EXPECT_EQ(pingboard::LastEchoStatus(), EchoStatus::kSuccess);
  EXPECT_EQ(ntohl(from.s_addr), INADDR_LOOPBACK);
  EXPECT_LT(roundTrip, pingboard::kBoardTimeoutMs);
  // Any loopback address answers from itself; a name is looked up.
  ASSERT_EQ(Ping("127.0.0.9", &from, &roundTrip), 1);
  EXPECT_EQ(ntohl(from.s_addr), 0x7F000009u);
  ASSERT_EQ(Ping("localhost", &from, &roundTrip), 1);
  EXPECT_EQ(ntohl(from.s_addr) >> 24, 127u);
  EXPECT_TRUE(platform::ShownBoxes().empty());
}

TEST_F(EchoTest, RawSocketWhenDatagramSocketsAreRefused) {
  CPing::Instance().SetDenial({true, false});
  if (!IcmpAllowed()) GTEST_SKIP() << "no raw ICMP socket here: the process lacks CAP_NET_RAW";
  EXPECT_EQ(CPing::Instance().kind(), IcmpSocketKind::kRaw);
  DWORD roundTrip = 0;
  // Several echoes in a row: each reply is told from our own request, which the raw socket also sees.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Ping("127.0.0.1", nullptr, &roundTrip), 1) << i;
    EXPECT_LT(roundTrip, pingboard::kBoardTimeoutMs);
  }
}

// In a child process with a network namespace of its own, where the test may
// let every group use ICMP datagram sockets: the unprivileged path, whatever
// this machine's own setting. Exit codes: 0 answered over a datagram socket,
// kSkip when no namespace can be made here, else the step that failed.
constexpr int kSkip = 77;
int EchoInOwnNamespace() {
  if (::unshare(CLONE_NEWNET) != 0) return kSkip;
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq loopback{};
  std::strcpy(loopback.ifr_name, "lo");
  if (fd < 0 || ::ioctl(fd, SIOCGIFFLAGS, &loopback) != 0) return kSkip;
  loopback.ifr_flags = static_cast<short>(loopback.ifr_flags | IFF_UP);
  if (::ioctl(fd, SIOCSIFFLAGS, &loopback) != 0) return kSkip;
  ::close(fd);
  std::ofstream range("/proc/sys/net/ipv4/ping_group_range");
  range << "0 2147483647\n";
  range.close();
  if (!range) return kSkip;
  CPing::Instance().Reset();
  if (pingboard::LoadIcmp() != 1) return 1;
  if (CPing::Instance().kind() != IcmpSocketKind::kDatagram) return 2;
  in_addr from{};
  DWORD roundTrip = 0;
  if (pingboard::PingHost("127.0.0.1", &from, &roundTrip, 30, 2000, 90) != 1) return 3;
  if (ntohl(from.s_addr) != INADDR_LOOPBACK) return 4;
  return 0;
}

TEST_F(EchoTest, DatagramSocketWhereTheSystemAllowsIt) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(EchoInOwnNamespace());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kSkip)
    GTEST_SKIP() << "no network namespace of its own here (it needs CAP_SYS_ADMIN) to allow ICMP datagram sockets in";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no socket, 2: not a datagram socket, 3: no answer, 4: wrong address";
}

TEST_F(EchoTest, UnresolvableNameIsToldAndFails) {
  if (!IcmpAllowed()) GTEST_SKIP() << kNoIcmp;
  DWORD roundTrip = 0;
  EXPECT_EQ(Ping("", nullptr, &roundTrip), 0);
  EXPECT_EQ(pingboard::LastEchoStatus(), EchoStatus::kUnresolved);
  const std::vector<platform::ShownBox> boxes = platform::ShownBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ERROR");
  EXPECT_EQ(boxes[0].text, "无法解析主机名：");
}

TEST_F(EchoTest, BadArgumentsFailWithoutSending) {
  if (!IcmpAllowed()) GTEST_SKIP() << kNoIcmp;
  DWORD roundTrip = 0;
  EXPECT_EQ(pingboard::PingHost(nullptr, nullptr, &roundTrip, 30, 2000, 90), 0);
  EXPECT_EQ(pingboard::PingHost("127.0.0.1", nullptr, &roundTrip, 30, 2000, -1), 0);
  EXPECT_EQ(pingboard::PingHost("127.0.0.1", nullptr, &roundTrip, 30, 2000, pingboard::kMaxEchoData + 1), 0);
  EXPECT_EQ(pingboard::LastEchoStatus(), EchoStatus::kSendFailed);
}

TEST_F(EchoTest, NoSocketAllowedIsToldOnceAndEveryEchoFails) {
  CPing::Instance().SetDenial({true, true});
  DWORD roundTrip = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Ping("127.0.0.1", nullptr, &roundTrip), 0) << i;
    EXPECT_EQ(pingboard::LastEchoStatus(), EchoStatus::kNoSocket);
  }
  EXPECT_EQ(pingboard::LoadIcmp(), 0);
  const std::vector<platform::ShownBox> boxes = platform::ShownBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ERROR");
  // It says why: neither socket kind is allowed, and what the system answered.
  EXPECT_NE(boxes[0].text.find("net.ipv4.ping_group_range"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("CAP_NET_RAW"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("Permission denied"), std::string::npos) << boxes[0].text;
}

}  // namespace
