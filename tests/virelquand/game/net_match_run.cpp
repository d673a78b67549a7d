// A whole TCP network battle between two game programs on one machine: two
// launchers in this process agree on a port of 127.0.0.1, write "netvs.dat"
// into two folders holding copies of the demo data and start the game there
// with "netvssv" and "netvscl". The two games run in lock-step from the title
// logo through the title menu and character select into one battle, fought
// to a winner (one round, half life, the fastest speed); the battle end saves
// the replay on both machines, and the two replays must be the same battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/netvstool/launcher_test_util.h"
#include "tests/virelquand4/game/game_process.h"

namespace {

namespace fs = std::filesystem;
using vq::test::GameFolder;
using vq::test::GameProcess;
using vq::test::Script;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// "config.dat" of this edition: "cfg_" and 52 little-endian words. Windowed
// 640 x 480, no sound or music (the machine may be busy), and the rules the
// server hands the client: one round wins, half life, game speed 2.
void WriteQuickConfig(const fs::path& dir) {
  std::int32_t w[52] = {};
  w[0] = 1;    // windowed
  w[1] = 16;   // colour depth
  w[2] = 60;   // frame rate (the launcher's rate replaces it)
  w[3] = 15;   // effect flags
  w[4] = 1;    // filter
  w[5] = 0;    // sound effects
  w[6] = 0;    // music
  w[7] = 1;    // level
  w[8] = 1;    // rounds to win
  w[9] = 2;    // life: half
  w[11] = 2;   // game speed
  w[12] = 640;
  const std::int32_t keys[10] = {0x22, 0x24, 0x15, 0x23, 0x2C, 0x2D, 0x2E, 0x2F, 0x3B, 0x3C};
  const std::int32_t keys1[10] = {0xCB, 0xCD, 0xC8, 0xD0, 0x33, 0x34, 0x35, 0x2B, 0x3B, 0x3C};
  for (int i = 0; i < 10; ++i) {
    w[20 + i] = keys[i];
    w[36 + i] = keys1[i];
  }
  for (int i = 0; i < 6; ++i) w[30 + i] = w[46 + i] = i;
  std::string bytes = "cfg_";
  for (std::int32_t v : w)
    for (int b = 0; b < 4; ++b) bytes += static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * b) & 0xFF);
  std::ofstream(dir / "config.dat", std::ios::binary) << bytes;
}

// A replay file read whole, with its header words.
struct ReplayBytes {
  static constexpr std::size_t kHeader = 67, kInputRun = 6, kSettingsRun = 8;
  std::vector<std::uint8_t> bytes;
  std::int32_t Word(std::size_t at) const {
    return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 3]) << 24);
  }
  bool Complete() const {
    if (bytes.size() < kHeader) return false;
    const std::size_t r0 = static_cast<std::uint32_t>(Word(55)), r1 = static_cast<std::uint32_t>(Word(59)),
                      rs = static_cast<std::uint32_t>(Word(63));
    return bytes.size() == kHeader + kInputRun * (r0 + r1) + kSettingsRun * rs;
  }
  std::int32_t Winner() const { return Word(31); }
  std::uint32_t Frames() const { return static_cast<std::uint32_t>(Word(51)); }
  // Everything but the time stamp (bytes 8 to 13), each machine's clock.
  std::vector<std::uint8_t> WithoutTime() const {
    std::vector<std::uint8_t> b = bytes;
    for (std::size_t i = 8; i < 14 && i < b.size(); ++i) b[i] = 0;
    return b;
  }
};

std::optional<ReplayBytes> SavedReplay(const fs::path& dir) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir / "replay", ec)) {
    if (!e.is_regular_file() || e.path().extension() != ".rep") continue;
    ReplayBytes r{ReadBytes(e.path())};
    if (r.Complete()) return r;
  }
  return std::nullopt;
}

// The launcher's frame rate: every drawn frame is one exchange and three
// logic steps, and one script step is one drawn frame (50 ms of the menus'
// repeat timers: a key is held for two frames at most, so that it acts once).
constexpr int kRate = 20;

// Both games' scripts. Up to the title menu's versus-player item only the
// server's player presses (either player's keys move the menu); in
// character select both confirm what is under their cursors (the first
// fighter, the colour, the variant; then the stage). Then the server's
// fighter (player 1) punches, walking right and left by turns, so that it
// meets the other wherever that stands; the client's player stands holding
// the fourth button, which at the battle end saves the replay before the
// server's first button leaves the screen.
struct Scripts {
  Script server;
  Script client;
};

constexpr int kChoosingSteps = 470;

Script& Tap(Script& s, const char* key, int times, int gap) {
  for (int i = 0; i < times; ++i) s.Raw(std::string("2 key ") + key + "\n").Wait(gap);
  return s;
}

Scripts MatchScripts() {
  Scripts s;
  // The logo and the title's fade (108 frames), the menu, item 2.
  s.server = Script().Wait(115);
  Tap(s.server, "Z", 1, 8);
  Tap(s.server, "H", 2, 5);
  Tap(s.server, "Z", 1, 25);
  s.client = Script().Wait(s.server.Steps());
  while (s.server.Steps() < kChoosingSteps) Tap(s.server, "Z", 1, 9);
  while (s.client.Steps() < kChoosingSteps) Tap(s.client, "Z", 1, 13);
  for (int turn = 0; turn < 30; ++turn) {
    const char* way = turn % 2 == 0 ? "J" : "G";
    for (int i = 0; i < 20; ++i) s.server.Raw(std::string("1 key ") + way + " key Z\n5 key " + way + "\n");
  }
  s.client.Raw("4000 key V\n");
  return s;
}

class NetMatchRun : public testing::Test {
 protected:
  void TearDown() override {
    platform::ClearShownBoxes();
  }
};

TEST_F(NetMatchRun, TwoGamesStartedByTheirLaunchersFightOneBattleToAWinner) {
  GameFolder serverDir(VQ3_DEMO_DATA_DIR, fs::current_path()), clientDir(VQ3_DEMO_DATA_DIR, fs::current_path());
  ASSERT_TRUE(serverDir.ok() && clientDir.ok());
  // A failed run leaves both folders to be looked at.
  struct KeepOnFailure {
    GameFolder& a;
    GameFolder& b;
    ~KeepOnFailure() { a.keep = b.keep = testing::Test::HasFailure(); }
  } keepOnFailure{serverDir, clientDir};
  for (const GameFolder* f : {&serverDir, &clientDir}) {
    WriteQuickConfig(f->path());
    fs::create_directories(f->path() / "replay");
  }
  const int port = vq::test::ClaimFreePort();
  ASSERT_NE(port, 0);

  // The launchers start the game beside the test's folders by their spawner.
  const Scripts scripts = MatchScripts();
  GameProcess serverGame, clientGame;
  std::vector<std::string> started;
  const auto launcherFor = [&](netvstool::Launcher& l, const GameFolder& dir, GameProcess& game,
                               const Script& script) {
    l.SetFolder(dir.path().string());
    l.SetBindAddress(0x7F000001u);
    l.SetGameProgram(VQ_GAME_PROGRAM);
    l.SetSpawner([&, dirPath = dir.path(), text = script.Text()](const std::string& program,
                                                                 const std::string& argument) {
      started.push_back(argument);
      return game.Start(program, dirPath, text, std::to_string(1 << 30), VQ_LSAN_SUPPRESSIONS,
                        {"VQ_NET_LOOPBACK=1", "VQ_UNPACED=1"}, {argument});
    });
    l.Open();
  };
  netvstool::Launcher server, client;
  launcherFor(server, serverDir, serverGame, scripts.server);
  launcherFor(client, clientDir, clientGame, scripts.client);

  server.Command(netvstool::kIdServerRole);
  server.controls().name = "Alice";
  server.controls().serverPort = std::to_string(port);
  for (const netvstool::RateButton& b : netvstool::kRateButtons)
    if (b.rate == kRate) server.Command(b.id);
  server.Command(netvstool::kIdWait);
  ASSERT_EQ(server.ServerState(), 1) << server.ServerStatus();
  client.Command(netvstool::kIdClientRole);
  client.controls().name = "Bob";
  client.controls().clientPort = std::to_string(port);
  client.controls().address = "127.0.0.1";
  client.Command(netvstool::kIdConnect);
  ASSERT_TRUE(nvtool::TickUntil({&server, &client}, [&] { return server.Enabled(netvstool::kIdGameStart); }))
      << server.ServerStatus() << " / " << client.ClientStatus();
  server.Command(netvstool::kIdGameStart);
  ASSERT_TRUE(nvtool::TickUntil({&client}, [&] { return client.Ended(); }));
  ASSERT_EQ(started, (std::vector<std::string>{"netvssv", "netvscl"}));

  // Until both have saved the replay of the battle (the file whole). The
  // wait is bounded by the work the two games do, not by the clock, which a
  // machine busy with other tests stretches many times over: a pair that
  // stops exchanging ends by its own exchange deadline, and one that goes on
  // exchanging without reaching the battle's end runs out of processor time
  // (the whole match takes both together some 20 s of it). The clock's bound
  // only comes before the test's own time-out, so that the logs are shown.
  constexpr double kWorkLimit = 150.0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(540);
  std::optional<ReplayBytes> replayS, replayC;
  bool ended = false;
  double work = 0.0;
  while ((!replayS || !replayC) && work < kWorkLimit && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!replayS) replayS = SavedReplay(serverDir.path());
    if (!replayC) replayC = SavedReplay(clientDir.path());
    work = serverGame.CpuSeconds() + clientGame.CpuSeconds();
    if (serverGame.Poll() || clientGame.Poll()) {
      ended = true;
      break;
    }
  }
  const std::string playedS = serverGame.Log(), playedC = clientGame.Log();
  // One side closing ends the other's exchange: it closes too.
  serverGame.Terminate();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  const vq::test::RunResult runS = serverGame.Wait(end);
  const vq::test::RunResult runC = clientGame.Wait(end);
  ASSERT_FALSE(ended) << "a game ended by itself\nserver:\n" << runS.log << "\nclient:\n" << runC.log;
  ASSERT_TRUE(replayS && replayC) << "no replay from the " << (replayS ? "client" : "server") << " after " << work
                                  << " s of processor time\nserver:\n" << runS.log << "\nclient:\n" << runC.log;
  EXPECT_TRUE(runS.exited && runC.exited);
  EXPECT_EQ(runS.status, 0) << runS.log;
  // (A client started before its server listens retries its connect.)
  for (const std::string* log : {&playedS, &playedC})
    for (const char* fault : {"データの送信に失敗", "データの受信に失敗", "おかし", "通信エラー"})
      EXPECT_EQ(log->find(fault), std::string::npos) << *log;
  // The client's exchange ends with the server's connection, and the client closes.
  EXPECT_TRUE(runC.exited) << runC.log;
  EXPECT_NE(runC.log.find("データの受信に失敗しました。"), std::string::npos) << runC.log;

  // The same battle on both machines, versus a player, ended with a winner.
  EXPECT_EQ(replayS->bytes[14], 2) << "game type";
  EXPECT_EQ(replayS->bytes[27], 2) << "life setting";
  EXPECT_EQ(replayS->bytes[28], 1) << "rounds to win";
  EXPECT_TRUE(replayS->Winner() == 0 || replayS->Winner() == 1) << replayS->Winner();
  EXPECT_GT(replayS->Frames(), 60u);
  RecordProperty("battle_frames", static_cast<int>(replayS->Frames()));
  EXPECT_EQ(replayS->Winner(), replayC->Winner());
  EXPECT_TRUE(replayS->WithoutTime() == replayC->WithoutTime()) << "the two replays differ";
}

}  // namespace
