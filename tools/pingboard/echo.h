#pragma once
// The ICMP echo unit: one echo request to a host and its round-trip time.
// It uses an unprivileged ICMP datagram socket where the system allows one
// (the process's group inside net.ipv4.ping_group_range), else a raw ICMP
// socket (root or CAP_NET_RAW). Which one is decided on first use; when
// neither is allowed, the first echo tells why in one box and every echo
// fails. Boxes are shown from the calling thread, captioned "ERROR".
#include <netinet/in.h>

#include <mutex>

#include "platform/core/win32_types.h"
#include "tools/pingboard/echo_packet.h"

namespace pingboard {

// What the latency board asks of every echo.
inline constexpr int kBoardTimeToLive = 30;
inline constexpr DWORD kBoardTimeoutMs = 2000;
inline constexpr int kBoardDataSize = 90;
// The most data one echo may carry.
inline constexpr int kMaxEchoData = 65000;

enum class IcmpSocketKind { kNone, kDatagram, kRaw };

// The unit's process-wide state: which socket kind it found, and whether the
// missing one was told. Safe to use from several threads.
class CPing {
 public:
  static CPing& Instance();
  // 1 when echoes can be sent. On the first call it finds the socket kind
  // (and tells once when there is none); later calls only report it.
  int LoadIcmp();
  IcmpSocketKind kind();

  // Test surface: socket kinds taken as refused by the system, and
  // forgetting what the first call found.
  struct Denial {
    bool datagram = false;
    bool raw = false;
  };
  void SetDenial(const Denial& denial);
  void Reset();
  // Opens a socket of the found kind (-1 on failure).
  int OpenSocket();

 private:
  CPing() = default;
  int Open(IcmpSocketKind kind);

  std::mutex mutex_;
  bool tried_ = false;
  IcmpSocketKind kind_ = IcmpSocketKind::kNone;
  Denial denial_;
};

int LoadIcmp();

// One echo to `hostName` (a dotted IPv4 address, else a name whose first IPv4
// address is used) with the time to live, `dataSize` bytes of 'E' and a
// time-out in milliseconds. 1 when the target answered with the data sent:
// then `address` (may be null) is the replying address and `roundTrip` the
// round trip in milliseconds; 0 otherwise (LastEchoStatus says why).
int PingHost(const char* hostName, in_addr* address, DWORD* roundTrip, int timeToLive, DWORD timeoutMs,
             int dataSize);
// How this thread's last PingHost ended.
EchoStatus LastEchoStatus();

}  // namespace pingboard
