#pragma once
// What the runs of two game programs meeting in the network lobby share: two
// free ports of 127.0.0.1, each program's "net.txt" listing the other, and the
// way from the start into the lobby. Sockets through the WinSock layer, so
// that this header goes with the game's own headers.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/net/winsock.h"
#include "tests/virelquand4/game/game_process.h"

namespace vq::test {

// Two distinct UDP ports of the range the game accepts that are free now;
// `salt` moves the search, so that runs at the same time look elsewhere.
inline std::vector<int> TwoFreePorts(int pid, int salt = 0) {
  std::vector<int> ports;
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 0), &data) != 0) return ports;
  std::vector<SOCKET> held;
  for (int port = 21000 + (pid * 13 + salt * 101) % 20000; port < 49000 && ports.size() < 2; port += 11) {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == INVALID_SOCKET) break;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<USHORT>(port));
    a.sin_addr.S_un.S_addr = htonl(INADDR_ANY);
    if (bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
      ports.push_back(port);
      held.push_back(s);
    } else {
      closesocket(s);
    }
  }
  for (SOCKET s : held) closesocket(s);
  WSACleanup();
  return ports;
}

inline void WriteNetTxt(const std::filesystem::path& dir, const std::string& name, int port, int peerPort) {
  std::ofstream(dir / "net.txt") << "NAME=" << name << "\nPORT=" << port << "\nCOMMENT=" << name
                                 << " here\nBOOST=0\n127.0.0.1:" << peerPort << " the other game\n";
}

// From the start through the title menu's item 3 into the lobby, faded in.
inline Script ToTheLobby() { return Script().Wait(40).Press("Z", 1, 20).Press("H", 3).Press("Z", 1, 60).Wait(10); }

}  // namespace vq::test
