// The ports tests take for their network runs: free now for TCP and UDP,
// inside the range the games accept and below the system's own choice for
// outgoing connections, and never handed to two tests at once, whether they
// ask in one process or in two.
#include "tests/support/free_ports.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <vector>

#include "tests/support/posix_loopback.h"

namespace {

using vq::test::ClaimFreePorts;
using vq::test::ClaimFreePortsFrom;

// A TCP socket bound on 127.0.0.1:port, or -1.
int BoundTcp(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in a = vq::test::PosixLoopbackAddress(port);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return fd;
  ::close(fd);
  return -1;
}

// The ports a forked process claims from `start`.
std::vector<int> ClaimedByAnotherProcess(int start, int count) {
  int pipe[2];
  if (::pipe(pipe) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    const std::vector<int> ports = ClaimFreePortsFrom(start, count);
    const ssize_t bytes = static_cast<ssize_t>(ports.size() * sizeof(int));
    ::_exit(ports.empty() || ::write(pipe[1], ports.data(), static_cast<std::size_t>(bytes)) == bytes ? 0 : 1);
  }
  ::close(pipe[1]);
  std::vector<int> ports(static_cast<std::size_t>(count));
  const ssize_t got = ::read(pipe[0], ports.data(), ports.size() * sizeof(int));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ports.resize(got > 0 ? static_cast<std::size_t>(got) / sizeof(int) : 0);
  return ports;
}

TEST(ClaimFreePorts, AreFreeAndInsideTheRangeTheGamesAccept) {
  const vq::test::PortRange range = vq::test::ClaimablePorts();
  int outgoingStart = 0, outgoingEnd = 0;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> outgoingStart >> outgoingEnd;
  EXPECT_GE(range.first, 1024);
  EXPECT_LE(range.end, 49152) << "net.txt refuses 49152 and above";
  if (outgoingStart > range.first + 1000) {
    EXPECT_LE(range.end, outgoingStart) << "no outgoing connection takes a port before its test binds it";
  }
  const std::vector<int> ports = ClaimFreePorts(4);
  ASSERT_EQ(ports.size(), 4u);
  EXPECT_EQ(std::set<int>(ports.begin(), ports.end()).size(), 4u);
  for (int port : ports) {
    EXPECT_GE(port, range.first);
    EXPECT_LT(port, range.end);
    const int fd = BoundTcp(port);
    EXPECT_GE(fd, 0) << port << " is free to bind";
    if (fd >= 0) ::close(fd);
  }
}

TEST(ClaimFreePorts, APortTakenIsPassedOver) {
  const int start = ClaimFreePorts(1).at(0) + 1;
  // Something else listens on the next port, unclaimed: it is not handed out.
  const int held = BoundTcp(start);
  if (held < 0) GTEST_SKIP() << "the port after a claimed one is in use already";
  ASSERT_EQ(::listen(held, 1), 0);
  const std::vector<int> got = ClaimFreePortsFrom(start, 1);
  ::close(held);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NE(got[0], start);
}

TEST(ClaimFreePorts, NoTwoTestsGetTheSamePortWhileTheyRun) {
  const std::vector<int> mine = ClaimFreePorts(3);
  ASSERT_EQ(mine.size(), 3u);
  // Asked again from the same place, this process gets others.
  const std::vector<int> again = ClaimFreePortsFrom(mine[0], 3);
  ASSERT_EQ(again.size(), 3u);
  // Another test process searching from the same place gets none of them.
  const std::vector<int> theirs = ClaimedByAnotherProcess(mine[0], 8);
  ASSERT_EQ(theirs.size(), 8u);
  std::set<int> taken(mine.begin(), mine.end());
  taken.insert(again.begin(), again.end());
  EXPECT_EQ(taken.size(), 6u);
  for (int port : theirs) EXPECT_EQ(taken.count(port), 0u) << port << " was handed out twice";
  // Ports go back when their process ends: that process's first one is free
  // to claim again.
  EXPECT_EQ(ClaimFreePortsFrom(theirs[0], 1), std::vector<int>{theirs[0]});
}

}  // namespace
