/*
 * Implements the WinSock UDP calls on top of posix_udp. Each SOCKET is the POSIX descriptor,
 * recorded in a table under State().mutex along with the start-up count and the injected faults.
 * Every call checks start-up and the socket, then the fault settings, then does the POSIX work. A
 * negative errno is mapped to a WinSock code and stored per thread for WSAGetLastError. sendto
 * also passes each datagram through an optional send filter under a second lock; the filter may
 * drop, duplicate or hold it, and held datagrams go out after the socket's next real send.
 */
#include "platform/net/winsock.h"

#include <atomic>
#include <cerrno>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "platform/net/posix_udp.h"
#include "platform/net/win_thread.h"

namespace platform {
namespace {

// Per-socket record kept from socket() to closesocket; WSAEventSelect sets both fields.
struct SocketState {
  bool nonBlocking = false;
  WSAEVENT event = nullptr;
};

// A datagram held back by a kHold filter result, with its destination in network byte order,
// resent by the socket's next successful sendto.
struct HeldDatagram {
  std::vector<BYTE> data;
  ULONG address;
  USHORT port;
};

// `mutex` guards startups, sockets and fault. The code here never takes the filter lock while
// holding `mutex`, so the two locks cannot deadlock each other.
struct WinSockState {
  std::mutex mutex;
  // Successful WSAStartup calls minus WSACleanup calls; while it is 0, calls that need start-up
  // fail with WSANOTINITIALISED.
  int startups = 0;
  std::map<SOCKET, SocketState> sockets;
  SocketFault fault;
  // Guards the filter and what it held back; taken apart from `mutex`.
  std::mutex filterMutex;
  SendFilter filter;
  // Held datagrams per socket in the order they were held; emptied when the socket next sends
  // successfully, when it closes, or when the filter is removed.
  std::map<SOCKET, std::vector<HeldDatagram>> held;
};

// Created on first use and never destroyed, so it exists for any caller, including ones running
// during static destruction.
WinSockState& State() {
  static WinSockState* state = new WinSockState;
  return *state;
}

// The byte-order helpers below assume a little-endian host.
static_assert(std::endian::native == std::endian::little);

// Per thread, so one thread's failure never changes what another thread reads from
// WSAGetLastError.
thread_local int t_lastError = 0;

// Records the code for this thread and returns SOCKET_ERROR; functions returning SOCKET use the
// comma operator to return INVALID_SOCKET after it.
int Fail(int code) {
  t_lastError = code;
  return SOCKET_ERROR;
}

// Takes a positive errno (the POSIX helpers return its negation). Refused and reset connections
// both become WSAECONNRESET, and any errno not listed becomes WSAEINVAL.
int MapErrno(int err) {
  switch (err) {
    // EWOULDBLOCK is listed only when it differs from EAGAIN, since equal values would be
    // duplicate case labels.
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
      return WSAEWOULDBLOCK;
    case ECONNREFUSED:
    case ECONNRESET:
      return WSAECONNRESET;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EBADF:
    case ENOTSOCK: return WSAENOTSOCK;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EMSGSIZE: return WSAEMSGSIZE;
    case ENETUNREACH: return WSAENETUNREACH;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    case ENETDOWN: return WSAENETDOWN;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EINTR: return WSAEINTR;
    case EFAULT: return WSAEFAULT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    default: return WSAEINVAL;
  }
}

// Checks start-up and the socket; 0 or the WinSock error code.
int CheckSocket(SOCKET s, SocketState* copy = nullptr) {
  WinSockState& st = State();
  std::lock_guard<std::mutex> lock(st.mutex);
  // Start-up is checked before the table, so after the last WSACleanup every socket call reports
  // WSANOTINITIALISED, even for a socket still open.
  if (st.startups <= 0) return WSANOTINITIALISED;
  auto it = st.sockets.find(s);
  if (it == st.sockets.end()) return WSAENOTSOCK;
  if (copy) *copy = it->second;
  return 0;
}

// Consumes one count of an injected error; 0 when none applies.
int TakeError(int& error, int& count) {
  // Either field at 0 turns the fault off.
  if (error == 0 || count == 0) return 0;
  int e = error;
  // A count of -1 never reaches 0, so every call fails. For example, error 10054 with count 2
  // fails two calls (the second one clears the error), and the third call gets 0.
  if (count > 0 && --count == 0) error = 0;
  return e;
}

// Only the pointer and the length are checked; each caller checks the family after casting to
// sockaddr_in.
bool ValidAddress(const sockaddr* a, int length) {
  return a && length >= static_cast<int>(sizeof(sockaddr_in));
}

// Returns the byte count or a negated errno; address and port stay in network order.
long RawSend(SOCKET s, const void* data, std::size_t length, ULONG address, USHORT port) {
  return posix_udp::SendTo(static_cast<int>(s), data, length, address, port);
}

}  // namespace

// Replaces every fault field at once, so counts left over from the previous fault are lost.
void SetSocketFault(const SocketFault& fault) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().fault = fault;
}

void ClearSocketFaults() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().fault = SocketFault{};
}

// Under the filter lock, so a sendto already filtering finishes with the old filter. Removing the
// filter discards every held datagram unsent.
void SetSendFilter(SendFilter filter) {
  std::lock_guard<std::mutex> lock(State().filterMutex);
  State().filter = std::move(filter);
  if (!State().filter) State().held.clear();
}

// Parses into a local copy and writes *out only when the whole text is valid, so on false *out is
// unchanged. For example, "25:7:3,9" gives percent 25, seed 7 and types {3, 9}, while "25:" fails
// because no digit follows the colon.
bool ParseDropSettings(const char* text, DropSettings* out) {
  if (!text || !out) return false;
  DropSettings settings;
  char* end = nullptr;
  // Each number must be digits only, within its range.
  auto number = [&end](const char* at, unsigned long high, unsigned long* value) {
    // strtoul alone would accept leading spaces or a sign, so the first character must be a digit.
    // errno catches values beyond unsigned long.
    if (*at < '0' || *at > '9') return false;
    errno = 0;
    *value = std::strtoul(at, &end, 10);
    return errno == 0 && *value <= high;
  };
  unsigned long value = 0;
  if (!number(text, 100, &value)) return false;
  settings.percent = static_cast<int>(value);
  // The lambda leaves `end` just past each number, so these tests look at the character after the
  // number last parsed.
  if (*end == ':') {
    if (!number(end + 1, 0xFFFFFFFFul, &value)) return false;
    settings.seed = static_cast<unsigned>(value);
    if (*end == ':') {
      do {
        if (!number(end + 1, 255, &value)) return false;
        settings.types.push_back(static_cast<BYTE>(value));
      } while (*end == ',');
    }
  }
  // Any trailing text, as in "10x", rejects the whole value.
  if (*end != '\0') return false;
  *out = settings;
  return true;
}

SendFilter MakeDropFilter(const DropSettings& settings) {
  // The filter runs under the layer's filter lock, one datagram at a time.
  auto generator = std::make_shared<std::minstd_rand>(settings.seed == 0 ? 1u : settings.seed);
  return [settings, generator](const BYTE* data, int length, USHORT) {
    if (!settings.types.empty()) {
      // With a type list, an empty datagram has no type byte and is always sent. Unlisted types
      // are sent without a draw, so they do not shift the sequence seen by listed ones.
      if (length <= 0) return SendAction::kSend;
      bool listed = false;
      for (BYTE t : settings.types) listed = listed || t == data[0];
      if (!listed) return SendAction::kSend;
    }
    // roll is 0 to 99, so percent 0 never drops and 100 always drops; percent 30 drops on rolls 0
    // to 29.
    const int roll = static_cast<int>((*generator)() % 100u);
    return roll < settings.percent ? SendAction::kDrop : SendAction::kSend;
  };
}

namespace {

// Once per process, from the first WSAStartup.
void InstallDropFilterFromEnvironment() {
  static std::once_flag once;
  // Later WSAStartup calls, and first calls racing this one, skip the body, so a bad value is
  // reported only once.
  std::call_once(once, [] {
    const char* text = std::getenv("VQ_NET_DROP");
    if (!text || !*text) return;
    DropSettings settings;
    if (!ParseDropSettings(text, &settings)) {
      std::fprintf(stderr, "VQ_NET_DROP: not <percent>[:<seed>[:<type>,...]]: %s\n", text);
      return;
    }
    // Goes through SetSendFilter, so the filter lock is taken just as for a test's filter.
    SetSendFilter(MakeDropFilter(settings));
    // Said once, so a run's log shows that its link was lossy.
    std::fprintf(stderr, "VQ_NET_DROP: %d%% of the datagrams are dropped (seed %u)\n", settings.percent,
                 settings.seed);
  });
}

}  // namespace

int OpenSocketCount() {
  std::lock_guard<std::mutex> lock(State().mutex);
  // socket() adds entries and closesocket removes them.
  return static_cast<int>(State().sockets.size());
}

}  // namespace platform

using platform::State;

// The environment filter is installed before the fault and version checks, so even a failing
// start-up installs it. The low byte of the version is the major number: MAKEWORD(1,1) reports
// 1.1, MAKEWORD(2,3) and MAKEWORD(3,0) report 2.2, and a major of 0 fails.
int WSAStartup(WORD versionRequested, WSADATA* data) {
  if (!data) return WSAEFAULT;
  platform::InstallDropFilterFromEnvironment();
  // Cleared before the checks, so a failing call still leaves *data zeroed.
  std::memset(data, 0, sizeof *data);
  std::lock_guard<std::mutex> lock(State().mutex);
  if (State().fault.failStartup) return WSASYSNOTREADY;
  if (LOBYTE(versionRequested) < 1) return WSAVERNOTSUPPORTED;
  WORD highest = MAKEWORD(2, 2);
  bool above = LOBYTE(versionRequested) > 2 || (LOBYTE(versionRequested) == 2 && HIBYTE(versionRequested) > 2);
  data->wVersion = above ? highest : versionRequested;
  // The injected version overrides the negotiated one, so tests can hand the caller a version it
  // must reject.
  if (State().fault.startupVersion != 0) data->wVersion = State().fault.startupVersion;
  data->wHighVersion = highest;
  std::strcpy(data->szDescription, "WinSock 2.0 over POSIX sockets");
  std::strcpy(data->szSystemStatus, "Running");
  data->iMaxUdpDg = 65467;
  // Only successful calls count, and each one needs its own WSACleanup.
  ++State().startups;
  return 0;
}

int WSACleanup() {
  std::lock_guard<std::mutex> lock(State().mutex);
  // Sockets stay open and in the table after the count reaches 0.
  if (State().startups <= 0) return platform::Fail(WSANOTINITIALISED);
  --State().startups;
  return 0;
}

int WSAGetLastError() { return platform::t_lastError; }
void WSASetLastError(int error) { platform::t_lastError = error; }

SOCKET socket(int af, int type, int protocol) {
  {
    // The fault checks run under the lock, which is released before the POSIX socket is made. An
    // injected failure reports WSAEMFILE.
    std::lock_guard<std::mutex> lock(State().mutex);
    if (State().startups <= 0) return platform::Fail(WSANOTINITIALISED), INVALID_SOCKET;
    if (State().fault.failSocket) return platform::Fail(WSAEMFILE), INVALID_SOCKET;
  }
  if (af != AF_INET) return platform::Fail(WSAEAFNOSUPPORT), INVALID_SOCKET;
  // Protocol 0 and IPPROTO_UDP are both accepted for the one supported type.
  if (type != SOCK_DGRAM || (protocol != 0 && protocol != IPPROTO_UDP))
    return platform::Fail(WSAEINVAL), INVALID_SOCKET;
  int fd = platform::posix_udp::Create();
  if (fd < 0) return platform::Fail(platform::MapErrno(-fd)), INVALID_SOCKET;
  SOCKET s = static_cast<SOCKET>(fd);
  std::lock_guard<std::mutex> lock(State().mutex);
  // The descriptor itself becomes the SOCKET value and the table key.
  State().sockets[s] = platform::SocketState{};
  return s;
}

int bind(SOCKET s, const sockaddr* name, int nameLength) {
  if (int e = platform::CheckSocket(s)) return platform::Fail(e);
  if (!platform::ValidAddress(name, nameLength)) return platform::Fail(WSAEFAULT);
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    // Checked after the argument checks, so bad arguments still report their own errors.
    if (State().fault.failBind) return platform::Fail(WSAEADDRINUSE);
  }
  const auto* a = reinterpret_cast<const sockaddr_in*>(name);
  if (a->sin_family != AF_INET) return platform::Fail(WSAEAFNOSUPPORT);
  // Address and port are passed through in network byte order.
  int r = platform::posix_udp::Bind(static_cast<int>(s), a->sin_addr.S_un.S_addr, a->sin_port);
  return r < 0 ? platform::Fail(platform::MapErrno(-r)) : 0;
}

int sendto(SOCKET s, const char* buffer, int length, int /*flags*/, const sockaddr* to, int toLength) {
  if (int e = platform::CheckSocket(s)) return platform::Fail(e);
  // A zero-length datagram with a null buffer is allowed.
  if (length < 0 || (length > 0 && !buffer)) return platform::Fail(WSAEFAULT);
  if (!platform::ValidAddress(to, toLength)) return platform::Fail(WSAEFAULT);
  const auto* a = reinterpret_cast<const sockaddr_in*>(to);
  if (a->sin_family != AF_INET) return platform::Fail(WSAEAFNOSUPPORT);
  bool partial;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    platform::SocketFault& f = State().fault;
    if (int e = platform::TakeError(f.sendError, f.sendErrorCount)) return platform::Fail(e);
    // The partial flag is read now, under the fault lock, and applied to the count after the send.
    partial = f.partialSend;
  }
  ULONG address = a->sin_addr.S_un.S_addr;
  USHORT port = a->sin_port;

  std::unique_lock<std::mutex> filterLock(State().filterMutex);
  platform::SendAction action = platform::SendAction::kSend;
  if (State().filter)
    action = State().filter(reinterpret_cast<const BYTE*>(buffer), length, ntohs(port));
  // A dropped or held datagram reports full success, as a send over a lossy link would.
  if (action == platform::SendAction::kDrop) return length;
  if (action == platform::SendAction::kHold) {
    // A held datagram keeps its own copy of the bytes, since the caller's buffer may change after
    // return.
    State().held[s].push_back({std::vector<BYTE>(buffer, buffer + length), address, port});
    return length;
  }
  long n = platform::RawSend(s, buffer, static_cast<std::size_t>(length), address, port);
  // On a failed send the held datagrams stay held and no duplicate is sent.
  if (n < 0) return platform::Fail(platform::MapErrno(static_cast<int>(-n)));
  // The duplicate's result is ignored; only the first send sets the return value.
  if (action == platform::SendAction::kDuplicate) platform::RawSend(s, buffer, length, address, port);
  auto held = State().held.find(s);
  if (held != State().held.end()) {
    // Held datagrams go out after the current one, in the order they were held, with their results
    // ignored; this is what puts them behind the newer datagram.
    for (const auto& d : held->second) platform::RawSend(s, d.data.data(), d.data.size(), d.address, d.port);
    State().held.erase(held);
  }
  // The filter lock spans filtering, sending and flushing, so a concurrent sender's datagram
  // cannot land between them.
  filterLock.unlock();
  // Only a send that moved bytes is trimmed; a 20-byte datagram then reports 19.
  if (partial && n > 0) --n;
  return static_cast<int>(n);
}

int recvfrom(SOCKET s, char* buffer, int length, int /*flags*/, sockaddr* from, int* fromLength) {
  if (int e = platform::CheckSocket(s)) return platform::Fail(e);
  if (length < 0 || (length > 0 && !buffer)) return platform::Fail(WSAEFAULT);
  // When `from` is given, its buffer must hold a sockaddr_in; a null `from` skips the address
  // entirely.
  if (from && (!fromLength || *fromLength < static_cast<int>(sizeof(sockaddr_in))))
    return platform::Fail(WSAEFAULT);
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    platform::SocketFault& f = State().fault;
    if (int e = platform::TakeError(f.recvError, f.recvErrorCount)) return platform::Fail(e);
  }
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  bool truncated = false;
  long n = platform::posix_udp::RecvFrom(static_cast<int>(s), buffer, static_cast<std::size_t>(length), &address,
                                         &port, &truncated);
  if (n < 0) return platform::Fail(platform::MapErrno(static_cast<int>(-n)));
  // The sender's address is written even when the datagram is then reported as truncated.
  if (from) {
    auto* a = reinterpret_cast<sockaddr_in*>(from);
    std::memset(a, 0, sizeof *a);
    a->sin_family = AF_INET;
    a->sin_port = port;
    a->sin_addr.S_un.S_addr = address;
    *fromLength = sizeof(sockaddr_in);
  }
  // WinSock reports a datagram longer than the buffer as an error, after
  // filling the buffer with its start.
  if (truncated) return platform::Fail(WSAEMSGSIZE);
  return static_cast<int>(n);
}

int closesocket(SOCKET s) {
  if (int e = platform::CheckSocket(s)) return platform::Fail(e);
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    // Removed from the table first, so calls that check the socket after this point report
    // WSAENOTSOCK. The socket's held datagrams are then discarded unsent.
    State().sockets.erase(s);
  }
  {
    std::lock_guard<std::mutex> lock(State().filterMutex);
    State().held.erase(s);
  }
  int r = platform::posix_udp::Close(static_cast<int>(s));
  return r < 0 ? platform::Fail(platform::MapErrno(-r)) : 0;
}

int getsockname(SOCKET s, sockaddr* name, int* nameLength) {
  if (int e = platform::CheckSocket(s)) return platform::Fail(e);
  // The caller's length must fit a sockaddr_in, and it is set to that exact size on return.
  if (!name || !nameLength || *nameLength < static_cast<int>(sizeof(sockaddr_in))) return platform::Fail(WSAEFAULT);
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  int r = platform::posix_udp::GetName(static_cast<int>(s), &address, &port);
  if (r < 0) return platform::Fail(platform::MapErrno(-r));
  auto* a = reinterpret_cast<sockaddr_in*>(name);
  std::memset(a, 0, sizeof *a);
  a->sin_family = AF_INET;
  a->sin_port = port;
  a->sin_addr.S_un.S_addr = address;
  *nameLength = sizeof(sockaddr_in);
  return 0;
}

WSAEVENT WSACreateEvent() {
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    if (State().fault.failEventCreate) return platform::Fail(WSAENOBUFS), WSA_INVALID_EVENT;
  }
  // A manual-reset event that starts unsignalled. On failure WSAENOBUFS is set and null is
  // returned, which equals WSA_INVALID_EVENT.
  HANDLE h = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!h) platform::Fail(WSAENOBUFS);
  return h;
}

int WSAEventSelect(SOCKET s, WSAEVENT event, long networkEvents) {
  if (int e = platform::CheckSocket(s)) return platform::Fail(e);
  // A null event is allowed only with a mask of 0.
  if (networkEvents != 0 && !event) return platform::Fail(WSAEINVAL);
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    if (State().fault.failEventSelect) return platform::Fail(WSAEINVAL);
  }
  // The socket becomes non-blocking for every mask, 0 included.
  int r = platform::posix_udp::SetNonBlocking(static_cast<int>(s));
  if (r < 0) return platform::Fail(platform::MapErrno(-r));
  // The lock was dropped around the POSIX call, so the socket is looked up again in case it was
  // closed meanwhile.
  std::lock_guard<std::mutex> lock(State().mutex);
  auto it = State().sockets.find(s);
  if (it == State().sockets.end()) return platform::Fail(WSAENOTSOCK);
  it->second.nonBlocking = true;
  // A mask of 0 forgets the event without closing it.
  it->second.event = networkEvents != 0 ? event : nullptr;
  return 0;
}

BOOL WSACloseEvent(WSAEVENT event) { return CloseHandle(event); }

// Byte swaps that match network order only because the host is little-endian. Each swap is its own
// inverse, which is why ntohs and ntohl reuse them.
USHORT htons(USHORT v) { return static_cast<USHORT>((v << 8) | (v >> 8)); }
USHORT ntohs(USHORT v) { return htons(v); }
ULONG htonl(ULONG v) {
  // INADDR_LOOPBACK 0x7F000001 becomes 0x0100007F, whose first byte in memory is 127.
  return ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
}
ULONG ntohl(ULONG v) { return htonl(v); }

ULONG inet_addr(const char* text) {
  if (!text) return INADDR_NONE;
  unsigned parts[4];
  int count = 0;
  const char* p = text;
  while (count < 4) {
    if (*p < '0' || *p > '9') return INADDR_NONE;
    unsigned v = 0;
    while (*p >= '0' && *p <= '9') {
      v = v * 10 + static_cast<unsigned>(*p - '0');
      // Checked at every digit, so a long run of digits cannot overflow v. Leading zeros are read
      // as decimal, so "010" is 10.
      if (v > 255) return INADDR_NONE;
      ++p;
    }
    parts[count++] = v;
    if (count < 4) {
      if (*p != '.') return INADDR_NONE;
      ++p;
    }
  }
  if (*p != '\0') return INADDR_NONE;
  in_addr a;
  // Storing the bytes in text order puts the address in network order on any host.
  a.S_un.S_un_b = {static_cast<UCHAR>(parts[0]), static_cast<UCHAR>(parts[1]), static_cast<UCHAR>(parts[2]),
                   static_cast<UCHAR>(parts[3])};
  return a.S_un.S_addr;
}
