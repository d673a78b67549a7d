// Two netpilots on 127.0.0.1, each running the real game headless on its own
// copy of the demo data, play one versus-human battle to its end: the host
// walks in and punches until the guest's fighter is down, both save the
// battle's replay, and the host quits from the title menu, which ends both
// games on the same frame. Each game reads its own player's keys from an
// input script; what both games saw is compared afterwards: the replays
// (both players' inputs of every battle frame, the set-up and the result)
// and the records (results and play time, counted in logic steps).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/writers/byte_io.h"
#include "demo/writers/config_writer.h"
#include "demo/writers/record2_writer.h"
#include "tests/tools/netpilot/netpilot_players.h"
#include "tests/tools/netpilot/ptrace_check.h"
#include "virelquand/battle/replay/replay_format.h"

namespace netpilot {
namespace {

namespace fs = std::filesystem;
using namespace test;

// An input script as the game reads it (VQ_INPUT_SCRIPT): one step is one
// logic step, at 60 drawn frames a second one frame. Each press holds a key
// for 4 steps.
class Script {
 public:
  Script& Wait(int steps) {
    text_ += std::to_string(steps) + "\n";
    return *this;
  }
  Script& Press(const char* key, int gap) {
    text_ += std::string("4 key ") + key + "\n";
    return Wait(gap);
  }
  Script& Hold(int steps, const char* key) {
    text_ += std::to_string(steps) + " key " + key + "\n";
    return *this;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Both play on player 1's keys: G J Y H left right up down, Z X C V buttons
// 1 to 4. The host leads the menus; both choose their own side. The host is
// player 1 (side 0), the guest player 2 (side 1); a button pressed on both
// sides at once is taken by side 0 alone, so the guest chooses after.
constexpr int kTitle = 320;         // the logo and the title's fade-in
constexpr int kHostChooses = 168;   // the menu, versus human, character select, side 0 chosen
constexpr int kGuestChooses = 48;   // side 1's character, then colour and variant
constexpr int kToTheFight = 84 + 840;  // the stage, the fade, the battle start, the battle's opening

Script HostScript() {
  Script s;
  s.Wait(kTitle).Press("Z", 20);                   // the menu opens on its first item
  s.Press("H", 12).Press("H", 12).Press("Z", 60);  // versus human: character select
  s.Press("Z", 20).Press("Z", 20);                 // side 0: character, then colour and variant
  s.Wait(kGuestChooses);
  s.Press("Z", 80).Wait(840);  // the stage: kToTheFight
  // The fight: walk in and punch, then kick (button 2 means nothing on the
  // battle end's screen, so kicking on past the knock-out does no harm).
  for (int i = 0; i < 12; ++i) s.Hold(10, "J").Press("Z", 10);
  for (int i = 0; i < 15; ++i) s.Hold(16, "J").Press("X", 20);
  // The battle end: button 4 saves the replay once its screen has faded in;
  // pressed from the ending on (nothing else takes it then).
  s.Wait(100);
  for (int i = 0; i < 16; ++i) s.Press("V", 26);
  s.Press("Z", 100);                              // on to character select
  s.Press("X", 100);                              // side 0 backs out: the title
  s.Press("Z", 20);                               // its menu, on versus human
  s.Press("Y", 12).Press("Y", 12).Press("Y", 12).Press("Z", 200);  // up to "quit", chosen
  return s;
}

Script GuestScript() {
  Script s;
  s.Wait(kTitle + kHostChooses);
  s.Press("Z", 20).Press("Z", 20);  // side 1: character, then colour and variant
  // The battle: side 1 steps in now and then, so that both players' inputs
  // meet in it (a game that took one player's inputs a frame late would
  // play another battle).
  s.Wait(kToTheFight);
  for (int i = 0; i < 20; ++i) s.Hold(6, "G").Wait(34);
  s.Wait(100000);  // the host ends the match
  return s;
}

// A player's game folder: the demo data, the settings with the given rules
// (windowed), new records and the input script.
void MakeGameFolder(Player& p, int rounds, int life, const Script& script) {
  for (const auto& entry : fs::directory_iterator(NETPILOT_DEMO_DATA_DIR))
    fs::copy(entry.path(), fs::path(p.dir.path()) / entry.path().filename(), fs::copy_options::recursive);
  writers::ConfigFileWords config = writers::EarlierConfigFileWords();
  config[1] = 1;  // windowed
  config[9] = rounds;
  config[10] = life;
  ASSERT_TRUE(writers::WriteBytes(p.dir.File("config.dat"), writers::ConfigFileBytes(config)));
  ASSERT_TRUE(writers::WriteBytes(p.dir.File("record2.dat"),
                                  writers::Record2FileBytes(writers::DefaultRecord2Words())));
  std::ofstream(p.dir.File("script.txt")) << script.Text();
}

std::vector<std::string> GameEnvironment(const Player& p) {
  return {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "VQ_NO_MESSAGEBOX=1", "VQ_LOG=1",
          "VQ_UNPACED=1",  // the exchange paces both games
          "VQ_INPUT_SCRIPT=" + p.dir.File("script.txt")};
}

// The one replay a game saved, read whole.
struct SavedReplay {
  std::string name;
  ReplayHeader header{};
  ReplayStreams streams;
};

SavedReplay ReadSavedReplay(const Player& p) {
  SavedReplay r;
  const fs::path folder = fs::path(p.dir.path()) / "replay";
  std::vector<fs::path> files;
  if (fs::is_directory(folder))
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".rep") files.push_back(e.path());
  EXPECT_EQ(files.size(), 1u) << p.dir.path();
  if (files.size() != 1) return r;
  r.name = files[0].filename().string();
  const std::string bytes = ReadText(files[0].string());
  EXPECT_EQ(DecodeReplayFile(vq3::kReplayFormat3, reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(),
                             r.header, r.streams),
            ReplayParse::kOk)
      << r.name;
  return r;
}

TEST(NetpilotMatch, TwoGamesPlayOneBattleToItsEndInStep) {
  const std::string refusal = test::PtraceRefusal();
  if (!refusal.empty()) GTEST_SKIP() << "two netpilots cannot run their games: " << refusal;
  const int port = vq::test::ClaimFreePort();
  ASSERT_NE(port, 0);
  Player host("netpilot_match_host"), guest("netpilot_match_guest");
  // The host's rules are played: one round, half life. The guest's own
  // (three rounds, full life) must not count.
  MakeGameFolder(host, 1, 2, HostScript());
  MakeGameFolder(guest, 3, 0, GuestScript());
  if (HasFatalFailure()) return;

  Start(host, port, "\n60\n0\n", 0, 0, NETPILOT_GAME, GameEnvironment(host));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Start(guest, port, "127.0.0.1\n", 0, 0, NETPILOT_GAME, GameEnvironment(guest));
  const int hostEnd = Finish(host, std::chrono::seconds(400));
  const int guestEnd = Finish(guest, std::chrono::seconds(60));
  const std::string consoles = "--- host\n" + host.Console() + "--- guest\n" + guest.Console();
  ASSERT_EQ(hostEnd, 0) << consoles;
  ASSERT_EQ(guestEnd, 0) << consoles;
  EXPECT_NE(host.Console().find("freameskip:0\nfps:60\nplayerside:1\n"), std::string::npos) << consoles;
  EXPECT_NE(guest.Console().find("freameskip:0\nfps:60\nplayerside:2\n"), std::string::npos) << consoles;
  // Both games quit on the same frame; whichever netpilot saw its game end
  // first says so, the other hears it from its peer or sees its own end.
  EXPECT_NE(consoles.find("You have quitted the game."), std::string::npos) << consoles;
  EXPECT_EQ(consoles.find("DBG not handled."), std::string::npos) << consoles;
  EXPECT_EQ(consoles.find("[Virelquand error]"), std::string::npos) << consoles;

  // The replays: the same battle, frame by frame.
  const SavedReplay a = ReadSavedReplay(host), b = ReadSavedReplay(guest);
  ASSERT_FALSE(a.streams.input[0].empty()) << consoles;
  EXPECT_EQ(a.name.rfind("vsH_", 0), 0u) << a.name;
  EXPECT_EQ(a.header.gameType, b.header.gameType);
  EXPECT_EQ(std::memcmp(a.header.setup, b.header.setup, sizeof a.header.setup), 0);
  EXPECT_EQ(a.header.stage, b.header.stage);
  EXPECT_EQ(a.header.music, b.header.music);
  // (The header's seed is each machine's own draw: under netpilot the seed
  // is not applied, both tables stay where they were loaded.)
  // The host's rules on both: half life, one round to win.
  for (const SavedReplay* r : {&a, &b}) {
    EXPECT_EQ(r->header.battleSettings[vq3::kReplayLifeSetting], 2);
    EXPECT_EQ(r->header.battleSettings[vq3::kReplayRoundsToWin], 1);
  }
  // Both players' inputs of every frame, and what came of them.
  ASSERT_EQ(a.streams.input[0].size(), b.streams.input[0].size());
  for (int side = 0; side < 2; ++side)
    for (size_t f = 0; f < a.streams.input[side].size(); ++f)
      ASSERT_EQ(a.streams.input[side][f], b.streams.input[side][f]) << "side " << side << " frame " << f;
  EXPECT_EQ(a.streams.settings, b.streams.settings);
  EXPECT_EQ(a.header.winner, 0) << "the host's punches won";
  EXPECT_EQ(b.header.winner, 0);
  EXPECT_EQ(a.header.battleTime, b.header.battleTime);
  EXPECT_GT(a.header.battleTime, 0);
  EXPECT_EQ(a.header.bestComboOfPlayer1, b.header.bestComboOfPlayer1);
  EXPECT_EQ(a.header.bestComboOfPlayer2, b.header.bestComboOfPlayer2);
  // The host's punches reached the guest's game as player 1's inputs, the
  // guest's steps the host's game as player 2's.
  size_t pressed[2] = {0, 0};
  for (int side = 0; side < 2; ++side)
    for (WORD w : (side == 0 ? b : a).streams.input[side]) pressed[side] += w != 0;
  EXPECT_GT(pressed[0], 100u);
  EXPECT_GT(pressed[1], 20u);

  // The records: the same battle counted, the same selections kept, the same
  // play time (logic steps) on both machines.
  const std::string hostRecords = ReadText(host.dir.File("record2.dat")),
                    guestRecords = ReadText(guest.dir.File("record2.dat"));
  ASSERT_EQ(hostRecords.size(), 2804u);
  EXPECT_TRUE(hostRecords == guestRecords) << "the records differ";
  const std::vector<uint8_t> fresh = writers::Record2FileBytes(writers::DefaultRecord2Words());
  EXPECT_FALSE(hostRecords == std::string(fresh.begin(), fresh.end())) << "the battle was recorded";
}

}  // namespace
}  // namespace netpilot
