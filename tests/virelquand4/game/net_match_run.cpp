// A whole network match between two game programs on one machine: each in its
// own folder on a copy of the demo data, on its own port of 127.0.0.1, listing
// the other in "net.txt". They find each other in the lobby, one challenges,
// the other accepts, both choose in lock-step and fight one match to its end;
// the battle end saves the replay on both machines. Once on a clean link and
// once with a tenth of the input datagrams lost in each direction: both
// replays must be the same battle, and played back here they end alike with
// the winner they recorded.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "demo/writers/byte_io.h"
#include "demo/writers/config_writer.h"
#include "tests/support/battle_runner.h"
#include "tests/virelquand4/game/game_process.h"
#include "tests/virelquand4/game/net_game_pair.h"

namespace {

namespace fs = std::filesystem;
using vq::test::GameFolder;
using vq::test::GameProcess;
using vq::test::Script;
using vq::test::ToTheLobby;
using vq::test::WriteNetTxt;

// Short battles: one round won ends the match, the fastest game speed, the
// one-minute round limit (so a round ends even without a knock-out). The
// logic runs at 60 steps a second only while drawing keeps up: a small window,
// ten frames drawn a second and no sound keep a loaded machine at that pace.
void WriteQuickConfig(const fs::path& dir) {
  writers::ConfigFileWords w = writers::DefaultConfigFileWords();
  w[1] = 1;    // windowed
  w[2] = 640;  // 640 x 480
  w[4] = 10;   // frames drawn per second: six logic steps each
  w[8] = 0;    // sound effects off
  w[9] = 0;    // music off
  w[11] = 2;   // game speed 125
  w[12] = 1;   // one round wins
  w[13] = 1;   // 60 seconds a round
  ASSERT_TRUE(writers::WriteConfigFile((dir / "config.dat").string(), writers::ConfigFileBytes(w)));
}

// The replays a folder holds, by name.
std::vector<fs::path> Replays(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir / "replay", ec))
    // Not the ".tmp" file a save writes before it takes the name.
    if (e.is_regular_file() && e.path().extension() == ".rep") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// A replay file read whole, with its header words.
struct ReplayBytes {
  std::vector<std::uint8_t> bytes;
  bool Complete() const {
    if (bytes.size() < kReplayHeaderSize) return false;
    const std::size_t r1 = static_cast<std::uint32_t>(Word(55)), r2 = static_cast<std::uint32_t>(Word(59)),
                      rs = static_cast<std::uint32_t>(Word(63));
    return bytes.size() == kReplayHeaderSize + kReplayInputRunSize * (r1 + r2) + kReplaySettingsRunSize * rs;
  }
  std::int32_t Word(std::size_t at) const {
    return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 3]) << 24);
  }
  std::int32_t Winner() const { return Word(31); }
  std::int32_t Frames() const { return Word(51); }
  // Everything but the time stamp (bytes 8 to 13), which is each machine's clock.
  std::vector<std::uint8_t> WithoutTime() const {
    std::vector<std::uint8_t> b = bytes;
    for (std::size_t i = 8; i < 14 && i < b.size(); ++i) b[i] = 0;
    return b;
  }
};

// The battle of a replay file played back in this process: the digest of
// every frame and the winner it ends with.
struct Playback {
  bool finished = false;
  int winner = -9;
  std::vector<std::uint64_t> digests;
};

Playback PlayBack(const fs::path& file) {
  Playback out;
  vq::test::BattleRunner runner;
  EXPECT_TRUE(runner.ok());
  if (!runner.ok()) return out;
  auto replay = std::make_unique<CManageReplay>();
  EXPECT_EQ(replay->Load(file.c_str()), S_OK) << file;
  if (testing::Test::HasFailure()) return out;
  vq::test::BattleSetup setup;
  setup.gameType = kBattleNetwork;
  setup.gameSpeed = 2;  // as agreed in the lobby
  EXPECT_EQ(runner.Start(setup, std::move(replay), true), S_OK);
  if (testing::Test::HasFailure()) return out;
  HRESULT result = S_OK;
  runner.Run(nullptr, 60 * 60 * 3, &result);
  out.finished = result == 1;
  out.winner = runner.system().battleResult.winner;
  out.digests = runner.FrameDigests();
  return out;
}

// Both press the first button until this step of their scripts: Alice
// challenges, Bob accepts, and in character select each decides the fighter
// under the cursor (the first for both, who then differ in colour), its colour,
// and the stage.
constexpr int kChoosingSteps = 1100;

// Bob opens his lobby and accepts; Alice (her own lobby closed, so that only
// she can challenge) challenges him once her status round shows him waiting.
// Then both fight: Bob holds right (his fighter, player 1's, stands on the
// screen's left) and the fourth button, letting go of it for one step in 24
// to press the first, which punches; Alice walks in (left), her window
// without the input focus
// for the first 5 seconds of that. At the battle end the fourth button,
// already held when the screen starts taking input, saves the replay; the
// first would leave it, so it is pressed on few steps.
struct Scripts {
  Script alice;
  Script bob;
};

Scripts MatchScripts() {
  Scripts s;
  // Alice enters her lobby after Bob has opened his, so that her first
  // status round finds him.
  s.alice = Script().Wait(150);
  s.alice.Raw(ToTheLobby().Text());
  s.bob = ToTheLobby().Press("C", 1, 20);
  while (s.alice.Steps() < kChoosingSteps) s.alice.Wait(26).Press("Z", 1, 0);
  while (s.bob.Steps() < kChoosingSteps) s.bob.Wait(20).Press("Z", 1, 0);
  s.alice.Raw("300 nofocus\n5000 key G\n");
  for (int i = 0; i < 250; ++i) s.bob.Raw("1 key J key Z\n23 key J key V\n");
  return s;
}

class NetMatchRun : public testing::Test {
 protected:
  // One match; `drop` is the VQ_NET_DROP setting of both programs, or null.
  void PlayMatch(const char* drop) {
    // In the test's own working folder: the runs last long enough for a
    // sweep of /tmp by other programs to matter.
    GameFolder challenger(VQ_DEMO_DATA_DIR, fs::current_path()), challenged(VQ_DEMO_DATA_DIR, fs::current_path());
    ASSERT_TRUE(challenger.ok() && challenged.ok());
    const std::vector<int> ports = vq::test::ClaimFreePorts(2);
    ASSERT_EQ(ports.size(), 2u);
    for (GameFolder* f : {&challenger, &challenged}) {
      WriteQuickConfig(f->path());
      fs::create_directories(f->path() / "replay");
    }
    WriteNetTxt(challenger.path(), "Alice", ports[0], ports[1]);
    WriteNetTxt(challenged.path(), "Bob", ports[1], ports[0]);

    const Scripts scripts = MatchScripts();
    if (drop)
      setenv("VQ_NET_DROP", drop, 1);
    else
      unsetenv("VQ_NET_DROP");
    GameProcess a, b;
    // No screenshot: the frame is past every script's end.
    const int noShot = 1 << 30;
    const bool started = a.Start(VQ_GAME_PROGRAM, challenger.path(), scripts.alice.Text(), noShot,
                                 VQ_LSAN_SUPPRESSIONS) &&
                         b.Start(VQ_GAME_PROGRAM, challenged.path(), scripts.bob.Text(), noShot,
                                 VQ_LSAN_SUPPRESSIONS);
    unsetenv("VQ_NET_DROP");
    ASSERT_TRUE(started);

    // Until both have saved the replay of the match (the file whole).
    const vq::test::RunLimit limit(std::chrono::seconds(170), {&a, &b});
    std::optional<ReplayBytes> replayA, replayB;
    fs::path fileA, fileB;
    bool ended = false;
    while ((!replayA || !replayB) && !limit.Over()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const auto look = [](const GameFolder& folder, std::optional<ReplayBytes>& replay, fs::path& file) {
        if (replay) return;
        const std::vector<fs::path> found = Replays(folder.path());
        if (found.empty()) return;
        ReplayBytes r{writers::ReadBytes(found.front().string())};
        if (r.Complete()) {
          replay = r;
          file = found.front();
        }
      };
      look(challenger, replayA, fileA);
      look(challenged, replayB, fileB);
      if (a.Poll() || b.Poll()) {
        ended = true;
        break;
      }
    }
    const std::string playedA = a.Log(), playedB = b.Log();
    a.Terminate();
    b.Terminate();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const vq::test::RunResult runA = a.Wait(end);
    const vq::test::RunResult runB = b.Wait(end);
    challenger.keep = challenged.keep = !replayA || !replayB || HasFailure();
    ASSERT_FALSE(ended) << "a program ended by itself\nAlice:\n" << runA.log << "\nBob:\n" << runB.log;
    ASSERT_TRUE(replayA && replayB) << "no replay from " << (replayA ? "Bob" : "Alice") << "\nAlice:\n"
                                    << runA.log << "\nBob:\n" << runB.log;
    EXPECT_TRUE(runA.exited && runB.exited);
    EXPECT_EQ(runA.status, 0) << runA.log;
    EXPECT_EQ(runB.status, 0) << runB.log;

    // Bob was challenged: he plays as player 1, Alice as player 2; the link
    // held all the way (also while Alice's window had no input focus).
    EXPECT_NE(playedB.find("・ネット対戦を開始します（プレイヤー1）"), std::string::npos) << playedB;
    EXPECT_NE(playedA.find("・ネット対戦を開始します（プレイヤー2）"), std::string::npos) << playedA;
    for (const std::string* log : {&playedA, &playedB}) {
      EXPECT_EQ(log->find("同期に失敗"), std::string::npos) << *log;
      EXPECT_EQ(log->find("[Error]"), std::string::npos) << *log;
      if (drop) {
        EXPECT_NE(log->find("VQ_NET_DROP: 10% of the datagrams are dropped"), std::string::npos) << *log;
      }
    }

    // The same match on both machines, ended with a winner.
    EXPECT_EQ(replayA->bytes[14], kBattleNetwork) << "game type";
    EXPECT_TRUE(replayA->Winner() == 0 || replayA->Winner() == 1) << replayA->Winner();
    EXPECT_GT(replayA->Frames(), 0);
    EXPECT_EQ(replayA->Winner(), replayB->Winner());
    EXPECT_TRUE(replayA->WithoutTime() == replayB->WithoutTime()) << "the two replays differ";

    // Played back, each ends with the winner both recorded, through the same
    // states frame by frame.
    const Playback backA = PlayBack(fileA), backB = PlayBack(fileB);
    EXPECT_TRUE(backA.finished && backB.finished);
    EXPECT_EQ(backA.winner, replayA->Winner());
    EXPECT_EQ(backB.winner, replayB->Winner());
    EXPECT_FALSE(backA.digests.empty());
    EXPECT_TRUE(backA.digests == backB.digests) << "the playbacks part";
  }
};

TEST_F(NetMatchRun, AWholeMatchOnACleanLink) { PlayMatch(nullptr); }

// Inputs only: the lobby messages are single datagrams the protocol never
// repeats (a lost challenge waits for its player), while the battle's inputs
// must come through loss by their repeats.
TEST_F(NetMatchRun, AWholeMatchWithATenthOfTheInputsLost) { PlayMatch("10:20261214:21"); }

}  // namespace
