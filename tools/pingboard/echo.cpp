/*
 * Sends one ICMP echo and waits for its reply, over a datagram ICMP socket where the system allows
 * one, else a raw one. The CPing singleton probes once which kind opens and caches the answer
 * under its mutex; PingHost resolves the host, opens a socket of that kind, sends a request with
 * this process's identifier and the next sequence number, and polls until the deadline for a reply
 * CheckEchoReply accepts. PingHost returns 1 or 0 and leaves the outcome in a per-thread status
 * for LastEchoStatus; SetDenial makes a kind look refused and Reset makes the next LoadIcmp probe
 * again.
 */
#include "tools/pingboard/echo.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/core/messagebox.h"

namespace pingboard {
namespace {

constexpr const char* kCaption = "ERROR";

// Per thread, so pings running at the same time each read back their own outcome.
thread_local EchoStatus t_lastStatus = EchoStatus::kSuccess;

// Raw sockets see every echo of the machine: ours carry this process's identifier.
WORD ProcessEchoId() { return static_cast<WORD>((::getpid() * 2654435761u) >> 16); }

// Shared by all threads; each echo takes the next value, so the first sequence is 1, and the cast
// to WORD wraps it at 65536.
std::atomic<unsigned> g_sequence{0};

// Closes the socket when the echo ends, whichever way.
struct SocketCloser {
  int fd;
  ~SocketCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// A dotted address is used as it is; otherwise the first IPv4 result of a lookup is taken.
bool Resolve(const char* hostName, in_addr& target) {
  if (::inet_pton(AF_INET, hostName, &target) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(hostName, nullptr, &hints, &found) != 0 || !found) return false;
  target = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  return true;
}

int Fail(EchoStatus status) {
  t_lastStatus = status;
  return 0;
}

}  // namespace

CPing& CPing::Instance() {
  static CPing* ping = new CPing;  // never destroyed: an abandoned echo may still run at exit
  return *ping;
}

int CPing::Open(IcmpSocketKind kind) {
  bool denied;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    denied = kind == IcmpSocketKind::kDatagram ? denial_.datagram : denial_.raw;
  }
  if (kind == IcmpSocketKind::kNone) return -1;
  // EACCES makes a refused kind read in LoadIcmp's message like a real permission refusal.
  if (denied) {
    errno = EACCES;
    return -1;
  }
  return ::socket(AF_INET, (kind == IcmpSocketKind::kDatagram ? SOCK_DGRAM : SOCK_RAW) | SOCK_CLOEXEC, IPPROTO_ICMP);
}

int CPing::LoadIcmp() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (tried_) return kind_ != IcmpSocketKind::kNone ? 1 : 0;
  }
  // Datagram sockets need no privilege where the system allows them; raw ones do.
  std::string datagramWhy, rawWhy;
  IcmpSocketKind found = IcmpSocketKind::kNone;
  // Each kind is probed by opening and closing a socket; the first that opens wins, and the error
  // text of each kind that failed is kept for the message.
  for (IcmpSocketKind kind : {IcmpSocketKind::kDatagram, IcmpSocketKind::kRaw}) {
    const int fd = Open(kind);
    if (fd >= 0) {
      ::close(fd);
      found = kind;
      break;
    }
    (kind == IcmpSocketKind::kDatagram ? datagramWhy : rawWhy) = std::strerror(errno);
  }
  bool tell = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The probe ran without the lock, so another thread may have finished first; its result then
    // stands, and found is taken back from kind_.
    if (!tried_) {
      tried_ = true;
      kind_ = found;
      tell = found == IcmpSocketKind::kNone;  // only the first caller tells
    }
    found = kind_;
  }
  if (tell) {
    const std::string text =
        "无法打开ICMP套接字：本用户的组不在 net.ipv4.ping_group_range 之内，也没有原始套接字的权限"
        "（CAP_NET_RAW）。所有测速都将无应答。\n(datagram socket: " +
        datagramWhy + "; raw socket: " + rawWhy + ")";
    MessageBoxA(nullptr, text.c_str(), kCaption, MB_OK | MB_ICONERROR);
  }
  return found != IcmpSocketKind::kNone ? 1 : 0;
}

IcmpSocketKind CPing::kind() {
  std::lock_guard<std::mutex> lock(mutex_);
  return kind_;
}

void CPing::SetDenial(const Denial& denial) {
  std::lock_guard<std::mutex> lock(mutex_);
  denial_ = denial;
}

// The denial set by SetDenial is kept; only the probe's result is forgotten.
void CPing::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  tried_ = false;
  kind_ = IcmpSocketKind::kNone;
}

int CPing::OpenSocket() { return Open(kind()); }

int LoadIcmp() { return CPing::Instance().LoadIcmp(); }

EchoStatus LastEchoStatus() { return t_lastStatus; }

int PingHost(const char* hostName, in_addr* address, DWORD* roundTrip, int timeToLive, DWORD timeoutMs,
             int dataSize) {
  CPing& ping = CPing::Instance();
  if (!ping.LoadIcmp()) return Fail(EchoStatus::kNoSocket);
  // A missing host or a data size outside 0 to kMaxEchoData is reported as a failed send before
  // any socket is opened.
  if (!hostName || dataSize < 0 || dataSize > kMaxEchoData) return Fail(EchoStatus::kSendFailed);

  in_addr target{};
  if (!Resolve(hostName, target)) {
    const std::string text = std::string("无法解析主机名：") + hostName;
    MessageBoxA(nullptr, text.c_str(), kCaption, MB_OK);
    return Fail(EchoStatus::kUnresolved);
  }

  SocketCloser socket{ping.OpenSocket()};
  if (socket.fd < 0) {
    MessageBoxA(nullptr, "无效的'ICMP'句柄", kCaption, MB_OK);
    return Fail(EchoStatus::kNoSocket);
  }
  const bool raw = ping.kind() == IcmpSocketKind::kRaw;
  ::setsockopt(socket.fd, IPPROTO_IP, IP_TTL, &timeToLive, sizeof timeToLive);

  EchoExpectation expect;
  // Replies on a raw socket arrive with their IP header, which the check has to step over.
  expect.withIpHeader = raw;
  expect.id = ProcessEchoId();
  expect.sequence = static_cast<WORD>(g_sequence.fetch_add(1) + 1);
  expect.dataSize = static_cast<std::size_t>(dataSize);
  const std::vector<BYTE> request = BuildEchoRequest(expect.id, expect.sequence, expect.dataSize);

  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr = target;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  if (::sendto(socket.fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) !=
      static_cast<ssize_t>(request.size()))
    return Fail(EchoStatus::kSendFailed);
  if (!raw) {
    // A datagram socket's echoes carry its own identifier, the port the system gave it.
    sockaddr_in self{};
    socklen_t selfLength = sizeof self;
    // Read after the send, by which point the socket has been given its port.
    if (::getsockname(socket.fd, reinterpret_cast<sockaddr*>(&self), &selfLength) != 0)
      return Fail(EchoStatus::kSendFailed);
    expect.id = ntohs(self.sin_port);
  }

  const Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
  std::vector<BYTE> buffer(65536);
  for (;;) {
    // The time left is taken again on each turn, so interruptions and foreign replies never
    // stretch the deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return Fail(EchoStatus::kTimedOut);
    pollfd wait{socket.fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left));
    if (ready < 0 && errno != EINTR) return Fail(EchoStatus::kTimedOut);
    if (ready <= 0) continue;
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    // MSG_DONTWAIT keeps a readiness that yields no datagram from blocking past the deadline.
    const ssize_t got = ::recvfrom(socket.fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (got < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      return Fail(EchoStatus::kUnreachable);  // an error the system reported for our echo
    }
    const ReplyCheck check = CheckEchoReply(buffer.data(), static_cast<std::size_t>(got),
                                            from.sin_addr.s_addr == target.s_addr, expect);
    // An echo that is not this one, such as another process's on a raw socket, is skipped and the
    // wait goes on.
    if (check.status == EchoStatus::kNotOurs) continue;
    if (check.status != EchoStatus::kSuccess) return Fail(check.status);
    if (address) *address = from.sin_addr;
    if (roundTrip)
      *roundTrip = static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    t_lastStatus = EchoStatus::kSuccess;
    return 1;
  }
}

}  // namespace pingboard
