#pragma once
// The POSIX calls behind the WinSock layer, in plain types: this header and
// its source never see the WinSock declarations, whose names clash with the
// system's. Results are >= 0 on success, or -errno.
#include <cstddef>
#include <cstdint>

namespace platform::posix_udp {

int Create();
int SetNonBlocking(int fd);
int Bind(int fd, std::uint32_t addressNet, std::uint16_t portNet);
long SendTo(int fd, const void* data, std::size_t length, std::uint32_t addressNet, std::uint16_t portNet);
// *truncated is set when the datagram was longer than the buffer (it is gone).
long RecvFrom(int fd, void* buffer, std::size_t length, std::uint32_t* addressNet, std::uint16_t* portNet,
              bool* truncated);
int GetName(int fd, std::uint32_t* addressNet, std::uint16_t* portNet);
int Close(int fd);

}  // namespace platform::posix_udp
