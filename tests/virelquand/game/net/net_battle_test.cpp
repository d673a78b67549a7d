// Two network battle objects on 127.0.0.1, server and client in two threads,
// and each of them against a raw socket peer that splits and joins the
// messages, sends wrong ones or goes silent.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/mmtime.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "tests/virelquand/game/net/net_test_peer.h"
#include "virelquand/game/net/net_battle.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using vq3::CNetBattle;

// Expected log line when the client's handshake fails to get the settings message: it is logged
// both for a truncated message followed by a close and for a message that stalls past the
// handshake deadline.
constexpr char kConfigFailed[] = "サーバからのコンフィグの取得に失敗しました。\n";
// Expected when the server's handshake time runs out: with no client at all, or after a wrong
// acknowledgement followed by silence.
constexpr char kServerGaveUp[] = "サーバ側：通信エラーのため終了します\n";
// Expected instead of kServerGaveUp when the client closes the connection after a wrong
// acknowledgement, so a closed peer and a silent one log different lines.
constexpr char kServerLost[] = "サーバ側：コンフィグ送信：通信エラーのため終了します\n";
// Expected when the client's connect retries reach the handshake deadline with nobody listening.
constexpr char kClientGaveUp[] = "クライアント側：通信エラーのため終了します\n";

// Buffers sized as the game's config and record blocks, whose data pointers go to Setup; the tests
// read the words the settings message carries: config 4 and 10 to 13, record 662 to 664 and 676 to
// 679.
struct Blocks {
  std::vector<std::int32_t> config = std::vector<std::int32_t>(vq3::kConfigBlockWords, 0);
  std::vector<std::int32_t> record = std::vector<std::int32_t>(vq3::kRecordWords, 0);
};

// Copies the encoder's fixed array into a vector so RawPeer::Write can send it whole, split or
// joined with other frames.
Bytes Frame(DWORD count, DWORD input, DWORD index) {
  const auto b = vq3::EncodeNetFrame({count, input, index});
  return Bytes(b.begin(), b.end());
}

// Same as Frame, for the 52-byte settings message.
Bytes Config(const vq3::NetConfigMessage& m) {
  const auto b = vq3::EncodeNetConfig(m);
  return Bytes(b.begin(), b.end());
}

class NetBattleTest : public ::testing::Test {
 protected:
  // Every test gets a fresh scratch directory, a port that ClaimFreePort reports free (0 means
  // none was found), and one settings file per side, both naming that port.
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    port = vq::test::ClaimFreePort();
    ASSERT_NE(port, 0);
    // Each side's own file; the role fields are the wrong way round on
    // purpose: the command word decides.
    serverFile = dir.File("server.dat");
    clientFile = dir.File("client.dat");
    // The server's file says frame rate 40 and the client's 30; after the handshake both sides
    // hold 40, so the client's own rate is replaced by the server's.
    nvtest::WriteNetVs(serverFile, port, 40, 2);
    nvtest::WriteNetVs(clientFile, port, 30, 1);
  }

  // Tests that pass a DrivenClock move time by hand, so deadlines are reached without real
  // waiting; the others pass nullptr.
  std::unique_ptr<CNetBattle> Make(const std::string& file, platform::ClockSource* clock = nullptr) {
    auto b = std::make_unique<CNetBattle>();
    b->SetInfoPath(file);
    b->SetBindAddress(INADDR_LOOPBACK);
    b->SetClock(clock);
    return b;
  }

  // The client against a raw server that has accepted it.
  void StartClientAgainstRaw(CNetBattle& client, Blocks& blocks, HRESULT& result, std::thread& thread) {
    // The listener must exist before Accept, which waits up to 10 seconds. Setup keeps running in
    // the thread while the caller plays the server, so the caller has to join it.
    ASSERT_TRUE(raw.Listen(port));
    // The lambda captures client, blocks and result by reference, so all three must outlive the
    // thread until the caller joins it.
    thread = std::thread([&] { result = client.Setup(blocks.config.data(), blocks.record.data(), 2); });
    ASSERT_TRUE(raw.Accept());
  }

  // A client that completed its handshake with the raw server.
  void ConnectedClient(CNetBattle& client, Blocks& blocks) {
    // Starts as E_FAIL so a thread that never assigns the result fails the assert.
    HRESULT result = E_FAIL;
    std::thread thread;
    StartClientAgainstRaw(client, blocks, result, thread);
    vq3::NetConfigMessage m;
    m.rounds = 2;
    // Rounds 2 lies inside the rounds range: the adoption tests bring 0 up to 1 and 9 down to 3.
    raw.Write(Config(m));
    // The client sends its 1024-byte acknowledgement only after it has adopted the message, so
    // this read also orders the join after a finished handshake.
    EXPECT_TRUE(vq3::IsNetAck(raw.Read(1024).data(), 1024));
    thread.join();
    ASSERT_EQ(result, S_OK);
  }

  fixtures::TempDir dir{"vq3_netbattle"};
  int port = 0;
  std::string serverFile, clientFile;
  nvtest::RawPeer raw;
  vq::test::LogCapture log;
};

// The side comes from Setup's last argument: 1 is the server, 2 the client. The client's limits
// allow 11 characters (indices 0 to 10) and colour 2 at most.
TEST_F(NetBattleTest, HandshakeGivesTheClientTheServersSettingsInItsRanges) {
  auto server = Make(serverFile);
  auto client = Make(clientFile);
  vq3::NetMenuLimits limits;
  limits.selectableCount = 11;
  limits.highestColour.fill(2);
  client->SetMenuLimits(limits);
  Blocks s, c;
  // Word 4 is overwritten with the server file's rate 40; it is the only server word Setup
  // changes.
  s.config[4] = 60;
  s.config[10] = 9;  // beyond the level menu
  s.config[11] = 2, s.config[12] = 0, s.config[13] = 1;
  // Character 12 becomes 10 and colour 3 becomes 2 on the client under its limits, as the
  // expectations below show.
  s.record[662] = 5, s.record[663] = 12, s.record[664] = 4;
  s.record[676] = 1, s.record[677] = 1, s.record[678] = 3, s.record[679] = 2;
  // 99 everywhere shows that the words the message does not carry, such as config 0 and record
  // 665, are left alone.
  std::fill(c.config.begin(), c.config.end(), 99);
  std::fill(c.record.begin(), c.record.end(), 99);
  const Blocks serverBefore = s;

  HRESULT serverResult = E_FAIL;
  // The server's Setup blocks while it waits for a connection, so it runs in its own thread; the
  // client retries its connect until the server listens.
  std::thread serverThread([&] { serverResult = server->Setup(s.config.data(), s.record.data(), 1); });
  const HRESULT clientResult = client->Setup(c.config.data(), c.record.data(), 2);
  serverThread.join();
  ASSERT_EQ(serverResult, S_OK);
  ASSERT_EQ(clientResult, S_OK);

  EXPECT_EQ(server->Side(), 1);
  EXPECT_EQ(client->Side(), 2);
  EXPECT_TRUE(server->IsReady() && client->IsReady());
  EXPECT_EQ(server->HandshakeState(), 9);
  EXPECT_EQ(client->HandshakeState(), 9);
  // Both draw at the server's launcher rate; the server's other words stay.
  EXPECT_EQ(s.config[4], 40);
  EXPECT_EQ(c.config[4], 40);
  for (int w = 0; w < vq3::kConfigBlockWords; ++w)
    if (w != 4) {
      EXPECT_EQ(s.config[w], serverBefore.config[w]) << w;
    }
  EXPECT_EQ(s.record, serverBefore.record);
  // Level 9 is brought down to 3, the top of the level menu; the other three words arrive as sent.
  const std::pair<int, int> configWords[] = {{10, 3}, {11, 2}, {12, 0}, {13, 1}};
  for (auto [word, value] : configWords) EXPECT_EQ(c.config[word], value) << word;
  // Words 663 (12 to 10) and 678 (3 to 2) show the client's limits at work.
  const std::pair<int, int> recordWords[] = {{662, 5}, {663, 10}, {664, 4}, {676, 1},
                                             {677, 1}, {678, 2},  {679, 2}};
  for (auto [word, value] : recordWords) EXPECT_EQ(c.record[word], value) << word;
  EXPECT_EQ(c.config[0], 99);
  EXPECT_EQ(c.record[665], 99);
  // ConfigMessage keeps the decoded values from before range limiting, so the raw edition and
  // level are still visible here.
  EXPECT_EQ(client->ConfigMessage().edition, 3011);
  EXPECT_EQ(client->ConfigMessage().level, 9);  // as received
  EXPECT_TRUE(log.Has("メイン：サーバ側ソケット：クライアントからのコネクションを待機します。\n", 0));
  EXPECT_TRUE(log.Has("メイン：クライアント側ソケット：サーバの受理を待機します。\n", 0));
  // A successful handshake leaves nothing in Shown.
  EXPECT_TRUE(log.Shown().empty());
}

// A random table of this many values, stepped by the frame's inputs as a
// battle's logic would.
constexpr DWORD kTable = 3001;
// Gives a new index in 0..3000 from the old one, both inputs and the frame number. Frame 0 from 17
// with inputs 0 and 0xFFFF: 0xFFFF % 13 = 2, so (17 + 2 + 0 + 1) % 3001 = 20.
DWORD Step(DWORD index, WORD p0, WORD p1, int frame) { return (index + (p0 ^ p1) % 13 + frame % 5 + 1) % kTable; }

// p0 is the server's input, p1 the client's, and index is the random index used for that frame;
// the defaulted == compares all three fields.
struct FrameSeen {
  WORD p0, p1;
  DWORD index;
  bool operator==(const FrameSeen&) const = default;
};

TEST_F(NetBattleTest, ThousandFramesInLockStepSeeTheSameInputsAndRandomIndex) {
  auto server = Make(serverFile);
  auto client = Make(clientFile);
  Blocks s, c;
  s.config[13] = 2;
  HRESULT serverResult = E_FAIL;
  std::thread serverThread([&] { serverResult = server->Setup(s.config.data(), s.record.data(), 1); });
  ASSERT_EQ(client->Setup(c.config.data(), c.record.data(), 2), S_OK);
  serverThread.join();
  ASSERT_EQ(serverResult, S_OK);

  constexpr int kFrames = 1000;
  std::vector<FrameSeen> serverSaw, clientSaw;
  std::vector<DWORD> peerCounts;
  HRESULT serverLoop = S_OK, clientLoop = S_OK;
  // serverInput sets the top bit on odd frames and wraps when cast to WORD (frame 999 gives 69731,
  // which becomes 4195). clientInput counts down from 0xFFFF and stays in range for all 1000
  // frames.
  auto serverInput = [](int f) { return static_cast<WORD>(f * 37 + 0x8000 * (f & 1)); };
  auto clientInput = [](int f) { return static_cast<WORD>(0xFFFF - f * 11); };
  std::thread serverPlays([&] {
    DWORD index = 17;
    for (int f = 0; f < kFrames && serverLoop == S_OK; ++f) {
      // Each exchange sends this side's input and index, then waits for the peer's frame;
      // PeerInput then holds the client's input.
      if ((serverLoop = server->ExchangeInput(serverInput(f), index)) != S_OK) break;
      const FrameSeen seen{serverInput(f), server->PeerInput(), index};
      serverSaw.push_back(seen);
      // The client's frame counts start at 1, so frame f must carry count f + 1.
      peerCounts.push_back(server->PeerMessage().count);
      index = Step(index, seen.p0, seen.p1, f);
    }
  });
  DWORD index = 2900;  // the client starts elsewhere in the table
  for (int f = 0; f < kFrames && clientLoop == S_OK; ++f) {
    if ((clientLoop = client->ExchangeInput(clientInput(f), index)) != S_OK) break;
    // The client drops its own index and takes the server's reduced modulo the table (5555 with
    // 1000 gives 555 elsewhere), so its start at 2900 is replaced from frame 0 on.
    index = client->PeerRandomIndex(kTable);
    // Fields in the server's order (server input first) so the two vectors compare element by
    // element.
    const FrameSeen seen{client->PeerInput(), clientInput(f), index};
    clientSaw.push_back(seen);
    index = Step(index, seen.p0, seen.p1, f);
  }
  serverPlays.join();
  ASSERT_EQ(serverLoop, S_OK);
  ASSERT_EQ(clientLoop, S_OK);
  // Full lengths prove that neither loop stopped early.
  ASSERT_EQ(serverSaw.size(), static_cast<std::size_t>(kFrames));
  ASSERT_EQ(clientSaw.size(), static_cast<std::size_t>(kFrames));
  for (int f = 0; f < kFrames; ++f) {
    ASSERT_EQ(serverSaw[f], clientSaw[f]) << "frame " << f;
    ASSERT_EQ(peerCounts[f], static_cast<DWORD>(f + 1)) << "frame " << f;
  }
  // One send per exchange on the server side.
  EXPECT_EQ(server->SendCount(), static_cast<DWORD>(kFrames));
  // Only the client's tries before the server listened are logged.
  for (const std::string& line : log.SilentErrors())
    EXPECT_EQ(line, "メイン：クライアント側ソケット：ソケットのコネクトに失敗しました。\n");
}

TEST_F(NetBattleTest, ServerReadsMessagesSplitIntoBytesAndJoinedTogether) {
  auto server = Make(serverFile);
  Blocks s;
  s.config[10] = 2;
  s.record[662] = 7;
  HRESULT result = E_FAIL;
  std::vector<WORD> peerInputs;
  std::thread serverThread([&] {
    if ((result = server->Setup(s.config.data(), s.record.data(), 1)) != S_OK) return;
    for (int f = 0; f < 4 && result == S_OK; ++f) {
      result = server->ExchangeInput(static_cast<WORD>(0x100 + f), 40 + f);
      peerInputs.push_back(server->PeerInput());
    }
  });
  ASSERT_TRUE(raw.Connect(port));
  // 52 bytes: thirteen 4-byte little-endian words.
  const Bytes config = raw.Read(52);
  ASSERT_EQ(config.size(), 52u);
  const vq3::NetConfigMessage m = vq3::DecodeNetConfig(config.data());
  EXPECT_EQ(m.edition, 3011);
  EXPECT_EQ(m.frameRate, 40);
  // Level comes from config word 10 and the first character from record word 662.
  EXPECT_EQ(m.level, 2);
  EXPECT_EQ(m.character[0], 7);
  const auto ack = vq3::MakeNetAck();
  // The acknowledgement arrives one byte at a time, and the server has to join the bytes before it
  // accepts it.
  ASSERT_TRUE(raw.Write(Bytes(ack.begin(), ack.end()), /*split=*/true));
  // Two messages in one write with the start of a third; its rest byte by byte.
  Bytes joined = Frame(1, 0xA1, 0);
  const Bytes second = Frame(2, 0xA2, 0), third = Frame(3, 0xA3, 0);
  joined.insert(joined.end(), second.begin(), second.end());
  // The first 5 of the third frame's 12 bytes; the other 7 follow in a split write.
  joined.insert(joined.end(), third.begin(), third.begin() + 5);
  ASSERT_TRUE(raw.Write(joined));
  ASSERT_TRUE(raw.Write(Bytes(third.begin() + 5, third.end()), true));
  ASSERT_TRUE(raw.Write(Frame(4, 0xA4, 0), true));
  // 48 bytes are four 12-byte frames. They are read only after all writes, so the server's sends
  // wait in the socket meanwhile.
  const Bytes sent = raw.Read(48);
  serverThread.join();
  ASSERT_EQ(result, S_OK);
  EXPECT_EQ(peerInputs, (std::vector<WORD>{0xA1, 0xA2, 0xA3, 0xA4}));
  ASSERT_EQ(sent.size(), 48u);
  for (int f = 0; f < 4; ++f) {
    // Each frame holds count, input and random index at 12-byte steps.
    const vq3::NetFrameMessage got = vq3::DecodeNetFrame(sent.data() + 12 * f);
    EXPECT_EQ(got.count, static_cast<DWORD>(f + 1));
    EXPECT_EQ(got.input, static_cast<DWORD>(0x100 + f));
    EXPECT_EQ(got.randomIndex, static_cast<DWORD>(40 + f));
  }
}

TEST_F(NetBattleTest, ClientReadsSettingsSentByteByByte) {
  auto client = Make(clientFile);
  Blocks c;
  HRESULT result = E_FAIL;
  std::thread thread;
  StartClientAgainstRaw(*client, c, result, thread);
  vq3::NetConfigMessage m;
  // Life 7 becomes 2; stage 6 goes to record 664 and colour[1] to record 679.
  m.frameRate = 20, m.level = 1, m.life = 7, m.speed = 1, m.rounds = 3, m.stage = 6, m.colour[1] = 1;
  ASSERT_TRUE(raw.Write(Config(m), /*split=*/true));
  const Bytes ack = raw.Read(1024);
  thread.join();
  ASSERT_EQ(result, S_OK);
  // A full acknowledgement is exactly 1024 bytes.
  ASSERT_EQ(ack.size(), 1024u);
  EXPECT_TRUE(vq3::IsNetAck(ack.data(), ack.size()));
  EXPECT_EQ(c.config[4], 20);
  EXPECT_EQ(c.config[11], 2);
  EXPECT_EQ(c.config[13], 3);
  EXPECT_EQ(c.record[664], 6);
  EXPECT_EQ(c.record[679], 1);

  // A frame message byte by byte, then two joined.
  ASSERT_TRUE(raw.Write(Frame(1, 0x31, 5555), true));
  ASSERT_EQ(client->ExchangeInput(0x0F, 1), S_OK);
  EXPECT_EQ(client->PeerInput(), 0x31);
  EXPECT_EQ(client->PeerRandomIndex(1000), 555u);
  // Two frames in one write: the first exchange must keep the second frame for the next call.
  Bytes two = Frame(2, 0x32, 6), next = Frame(3, 0x33, 7);
  two.insert(two.end(), next.begin(), next.end());
  ASSERT_TRUE(raw.Write(two));
  ASSERT_EQ(client->ExchangeInput(0x0F, 2), S_OK);
  EXPECT_EQ(client->PeerMessage().count, 2u);
  ASSERT_EQ(client->ExchangeInput(0x0F, 3), S_OK);
  EXPECT_EQ(client->PeerMessage().count, 3u);
  // Index 7 modulo 5 is 2.
  EXPECT_EQ(client->PeerRandomIndex(5), 2u);
  EXPECT_EQ(client->PeerRandomIndex(0), 0u);  // no table: no division
  // The three frames the client sent, 12 bytes each.
  EXPECT_EQ(raw.Read(36).size(), 36u);
}

TEST_F(NetBattleTest, ClientRefusesAnotherEditionsServer) {
  auto client = Make(clientFile);
  Blocks c;
  // Starts as S_OK so only an assigned E_FAIL passes.
  HRESULT result = S_OK;
  std::thread thread;
  StartClientAgainstRaw(*client, c, result, thread);
  vq3::NetConfigMessage m;
  m.edition = 4000;
  m.frameRate = 20;
  ASSERT_TRUE(raw.Write(Config(m)));
  thread.join();
  EXPECT_EQ(result, E_FAIL);
  EXPECT_TRUE(raw.Read(1024, 500).empty());  // no acknowledgement, connection closed
  EXPECT_TRUE(log.Has("サーバのゲームのエディション（4000）がこのゲーム（3011）と違うため、ネット対戦できません。\n", 1));
  EXPECT_EQ(c.config[4], 0);  // nothing adopted
  EXPECT_FALSE(client->IsReady());
}

// 30 of 52 bytes, then a close: the read ends before the message is whole.
TEST_F(NetBattleTest, ClientFailsOnAShortSettingsMessage) {
  auto client = Make(clientFile);
  Blocks c;
  HRESULT result = S_OK;
  std::thread thread;
  StartClientAgainstRaw(*client, c, result, thread);
  vq3::NetConfigMessage m;
  const Bytes bytes = Config(m);
  ASSERT_TRUE(raw.Write(Bytes(bytes.begin(), bytes.begin() + 30)));
  raw.CloseConnection();
  thread.join();
  EXPECT_EQ(result, E_FAIL);
  EXPECT_TRUE(log.Has(kConfigFailed, 1));
}

TEST_F(NetBattleTest, ClientGivesUpOnAServerThatStopsMidMessage) {
  // The clock starts at 5000, so the deadline is measured from the handshake's start and not from
  // zero.
  platform::DrivenClock clock(5000);
  auto client = Make(clientFile, &clock);
  Blocks c;
  HRESULT result = S_OK;
  std::thread thread;
  StartClientAgainstRaw(*client, c, result, thread);
  const Bytes bytes = Config(vq3::NetConfigMessage{});
  // One byte short of the 52-byte message.
  ASSERT_TRUE(raw.Write(Bytes(bytes.begin(), bytes.begin() + 51)));
  // The sleeps let the client take in the 51 bytes and wait on the clock before each advance;
  // timeout - 200, then +300, ends 100 ms past the deadline.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  clock.Advance(CNetBattle::kHandshakeTimeoutMs - 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_FALSE(log.Has(kConfigFailed, 1));  // still within the handshake's time
  clock.Advance(300);
  thread.join();
  EXPECT_EQ(result, E_FAIL);
  EXPECT_TRUE(log.Has(kConfigFailed, 1));
}

TEST_F(NetBattleTest, ClientWithoutAServerGivesUpAtTheDeadline) {
  platform::DrivenClock clock;
  auto client = Make(clientFile, &clock);  // nobody listens on the port
  Blocks c;
  // No thread advances this clock, so the deadline is reached only through the client's own
  // sleeps, which Sleeps() counts.
  EXPECT_EQ(client->Setup(c.config.data(), c.record.data(), 2), E_FAIL);
  EXPECT_TRUE(log.Has(kClientGaveUp, 1));
  EXPECT_TRUE(log.Has("メイン：クライアント側ソケット：ソケットのコネクトに失敗しました。\n", 0));
  // A try every 50 ms for the handshake's 10 seconds.
  EXPECT_GE(clock.Sleeps(), 190);
  EXPECT_LE(clock.Sleeps(), 201);
}

TEST_F(NetBattleTest, ServerWithoutAClientGivesUpAtTheDeadline) {
  platform::DrivenClock clock;
  auto server = Make(serverFile, &clock);
  Blocks s;
  // Setup never returns 1, so 1 marks that it is still running; atomic because the loop reads it
  // while the thread writes it.
  std::atomic<HRESULT> result{1};
  std::thread thread([&] { result = server->Setup(s.config.data(), s.record.data(), 1); });
  // The clock runs on until the server gives up (its wait has no other end).
  while (result == 1) {
    clock.Advance(500);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  thread.join();
  EXPECT_EQ(result, E_FAIL);
  EXPECT_TRUE(log.Has(kServerGaveUp, 1));
  EXPECT_GE(clock.NowMs(), CNetBattle::kHandshakeTimeoutMs);
}

TEST_F(NetBattleTest, ServerWaitsForTheRightAcknowledgement) {
  struct Case {
    const char* what;
    bool rightOneAfter;  // the right acknowledgement follows the wrong one
    bool closeAfter;
    HRESULT result;
    const char* line;
  };
  const Case cases[] = {
      {"wrong, then right", true, false, S_OK, nullptr},
      {"wrong, then silence", false, false, E_FAIL, kServerGaveUp},
      {"wrong, then closed", false, true, E_FAIL, kServerLost},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    log.Clear();
    platform::DrivenClock clock;
    auto server = Make(serverFile, &clock);
    Blocks s;
    HRESULT result = 1;
    std::thread thread([&] { result = server->Setup(s.config.data(), s.record.data(), 1); });
    nvtest::RawPeer client;
    ASSERT_TRUE(client.Connect(port));
    ASSERT_EQ(client.Read(52).size(), 52u);
    // A 1024-byte message of the acknowledgement's size whose leading string differs from it.
    Bytes wrong(1024, 0);
    std::memcpy(wrong.data(), "nvs_hello", 9);
    ASSERT_TRUE(client.Write(wrong));
    if (k.rightOneAfter) {
      const auto ack = vq3::MakeNetAck();
      ASSERT_TRUE(client.Write(Bytes(ack.begin(), ack.end())));
    } else if (k.closeAfter) {
      client.CloseConnection();
    } else {
      // The sleep lets the server read the wrong message before the whole timeout passes at once.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      clock.Advance(CNetBattle::kHandshakeTimeoutMs);
    }
    thread.join();
    EXPECT_EQ(result, k.result);
    if (k.line) {
      EXPECT_TRUE(log.Has(k.line, 1));
    } else {
      EXPECT_TRUE(log.Shown().empty());
    }
  }
}

TEST_F(NetBattleTest, ExchangeEndsWhenThePeerGoesQuietOrAway) {
  struct Case {
    const char* what;
    Bytes sent;  // what the peer sends before it stops
    bool close;
    const char* line;
  };
  // Half of a 12-byte frame; the error line then reports Size=6.
  const Bytes half(6, 0x11);
  const Case cases[] = {
      {"silent", {}, false, "通信：相手からのデータが届かないため終了します。\n"},
      {"six bytes, then silent", half, false,
       "受信データおかしくね？ Side=2  Size=6  SendCount=1  ReceiveCount=0\n"},
      {"closed", {}, true, "データの受信に失敗しました。\n"},
      {"six bytes, then closed", half, true, "受信データおかしくね？ Side=2  Size=6  SendCount=1  ReceiveCount=0\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    log.Clear();
    // Closes the previous case's listener so ConnectedClient can listen again on the same port.
    raw.Close();
    platform::DrivenClock clock;
    auto client = Make(clientFile, &clock);
    Blocks c;
    ConnectedClient(*client, c);
    std::atomic<HRESULT> result{1};
    std::thread thread([&] { result = client->ExchangeInput(0x12, 3); });
    ASSERT_EQ(raw.Read(12).size(), 12u);  // the client has sent and now waits
    if (!k.sent.empty()) {
      ASSERT_TRUE(raw.Write(k.sent));
    }
    if (k.close) {
      raw.CloseConnection();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // timeout - 100 stays inside the exchange deadline; +200 goes 100 ms past it.
      clock.Advance(CNetBattle::kExchangeTimeoutMs - 100);
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      EXPECT_EQ(result, 1);  // still waiting within its time
      clock.Advance(200);
    }
    thread.join();
    EXPECT_EQ(result, E_FAIL);
    EXPECT_TRUE(log.Has(k.line, 0));
    // Nothing further on a stream that is out of step.
    EXPECT_EQ(client->ExchangeInput(0, 0), E_FAIL);
    EXPECT_FALSE(client->IsReady());
  }
}

// The client sends only while its send count is at most the peer's count + 1, using the count it
// knew before this call's receive. Frame(5) arrives on the third call, whose send count 3 was
// checked against 0; the fourth checks 4 against 5.
TEST_F(NetBattleTest, SideTwoMessagesAheadOnlyReceives) {
  auto client = Make(clientFile);
  Blocks c;
  ConnectedClient(*client, c);
  // Returns 0xFFFFFFFF when 12 bytes do not arrive within the read's time.
  auto sentCount = [&] {
    const Bytes got = raw.Read(12);
    return got.size() == 12 ? vq3::DecodeNetFrame(got.data()).count : 0xFFFFFFFFu;
  };
  ASSERT_TRUE(raw.Write(Frame(0, 1, 0)));  // a peer that stays at count 0
  ASSERT_EQ(client->ExchangeInput(0x21, 0), S_OK);
  EXPECT_EQ(sentCount(), 1u);
  ASSERT_TRUE(raw.Write(Frame(0, 2, 0)));
  ASSERT_EQ(client->ExchangeInput(0x22, 0), S_OK);  // send count 2 > 0 + 1: nothing sent
  // No bytes within 100 ms and the connection still open.
  EXPECT_TRUE(raw.Silent(100));
  EXPECT_EQ(client->PeerInput(), 2);
  ASSERT_TRUE(raw.Write(Frame(5, 3, 0)));
  ASSERT_EQ(client->ExchangeInput(0x23, 0), S_OK);  // 3 > 0 + 1 still
  EXPECT_TRUE(raw.Silent(100));
  ASSERT_TRUE(raw.Write(Frame(6, 4, 0)));
  ASSERT_EQ(client->ExchangeInput(0x24, 0), S_OK);  // 4 <= 5 + 1: sent again
  EXPECT_EQ(sentCount(), 4u);
  EXPECT_EQ(client->PeerInput(), 4);
}

TEST_F(NetBattleTest, SettingsFileFaultsStopTheSetUp) {
  struct Case {
    const char* what;
    Bytes file;  // empty: no file
    const char* shown;
  };
  auto withPort = [](int p, int rate = 60) {
    vq3::NetVsInfo info;
    info.port = p;
    info.frameRate = rate;
    return vq3::EncodeNetVsInfo(info);
  };
  const Case cases[] = {
      {"missing", {}, "ネット対戦情報ファイル（netvs.dat）が生成されていません。\n"},
      {"bad magic", Bytes{'n', 'v', 'x', '_', 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 127, 0, 0, 1, 60, 0, 0, 0},
       "ネット対戦情報ファイルの情報が不正です。\n"},
      {"short", Bytes{'n', 'v', 's', '_', 0, 0, 0, 0, 1}, "ネット対戦情報ファイルの情報が不正です。\n"},
      {"port 0", withPort(0), "ネット対戦情報ファイルの情報が不正です。\n"},
      {"port 65536", withPort(65536), "ネット対戦情報ファイルの情報が不正です。\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    log.Clear();
    // A file name per case from its index in the array; the "missing" case writes nothing, so its
    // path does not exist.
    const std::string path = dir.File(std::string("case_") + std::to_string(&k - cases) + ".dat");
    if (!k.file.empty())
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(k.file.data()), k.file.size());
    // Both sides read the file before any connection, so each fault stops both.
    for (int side : {1, 2}) {
      auto b = Make(path);
      Blocks blocks;
      EXPECT_EQ(b->Setup(blocks.config.data(), blocks.record.data(), side), E_FAIL);
      EXPECT_TRUE(log.Has(k.shown, 1));
      EXPECT_TRUE(log.Has("通信：ネット対戦情報の読み込みに失敗\n", 0));
      // Word 4 is not touched when the file is rejected.
      EXPECT_EQ(blocks.config[4], 0);
    }
  }
}

TEST_F(NetBattleTest, FileFrameRateIsKeptToWhatTheGameDraws) {
  // A frame rate in the file is kept within 1..60: 0 and -5 give 1, and 500 gives 60.
  const std::pair<int, int> rates[] = {{0, 1}, {-5, 1}, {10, 10}, {500, 60}};
  for (auto [inFile, drawn] : rates) {
    nvtest::WriteNetVs(serverFile, port, inFile);
    auto b = Make(serverFile);
    ASSERT_EQ(b->ReadNetVsInfo(), S_OK);
    EXPECT_EQ(b->FrameRate(), drawn) << inFile;
    EXPECT_EQ(b->Port(), port);
    EXPECT_EQ(b->ServerAddress()[0], 127);
    EXPECT_EQ(b->ServerAddress()[3], 1);
  }
}

TEST_F(NetBattleTest, SideAndArgumentsOutsideTheBattle) {
  auto b = Make(dir.File("none.dat"));
  Blocks blocks;
  // Side 0 returns 1 and reads no file: none.dat does not exist, yet nothing is logged.
  EXPECT_EQ(b->Setup(blocks.config.data(), blocks.record.data(), 0), 1);
  EXPECT_EQ(log.Count(), 0u);  // side 0 reads no file
  // Null blocks give E_POINTER rather than a file error, so the argument checks come before the
  // file is read.
  EXPECT_EQ(b->Setup(nullptr, blocks.record.data(), 1), E_POINTER);
  EXPECT_EQ(b->Setup(blocks.config.data(), nullptr, 2), E_POINTER);
  EXPECT_EQ(b->Setup(blocks.config.data(), blocks.record.data(), 3), E_INVALIDARG);
  EXPECT_EQ(b->ExchangeInput(0, 0), E_FAIL);  // never set up
  EXPECT_FALSE(b->IsReady());
}

}  // namespace
