#pragma once
// TCP on POSIX sockets for the network battle and its launcher. TCP is a byte
// stream: a message may arrive in pieces or joined to the next one, so the
// messages are read and written whole by their sizes. Every wait has a
// deadline measured on a clock the caller may drive (tests), so a peer that
// vanishes never holds a side for ever. Sockets are plain descriptors (-1 for
// none) and are kept non-blocking; the waits poll.
#include <cstddef>
#include <cstdint>

#include "platform/core/mmtime.h"

namespace vq3 {

// Milliseconds on the given clock (null: timeGetTime and Sleep).
DWORD NetNowMs(platform::ClockSource* clock);
void NetSleepMs(platform::ClockSource* clock, DWORD ms);

// A point `ms` milliseconds after its making on a clock.
class NetDeadline {
 public:
  NetDeadline(platform::ClockSource* clock, DWORD ms) : clock_(clock), start_(NetNowMs(clock)), length_(ms) {}
  bool Passed() const { return Elapsed() >= length_; }
  DWORD Remaining() const { return Passed() ? 0 : length_ - Elapsed(); }

 private:
  DWORD Elapsed() const { return NetNowMs(clock_) - start_; }
  platform::ClockSource* clock_;
  DWORD start_;
  DWORD length_;
};

enum class NetIo {
  kDone,      // the whole message, the connection or the listening socket
  kClosed,    // the peer closed the connection
  kError,     // the socket failed (connection refused or reset among others)
  kTimedOut,  // the deadline passed first
  kWouldBlock,  // (non-blocking calls) nothing can be done now
};

namespace netio {

// A non-blocking IPv4 TCP socket (not inherited by programs started later); -1 on failure.
int OpenTcpSocket();
// Shuts a connection down both ways and closes it; `fd` becomes -1. Nothing for -1.
void CloseSocket(int& fd);
// Binds to the address (host byte order) and port, reusing a port that a
// connection closed just before still holds.
bool BindTcp(int fd, std::uint32_t addressHost, int port);
bool ListenTcp(int fd, int backlog);

// Waits for one connection until the deadline; the accepted socket is non-blocking.
NetIo AcceptWithin(int listener, int* accepted, const NetDeadline& deadline);
// Connects until the deadline: kDone, kError (refused, unreachable) or kTimedOut.
NetIo ConnectWithin(int fd, const std::uint8_t address[4], int port, const NetDeadline& deadline);
// Writes all n bytes, waiting while the socket's buffer is full.
NetIo SendExact(int fd, const void* data, std::size_t n, const NetDeadline& deadline);
// Reads exactly n bytes, however the stream splits them; `got` (optional)
// tells how many arrived before a failure.
NetIo ReceiveExact(int fd, void* data, std::size_t n, const NetDeadline& deadline, std::size_t* got = nullptr);

// Without waiting (the launcher's timer ticks):
// one connection if one is pending (kDone), else kWouldBlock or kError.
NetIo AcceptNow(int listener, int* accepted);
// Starts a connection: kDone when made at once, kWouldBlock while it is on
// its way (see ConnectResult), kError when refused.
NetIo StartConnect(int fd, const std::uint8_t address[4], int port);
// The state of a connection StartConnect left on its way.
NetIo ConnectResult(int fd);
// What is there now, at most `capacity` bytes: kDone with *got > 0,
// kWouldBlock, kClosed or kError.
NetIo ReceiveNow(int fd, void* data, std::size_t capacity, std::size_t* got);

}  // namespace netio
}  // namespace vq3
