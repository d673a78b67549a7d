#pragma once
// Where datagrams go and come from: the UDP socket in the program, other
// transports in tests. Sends and receives may run on different threads at
// once.
#include <cstddef>
#include <cstdint>
#include <string>

namespace netpilot {

// An IPv4 address and a UDP port, both in host order.
struct PeerAddress {
  uint32_t ip = 0;
  uint16_t port = 0;
  bool operator==(const PeerAddress&) const = default;
  std::string ToString() const;
};

// A dotted IPv4 address ("127.0.0.1"); false for anything else.
bool ParseDottedAddress(const std::string& text, uint32_t* ip);

class DatagramTransport {
 public:
  virtual ~DatagramTransport() = default;
  // 0, or the system's error code. Port 0: any free port.
  virtual int Bind(const PeerAddress& local) = 0;
  // 0, or the system's error code.
  virtual int SendTo(const uint8_t* data, size_t size, const PeerAddress& to) = 0;
  // Waits up to `timeoutMs` for one datagram: its size (at most `capacity`
  // bytes are kept), -1 when none came, or -2 with `*error` on a failure.
  virtual long ReceiveFrom(uint8_t* buffer, size_t capacity, PeerAddress* from, int timeoutMs, int* error) = 0;
};

// A UDP socket bound to an address and port (port 0: any free port).
class UdpTransport final : public DatagramTransport {
 public:
  UdpTransport();
  ~UdpTransport() override;
  UdpTransport(const UdpTransport&) = delete;
  UdpTransport& operator=(const UdpTransport&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Bind(const PeerAddress& local) override;
  int SendTo(const uint8_t* data, size_t size, const PeerAddress& to) override;
  long ReceiveFrom(uint8_t* buffer, size_t capacity, PeerAddress* from, int timeoutMs, int* error) override;

 private:
  int fd_ = -1;
};

}  // namespace netpilot
