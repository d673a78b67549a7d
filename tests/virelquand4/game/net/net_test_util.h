#pragma once
// Helpers for tests that run network managers on 127.0.0.1.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/net/winsock.h"
#include "tests/support/free_ports.h"
#include "tests/support/loopback.h"
#include "virelquand4/game/net/manage_net.h"

// Test code names the later edition's classes as the game does.
using namespace vq4;

namespace nettest {

struct PeerLine {
  int port;
  std::string label;
};

inline void WriteNetTxt(const std::string& path, const std::string& name, int port, const std::string& comment,
                        const std::vector<PeerLine>& peers) {
  std::ofstream out(path, std::ios::binary);
  out << "NAME=" << name << "\nPORT=" << port << "\nCOMMENT=" << comment << "\nBOOST=1\n";
  for (const PeerLine& p : peers) out << "127.0.0.1:" << p.port << p.label << "\n";
}

// Short waits so that the tests stay fast.
inline NetTiming FastTiming() {
  NetTiming t;
  t.queryIntervalMs = 100;
  t.ackWaitMs = 2000;
  t.sendWaitMs = 3000;
  t.syncWaitMs = 3000;
  t.statusReplyIntervalMs = 50;
  return t;
}

// Polls `done` every millisecond for up to `ms`; true when it held.
template <typename F>
bool WaitFor(F done, int ms = 3000) {
  for (int i = 0; i < ms; ++i) {
    if (done()) return true;
    ::usleep(1000);
  }
  return done();
}

}  // namespace nettest
