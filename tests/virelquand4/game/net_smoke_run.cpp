// Two game programs on one machine, each in its own folder on its own port of
// 127.0.0.1 and listing the other in "net.txt": both go to the network lobby,
// one opens its lobby, the other challenges it, the challenge is accepted and
// both pass character select in lock-step into the battle.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "demo/writers/byte_io.h"
#include "demo/writers/record_writer.h"
#include "tests/virelquand4/game/game_process.h"
#include "tests/virelquand4/game/net_game_pair.h"

namespace {

namespace fs = std::filesystem;
using vq::test::GameFolder;
using vq::test::GameProcess;
using vq::test::Script;
using vq::test::ToTheLobby;
using vq::test::WriteNetTxt;

TEST(NetSmokeRunTest, TwoGamesFindEachOtherAndChooseTheirFightersInLockStep) {
  GameFolder challenger(VQ_DEMO_DATA_DIR), challenged(VQ_DEMO_DATA_DIR);
  ASSERT_TRUE(challenger.ok() && challenged.ok());
  const std::vector<int> ports = vq::test::ClaimFreePorts(2);
  ASSERT_EQ(ports.size(), 2u);
  WriteNetTxt(challenger.path(), "Alice", ports[0], ports[1]);
  WriteNetTxt(challenged.path(), "Bob", ports[1], ports[0]);

  // The two programs do not start at the same moment and run at the speed the
  // machine allows, so neither script knows when the other side acts. Both
  // press their buttons every 64 steps: Alice's button 1 challenges Bob once
  // her status round shows his open lobby (until then it does nothing), and
  // in character select decides her fighter, its colour and the stage. Bob
  // opens his lobby; his button 1 does nothing until Alice's challenge is
  // there (Alice's own lobby stays closed, so she cannot be challenged) and
  // then accepts it; each press of it comes after a move to the right, which
  // in character select moves his cursor, his colour and the music.
  Script alice = ToTheLobby();
  Script bob = ToTheLobby().Press("C", 1, 20);
  for (int i = 0; i < 60; ++i) {
    alice.Wait(30).Press("Z", 1, 30);
    bob.Wait(26).Press("J", 1, 26).Press("Z", 1, 0);
  }

  GameProcess a, b;
  // Alice's last scripted step, by which both have chosen and gone on into
  // the battle, leaves her screenshot.
  ASSERT_TRUE(a.Start(VQ_GAME_PROGRAM, challenger.path(), alice.Text(), alice.Steps(), VQ_LSAN_SUPPRESSIONS));
  // Bob's lobby screen, open, a few steps after button 3.
  const int lobbyShot = ToTheLobby().Press("C", 1, 20).Steps() + 10;
  ASSERT_TRUE(b.Start(VQ_GAME_PROGRAM, challenged.path(), bob.Text(), lobbyShot, VQ_LSAN_SUPPRESSIONS));

  // Alice runs her whole script (she can only get through character select
  // with Bob in lock-step); then both are asked to close, as a player closes
  // the window.
  const vq::test::RunLimit limit(std::chrono::seconds(240), {&a, &b});
  bool done = false;
  while (!done && !limit.Over()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    done = fs::exists(challenger.path() / "shot.png");
    if (a.Poll() || b.Poll()) break;
  }
  // What both logged while they played: once one side is closed, the other
  // times out waiting for its inputs, which is not a fault of the link.
  const std::string playedA = a.Log(), playedB = b.Log();
  a.Terminate();
  b.Terminate();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const vq::test::RunResult runA = a.Wait(end);
  const vq::test::RunResult runB = b.Wait(end);
  challenger.keep = challenged.keep = !done;
  ASSERT_TRUE(done) << "Alice:\n" << runA.log << "\nBob:\n" << runB.log;
  ASSERT_TRUE(runA.exited && runB.exited);
  EXPECT_EQ(runA.status, 0) << runA.log;
  EXPECT_EQ(runB.status, 0) << runB.log;

  // Bob was challenged: he plays as player 1, Alice as player 2.
  EXPECT_NE(runB.log.find("・ネット対戦を開始します（プレイヤー1）"), std::string::npos) << runB.log;
  EXPECT_NE(runA.log.find("・ネット対戦を開始します（プレイヤー2）"), std::string::npos) << runA.log;
  for (const std::string* log : {&playedA, &playedB}) EXPECT_EQ(log->find("同期に失敗"), std::string::npos) << *log;
  for (const std::string* log : {&runA.log, &runB.log}) EXPECT_EQ(log->find("[Error]"), std::string::npos) << *log;

  // The lobby screen: the indicator says open (green), and the list's line
  // shows Alice's address in white.
  vq::test::Picture shot;
  ASSERT_TRUE(vq::test::LoadPicture(challenged.path() / "shot.png", shot)) << "no screenshot";
  const int open = shot.Count(25, 73, 155, 97, [](const unsigned char* p) { return p[1] > p[0] + 50 && p[1] > p[2]; });
  EXPECT_GT(open, 300) << "the lobby indicator";
  const int address = shot.Count(145, 180, 330, 200, [](const unsigned char* p) {
    return p[0] > 150 && p[1] > 150 && p[2] > 150;
  });
  EXPECT_GT(address, 100) << "the peer's line";

  // Both machines stored the same choices: each side's own player chose it,
  // and the other machine saw the same presses on the same steps.
  const writers::RecordWords wordsA = writers::RecordWordsOf(writers::ReadBytes((challenger.path() / "record.dat").string()));
  const writers::RecordWords wordsB = writers::RecordWordsOf(writers::ReadBytes((challenged.path() / "record.dat").string()));
  const writers::RecordWords defaults = writers::DefaultRecordWords();
  bool chosen = false;
  for (int w = writers::kRecordWordLastSelection; w <= writers::kRecordWordLastStage; ++w) {
    EXPECT_EQ(wordsA[w], wordsB[w]) << "word " << w;
    chosen = chosen || wordsA[w] != defaults[w];
  }
  EXPECT_TRUE(chosen) << "the choices of character select were recorded";
}

}  // namespace
