#pragma once
// What the runs of two game programs meeting in the network lobby share: two
// free ports of 127.0.0.1, each program's "net.txt" listing the other, and the
// way from the start into the lobby. Sockets through the WinSock layer, so
// that this header goes with the game's own headers.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/free_ports.h"
#include "tests/virelquand4/game/game_process.h"

namespace vq::test {

inline void WriteNetTxt(const std::filesystem::path& dir, const std::string& name, int port, int peerPort) {
  std::ofstream(dir / "net.txt") << "NAME=" << name << "\nPORT=" << port << "\nCOMMENT=" << name
                                 << " here\nBOOST=0\n127.0.0.1:" << peerPort << " the other game\n";
}

// From the start through the title menu's item 3 into the lobby, faded in.
inline Script ToTheLobby() { return Script().Wait(40).Press("Z", 1, 20).Press("H", 3).Press("Z", 1, 60).Wait(10); }

}  // namespace vq::test
