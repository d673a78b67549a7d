#include "tests/support/free_ports.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vq::test {

std::vector<int> FreeUdpPorts(int count, int salt) {
  std::vector<int> ports;
  std::vector<int> held;  // kept bound until all are found, so none repeats
  const int base = 20000 + static_cast<int>((::getpid() * 97 + salt * 101) % 15000);
  for (int i = 0; i < 4000 && static_cast<int>(ports.size()) < count; ++i) {
    const int port = base + (i * 7) % 20000;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) break;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      ports.push_back(port);
      held.push_back(fd);
    } else {
      ::close(fd);
    }
  }
  for (int fd : held) ::close(fd);
  return ports;
}

}  // namespace vq::test
