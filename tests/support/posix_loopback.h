#pragma once
// The address tests bind on and connect to with the system's own sockets:
// 127.0.0.1 and a port (0: any). loopback.h gives it in the platform's
// WinSock names.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>

namespace vq::test {

inline sockaddr_in PosixLoopbackAddress(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

}  // namespace vq::test
