#include "tests/support/free_ports.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>

namespace vq::test {
namespace {

// Ports from here up to the system's range for outgoing connections; the top
// is one below the lowest port "net.txt" refuses.
constexpr int kLowest = 20000;
constexpr int kAboveNetTxt = 49152;

// Where the system's own choice of ports for outgoing connections begins.
int OutgoingRangeStart() {
  int low = 32768, high = 60999;
  std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
  if (!(range >> low >> high)) low = 32768;
  return low;
}

// A claim is an abstract local socket named after the port: no other
// process can bind the name while this one holds it, it needs no file and it
// ends with the process, however that ends.
int Claim(int port) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  char name[64];
  const int n = std::snprintf(name, sizeof name, "virelquand-test-port-%d", port);
  std::memcpy(address.sun_path + 1, name, static_cast<std::size_t>(n));  // sun_path[0] = 0: abstract
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Free for this socket type on every local address, without reusing a port
// that closed connections still hold.
bool Bindable(int type, int port) {
  const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return free;
}

std::mutex claimsLock;

}  // namespace

PortRange ClaimablePorts() {
  int end = std::min(OutgoingRangeStart(), kAboveNetTxt);
  if (end < kLowest + 1000) end = kAboveNetTxt;  // a system that hands out nearly all: share its range
  return {kLowest, end};
}

std::vector<int> ClaimFreePortsFrom(int start, int count) {
  const std::lock_guard<std::mutex> hold(claimsLock);
  const PortRange range = ClaimablePorts();
  const int span = range.end - range.first;
  const int offset = ((start - range.first) % span + span) % span;
  std::vector<int> ports;
  for (int i = 0; i < span && static_cast<int>(ports.size()) < count; ++i) {
    const int port = range.first + (offset + i) % span;
    const int claim = Claim(port);
    if (claim < 0) continue;  // another test's, or an earlier one of this process
    if (Bindable(SOCK_STREAM, port) && Bindable(SOCK_DGRAM, port)) {
      ports.push_back(port);
      continue;  // the claim stays open until the process ends
    }
    ::close(claim);
  }
  return ports;
}

std::vector<int> ClaimFreePorts(int count) {
  // Each process starts its search elsewhere, so that few claims meet.
  std::random_device seed;
  const PortRange range = ClaimablePorts();
  return ClaimFreePortsFrom(range.first + static_cast<int>(seed() % static_cast<unsigned>(range.end - range.first)),
                            count);
}

int ClaimFreePort() {
  const std::vector<int> ports = ClaimFreePorts(1);
  return ports.empty() ? 0 : ports.front();
}

}  // namespace vq::test
