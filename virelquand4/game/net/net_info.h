#pragma once
// "net.txt": the player's own name, port and comment and the list of peers,
// read the way the runtime's text-mode reading sees the file (a CR before a
// line feed is dropped).
#include <cstddef>
#include <vector>

#include "platform/core/win32_types.h"

namespace vq4 {

constexpr int kNetDefaultPort = 9999;
constexpr int kNetMaxPeers = 100;
constexpr int kNetNameSize = 20;     // 19 characters and the terminator
constexpr int kNetCommentSize = 50;  // 49 characters and the terminator
constexpr int kNetLabelSize = 50;

struct NetInfoPeer {
  BYTE address[4];  // a.b.c.d in this order
  int port;
  char label[kNetLabelSize];
};

struct NetInfo {
  char name[kNetNameSize];
  char comment[kNetCommentSize];
  int port;
  int boost;
  std::vector<NetInfoPeer> peers;
  // 1-based line numbers of peer lines that were not understood and skipped.
  std::vector<int> skippedLines;
};

enum class NetInfoError {
  kNone,
  kName,     // no "NAME=" line, or the file ends inside it
  kPort,     // no "PORT=" line
  kComment,  // no "COMMENT=" line, or the file ends inside it
  kBoost,    // no "BOOST=" line
  kAddress,  // a peer address with a number outside 0..255
};

// A port below 1024 or from 49152 up (negative ones included) becomes 9999.
int BoundNetPort(int port);

// Parses the whole text of "net.txt". On an error `out` holds what was read
// before it.
NetInfoError ParseNetInfo(const BYTE* data, std::size_t size, NetInfo& out);

}  // namespace vq4
