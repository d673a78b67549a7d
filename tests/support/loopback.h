#pragma once
// The address tests send to and bind on: 127.0.0.1 and a port (0: any).
#include <cstring>

#include "platform/net/winsock.h"

namespace vq::test {

inline sockaddr_in LoopbackAddress(int port) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<USHORT>(port));
  a.sin_addr.S_un.S_addr = htonl(INADDR_LOOPBACK);
  return a;
}

}  // namespace vq::test
