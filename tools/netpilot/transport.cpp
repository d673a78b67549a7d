/*
 * Implements the UDP transport over one IPv4 datagram socket opened in the constructor. Addresses
 * stay in host order and are turned into network order only at the system calls. A receive waits
 * with poll and then reads without blocking, so a timeout gives -1 rather than a stalled thread.
 */
#include "tools/netpilot/transport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace netpilot {

namespace {

sockaddr_in ToSockaddr(const PeerAddress& a) {
  sockaddr_in s{};
  s.sin_family = AF_INET;
  s.sin_port = htons(a.port);
  s.sin_addr.s_addr = htonl(a.ip);
  return s;
}

}  // namespace

std::string PeerAddress::ToString() const {
  return std::to_string(ip >> 24) + "." + std::to_string(ip >> 16 & 255) + "." + std::to_string(ip >> 8 & 255) +
         "." + std::to_string(ip & 255) + ":" + std::to_string(port);
}

bool ParseDottedAddress(const std::string& text, uint32_t* ip) {
  in_addr a{};
  if (::inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
  *ip = ntohl(a.s_addr);
  return true;
}

// A failed socket leaves fd_ at -1; IsOpen reports that, and the later calls then fail with the
// system's error.
UdpTransport::UdpTransport() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}

UdpTransport::~UdpTransport() {
  if (fd_ >= 0) ::close(fd_);
}

int UdpTransport::Bind(const PeerAddress& local) {
  const sockaddr_in s = ToSockaddr(local);
  return ::bind(fd_, reinterpret_cast<const sockaddr*>(&s), sizeof s) == 0 ? 0 : errno;
}

int UdpTransport::SendTo(const uint8_t* data, size_t size, const PeerAddress& to) {
  const sockaddr_in s = ToSockaddr(to);
  // A send interrupted by a signal is retried; any other failure returns its errno at once.
  for (;;) {
    if (::sendto(fd_, data, size, 0, reinterpret_cast<const sockaddr*>(&s), sizeof s) >= 0) return 0;
    if (errno != EINTR) return errno;
  }
}

long UdpTransport::ReceiveFrom(uint8_t* buffer, size_t capacity, PeerAddress* from, int timeoutMs, int* error) {
  pollfd p{fd_, POLLIN, 0};
  const int ready = ::poll(&p, 1, timeoutMs);
  // A timeout and an interrupted poll both count as no datagram, so the caller just asks again.
  if (ready == 0 || (ready < 0 && errno == EINTR)) return -1;
  if (ready < 0) {
    *error = errno;
    return -2;
  }
  sockaddr_in s{};
  socklen_t length = sizeof s;
  // MSG_DONTWAIT keeps this from blocking if the polled datagram is gone; at most capacity bytes
  // are returned, so n never exceeds capacity.
  const ssize_t n = ::recvfrom(fd_, buffer, capacity, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&s), &length);
  if (n < 0) {
    // A datagram that vanished between poll and recvfrom, or an error
    // queued for an earlier send to an unreachable port: nothing to read.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNREFUSED) return -1;
    *error = errno;
    return -2;
  }
  from->ip = ntohl(s.sin_addr.s_addr);
  from->port = ntohs(s.sin_port);
  return n;
}

}  // namespace netpilot
