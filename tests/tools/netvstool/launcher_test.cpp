// Two launchers ticked in one process, server and client, from the role
// buttons to the start of both games; and each of them against a raw peer
// that greets wrongly, sends too much, splits its messages or goes away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/gdi/mbstring.h"
#include "tests/support/posix_loopback.h"
#include "tests/tools/netvstool/launcher_test_util.h"

namespace {

using namespace netvstool;
using nvtool::TestLauncher;
using nvtool::TickFor;
using nvtool::TickUntil;
using Bytes = std::vector<std::uint8_t>;

// The string's bytes without a terminating zero.
Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Two launchers in one process, each with its own directory, both opened in SetUp, sharing a port
// claimed free for each test.
class LauncherPair : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ClearShownBoxes();
    port = vq::test::ClaimFreePort();
    ASSERT_NE(port, 0);
    server.launcher.Open();
    client.launcher.Open();
  }
  void TearDown() override {
    // File faults are cleared so they cannot reach the next test.
    platform::ClearFileFaults();
    platform::ClearShownBoxes();
  }

  Launcher& s() { return server.launcher; }
  Launcher& c() { return client.launcher; }

  // The server's player chooses the role, a name and the rate, and waits.
  void ServerWaits(const std::string& name = "Alice", int rate = 40) {
    // The role comes first: Wait and the rate buttons are disabled until then.
    s().Command(kIdServerRole);
    s().controls().name = name;
    s().controls().serverPort = std::to_string(port);
    // The rate is chosen through its button; a rate with no button leaves the default 60.
    for (const RateButton& b : kRateButtons)
      if (b.rate == rate) s().Command(b.id);
    s().Command(kIdWait);
    // State 1 is listening, shown as "Wait client connection...".
    ASSERT_EQ(s().ServerState(), 1) << s().ServerStatus();
  }
  void ClientConnects(const std::string& name = "ボブ") {
    c().Command(kIdClientRole);
    c().controls().name = name;
    c().controls().clientPort = std::to_string(port);
    c().controls().address = "127.0.0.1";
    c().Command(kIdConnect);
    // State 4 is a connection on its way, shown as "Wait server accept...".
    ASSERT_EQ(c().ClientState(), 4) << c().ClientStatus();
  }
  bool BothReady() {
    // Server state 6 and client state 7 are reached once the greeting and both names have been
    // exchanged; only then is Game Start enabled on the server.
    return TickUntil({&s(), &c()}, [&] { return s().ServerState() == 6 && c().ClientState() == 7; });
  }

  int port = 0;
  TestLauncher server{"vq_netvstool_server"};
  TestLauncher client{"vq_netvstool_client"};
};

TEST_F(LauncherPair, DialogOpensWithNeitherRoleAndTheServerGroupFollowsItsButton) {
  EXPECT_EQ(s().controls().role, 0);
  EXPECT_EQ(s().controls().name, "");
  EXPECT_EQ(s().controls().serverPort, "11000");
  EXPECT_EQ(s().controls().clientPort, "11000");
  EXPECT_EQ(s().controls().address, "127.0.0.1");
  EXPECT_EQ(s().controls().frameRate, 60);
  // Before a role only the role buttons, Close and the name field are enabled.
  for (int id : {kIdServerRole, kIdClientRole, kIdClose, kIdName}) EXPECT_TRUE(s().Enabled(id)) << id;
  for (int id : {kIdGameStart, kIdWait, kIdServerPort, kIdRate60, kIdServerCancel, kIdConnect, kIdAddress,
                 kIdClientPort, kIdClientCancel})
    EXPECT_FALSE(s().Enabled(id)) << id;
  EXPECT_EQ(s().ServerStatus(), "");

  s().Command(kIdServerRole);
  EXPECT_EQ(s().controls().role, 1);
  EXPECT_EQ(s().ServerStatus(), "Set information, and push \"Wait\".");
  EXPECT_EQ(s().ClientStatus(), "");
  for (int id : {kIdWait, kIdServerPort, kIdRate10, kIdClientRole}) EXPECT_TRUE(s().Enabled(id)) << id;
  for (int id : {kIdServerCancel, kIdConnect, kIdAddress, kIdGameStart}) EXPECT_FALSE(s().Enabled(id)) << id;
  // The player may still switch to the client role.
  s().Command(kIdClientRole);
  EXPECT_EQ(s().controls().role, 2);
  EXPECT_EQ(s().ClientStatus(), "Set information, and push \"Connect\".");
  EXPECT_EQ(s().ServerStatus(), "");
  EXPECT_TRUE(s().Enabled(kIdConnect));
  EXPECT_FALSE(s().Enabled(kIdWait));
  EXPECT_TRUE(s().Enabled(kIdServerRole));
  // A disabled button does nothing.
  s().Command(kIdWait);
  EXPECT_EQ(s().ServerState(), 0);
}

TEST_F(LauncherPair, TwoLaunchersAgreeAndStartBothGames) {
  ServerWaits("Alice", 40);
  EXPECT_EQ(s().ServerStatus(), "Wait client connection...");
  EXPECT_FALSE(s().Enabled(kIdClientRole));
  EXPECT_TRUE(s().Enabled(kIdServerCancel));
  EXPECT_FALSE(s().Enabled(kIdWait));
  ClientConnects("ボブ");
  EXPECT_EQ(c().ClientStatus(), "Wait server accept...");
  EXPECT_FALSE(c().Enabled(kIdServerRole));
  EXPECT_TRUE(c().Enabled(kIdClientCancel));
  EXPECT_FALSE(c().Enabled(kIdConnect));

  ASSERT_TRUE(BothReady()) << s().ServerStatus() << " / " << c().ClientStatus();
  EXPECT_EQ(s().ServerStatus(), "Connected : ボブ");
  EXPECT_EQ(c().ClientStatus(), "Connected : Alice");
  // The peer's name is kept as the code page 932 bytes it arrived in.
  EXPECT_EQ(s().PeerName(), platform::Utf8ToCp932("ボブ"));  // code page 932 on the wire
  EXPECT_TRUE(s().Enabled(kIdGameStart));
  EXPECT_FALSE(c().Enabled(kIdGameStart));
  // Nothing is started or written until Game Start.
  EXPECT_TRUE(server.spawns.empty());
  EXPECT_FALSE(server.HasNetVs());

  s().Command(kIdGameStart);
  EXPECT_TRUE(s().Ended());
  EXPECT_EQ(s().DialogResult(), 2);
  // The server writes its own name, role 1, the port and its chosen rate 40.
  EXPECT_EQ(server.NetVsBytes(), nvtool::NetVsOf("Alice", 1, port, 40));
  ASSERT_EQ(server.spawns.size(), 1u);
  EXPECT_EQ(server.spawns[0].argument, "netvssv");
  // The game beside the launcher, by its full path.
  EXPECT_EQ(server.spawns[0].program, GameBesideLauncher());
  EXPECT_EQ(server.spawns[0].program.front(), '/');
  EXPECT_EQ(server.spawns[0].program.substr(server.spawns[0].program.rfind('/')), "/virelquand");

  // The client ends only after ticks that read the server's start message.
  ASSERT_TRUE(TickUntil({&c()}, [&] { return c().Ended(); }));
  // The client's file keeps its own rate 60; the server's 40 is not carried over.
  EXPECT_EQ(client.NetVsBytes(), nvtool::NetVsOf(platform::Utf8ToCp932("ボブ"), 2, port, 60));
  ASSERT_EQ(client.spawns.size(), 1u);
  EXPECT_EQ(client.spawns[0].argument, "netvscl");
  EXPECT_EQ(client.spawns[0].program, GameBesideLauncher());
  EXPECT_TRUE(platform::ShownBoxes().empty());
  // The server's port is free again for the game.
  nvtest::RawPeer game;
  // Listen works only if the launcher has let go of its listening socket.
  EXPECT_TRUE(game.Listen(port));
}

TEST_F(LauncherPair, GameStartWaitsForTheGreetingAndTheName) {
  ServerWaits();
  nvtest::RawPeer peer;
  ASSERT_TRUE(peer.Connect(port));
  // A bare connection moves the server to state 2, "Connected", with no greeting yet.
  ASSERT_TRUE(TickUntil({&s()}, [&] { return s().ServerState() == 2; }));
  EXPECT_EQ(s().ServerStatus(), "Connected");
  EXPECT_FALSE(s().Enabled(kIdGameStart));
  s().Command(kIdGameStart);  // not enabled: nothing is sent or started
  EXPECT_FALSE(s().Ended());
  EXPECT_TRUE(server.spawns.empty());
  // The greeting in two pieces, a tick apart.
  ASSERT_TRUE(peer.Write(Of("nvs_he")));
  TickFor({&s()}, 40);
  EXPECT_EQ(s().ServerState(), 2);
  ASSERT_TRUE(peer.Write(Of("llo!")));
  ASSERT_TRUE(TickUntil({&s()}, [&] { return s().ServerState() == 3; }));
  // Once greeted, the server sends its name with no terminator, so exactly five bytes are read.
  EXPECT_EQ(peer.Read(5), Of("Alice"));
  EXPECT_FALSE(s().Enabled(kIdGameStart));
  // The peer's name brings state 6 and enables Game Start.
  ASSERT_TRUE(peer.Write(Of("Carol")));
  ASSERT_TRUE(TickUntil({&s()}, [&] { return s().ServerState() == 6; }));
  EXPECT_TRUE(s().Enabled(kIdGameStart));
  s().Command(kIdGameStart);
  // Game Start sends "start" to the peer before starting the game.
  EXPECT_EQ(peer.Read(5), Of("start"));
  EXPECT_EQ(server.spawns.size(), 1u);
}

TEST_F(LauncherPair, ServerRefusesAnythingButTheExactGreeting) {
  struct Case {
    const char* what;
    std::string sent;
    bool close;
    const char* status;
  };
  const Case cases[] = {
      {"other text", "hello_worl", false, "Invalid connection"},
      {"longer text", "nvs_hello!!", false, "Invalid connection"},
      {"right start, wrong end", "nvs_hellox", false, "Invalid connection"},
      {"half, then closed", "nvs_h", true, "Connection closed"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Cancel first so each case begins from an idle server.
    s().Command(kIdServerCancel);
    ServerWaits();
    nvtest::RawPeer peer;
    ASSERT_TRUE(peer.Connect(port));
    // Ten wrong bytes, eleven bytes with the right start, and five bytes followed by a close.
    ASSERT_TRUE(peer.Write(Of(k.sent)));
    if (k.close) peer.CloseConnection();
    ASSERT_TRUE(TickUntil({&s()}, [&] { return s().ServerState() == 0; }));
    EXPECT_EQ(s().ServerStatus(), k.status);
    EXPECT_TRUE(s().Enabled(kIdWait));
    EXPECT_TRUE(s().Enabled(kIdClientRole));
    EXPECT_FALSE(s().Enabled(kIdGameStart));
    EXPECT_FALSE(s().Enabled(kIdServerCancel));
    if (!k.close) {
      // Nothing arrives within 500 ms: the server sends no name to a wrong greeting.
      EXPECT_TRUE(peer.Read(1, 500).empty());  // no name for a stranger
    }
  }
}

TEST_F(LauncherPair, HostilePeersLongNamesStayInsideTheStatusLine) {
  ServerWaits();
  nvtest::RawPeer peer;
  ASSERT_TRUE(peer.Connect(port));
  ASSERT_TRUE(peer.Write(Of("nvs_hello!")));
  ASSERT_TRUE(TickUntil({&s()}, [&] { return s().ServerState() == 3; }));
  Bytes name(1024, 'x');
  // A newline and a NUL at bytes 10 and 11 are each shown as '?'.
  name[10] = '\n';  // no line breaks or other control characters are shown
  name[11] = 0;
  ASSERT_TRUE(peer.Write(name));
  ASSERT_TRUE(TickUntil({&s()}, [&] { return s().ServerState() == 6; }));
  // Only kNameLimit bytes of the 1024 are kept.
  EXPECT_EQ(s().PeerName().size(), kNameLimit);
  const std::string expected = "Connected : " + std::string(10, 'x') + "??" + std::string(kNameLimit - 12, 'x');
  EXPECT_EQ(s().ServerStatus(), expected);
  EXPECT_LE(s().ServerStatus().size(), kStatusLimit);
  // More of it later is not looked at; the server stays ready.
  ASSERT_TRUE(peer.Write(Bytes(3000, 'y')));
  TickFor({&s()}, 60);
  EXPECT_EQ(s().ServerState(), 6);
  EXPECT_EQ(s().ServerStatus(), expected);
}

TEST_F(LauncherPair, ClientTakesABoundedNameAndStartsOnStartHoweverItArrives) {
  nvtest::RawPeer peer;
  ASSERT_TRUE(peer.Listen(port));
  ClientConnects("Dave");
  ASSERT_TRUE(TickUntil({&c()}, [&] { return c().ClientState() == 5; }));
  ASSERT_TRUE(peer.Accept());
  EXPECT_EQ(c().ClientStatus(), "Wait server response...");
  // The client greets first and only then waits for the server's name.
  EXPECT_EQ(peer.Read(10), Of("nvs_hello!"));
  // A name of code page 932 characters: 300 bytes, cut at 255 before a
  // two-byte character would be split.
  std::string long932;
  // 150 two-byte characters make 300 bytes; the 128th would cross 255, so 127 characters, 254
  // bytes, are kept.
  for (int i = 0; i < 150; ++i) long932 += "\x82\xA0";  // あ
  ASSERT_TRUE(peer.Write(Of(long932)));
  ASSERT_TRUE(TickUntil({&c()}, [&] { return c().ClientState() == 7; }));
  EXPECT_EQ(c().PeerName().size(), 254u);
  std::string shown = "Connected : ";
  for (int i = 0; i < 127; ++i) shown += "あ";
  EXPECT_EQ(c().ClientStatus(), shown);
  // The client sends its own name after taking the server's.
  EXPECT_EQ(peer.Read(4), Of("Dave"));
  // Other text is ignored; "start" in two pieces still starts.
  ASSERT_TRUE(peer.Write(Of("hello")));
  TickFor({&c()}, 40);
  EXPECT_FALSE(c().Ended());
  ASSERT_TRUE(peer.Write(Of("sta")));
  TickFor({&c()}, 40);
  EXPECT_FALSE(c().Ended());
  ASSERT_TRUE(peer.Write(Of("rt")));
  ASSERT_TRUE(TickUntil({&c()}, [&] { return c().Ended(); }));
  ASSERT_EQ(client.spawns.size(), 1u);
  EXPECT_EQ(client.spawns[0].argument, "netvscl");
  EXPECT_EQ(client.NetVsBytes(), nvtool::NetVsOf("Dave", 2, port, 60));
}

// The start is one message of five bytes, read whole however it is split:
// only those five bytes being "start" start the game, not text that merely
// ends in it.
TEST_F(LauncherPair, ClientStartsOnExactlyTheFiveBytesOfStart) {
  struct Case {
    const char* what;
    // Each piece is written and given 30 ticks before the next.
    std::vector<std::string> pieces;  // written a few ticks apart
    bool starts;
  };
  // Each five bytes is one message: "hello" is read whole before "start", a byte after "start" is
  // not looked at, and "restart" reads "resta" first.
  const Case cases[] = {
      {"whole", {"start"}, true},
      {"split in two", {"st", "art"}, true},
      {"byte by byte", {"s", "t", "a", "r", "t"}, true},
      {"after another message", {"hello", "start"}, true},
      {"with more behind it", {"starts"}, true},
      {"another word ending in it", {"restart"}, false},
      {"the tail of a longer name", {"_restart"}, false},
      {"another message of its size", {"START"}, false},
      {"its first four letters and another", {"stary"}, false},
  };
  // One listener serves every case; each case's fresh launcher connects and is accepted anew.
  nvtest::RawPeer peer;
  ASSERT_TRUE(peer.Listen(port));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TestLauncher fresh("vq_netvstool_client");
    Launcher& l = fresh.launcher;
    l.Open();
    l.Command(kIdClientRole);
    l.controls().name = "Erin";
    l.controls().clientPort = std::to_string(port);
    l.controls().address = "127.0.0.1";
    l.Command(kIdConnect);
    ASSERT_TRUE(TickUntil({&l}, [&] { return l.ClientState() == 5; }));
    ASSERT_TRUE(peer.Accept());
    ASSERT_EQ(peer.Read(10), Of("nvs_hello!"));
    ASSERT_TRUE(peer.Write(Of("Frank")));
    ASSERT_TRUE(TickUntil({&l}, [&] { return l.ClientState() == 7; }));
    ASSERT_EQ(peer.Read(4), Of("Erin"));
    for (const std::string& piece : k.pieces) {
      ASSERT_TRUE(peer.Write(Of(piece)));
      TickFor({&l}, 30);
    }
    if (k.starts) {
      ASSERT_TRUE(TickUntil({&l}, [&] { return l.Ended(); }));
      ASSERT_EQ(fresh.spawns.size(), 1u);
      EXPECT_EQ(fresh.spawns[0].argument, "netvscl");
    } else {
      TickFor({&l}, 100);
      EXPECT_FALSE(l.Ended());
      EXPECT_TRUE(fresh.spawns.empty());
      EXPECT_EQ(l.ClientState(), 7) << "still waiting";
    }
    // The connection is closed so the next case's launcher makes a new one.
    peer.CloseConnection();
  }
}

TEST_F(LauncherPair, ClosingEitherSideReturnsTheOtherToIdle) {
  ServerWaits();
  ClientConnects();
  ASSERT_TRUE(BothReady());
  // The server's cancel closes the connection, and the client sees it and goes back to state 0
  // with "Connection closed".
  s().Command(kIdServerCancel);
  EXPECT_EQ(s().ServerStatus(), "Set information, and push \"Wait\".");
  EXPECT_EQ(s().ServerState(), 0);
  EXPECT_FALSE(s().Enabled(kIdGameStart));
  ASSERT_TRUE(TickUntil({&c()}, [&] { return c().ClientState() == 0; }));
  EXPECT_EQ(c().ClientStatus(), "Connection closed");
  EXPECT_TRUE(c().Enabled(kIdConnect));
  EXPECT_TRUE(c().Enabled(kIdServerRole));

  // Again, and this time the client leaves.
  s().Command(kIdWait);
  c().Command(kIdConnect);
  ASSERT_TRUE(BothReady());
  c().Command(kIdClientCancel);
  EXPECT_EQ(c().ClientStatus(), "Set information, and push \"Connect\".");
  ASSERT_TRUE(TickUntil({&s()}, [&] { return s().ServerState() == 0; }));
  EXPECT_EQ(s().ServerStatus(), "Connection closed");
  EXPECT_TRUE(s().Enabled(kIdWait));
  EXPECT_FALSE(s().Enabled(kIdGameStart));
}

TEST_F(LauncherPair, ClientWithNobodyToConnectToShowsConnectError) {
  // The claimed port has no listener, so the connection is refused.
  ClientConnects();  // nobody listens on the port
  ASSERT_TRUE(TickUntil({&c()}, [&] { return c().ClientState() == 0; }));
  EXPECT_EQ(c().ClientStatus(), "Connect error");
  EXPECT_TRUE(c().Enabled(kIdConnect));
  EXPECT_TRUE(c().Enabled(kIdServerRole));
  EXPECT_FALSE(c().Enabled(kIdClientCancel));
}

TEST_F(LauncherPair, ConnectionOnItsWayLeavesTheDialogFree) {
  // A server whose queue is full: the client's connection can neither be
  // made nor refused for as long as the system keeps trying.
  const int full = ::socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in a = vq::test::PosixLoopbackAddress(port);
  ASSERT_EQ(::bind(full, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(full, 0), 0);
  nvtest::RawPeer first;
  ASSERT_TRUE(first.Connect(port));
  ClientConnects();
  const auto start = std::chrono::steady_clock::now();
  // 300 ticks in under 5 seconds show that a tick never waits on the connection.
  TickFor({&c()}, 300);  // every tick returns: the dialog keeps drawing
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(c().ClientState(), 4);
  EXPECT_EQ(c().ClientStatus(), "Wait server accept...");
  EXPECT_TRUE(c().Enabled(kIdClientCancel));
  // Cancel drops the pending connection at once.
  c().Command(kIdClientCancel);
  EXPECT_EQ(c().ClientState(), 0);
  EXPECT_EQ(c().ClientStatus(), "Set information, and push \"Connect\".");
  ::close(full);
}

TEST_F(LauncherPair, EntriesAreCheckedBeforeAnySocket) {
  struct Case {
    const char* what;
    const char* port;
    const char* name;
    const char* address;
    const char* status;  // null: accepted
  };
  // Port 1024 to 65535, a non-empty name and an address of four parts are checked before any
  // socket is made.
  const char* kPort = "Set \"Port\" between from 1024 to 65535.";
  const char* kName = "Set \"Player Name\".";
  const char* kAddress = "Set \"Server IP Address\" as four numbers from 0 to 255.";
  const Case cases[] = {
      {"port 1023", "1023", "p", "127.0.0.1", kPort},
      {"port 65536", "65536", "p", "127.0.0.1", kPort},
      {"no digits", "", "p", "127.0.0.1", kPort},
      {"huge", "99999999999999999999", "p", "127.0.0.1", kPort},
      {"no name", "1024", "", "127.0.0.1", kName},
      {"part above 255", "1024", "p", "127.0.0.256", kAddress},
      {"three parts", "1024", "p", "127.0.1", kAddress},
      {"five parts", "1024", "p", "127.0.0.1.1", kAddress},
      {"empty part", "1024", "p", "127..0.1", kAddress},
      {"empty", "1024", "p", "", kAddress},
      {"port 1024", "1024", "p", "127.0.0.255", nullptr},
      {"port 65535", "65535", "p", "127.255.0.0", nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Cancel, then the role again, so each case starts idle.
    c().Command(kIdClientCancel);
    c().Command(kIdClientRole);
    c().controls().clientPort = k.port;
    c().controls().name = k.name;
    c().controls().address = k.address;
    c().Command(kIdConnect);
    if (k.status) {
      EXPECT_EQ(c().ClientStatus(), k.status);
      EXPECT_EQ(c().ClientState(), 0);
    } else {
      EXPECT_EQ(c().ClientState(), 4);
    }
    // The server's Wait checks its port and name the same way.
    if (std::string(k.status ? k.status : "") != kAddress) {
      s().Command(kIdServerCancel);
      s().Command(kIdServerRole);
      // Accepted cases use the claimed port, so the server listens on a port known to be free
      // rather than 1024 or 65535.
      s().controls().serverPort = k.status ? k.port : std::to_string(port);
      s().controls().name = k.name;
      s().Command(kIdWait);
      if (k.status) {
        EXPECT_EQ(s().ServerStatus(), k.status);
        EXPECT_EQ(s().ServerState(), 0);
      } else {
        EXPECT_EQ(s().ServerState(), 1);
      }
    }
  }
}

TEST_F(LauncherPair, FailedSettingsWriteStartsNothing) {
  ServerWaits();
  ClientConnects();
  ASSERT_TRUE(BothReady());
  // The fault makes opening the server's netvs.dat fail.
  platform::SetFileFault({server.dir.path() + "/netvs.dat", true, -1});
  s().Command(kIdGameStart);
  EXPECT_FALSE(s().Ended());
  EXPECT_TRUE(server.spawns.empty());
  const auto boxes = platform::ShownBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Virelquand error");
  EXPECT_EQ(boxes[0].text, "ネット対戦情報ファイルのオープンに失敗しました。\n");
  EXPECT_EQ(server.Log(), "  error!：ネット対戦情報ファイルのオープンに失敗しました。\n");
  // The client was not told to start.
  TickFor({&s(), &c()}, 60);
  EXPECT_FALSE(c().Ended());
  EXPECT_EQ(c().ClientState(), 7);
  EXPECT_EQ(s().ServerState(), 6);

  // The client's own write failing (a full disk): no game, back to idle.
  platform::ClearFileFaults();
  platform::ClearShownBoxes();
  // The fault is on the client's own file this time, here a full disk.
  platform::SetFileFault({client.dir.path() + "/netvs.dat", false, 10});
  s().Command(kIdGameStart);
  ASSERT_TRUE(s().Ended());
  ASSERT_TRUE(TickUntil({&c()}, [&] { return c().ClientState() == 0; }));
  EXPECT_FALSE(c().Ended());
  EXPECT_TRUE(client.spawns.empty());
  EXPECT_EQ(c().ClientStatus(), "netvs.dat write error");
  // A failed write leaves no netvs.dat behind.
  EXPECT_FALSE(client.HasNetVs());
  EXPECT_NE(client.Log().find("ネット対戦情報ファイルのオープンに失敗しました。"), std::string::npos);
}

TEST_F(LauncherPair, GameThatCannotStartIsToldAndTheDialogEnds) {
  // spawnWorks false makes starting the game fail; the dialog still ends, with one error box.
  server.spawnWorks = false;
  ServerWaits();
  ClientConnects();
  ASSERT_TRUE(BothReady());
  s().Command(kIdGameStart);
  EXPECT_TRUE(s().Ended());
  const auto boxes = platform::ShownBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Error!");
  EXPECT_EQ(boxes[0].text, "Virelquandを起動できませんでした。");
}

}  // namespace
