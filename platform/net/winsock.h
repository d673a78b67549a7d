#pragma once
// The WinSock 2 services the game's UDP lobby calls, over POSIX sockets.
// Only IPv4 UDP is offered. The names are the Windows ones; do not include the
// system's socket headers in the same source file (their macros clash).
#include <functional>
#include <vector>

#include "platform/core/win32_types.h"

using SOCKET = UINT_PTR;
constexpr SOCKET INVALID_SOCKET = ~static_cast<SOCKET>(0);
constexpr int SOCKET_ERROR = -1;

constexpr int AF_INET = 2;
constexpr int SOCK_DGRAM = 2;
constexpr int IPPROTO_UDP = 17;
constexpr ULONG INADDR_ANY = 0x00000000u;
constexpr ULONG INADDR_LOOPBACK = 0x7F000001u;  // host byte order
constexpr ULONG INADDR_NONE = 0xFFFFFFFFu;

constexpr long FD_READ = 0x01;
constexpr long FD_CLOSE = 0x20;

// Error codes WSAGetLastError reports.
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;

constexpr WORD MAKEWORD(BYTE low, BYTE high) { return static_cast<WORD>(low | (high << 8)); }
constexpr BYTE LOBYTE(WORD w) { return static_cast<BYTE>(w & 0xFF); }
constexpr BYTE HIBYTE(WORD w) { return static_cast<BYTE>(w >> 8); }

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[257];
  char szSystemStatus[129];
  USHORT iMaxSockets;
  USHORT iMaxUdpDg;
  char* lpVendorInfo;
};

struct in_addr {
  union {
    struct {
      UCHAR s_b1, s_b2, s_b3, s_b4;
    } S_un_b;
    ULONG S_addr;  // network byte order
  } S_un;
};

struct sockaddr {
  USHORT sa_family;
  char sa_data[14];
};

struct sockaddr_in {
  SHORT sin_family;
  USHORT sin_port;  // network byte order
  in_addr sin_addr;
  char sin_zero[8];
};

using WSAEVENT = HANDLE;
constexpr WSAEVENT WSA_INVALID_EVENT = nullptr;

int WSAStartup(WORD versionRequested, WSADATA* data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

SOCKET socket(int af, int type, int protocol);
int bind(SOCKET s, const sockaddr* name, int nameLength);
int sendto(SOCKET s, const char* buffer, int length, int flags, const sockaddr* to, int toLength);
int recvfrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength);
int closesocket(SOCKET s);
int getsockname(SOCKET s, sockaddr* name, int* nameLength);

// A WinSock event object. Associating it with a socket makes the socket
// non-blocking (the game never waits on the event itself); a mask of 0 removes
// the association and leaves the socket non-blocking, as WinSock does.
WSAEVENT WSACreateEvent();
int WSAEventSelect(SOCKET s, WSAEVENT event, long networkEvents);
BOOL WSACloseEvent(WSAEVENT event);

USHORT htons(USHORT v);
USHORT ntohs(USHORT v);
ULONG htonl(ULONG v);
ULONG ntohl(ULONG v);
// Dotted decimal "a.b.c.d" to a network-order address; INADDR_NONE when bad.
ULONG inet_addr(const char* text);

namespace platform {

// Fault injection for tests. A fault stays until ClearSocketFaults.
struct SocketFault {
  bool failStartup = false;      // WSAStartup returns WSASYSNOTREADY
  WORD startupVersion = 0;       // non-zero: the version WSAStartup reports
  bool failSocket = false;       // socket() fails
  bool failEventCreate = false;  // WSACreateEvent fails
  bool failEventSelect = false;  // WSAEventSelect fails
  bool failBind = false;         // bind() fails with WSAEADDRINUSE
  int sendError = 0;             // non-zero: sendto fails with this code ...
  int sendErrorCount = 0;        // ... this many times (-1: always)
  bool partialSend = false;      // sendto reports one byte fewer than asked
  int recvError = 0;             // non-zero: recvfrom fails with this code ...
  int recvErrorCount = 0;        // ... this many times (-1: always)
};
void SetSocketFault(const SocketFault& fault);
void ClearSocketFaults();

// What happens to one outgoing datagram (tests of loss and reordering).
enum class SendAction {
  kSend,       // as usual
  kDrop,       // reported as sent, never delivered
  kDuplicate,  // delivered twice
  kHold,       // kept back and delivered after the next datagram of the socket
};
// Called for every datagram sendto is about to deliver, on the sending thread
// (type byte and destination port in host order are what tests look at).
using SendFilter = std::function<SendAction(const BYTE* data, int length, USHORT toPortHost)>;
// An empty function removes the filter; datagrams held back are then dropped.
void SetSendFilter(SendFilter filter);

// A lossy link for whole-program tests. When the environment variable
// VQ_NET_DROP is set, the first WSAStartup installs a send filter that drops
// datagrams at random:
//   VQ_NET_DROP=<percent>[:<seed>[:<type>,<type>...]]
// <percent> 0 to 100 of the datagrams are dropped, chosen by a generator
// seeded with <seed> (1 when left out); with types, only datagrams whose first
// byte is one of them can be dropped. Unset or empty, nothing is installed; a
// value that does not read as above is ignored with a line on stderr.
struct DropSettings {
  int percent = 0;
  unsigned seed = 1;
  std::vector<BYTE> types;  // empty: every datagram
};
// Reads the variable's text; false when it is not of the form above.
bool ParseDropSettings(const char* text, DropSettings* out);
// The filter of those settings (each call has its own generator).
SendFilter MakeDropFilter(const DropSettings& settings);

// Sockets created and not closed yet (for leak checks in tests).
int OpenSocketCount();

}  // namespace platform
