#pragma once
// Launchers in the test process: each in a folder of its own (its
// "netvs.dat" and "log.txt"), listening on 127.0.0.1 only, with the game's
// start recorded instead of made, and ticked as the dialog's timer would.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/netvs/net_vs_info.h"
#include "platform/core/messagebox.h"
#include "tests/support/scratch_dir.h"
#include "tests/virelquand/game/net/net_test_peer.h"
#include "tools/netvstool/launcher.h"

namespace nvtool {

struct Spawn {
  std::string program;
  std::string argument;
};

struct TestLauncher {
  explicit TestLauncher(const char* prefix) : dir(prefix) {
    launcher.SetFolder(dir.path());
    launcher.SetBindAddress(0x7F000001u);
    launcher.SetSpawner([this](const std::string& program, const std::string& argument) {
      spawns.push_back({program, argument});
      return spawnWorks;
    });
  }
  std::string File(const char* name) const { return dir.File(name); }
  std::vector<std::uint8_t> NetVsBytes() const {
    std::ifstream in(File("netvs.dat"), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  bool HasNetVs() const { return std::ifstream(File("netvs.dat")).good(); }
  std::string Log() const {
    std::ifstream in(File("log.txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fixtures::TempDir dir;
  netvstool::Launcher launcher;
  std::vector<Spawn> spawns;
  bool spawnWorks = true;
};

// Ticks the launchers every 2 ms until the condition holds (false after `ms`).
template <typename Condition>
bool TickUntil(std::initializer_list<netvstool::Launcher*> launchers, Condition condition, int ms = 5000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    for (netvstool::Launcher* l : launchers) l->PollConnection();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Ticks for a while (nothing is expected to change).
inline void TickFor(std::initializer_list<netvstool::Launcher*> launchers, int ms) {
  TickUntil(launchers, [] { return false; }, ms);
}

inline std::vector<std::uint8_t> NetVsOf(const std::string& name, int role, int port, int rate,
                                         std::array<std::uint8_t, 4> address = {127, 0, 0, 1}) {
  vq3::NetVsInfo info;
  info.name = name;
  info.role = role;
  info.port = port;
  info.address = address;
  info.frameRate = rate;
  return vq3::EncodeNetVsInfo(info);
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace nvtool
