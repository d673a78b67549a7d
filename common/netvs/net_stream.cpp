/*
 * Wraps non-blocking POSIX TCP sockets in calls that either return at once or wait against a
 * NetDeadline. Each waiting call loops the same way: it tries the non-blocking call, and on
 * would-block lets WaitFor poll in slices of at most 50 ms. The loop ends when the socket is ready
 * or the deadline's clock says time is up. Results come back as NetIo values rather than errno.
 */
#include "common/netvs/net_stream.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace vq3 {
namespace {

// The longest real wait between two looks at the deadline's clock: a driven
// clock moves while a wait is under way.
constexpr DWORD kPollSliceMs = 50;

sockaddr_in MakeAddress(const std::uint8_t address[4], int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  std::memcpy(&a.sin_addr.s_addr, address, 4);  // a.b.c.d is network order
  return a;
}

// Polls for `events` until the deadline: kDone when they came, kTimedOut, kError.
NetIo WaitFor(int fd, short events, const NetDeadline& deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    // For example, with 120 ms left this polls 50, 50 and 20 ms, checking the deadline after each.
    // A driven clock that jumps ahead therefore ends the wait within one slice.
    const int slice = static_cast<int>(std::min(deadline.Remaining(), kPollSliceMs));
    const int ready = ::poll(&p, 1, slice);
    // Only POLLNVAL is an error here. POLLERR or POLLHUP count as ready, so the next send, recv or
    // getsockopt reports the failure.
    if (ready > 0) return (p.revents & (POLLNVAL)) ? NetIo::kError : NetIo::kDone;
    if (ready < 0 && errno != EINTR) return NetIo::kError;
    if (deadline.Passed()) return NetIo::kTimedOut;
  }
}

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

DWORD NetNowMs(platform::ClockSource* clock) { return clock ? clock->NowMs() : timeGetTime(); }

void NetSleepMs(platform::ClockSource* clock, DWORD ms) {
  if (clock)
    clock->SleepMs(ms);
  else
    Sleep(ms);
}

namespace netio {

int OpenTcpSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP); }

void CloseSocket(int& fd) {
  if (fd < 0) return;
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
  // Setting -1 makes a second close of the same variable do nothing.
  fd = -1;
}

bool BindTcp(int fd, std::uint32_t addressHost, int port) {
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(addressHost);
  return ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

bool ListenTcp(int fd, int backlog) { return ::listen(fd, backlog) == 0; }

NetIo AcceptNow(int listener, int* accepted) {
  const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd >= 0) {
    *accepted = fd;
    return NetIo::kDone;
  }
  // A connection that was reset while queued is not an error of the listener.
  if (WouldBlock(errno) || errno == EINTR || errno == ECONNABORTED) return NetIo::kWouldBlock;
  return NetIo::kError;
}

NetIo AcceptWithin(int listener, int* accepted, const NetDeadline& deadline) {
  for (;;) {
    const NetIo now = AcceptNow(listener, accepted);
    if (now != NetIo::kWouldBlock) return now;
    const NetIo wait = WaitFor(listener, POLLIN, deadline);
    if (wait != NetIo::kDone) return wait;
  }
}

NetIo StartConnect(int fd, const std::uint8_t address[4], int port) {
  const sockaddr_in a = MakeAddress(address, port);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return NetIo::kDone;
  // EINPROGRESS is the usual answer for a non-blocking socket; the outcome is read with
  // ConnectResult once the socket becomes writable.
  return (errno == EINPROGRESS || errno == EINTR) ? NetIo::kWouldBlock : NetIo::kError;
}

NetIo ConnectResult(int fd) {
  pollfd p{fd, POLLOUT, 0};
  const int ready = ::poll(&p, 1, 0);
  if (ready < 0) return errno == EINTR ? NetIo::kWouldBlock : NetIo::kError;
  if (ready == 0) return NetIo::kWouldBlock;
  int error = 0;
  socklen_t length = sizeof error;
  // Being writable alone does not mean success, since SO_ERROR holds a refused or unreachable
  // connection.
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return NetIo::kError;
  return NetIo::kDone;
}

NetIo ConnectWithin(int fd, const std::uint8_t address[4], int port, const NetDeadline& deadline) {
  NetIo state = StartConnect(fd, address, port);
  while (state == NetIo::kWouldBlock) {
    const NetIo wait = WaitFor(fd, POLLOUT, deadline);
    if (wait != NetIo::kDone) return wait;
    state = ConnectResult(fd);
  }
  return state;
}

NetIo SendExact(int fd, const void* data, std::size_t n, const NetDeadline& deadline) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t sent = 0;
  while (sent < n) {
    // No SIGPIPE for a peer that has gone: the call reports it instead.
    const ssize_t r = ::send(fd, p + sent, n - sent, MSG_NOSIGNAL);
    if (r > 0) {
      sent += static_cast<std::size_t>(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && WouldBlock(errno)) {
      const NetIo wait = WaitFor(fd, POLLOUT, deadline);
      if (wait != NetIo::kDone) return wait;
      continue;
    }
    // A send of 0 bytes, or any other error, is kError; EPIPE means the peer has closed.
    return (r < 0 && errno == EPIPE) ? NetIo::kClosed : NetIo::kError;
  }
  return NetIo::kDone;
}

NetIo ReceiveNow(int fd, void* data, std::size_t capacity, std::size_t* got) {
  *got = 0;
  for (;;) {
    const ssize_t r = ::recv(fd, data, capacity, 0);
    if (r > 0) {
      *got = static_cast<std::size_t>(r);
      return NetIo::kDone;
    }
    // recv returning 0 is the peer's orderly close, kept apart from having nothing yet.
    if (r == 0) return NetIo::kClosed;
    if (errno == EINTR) continue;
    return WouldBlock(errno) ? NetIo::kWouldBlock : NetIo::kError;
  }
}

NetIo ReceiveExact(int fd, void* data, std::size_t n, const NetDeadline& deadline, std::size_t* got) {
  auto* p = static_cast<std::uint8_t*>(data);
  std::size_t have = 0;
  NetIo result = NetIo::kDone;
  while (have < n) {
    std::size_t piece = 0;
    result = ReceiveNow(fd, p + have, n - have, &piece);
    if (result == NetIo::kDone) {
      have += piece;
      continue;
    }
    // Waiting only follows a would-block. kClosed, kError and a wait's kTimedOut end the loop with
    // what has arrived so far.
    if (result == NetIo::kWouldBlock) result = WaitFor(fd, POLLIN, deadline);
    if (result != NetIo::kDone) break;
  }
  if (got) *got = have;
  // A short read returns the failure that stopped it, with got telling how far it came.
  return have == n ? NetIo::kDone : result;
}

}  // namespace netio
}  // namespace vq3
