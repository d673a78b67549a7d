#pragma once
// Helpers for tests of the network battle on 127.0.0.1: a "netvs.dat" writer and a raw socket peer that can split and join the
// battle's messages as a byte stream may.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/netvs/net_vs_info.h"
#include "tests/support/free_ports.h"
#include "tests/support/posix_loopback.h"

namespace nvtest {

inline void WriteNetVs(const std::string& path, int port, int frameRate, int role = 0,
                       const std::string& name = "player") {
  vq3::NetVsInfo info;
  info.name = name;
  info.role = role;
  info.port = port;
  info.address = {127, 0, 0, 1};
  info.frameRate = frameRate;
  const std::vector<std::uint8_t> bytes = vq3::EncodeNetVsInfo(info);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// One blocking TCP socket of the test's own (the "other side" written by hand).
class RawPeer {
 public:
  RawPeer() = default;
  ~RawPeer() { Close(); }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  // Listens on 127.0.0.1:port.
  bool Listen(int port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a = vq::test::PosixLoopbackAddress(port);
    return ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(listener_, 4) == 0;
  }
  // Waits up to `ms` for a connection.
  bool Accept(int ms = 10000) {
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    fd_ = ::accept(listener_, nullptr, nullptr);
    NoDelay();
    return fd_ >= 0;
  }
  // Tries to connect for up to `ms` (the other side may not listen yet).
  bool Connect(int port, int ms = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a = vq::test::PosixLoopbackAddress(port);
      if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        NoDelay();
        return true;
      }
      ::close(fd_);
      fd_ = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Writes the bytes, one byte per send with a short pause between when `split`.
  bool Write(const std::vector<std::uint8_t>& bytes, bool split = false) {
    if (!split) return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    for (std::uint8_t b : bytes) {
      if (::send(fd_, &b, 1, MSG_NOSIGNAL) != 1) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }
  // Reads exactly n bytes within `ms`; fewer when the time runs out or the peer closes.
  std::vector<std::uint8_t> Read(std::size_t n, int ms = 10000) {
    std::vector<std::uint8_t> out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (out.size() < n && std::chrono::steady_clock::now() < until) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      std::uint8_t buffer[2048];
      const ssize_t r = ::recv(fd_, buffer, std::min(sizeof buffer, n - out.size()), 0);
      if (r <= 0) break;
      out.insert(out.end(), buffer, buffer + r);
    }
    return out;
  }
  // True when nothing arrives within `ms` (and the connection stays open).
  bool Silent(int ms) {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, ms) == 0;
  }
  void CloseConnection() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void Close() {
    CloseConnection();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
  }

 private:
  // Each byte of a split write leaves in a segment of its own.
  void NoDelay() {
    const int on = 1;
    if (fd_ >= 0) ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }

  int listener_ = -1;
  int fd_ = -1;
};

template <typename Condition>
bool WaitUntil(Condition condition, int ms = 10000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace nvtest
