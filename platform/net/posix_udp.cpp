/*
 * Thin wrappers over BSD socket calls for IPv4 UDP. Addresses and ports pass in and out in network
 * byte order unchanged, and each call returns -errno on failure.
 */
#include "platform/net/posix_udp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::posix_udp {
namespace {

sockaddr_in MakeAddress(std::uint32_t addressNet, std::uint16_t portNet) {
  sockaddr_in a;
  // Zeroed so that the padding of the address is clear.
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = portNet;
  a.sin_addr.s_addr = addressNet;
  return a;
}

}  // namespace

int Create() {
  // SOCK_CLOEXEC keeps the socket from leaking into child processes across exec.
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  return fd < 0 ? -errno : fd;
}

int SetNonBlocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL, 0);
  // The existing flags are kept and only O_NONBLOCK is added.
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return -errno;
  return 0;
}

int Bind(int fd, std::uint32_t addressNet, std::uint16_t portNet) {
  sockaddr_in a = MakeAddress(addressNet, portNet);
  return ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0 ? -errno : 0;
}

long SendTo(int fd, const void* data, std::size_t length, std::uint32_t addressNet, std::uint16_t portNet) {
  sockaddr_in a = MakeAddress(addressNet, portNet);
  // MSG_NOSIGNAL suppresses SIGPIPE, so failures come back only as -errno.
  ssize_t n = ::sendto(fd, data, length, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a), sizeof a);
  return n < 0 ? -errno : static_cast<long>(n);
}

long RecvFrom(int fd, void* buffer, std::size_t length, std::uint32_t* addressNet, std::uint16_t* portNet,
              bool* truncated) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  socklen_t size = sizeof a;
  // MSG_TRUNC reports the datagram's real length, so a cut one is detected.
  ssize_t n = ::recvfrom(fd, buffer, length, MSG_TRUNC, reinterpret_cast<sockaddr*>(&a), &size);
  // On failure the output pointers are left untouched.
  if (n < 0) return -errno;
  *addressNet = a.sin_addr.s_addr;
  *portNet = a.sin_port;
  *truncated = static_cast<std::size_t>(n) > length;
  // A 1500-byte datagram read into a 512-byte buffer gives n = 1500, sets truncated and returns
  // 512.
  return *truncated ? static_cast<long>(length) : static_cast<long>(n);
}

int GetName(int fd, std::uint32_t* addressNet, std::uint16_t* portNet) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  socklen_t size = sizeof a;
  // After a bind to port 0 this reports the port the system chose.
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) < 0) return -errno;
  *addressNet = a.sin_addr.s_addr;
  *portNet = a.sin_port;
  return 0;
}

int Close(int fd) { return ::close(fd) < 0 ? -errno : 0; }

}  // namespace platform::posix_udp
