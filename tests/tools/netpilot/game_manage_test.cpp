// The game controller at the six code points: first each point's work on a
// game's registers and memory made up here, then the stand-in game run under
// ptrace (as a fixed-address and as a position-independent program) with
// this test as the main thread and the peer.
#include "tools/netpilot/game_manage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tests/tools/netpilot/ptrace_check.h"
#include "tools/netpilot/game_program.h"

namespace netpilot {
namespace {

// A game's memory as a few blocks at made-up addresses.
class FakeMemory final : public ChildMemory {
 public:
  // Remapping an address replaces its block with fresh zeros.
  void Map(uint64_t address, size_t size) { blocks_[address].assign(size, 0); }
  bool Read(uint64_t address, void* out, size_t size) override {
    uint8_t* p = Find(address, size);
    if (!p) return false;
    std::memcpy(out, p, size);
    return true;
  }
  bool Write(uint64_t address, const void* data, size_t size) override {
    uint8_t* p = Find(address, size);
    if (!p) return false;
    std::memcpy(p, data, size);
    return true;
  }
  int32_t Word(uint64_t address) {
    int32_t v = 0;
    EXPECT_TRUE(Read(address, &v, 4));
    return v;
  }
  void SetWord(uint64_t address, int32_t v) { EXPECT_TRUE(Write(address, &v, 4)); }
  // The return address is 8 bytes at the top of the stack, where Act expects the point to pop it
  // from.
  void SetReturn(uint64_t stack, uint64_t back) { EXPECT_TRUE(Write(stack, &back, 8)); }

 private:
  uint8_t* Find(uint64_t address, size_t size) {
    for (auto& [start, bytes] : blocks_)
      if (address >= start && address - start <= bytes.size() && bytes.size() - (address - start) >= size)
        return bytes.data() + (address - start);
    return nullptr;
  }
  std::map<uint64_t, std::vector<uint8_t>> blocks_;
};

// kHeld's 80 bytes are two players of ten 4-byte input slots, player p at kHeld + 40p.
constexpr uint64_t kStack = 0x7000, kBack = 0x401234, kBuffer = 0x10000, kHeld = 0x20000;

NetPlaySettings Match(int side, int skip) {
  NetPlaySettings s;
  // frame skip, side, rate 45, rounds 3, life 2, speed 0, level 3; characters
  // 5 and 7, variants 1 and 0, colours 2 and 3, stage 4
  s.words = {skip, side, 45, 3, 2, 0, 3, 5, 7, 1, 0, 2, 3, 4};
  return s;
}

class NetpilotPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    memory.Map(kStack, 64);
    memory.SetReturn(kStack, kBack);
    memory.Map(kBuffer, 4096);
    memory.Map(kHeld, 80);
  }
  // rdi, rsi and rdx carry a point's arguments. rip is set to a value other than kBack, so Act's
  // check shows the return was emulated.
  PointRegisters At(uint64_t rdi, uint64_t rsi = 0, uint64_t rdx = 0) {
    PointRegisters r;
    r.rdi = rdi;
    r.rsi = rsi;
    r.rdx = rdx;
    r.rsp = kStack;
    r.rip = 0x500000;
    r.rax = 0xDEAD;
    return r;
  }
  // A point's work; then it must have returned to the caller.
  PointRegisters Act(CodePoint point, PointRegisters r) {
    EXPECT_TRUE(game.ActAtPoint(point, r, memory)) << kCodePointNames[point];
    EXPECT_EQ(r.rip, kBack) << kCodePointNames[point];
    EXPECT_EQ(r.rsp, kStack + 8) << kCodePointNames[point];
    return r;
  }
  void Hold(int player, uint16_t word) {
    int32_t held[10];
    WriteKeySlots(held, word);
    // Set slots become 1 in the first four places and 0x80 in the rest, so the controller must
    // read both forms.
    for (int i = 0; i < 10; ++i) held[i] = held[i] ? (i < 4 ? 1 : 0x80) : 0;  // as devices give them
    ASSERT_TRUE(memory.Write(kHeld + 40 * player, held, sizeof held));
  }
  uint16_t Held(int player) {
    int32_t held[10];
    EXPECT_TRUE(memory.Read(kHeld + 40 * player, held, sizeof held));
    // After the controller writes, every slot must be 0 or 128, whatever form the game put there.
    for (int32_t v : held) EXPECT_TRUE(v == 0 || v == 128) << v;
    return ReadKeySlots(held);
  }

  ThreadMessageQueue messages;
  CGameManage game{messages, GameProgram{}};
  FakeMemory memory;
};

TEST_F(NetpilotPoints, SettingsAndRecordsGetTheMatchWordsWhole) {
  game.SetSettings(Match(2, 0));
  // These words are filled with all bits set, so a write that kept an upper half would show.
  for (size_t offset : {32, 36, 40, 48}) memory.SetWord(kBuffer + offset, 0x7FFF0009);
  memory.SetWord(kBuffer + 44, 77);
  Act(kSettingsLoaded, At(kBuffer, 212));
  EXPECT_EQ(memory.Word(kBuffer + 36), 3);  // rounds
  EXPECT_EQ(memory.Word(kBuffer + 40), 2);  // life
  EXPECT_EQ(memory.Word(kBuffer + 48), 0);  // speed
  EXPECT_EQ(memory.Word(kBuffer + 32), 3);  // level
  // Offset 44 carries no match word and must be left as it is.
  EXPECT_EQ(memory.Word(kBuffer + 44), 77) << "a word not of the match";

  // The records take characters at 2652 and 2656, variants at 2708 and 2712, colours at 2716 and
  // 2720, and the stage at 2660.
  const std::vector<std::pair<size_t, int32_t>> record = {{2652, 5}, {2656, 7}, {2708, 1}, {2712, 0},
                                                          {2716, 2}, {2720, 3}, {2660, 4}};
  for (const auto& [offset, v] : record) memory.SetWord(kBuffer + offset, -1);
  Act(kRecordsLoaded, At(kBuffer, 2804));
  for (const auto& [offset, v] : record) EXPECT_EQ(memory.Word(kBuffer + offset), v) << offset;
  EXPECT_EQ(memory.Word(kBuffer + 2664), 0) << "the play time is left";
}

TEST_F(NetpilotPoints, ShortFilesAreNotWrittenPastTheirEnd) {
  game.SetSettings(Match(1, 0));
  memory.SetWord(kBuffer + 48, 9);
  // rsi gives the file's length. The word at 48 needs 52 bytes, so a 51-byte file leaves it as it
  // was; likewise 2723 falls short of the 2724 bytes the word at 2720 needs.
  Act(kSettingsLoaded, At(kBuffer, 51));
  EXPECT_EQ(memory.Word(kBuffer + 48), 9);
  memory.SetWord(kBuffer + 2720, 9);
  Act(kRecordsLoaded, At(kBuffer, 2723));
  EXPECT_EQ(memory.Word(kBuffer + 2720), 9);
}

TEST_F(NetpilotPoints, FrameRateStoreTakesTheMatchRate) {
  game.SetSettings(Match(2, 0));
  memory.SetWord(kBuffer + 16, 60);
  // rdi points at the game's rate word, and the value passed in rsi is replaced by the match rate
  // 45.
  Act(kFrameRateStore, At(kBuffer + 16, 30));
  EXPECT_EQ(memory.Word(kBuffer + 16), 45);
}

TEST_F(NetpilotPoints, RandomTableAdvancesOncePerExchangedFrameAndIsNeverSeeded) {
  game.SetSettings(Match(1, 0));
  // Seeding keeps the position (upper register halves are not the value's).
  EXPECT_EQ(Act(kRandomSeed, At(0xFFFFFFFF00000000ull | 17, 40)).rax, 17u);
  // Before any exchange: no step.
  EXPECT_EQ(Act(kRandomAdvance, At(17, 61)).rax, 17u);
  game.PushRemoteInput(0);
  Hold(0, 0);
  // kInputGathered's arguments are the slots' address, two players and ten inputs each.
  Act(kInputGathered, At(kHeld, 2, 10));
  EXPECT_EQ(Act(kRandomAdvance, At(17, 61)).rax, 18u);
  // A second draw in the same frame repeats the value; the step happens once per exchanged frame.
  EXPECT_EQ(Act(kRandomAdvance, At(18, 61)).rax, 18u) << "same frame, same value";
  game.PushRemoteInput(0);
  Act(kInputGathered, At(kHeld, 2, 10));
  // rsi is the table's count: (60 + 1) mod 61 wraps to 0.
  EXPECT_EQ(Act(kRandomAdvance, At(60, 61)).rax, 0u) << "wraps at the count";
}

TEST_F(NetpilotPoints, InputsAreDelayedAndPlacedByTheSides) {
  for (int side : {1, 2}) {
    for (int skip : {0, 2}) {
      CGameManage controller(messages, GameProgram{});
      controller.SetSettings(Match(side, skip));
      std::vector<std::pair<uint16_t, uint16_t>> applied;
      for (uint16_t frame = 1; frame <= 6; ++frame) {
        const uint16_t local = static_cast<uint16_t>(0x200 | frame), remote = static_cast<uint16_t>(0x100 | frame);
        controller.PushRemoteInput(remote);
        Hold(0, local);
        // Player 2's slots are all set, yet they must be replaced by the words the controller
        // places.
        Hold(1, 0x3FF);  // player 2's own keys never count
        PointRegisters r = At(kHeld, 2, 10);
        ASSERT_TRUE(controller.ActAtPoint(kInputGathered, r, memory));
        applied.emplace_back(Held(0), Held(1));
        const auto m = messages.WaitFor(std::chrono::seconds(1));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->message, NPM_LOCAL_INPUT);
        EXPECT_EQ(m->first, local);
      }
      for (uint16_t frame = 1; frame <= 6; ++frame) {
        // With skip 2, frame 4 applies frame 1's words, 0x201 and 0x101; frames 1 to 3 apply
        // zeros. Side 1 puts the local word on player 0, and side 2 swaps them.
        const int from = frame - skip - 1;  // the frame whose inputs apply now; none before the delay
        const uint16_t local = from >= 1 ? static_cast<uint16_t>(0x200 | from) : 0;
        const uint16_t remote = from >= 1 ? static_cast<uint16_t>(0x100 | from) : 0;
        const auto expected = side == 1 ? std::pair{local, remote} : std::pair{remote, local};
        EXPECT_EQ(applied[frame - 1], expected) << "side " << side << " skip " << skip << " frame " << frame;
      }
    }
  }
}

TEST_F(NetpilotPoints, WaitingForThePeerAsksForResendsAndAPeerAheadOnlyQueues) {
  game.SetSettings(Match(1, 0));
  Hold(0, 1);
  // The delay's zero word is there: no wait; the peer's words are not ahead.
  PointRegisters r = At(kHeld, 2, 10);
  ASSERT_TRUE(game.ActAtPoint(kInputGathered, r, memory));
  auto m = messages.WaitFor(std::chrono::seconds(1));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->message, NPM_LOCAL_INPUT);
  // second is the peer-ahead flag: the peer's words are not ahead of the delay here.
  EXPECT_EQ(m->second, 0u);

  // Now the queue is empty: the game waits, asking for resends every 20 ms,
  // until the peer's word comes. The peer answers after the third request,
  // however the threads are scheduled.
  int resends = 0;
  std::vector<uint32_t> others;
  // The peer pushes its word after the third resend request, or after 10 seconds at most. resends
  // and others are read only after join.
  std::thread peer([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (resends < 3 && std::chrono::steady_clock::now() < deadline) {
      const auto asked = messages.WaitFor(std::chrono::milliseconds(100));
      if (asked && asked->message == NPM_RESEND) ++resends;
      if (asked && asked->message != NPM_RESEND) others.push_back(asked->message);
    }
    game.PushRemoteInput(0x155);
  });
  r = At(kHeld, 2, 10);
  ASSERT_TRUE(game.ActAtPoint(kInputGathered, r, memory));
  peer.join();
  EXPECT_EQ(resends, 3);
  EXPECT_TRUE(others.empty()) << "nothing but resend requests while the game waits";
  // Resend requests still queued are drained before the local input is checked.
  while ((m = messages.WaitFor(std::chrono::milliseconds(100))) && m->message == NPM_RESEND) {
  }
  ASSERT_TRUE(m);
  EXPECT_EQ(m->message, NPM_LOCAL_INPUT);
  // On side 1 the peer's word goes to player 1.
  EXPECT_EQ(Held(1), 0x155);

  // Two words ahead of the delay: the local word is only queued.
  game.PushRemoteInput(1);
  game.PushRemoteInput(2);
  r = At(kHeld, 2, 10);
  ASSERT_TRUE(game.ActAtPoint(kInputGathered, r, memory));
  m = messages.WaitFor(std::chrono::seconds(1));
  ASSERT_TRUE(m);
  // Of the two remote words, one is used now and one stays queued, so the flag is set and the
  // local word waits in its own queue.
  EXPECT_EQ(m->second, 1u);
  EXPECT_EQ(game.RemoteQueued(), 1u);
  EXPECT_EQ(game.LocalQueued(), 1u);
}

TEST_F(NetpilotPoints, MemoryTheGameDoesNotHaveFailsThePoint) {
  game.SetSettings(Match(1, 0));
  PointRegisters r = At(kBuffer, 212);
  // No mapped block holds a return address here, so the point cannot return and must fail.
  r.rsp = 0x99999;  // no return address there
  EXPECT_FALSE(game.ActAtPoint(kSettingsLoaded, r, memory));
  r = At(0x99999, 212);
  EXPECT_FALSE(game.ActAtPoint(kSettingsLoaded, r, memory));
  r = At(kHeld, 3, 10);
  // Three players do not fit the two-player, ten-input layout the point expects.
  EXPECT_FALSE(game.ActAtPoint(kInputGathered, r, memory)) << "not two players of ten inputs";
}

struct GameRun {
  std::vector<std::string> lines;
  // Each pair is the local input message's first and second values.
  std::vector<std::pair<uint32_t, uint32_t>> localInputs;  // word, peer-ahead flag
  std::string failure;
};

// The stand-in game under a controller, this thread answering every local
// input with the next remote word, as a peer in step would.
GameRun RunGame(const std::string& program, const NetPlaySettings& settings, const std::vector<uint16_t>& remote) {
  GameRun run;
  ThreadMessageQueue messages;
  {
    // The inner scope destroys the controller before the game's output file is read.
    CGameManage game(messages, CheckGameExe(program, "virelquand"));
    game.SetSettings(settings);
    game.Start();
    size_t next = 0;
    for (;;) {
      const auto m = messages.WaitFor(std::chrono::seconds(30));
      if (!m) {
        run.failure = "no message";
        break;
      }
      if (m->message == NPM_GAME_EXIT) break;
      if (m->message == NPM_ERROR) {
        run.failure = m->text;
        break;
      }
      if (m->message == NPM_LOCAL_INPUT) {
        run.localInputs.emplace_back(m->first, m->second);
        // Once the scripted words run out, the peer answers with 0.
        game.PushRemoteInput(next < remote.size() ? remote[next++] : 0);
      }
    }
  }
  std::ifstream in("netpilot_test_game.txt");
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

void WriteFile(const std::string& name, size_t size, const char* magic,
               const std::vector<std::pair<size_t, int32_t>>& words) {
  std::vector<uint8_t> b(size, 0);
  std::memcpy(b.data(), magic, 4);
  for (const auto& [offset, v] : words)
    for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

// The stand-in game's local pattern (its player 0) for frame f.
uint16_t LocalPattern(int f) { return static_cast<uint16_t>(((f + 1) * 0x2B5u) & 0x3FF); }

TEST(NetpilotTracedGame, EveryPointActsOnTheRunningGame) {
  const std::string refusal = test::PtraceRefusal();
  if (!refusal.empty()) GTEST_SKIP() << refusal;
  for (const char* program : {NETPILOT_TEST_GAME, NETPILOT_TEST_GAME_PIE}) {
    for (int side : {1, 2}) {
      SCOPED_TRACE(std::string(program) + " side " + std::to_string(side));
      fixtures::ScratchDir dir;
      ASSERT_TRUE(dir.ok());
      // The game's own files say otherwise; the upper halves of the rounds
      // word must not survive.
      WriteFile("config.dat", 212, "cfg_", {{12, 30}, {32, 1}, {36, 0x00010002}, {40, 0}, {48, 1}});
      WriteFile("record2.dat", 2804, "rcd_", {{2652, 1}, {2656, 2}, {2660, 3}, {2708, 0}, {2716, 1}});
      ::setenv("NETPILOT_TEST_FRAMES", "8", 1);
      const int skip = 1;
      std::vector<uint16_t> remote;
      for (int f = 0; f < 8; ++f) remote.push_back(static_cast<uint16_t>(0x100 + 3 * f));
      const GameRun run = RunGame(program, Match(side, skip), remote);
      ASSERT_EQ(run.failure, "");
      // Four setup lines, eight frame lines and "end" make 5 + 8.
      ASSERT_EQ(run.lines.size(), 5u + 8u);
      EXPECT_EQ(run.lines[0], "config 3 3 2 0");  // level, rounds, life, speed at 32 36 40 48
      EXPECT_EQ(run.lines[1], "rate 45");
      EXPECT_EQ(run.lines[2], "record 5 7 4 1 0 2 3");  // 2652 2656 2660 2708 2712 2716 2720
      EXPECT_EQ(run.lines[3], "seed 0") << "the clock's seed is dropped";
      ASSERT_EQ(run.localInputs.size(), 8u);
      for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(run.localInputs[f].first, LocalPattern(f)) << f;
        // With skip 1, frame f applies frame f - 2's words, and frames 0 and 1 get zeros.
        const int from = f - skip - 1;
        const unsigned local = from >= 0 ? LocalPattern(from) : 0, peer = from >= 0 ? remote[from] : 0;
        const unsigned p0 = side == 1 ? local : peer, p1 = side == 1 ? peer : local;
        std::ostringstream expected;
        // The report shows " 128" only when either player has some input set.
        expected << "frame " << f << " p0 " << p0 << " p1 " << p1 << " values" << (p0 | p1 ? " 128" : "")
                 << " random";
        // Frame f makes f mod 3 + 1 draws. Starting from the dropped seed 0, the table steps once
        // per frame, so each draw reads f + 1.
        for (int draw = 0; draw <= f % 3; ++draw) expected << ' ' << f + 1;
        EXPECT_EQ(run.lines[4 + f], expected.str());
      }
      EXPECT_EQ(run.lines.back(), "end");
    }
  }
}

TEST(NetpilotTracedGame, FirstFaultIsTheGamesSecondEndsItAndSignalsAreNotCounted) {
  const std::string refusal = test::PtraceRefusal();
  if (!refusal.empty()) GTEST_SKIP() << refusal;
  const struct {
    const char* faults;
    const char* signals;
    const char* failure;
    const char* last;
  } cases[] = {
      {"1", "3", "", "end"},
      {"2", "0", "DBG not handled.\n", "seed 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("faults ") + c.faults + " signals " + c.signals);
    fixtures::ScratchDir dir;
    WriteFile("config.dat", 212, "cfg_", {});
    WriteFile("record2.dat", 2804, "rcd_", {});
    ::setenv("NETPILOT_TEST_FRAMES", "3", 1);
    ::setenv("NETPILOT_TEST_FAULTS", c.faults, 1);
    ::setenv("NETPILOT_TEST_SIGNALS", c.signals, 1);
    const GameRun run = RunGame(NETPILOT_TEST_GAME, Match(1, 0), {});
    ::unsetenv("NETPILOT_TEST_FAULTS");
    ::unsetenv("NETPILOT_TEST_SIGNALS");
    EXPECT_EQ(run.failure, c.failure);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), c.last);
    if (std::string(c.last) == "end") {
      ASSERT_GT(run.lines.size(), 4u);
      EXPECT_EQ(run.lines[4], "faults 1 signals 3");
    }
  }
}

TEST(NetpilotTracedGame, GameThatCannotStartIsReported) {
  const std::string refusal = test::PtraceRefusal();
  if (!refusal.empty()) GTEST_SKIP() << refusal;
  fixtures::TempDir dir("netpilot_start");
  GameProgram program = CheckGameExe(NETPILOT_TEST_GAME, "virelquand");
  // The program keeps its checked points but now names a file that does not exist, so only the
  // start can fail.
  program.path = dir.File("gone");
  ThreadMessageQueue messages;
  CGameManage game(messages, program);
  game.SetSettings(Match(1, 0));
  game.Start();
  const auto m = messages.WaitFor(std::chrono::seconds(10));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->message, NPM_ERROR);
  EXPECT_EQ(m->text, "game start failed.\n");
}

TEST(NetpilotTracedGame, EndingTheControllerEndsTheWaitingGame) {
  const std::string refusal = test::PtraceRefusal();
  if (!refusal.empty()) GTEST_SKIP() << refusal;
  fixtures::ScratchDir dir;
  WriteFile("config.dat", 212, "cfg_", {});
  WriteFile("record2.dat", 2804, "rcd_", {});
  ThreadMessageQueue messages;
  {
    CGameManage game(messages, CheckGameExe(NETPILOT_TEST_GAME, "virelquand"));
    game.SetSettings(Match(1, 0));
    game.Start();
    // The first frame takes the delay's zero word; the second waits for the
    // peer, which never answers.
    bool waiting = false;
    // The loop also ends if 20 seconds pass with no message, in which case waiting stays false.
    while (auto m = messages.WaitFor(std::chrono::seconds(20))) {
      if (m->message == NPM_RESEND) {
        waiting = true;
        break;
      }
    }
    ASSERT_TRUE(waiting);
  }  // must return: the game is ended, the game thread joined
  std::ifstream in("netpilot_test_game.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Leaving the scope must end the waiting game, so it never writes its final "end".
  EXPECT_EQ(text.find("end"), std::string::npos) << "the game did not run to its end";
}

}  // namespace
}  // namespace netpilot
