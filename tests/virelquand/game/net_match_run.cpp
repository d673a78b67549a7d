// A whole TCP network battle between two game programs on one machine: two
// launchers in this process agree on a port of 127.0.0.1, write "netvs.dat"
// into two folders holding copies of the demo data and start the game there
// with "netvssv" and "netvscl". The two games run in lock-step from the title
// logo through the title menu and character select into one battle, fought
// to a winner (one round, half life, the fastest speed); the battle end saves
// the replay on both machines, and the two replays must be the same battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/posix_loopback.h"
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
// fighter (player 1) kicks (button 2), walking right and left by turns, so
// that it meets the other wherever that stands; the client's player stands
// holding the fourth button, which at the battle end saves the replay; only
// then, whenever the battle ended (the stage and the play follow the
// server's seed from its clock), the server's first button leaves the
// screen: pressed on the battle end's first frame it would leave before the
// fourth button is seen.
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
    for (int i = 0; i < 20; ++i) s.server.Raw(std::string("1 key ") + way + " key X\n5 key " + way + "\n");
  }
  Tap(s.server, "Z", 20, 20);
  s.client.Raw("4000 key V\n");
  return s;
}

// A failed run leaves the game folders it names to be looked at.
class KeptOnFailure {
 public:
  KeptOnFailure(std::initializer_list<GameFolder*> folders) : folders_(folders) {}
  ~KeptOnFailure() {
    for (GameFolder* f : folders_) f->keep = testing::Test::HasFailure();
  }
  KeptOnFailure(const KeptOnFailure&) = delete;
  KeptOnFailure& operator=(const KeptOnFailure&) = delete;

 private:
  std::vector<GameFolder*> folders_;
};

class NetMatchRun : public testing::Test {
 protected:
  void TearDown() override {
    platform::ClearShownBoxes();
  }
};

TEST_F(NetMatchRun, TwoGamesStartedByTheirLaunchersFightOneBattleToAWinner) {
  GameFolder serverDir(VQ3_DEMO_DATA_DIR, fs::current_path()), clientDir(VQ3_DEMO_DATA_DIR, fs::current_path());
  ASSERT_TRUE(serverDir.ok() && clientDir.ok());
  const KeptOnFailure kept{&serverDir, &clientDir};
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

  // Until both have saved the replay of the battle (the file whole).
  const vq::test::RunLimit limit(std::chrono::seconds(150), {&serverGame, &clientGame});
  std::optional<ReplayBytes> replayS, replayC;
  bool ended = false;
  double work = 0.0;
  while ((!replayS || !replayC) && !limit.Over()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!replayS) replayS = SavedReplay(serverDir.path());
    if (!replayC) replayC = SavedReplay(clientDir.path());
    work = serverGame.ProcessorTime() + clientGame.ProcessorTime();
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

// ---- The steps between two exchanges, whatever each machine's timing ----
//
// Two programs started on their own "netvs.dat" (no launcher), the client's
// naming a relay of the test that passes the connection on to the server and
// keeps a copy of every message both ways. They fight the same kind of battle
// at the plain game speed (one battle step per logic step) while the test
// stops one of them again and again and lets it go on, as a loaded machine
// would. Each exchanged frame must then be exactly 60 / rate battle steps in
// both replays, holding that frame's two input words, and the two replays
// must be one file. The game alone keeps the same structure in its replay.

// Rewrites one word of "config.dat" (the index as WriteQuickConfig counts).
void SetConfigWord(const fs::path& dir, int word, std::int32_t value) {
  std::fstream f(dir / "config.dat", std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(4 + 4 * word);
  for (int b = 0; b < 4; ++b) f.put(static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * b) & 0xFF));
}

// The quick rules at frame rate `rate` and game speed 0: one battle step per
// logic step, so that a replay counts logic steps.
void WritePlainSpeedConfig(const fs::path& dir, int rate) {
  WriteQuickConfig(dir);
  SetConfigWord(dir, 2, rate);
  SetConfigWord(dir, 11, 0);
}

// A TCP relay on 127.0.0.1: takes one connection on a port the system hands
// out, connects it to the server's port (retrying while that does not listen
// yet) and passes the bytes both ways until either end closes, keeping a copy
// of each direction.
class Relay {
 public:
  Relay() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = vq::test::PosixLoopbackAddress(0);
    socklen_t length = sizeof a;
    if (listener_ >= 0 && ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::listen(listener_, 1) == 0 && ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length) == 0)
      port_ = ntohs(a.sin_port);
  }
  ~Relay() {
    Stop();
    if (listener_ >= 0) ::close(listener_);
  }
  Relay(const Relay&) = delete;
  Relay& operator=(const Relay&) = delete;

  int Port() const { return port_; }
  void Start(int serverPort) {
    thread_ = std::thread([this, serverPort] { Run(serverPort); });
  }
  // Ends the relay (closing both connections when they are still open);
  // the copies are complete afterwards.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  const std::vector<std::uint8_t>& ToClient() const { return toClient_; }
  const std::vector<std::uint8_t>& ToServer() const { return toServer_; }

 private:
  static bool SendAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
      if (sent <= 0) return false;
      data += sent;
      size -= static_cast<std::size_t>(sent);
    }
    return true;
  }
  void Run(int serverPort) {
    int client = -1, server = -1;
    while (!stop_ && client < 0) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) client = ::accept(listener_, nullptr, nullptr);
    }
    while (!stop_ && client >= 0 && server < 0) {
      server = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a = vq::test::PosixLoopbackAddress(serverPort);
      if (::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) break;
      ::close(server);
      server = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    std::vector<std::uint8_t>* copies[2] = {&toServer_, &toClient_};
    bool open = client >= 0 && server >= 0;
    while (open && !stop_) {
      if (::poll(ends, 2, 50) <= 0) continue;
      for (int i = 0; i < 2 && open; ++i) {
        if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        std::uint8_t buffer[4096];
        const ssize_t got = ::recv(ends[i].fd, buffer, sizeof buffer, 0);
        open = got > 0 && SendAll(ends[1 - i].fd, buffer, static_cast<std::size_t>(got));
        if (got > 0) copies[i]->insert(copies[i]->end(), buffer, buffer + got);
      }
    }
    // One end gone: the other sees its connection close, as without the relay.
    if (client >= 0) ::close(client);
    if (server >= 0) ::close(server);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<std::uint8_t> toClient_, toServer_;
};

// The input words of the frame messages in one direction of the connection,
// after its first `skip` bytes (the settings message or the acknowledgement);
// nothing when a message's count is not the next one. A message cut short by
// the end of the connection is left out.
std::optional<std::vector<std::uint16_t>> FrameWords(const std::vector<std::uint8_t>& bytes, std::size_t skip) {
  std::vector<std::uint16_t> words;
  for (std::size_t at = skip; at + 12 <= bytes.size(); at += 12) {
    const ReplayBytes message{std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + 12)};
    if (static_cast<std::uint32_t>(message.Word(0)) != words.size() + 1) return std::nullopt;
    words.push_back(static_cast<std::uint16_t>(message.Word(4)));
  }
  return words;
}

// The recorded steps of one side's input words, the runs expanded (the entry
// after the last step, always 0, left out).
std::vector<std::uint16_t> ReplayInputs(const ReplayBytes& r, int side) {
  const std::size_t runs0 = static_cast<std::uint32_t>(r.Word(55)), runs1 = static_cast<std::uint32_t>(r.Word(59));
  std::size_t at = ReplayBytes::kHeader + (side == 1 ? ReplayBytes::kInputRun * runs0 : 0);
  const std::size_t steps = r.Frames() > 0 ? r.Frames() - 1 : 0;
  std::vector<std::uint16_t> words;
  for (std::size_t i = 0, runs = side == 1 ? runs1 : runs0; i < runs; ++i, at += ReplayBytes::kInputRun) {
    const auto word = static_cast<std::uint16_t>(r.bytes[at] | r.bytes[at + 1] << 8);
    const ReplayBytes count{std::vector<std::uint8_t>(r.bytes.begin() + at + 2, r.bytes.begin() + at + 6)};
    words.insert(words.end(), static_cast<std::uint32_t>(count.Word(0)), word);
  }
  words.resize(std::min(words.size(), steps));
  return words;
}

// Where a battle's steps lie among the exchanged frames when every frame
// lasts exactly `perFrame` steps holding its two words: the place of the
// first step (frame × perFrame + step within it), or -1 when no place fits.
// A fighter that has fallen is no longer recorded: the loser's stream may
// end in zeros.
long FramePlace(const std::vector<std::uint16_t> replay[2], const std::vector<std::uint16_t> frames[2],
                int perFrame, int loser) {
  const std::size_t steps = replay[0].size();
  const std::size_t frameCount = std::min(frames[0].size(), frames[1].size());
  if (replay[1].size() != steps || steps == 0 || steps > frameCount * perFrame) return -1;
  const int winner = 1 - loser;
  for (std::size_t place = 0; place + steps <= frameCount * perFrame; ++place) {
    const auto expected = [&](int side, std::size_t step) { return frames[side][(place + step) / perFrame]; };
    std::size_t t = 0;
    while (t < steps && replay[winner][t] == expected(winner, t)) ++t;
    if (t < steps) continue;
    while (t > 0 && replay[loser][t - 1] == 0) --t;  // the zeros after the fall
    std::size_t same = 0;
    while (same < t && replay[loser][same] == expected(loser, same)) ++same;
    if (same == t) return static_cast<long>(place);
  }
  return -1;
}

// Where a replay's steps lie among a script's frames when every frame lasts
// exactly `perFrame` steps: the place of the first step (frame × perFrame +
// step within it), or -1 when no place fits. The script holds keys where the
// replay holds words: each set of keys must be one word, each word one set.
long ScriptPlace(const std::vector<std::uint16_t>& replay, const std::vector<std::string>& frames, int perFrame) {
  const std::size_t steps = replay.size();
  for (std::size_t place = 0; steps > 0 && place + steps <= frames.size() * perFrame; ++place) {
    std::map<std::string, std::uint16_t> wordOf;
    std::map<std::uint16_t, std::string> keysOf;
    bool fits = true;
    for (std::size_t t = 0; t < steps && fits; ++t) {
      const std::string& keys = frames[(place + t) / perFrame];
      const auto word = wordOf.emplace(keys, replay[t]).first;
      const auto held = keysOf.emplace(replay[t], keys).first;
      fits = word->second == replay[t] && held->second == keys;
    }
    if (fits) return static_cast<long>(place);
  }
  return -1;
}

// How many times a stream takes another word.
std::size_t WordChanges(const std::vector<std::uint16_t>& words) {
  std::size_t changes = 0;
  for (std::size_t t = 1; t < words.size(); ++t) changes += words[t] != words[t - 1];
  return changes;
}

// Stops a program for a while, again and again, while it runs: driven from
// the test's own loop (no thread signals a process the loop may reap).
class Starver {
 public:
  Starver(GameProcess& game, std::chrono::milliseconds stopped, std::chrono::milliseconds running)
      : game_(game), stopped_(stopped), running_(running), next_(std::chrono::steady_clock::now() + running) {}
  ~Starver() { Release(); }
  void Tick() {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    game_.Signal(stopping_ ? SIGCONT : SIGSTOP);
    if (!stopping_) ++stops_;
    stopping_ = !stopping_;
    next_ = now + (stopping_ ? stopped_ : running_);
  }
  void Release() {
    if (stopping_) game_.Signal(SIGCONT);
    stopping_ = false;
  }
  int Stops() const { return stops_; }

 private:
  GameProcess& game_;
  std::chrono::milliseconds stopped_, running_;
  std::chrono::steady_clock::time_point next_;
  bool stopping_ = false;
  int stops_ = 0;
};

// The match of MatchScripts at another frame rate, the waits kept in logic
// steps, the client's first and fourth buttons given (its own machine's
// player 0 keys, or player 1's where both play at one keyboard). The server's
// fighter kicks (its second button) instead of punching, so that none of its
// keys leaves the battle end's screen. The client's player holds its fourth
// button, which asks that screen for the replay at the first step it takes
// keys; only long after the battle should have ended, and then now and then,
// it presses its first button too, which leaves the screen and so saves the
// replay. (Pressed at the screen's first step, the first button would leave
// before the fourth asked for the replay.)
Scripts ScriptsAtRate(int rate, const std::string& confirm, const std::string& save) {
  const int perFrame = 60 / rate;
  const auto wait = [perFrame](int atRate20) { return atRate20 * 3 / perFrame; };
  const auto frames = [&wait](int atRate20) { return std::to_string(wait(atRate20)); };
  Scripts s;
  s.server = Script().Wait(wait(115));
  Tap(s.server, "Z", 1, wait(8));
  Tap(s.server, "H", 2, wait(5));
  Tap(s.server, "Z", 1, wait(25));
  s.client = Script().Wait(s.server.Steps());
  const int choosing = wait(kChoosingSteps);
  while (s.server.Steps() < choosing) Tap(s.server, "Z", 1, wait(9));
  while (s.client.Steps() < choosing) Tap(s.client, confirm.c_str(), 1, wait(13));
  for (int turn = 0; turn < 30; ++turn) {
    const std::string way = turn % 2 == 0 ? "J" : "G";
    for (int i = 0; i < 20; ++i) s.server.Raw("1 key " + way + " key X\n" + frames(5) + " key " + way + "\n");
  }
  s.client.Raw(frames(400) + " key " + save + "\n");
  for (int i = 0; i < 30; ++i)
    s.client.Raw("1 key " + save + " key " + confirm + "\n" + frames(100) + " key " + save + "\n");
  return s;
}

// What each step of a script holds (" key X key Y"), one entry per step.
std::vector<std::string> ScriptSteps(const Script& script) {
  std::vector<std::string> steps;
  std::istringstream in(script.Text());
  for (std::string line; std::getline(in, line);) {
    const std::size_t blank = line.find(' ');
    const int count = std::stoi(line.substr(0, blank));
    steps.insert(steps.end(), count, blank == std::string::npos ? "" : line.substr(blank));
  }
  return steps;
}

// Both players' scripts on one keyboard.
Script BothPlayers(const Script& a, const Script& b) {
  const std::vector<std::string> sa = ScriptSteps(a), sb = ScriptSteps(b);
  Script merged;
  for (std::size_t i = 0; i < std::max(sa.size(), sb.size()); ++i)
    merged.Raw("1" + (i < sa.size() ? sa[i] : "") + (i < sb.size() ? sb[i] : "") + "\n");
  return merged;
}

constexpr std::chrono::milliseconds kStarvedFor{100}, kFedFor{400};

struct LockstepCase {
  const char* name;
  int rate;
  bool serverStarved;
};

void PrintTo(const LockstepCase& c, std::ostream* os) { *os << c.name; }

class NetLockstepRun : public testing::TestWithParam<LockstepCase> {};

TEST_P(NetLockstepRun, EveryExchangedFrameIsTheSameStepsInBothReplays) {
  const LockstepCase& c = GetParam();
  const int perFrame = 60 / c.rate;
  GameFolder serverDir(VQ3_DEMO_DATA_DIR, fs::current_path()), clientDir(VQ3_DEMO_DATA_DIR, fs::current_path());
  ASSERT_TRUE(serverDir.ok() && clientDir.ok());
  const KeptOnFailure kept{&serverDir, &clientDir};
  const int port = vq::test::ClaimFreePort();
  ASSERT_NE(port, 0);
  Relay relay;
  ASSERT_NE(relay.Port(), 0);
  for (const GameFolder* f : {&serverDir, &clientDir}) {
    WritePlainSpeedConfig(f->path(), 60);
    fs::create_directories(f->path() / "replay");
  }
  // The client's own file asks for 60 frames a second: it draws at the server's rate.
  nvtest::WriteNetVs((serverDir.path() / "netvs.dat").string(), port, c.rate, 1, "Alice");
  nvtest::WriteNetVs((clientDir.path() / "netvs.dat").string(), relay.Port(), 60, 2, "Bob");
  relay.Start(port);

  const Scripts scripts = ScriptsAtRate(c.rate, "Z", "V");
  GameProcess serverGame, clientGame;
  const std::vector<std::string> env = {"VQ_NET_LOOPBACK=1", "VQ_UNPACED=1"};
  ASSERT_TRUE(serverGame.Start(VQ_GAME_PROGRAM, serverDir.path(), scripts.server.Text(), std::to_string(1 << 30),
                               VQ_LSAN_SUPPRESSIONS, env, {"netvssv"}));
  ASSERT_TRUE(clientGame.Start(VQ_GAME_PROGRAM, clientDir.path(), scripts.client.Text(), std::to_string(1 << 30),
                               VQ_LSAN_SUPPRESSIONS, env, {"netvscl"}));
  Starver starver(c.serverStarved ? serverGame : clientGame, kStarvedFor, kFedFor);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  std::optional<ReplayBytes> replayS, replayC;
  bool ended = false;
  while ((!replayS || !replayC) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    starver.Tick();
    if (!replayS) replayS = SavedReplay(serverDir.path());
    if (!replayC) replayC = SavedReplay(clientDir.path());
    if (serverGame.Poll() || clientGame.Poll()) {
      ended = true;
      break;
    }
  }
  starver.Release();
  const std::string playedS = serverGame.Log(), playedC = clientGame.Log();
  serverGame.Terminate();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  const vq::test::RunResult runS = serverGame.Wait(end);
  const vq::test::RunResult runC = clientGame.Wait(end);
  relay.Stop();
  ASSERT_FALSE(ended) << "a game ended by itself\nserver:\n" << runS.log << "\nclient:\n" << runC.log;
  ASSERT_TRUE(replayS && replayC) << "no replay from the " << (replayS ? "client" : "server") << "\nserver:\n"
                                  << runS.log << "\nclient:\n" << runC.log;
  for (const std::string* log : {&playedS, &playedC})
    for (const char* fault : {"データの送信に失敗", "データの受信に失敗", "おかしくね", "通信エラー"})
      EXPECT_EQ(log->find(fault), std::string::npos) << *log;
  // The starved side lost its time many times over.
  EXPECT_GE(starver.Stops(), 10);
  RecordProperty("stops", starver.Stops());

  // Both replays are one file: the same battle step for step.
  EXPECT_TRUE(replayS->WithoutTime() == replayC->WithoutTime()) << "the two replays differ";
  EXPECT_TRUE(replayS->Winner() == 0 || replayS->Winner() == 1) << replayS->Winner();

  // Every exchanged frame of the battle is `perFrame` steps of its two words.
  ASSERT_GE(relay.ToClient().size(), 52u);
  EXPECT_EQ(ReplayBytes{relay.ToClient()}.Word(4), c.rate) << "the rate the server hands the client";
  const std::optional<std::vector<std::uint16_t>> fromServer = FrameWords(relay.ToClient(), 52);
  const std::optional<std::vector<std::uint16_t>> fromClient = FrameWords(relay.ToServer(), 1024);
  ASSERT_TRUE(fromServer && fromClient) << "frame messages out of order";
  const std::vector<std::uint16_t> frames[2] = {*fromServer, *fromClient};
  for (const ReplayBytes* r : {&*replayS, &*replayC}) {
    const std::vector<std::uint16_t> replay[2] = {ReplayInputs(*r, 0), ReplayInputs(*r, 1)};
    ASSERT_GT(replay[0].size(), 300u);
    const long place = FramePlace(replay, frames, perFrame, 1 - r->Winner());
    EXPECT_GE(place, 0) << "the battle's " << replay[0].size() << " steps are not " << perFrame
                        << " steps for each of the " << frames[0].size() << " exchanged frames";
    EXPECT_GE(WordChanges(replay[r->Winner()]), 20u) << "the fight changes its words often";
    RecordProperty("battle_steps", static_cast<int>(replay[0].size()));
    RecordProperty("exchanges", static_cast<int>(frames[0].size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Starved, NetLockstepRun,
                         testing::Values(LockstepCase{"Rate20ClientStarved", 20, false},
                                         LockstepCase{"Rate30ServerStarved", 30, true}),
                         [](const testing::TestParamInfo<LockstepCase>& info) { return info.param.name; });

// The same battle by two players at one keyboard, the game stopped now and
// then: its replay too holds each drawn frame's keys for exactly 60 / rate
// steps.
TEST(LocalLockstepRun, EachDrawnFrameOfALocalBattleIsTheSameStepsInItsReplay) {
  // "config.dat" offers 30 and 60 frames a second; 20 comes from the launcher only.
  constexpr int kLocalRate = 30, kPerFrame = 60 / kLocalRate;
  GameFolder dir(VQ3_DEMO_DATA_DIR, fs::current_path());
  ASSERT_TRUE(dir.ok());
  const KeptOnFailure kept{&dir};
  WritePlainSpeedConfig(dir.path(), kLocalRate);
  fs::create_directories(dir.path() / "replay");
  // Player 1's first and fourth buttons: comma and backslash.
  const Scripts scripts = ScriptsAtRate(kLocalRate, "0x33", "0x2B");
  GameProcess game;
  ASSERT_TRUE(game.Start(VQ_GAME_PROGRAM, dir.path(), BothPlayers(scripts.server, scripts.client).Text(),
                         std::to_string(1 << 30), VQ_LSAN_SUPPRESSIONS, {"VQ_UNPACED=1"}));
  Starver starver(game, kStarvedFor, kFedFor);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  std::optional<ReplayBytes> replay;
  bool ended = false;
  while (!replay && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    starver.Tick();
    replay = SavedReplay(dir.path());
    if (game.Poll()) {
      ended = true;
      break;
    }
  }
  starver.Release();
  game.Terminate();
  const vq::test::RunResult run = game.Wait(std::chrono::steady_clock::now() + std::chrono::seconds(40));
  ASSERT_FALSE(ended) << run.log;
  ASSERT_TRUE(replay) << run.log;
  EXPECT_EQ(replay->bytes[14], 2) << "game type";
  ASSERT_TRUE(replay->Winner() == 0 || replay->Winner() == 1) << replay->Winner();
  // Player 0's words against the frames of its script (the other player
  // stands); after a fall nothing more is recorded for the fallen.
  std::vector<std::uint16_t> words = ReplayInputs(*replay, 0);
  if (replay->Winner() == 1)
    while (!words.empty() && words.back() == 0) words.pop_back();
  ASSERT_GT(words.size(), 300u);
  EXPECT_GE(WordChanges(words), 20u) << "the fight changes its words often";
  EXPECT_GE(ScriptPlace(words, ScriptSteps(scripts.server), kPerFrame), 0)
      << "the battle's " << words.size() << " steps are not " << kPerFrame << " steps for each drawn frame";
}

}  // namespace
