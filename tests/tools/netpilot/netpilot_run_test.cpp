// netpilot as the players start it, each with the stand-in game: as host
// against a test guest, as guest against a test host, two netpilots playing
// one match on 127.0.0.1, and a start that fails. Each netpilot reads its
// answers from standard input and pauses 3 s before it exits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/netpilot/netpilot_players.h"
#include "tests/tools/netpilot/ptrace_check.h"
#include "tools/netpilot/network.h"

namespace netpilot {
namespace {

using namespace test;
constexpr uint32_t kLoopback = 0x7F000001;

// A peer in step: answers each input that arrives with its own next word,
// until the other side quits. The words it sent.
std::vector<uint16_t> Answer(network& peer, ThreadMessageQueue& messages, std::string* end) {
  std::vector<uint16_t> sent;
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < deadline) {
    const auto m = messages.WaitFor(std::chrono::milliseconds(100));
    if (!m) continue;
    if (m->message == NPM_REMOTE_INPUT) {
      sent.push_back(static_cast<uint16_t>(0x40 + 5 * sent.size()));
      peer.SendInputs(sent.back());
    } else if (m->message == NPM_PEER_QUIT) {
      *end = "quit";
      return sent;
    } else if (m->message == NPM_ERROR) {
      *end = m->text;
      return sent;
    }
  }
  *end = "time";
  return sent;
}

const std::string kBanner =
    std::string(80, '=') + "\nnetpilot: network play for virelquand 3.01a\n\tver alpha 1091. Nov 27 2008.\n" +
    std::string(80, '=') + "\n";

void OwnFiles(Player& p, int32_t rounds) {
  WriteFile(p.dir.File("config.dat"), 212, "cfg_", {{12, 60}, {32, 1}, {36, rounds}, {40, 0}, {48, 1}});
  WriteFile(p.dir.File("record2.dat"), 2804, "rcd_", {{2652, 2}, {2656, 3}, {2660, 1}});
}

TEST(NetpilotRun, HostPlaysATestGuest) {
  const std::string refusal = test::PtraceRefusal();
  if (!refusal.empty()) GTEST_SKIP() << refusal;
  const int port = vq::test::ClaimFreePort();
  ASSERT_NE(port, 0);
  Player host("netpilot_host");
  OwnFiles(host, 3);
  // A refused rate and frame skip are asked again.
  Start(host, port, "\n0\n60\nnine\n1\n", 0);
  // The test's guest asks once the host listens: a request that comes
  // before it finds no socket, however long the guest would wait for the
  // answer.
  ASSERT_TRUE(Listening(host)) << host.Console();

  ThreadMessageQueue messages;
  NetworkOptions options;
  options.bindAddress = kLoopback;
  options.port = static_cast<uint16_t>(port);
  options.connectWait = std::chrono::seconds(20);  // the host may still be starting
  std::string end;
  {
    network guest(messages, options);
    const NetPlaySettings got = guest.ConnectSession(kLoopback);
    EXPECT_EQ(got.words, (std::array<int32_t, 14>{1, 2, 60, 3, 0, 1, 1, 2, 3, 0, 0, 0, 0, 1}));
    Answer(guest, messages, &end);
  }
  EXPECT_EQ(end, "quit") << "the host ends when its game ends";
  EXPECT_EQ(Finish(host), 0);
  const std::string console = host.Console();
  EXPECT_EQ(console.rfind(kBanner, 0), 0u) << console;
  for (const char* text : {"Type an IP address for connect to host,or press ENTER to build a server:\n",
                           "Type in FPS(0,60]:FPS invalid,Type in FPS:Type in FrameSkip[0,4]:"
                           "FrameSkip invalid,Type in FrameSkip:",
                           "freameskip:1\nfps:60\nplayerside:1\n", "game start.\n",
                           "You have quitted the game.\n"})
    EXPECT_NE(console.find(text), std::string::npos) << text << "\n---\n" << console;
  EXPECT_NE(console.find("listening on UDP port " + std::to_string(port) + "...\n"), std::string::npos);
  const std::vector<std::string> game = host.Game();
  ASSERT_EQ(game.size(), 15u);
  EXPECT_EQ(game[0], "config 1 3 0 1");
  EXPECT_EQ(game[1], "rate 60");
  EXPECT_EQ(game[3], "seed 0");
  // Frame 2 applies frame 0's inputs: the host's own pattern and the guest's
  // first answer.
  EXPECT_EQ(game[6].rfind("frame 2 p0 " + std::to_string(0x2B5) + " p1 " + std::to_string(0x40) + " ", 0), 0u)
      << game[6];
}

TEST(NetpilotRun, GuestPlaysATestHostWithTheHostsSettings) {
  const std::string refusal = test::PtraceRefusal();
  if (!refusal.empty()) GTEST_SKIP() << refusal;
  const int port = vq::test::ClaimFreePort();
  ASSERT_NE(port, 0);
  ThreadMessageQueue messages;
  NetworkOptions options;
  options.bindAddress = kLoopback;
  options.port = static_cast<uint16_t>(port);
  NetPlaySettings settings;
  settings.words = {0, 1, 30, 1, 2, 2, 0, 9, 10, 1, 1, 3, 2, 6};
  Player guest("netpilot_guest");
  OwnFiles(guest, 2);
  std::string end;
  {
    network host(messages, options);
    std::thread hosting([&] { host.HostSession(settings); });
    Start(guest, port, "127.0.0.1\n", 0, 6);
    hosting.join();
    Answer(host, messages, &end);
  }
  EXPECT_EQ(end, "quit");
  EXPECT_EQ(Finish(guest), 0);
  const std::string console = guest.Console();
  EXPECT_NE(console.find("connecting to remote host...\n"), std::string::npos) << console;
  EXPECT_NE(console.find("freameskip:0\nfps:30\nplayerside:2\n"), std::string::npos) << console;
  const std::vector<std::string> game = guest.Game();
  ASSERT_EQ(game.size(), 11u);
  EXPECT_EQ(game[0], "config 0 1 2 2");
  EXPECT_EQ(game[1], "rate 30");
  EXPECT_EQ(game[2], "record 9 10 6 1 1 3 2");
  // Frame 1 applies frame 0's inputs: the host's first answer on player 1,
  // the guest's own pattern on player 2.
  EXPECT_EQ(game[5].rfind("frame 1 p0 " + std::to_string(0x40) + " p1 " + std::to_string(0x2B5) + " ", 0), 0u)
      << game[5];
}

TEST(NetpilotRun, TwoNetpilotsPlayOneMatchInStep) {
  const std::string refusal = test::PtraceRefusal();
  if (!refusal.empty()) GTEST_SKIP() << refusal;
  const int port = vq::test::ClaimFreePort();
  ASSERT_NE(port, 0);
  Player host("netpilot_host"), guest("netpilot_guest");
  OwnFiles(host, 3);
  OwnFiles(guest, 1);
  WriteFile(guest.dir.File("config.dat"), 212, "cfg_", {{12, 30}, {32, 0}, {36, 1}, {40, 2}, {48, 2}});
  Start(host, port, "\n45\n2\n", 1, 40);
  // The guest waits 5 s for the host's answer: it starts once the host
  // listens, however long a busy machine takes to get there.
  ASSERT_TRUE(Listening(host)) << host.Console();
  Start(guest, port, "127.0.0.1\n", 2, 40);
  EXPECT_EQ(Finish(host), 0);
  EXPECT_EQ(Finish(guest), 0);
  // The game that reached its end first quit the match, and the other's
  // netpilot ended that game on the quit: on a busy machine before its last
  // frames, since each side may run as far ahead as the input delay (frame
  // skip 2: three frames). What it ran is the same as the whole run.
  const std::vector<std::string> a = host.Game(), b = guest.Game();
  const std::vector<std::string>& whole = a.size() >= b.size() ? a : b;
  const std::vector<std::string>& cut = a.size() >= b.size() ? b : a;
  constexpr std::size_t kLines = 45, kDelay = 3;
  ASSERT_EQ(whole.size(), kLines) << host.Console() << guest.Console();
  EXPECT_EQ(whole.back(), "end");
  ASSERT_GE(cut.size(), kLines - kDelay - 2) << host.Console() << guest.Console();
  for (size_t i = 0; i < cut.size(); ++i) EXPECT_EQ(cut[i], whole[i]) << "line " << i;
  EXPECT_EQ(whole[0], "config 1 3 0 1");
  EXPECT_EQ(whole[1], "rate 45");
  // Both players' inputs reach both games: the host's pattern on player 1,
  // the guest's on player 2, three frames late.
  const unsigned hostFrame0 = (0x2B5u + 1 * 0x139u) & 0x3FF, guestFrame0 = (0x2B5u + 2 * 0x139u) & 0x3FF;
  EXPECT_EQ(whole[7].rfind("frame 3 p0 " + std::to_string(hostFrame0) + " p1 " + std::to_string(guestFrame0) + " ", 0),
            0u)
      << whole[7];
  // The one whose game ended first quit; the other was told.
  const std::string both = host.Console() + guest.Console();
  EXPECT_NE(both.find("You have quitted the game."), std::string::npos) << both;
}

TEST(NetpilotRun, StartWithoutTheGamesFilesEndsWithItsText) {
  Player player("netpilot_files");
  WriteFile(player.dir.File("config.dat"), 40, "cfg_", {});
  Start(player, 9942, "", 0);
  EXPECT_EQ(Finish(player), 0);
  EXPECT_EQ(player.Console(), kBanner + "Newer versions come with the game's own releases.\nconfig.dat size error.\n");
}

}  // namespace
}  // namespace netpilot
