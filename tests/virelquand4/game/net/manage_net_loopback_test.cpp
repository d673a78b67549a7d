// Two network managers in one process, each on its own port of 127.0.0.1:
// status rounds, the challenge exchange, lock-step battles with lost,
// doubled and reordered datagrams, a silent peer and a hostile third socket.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "tests/virelquand4/game/net/net_test_util.h"
#include "platform/core/mmtime.h"
#include "platform/net/win_thread.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/log_capture.h"

namespace {

using nettest::WaitFor;

class NetLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    ports = vq::test::ClaimFreePorts(3);
    ASSERT_EQ(ports.size(), 3u);
    ASSERT_TRUE(dir.ok());
    nettest::WriteNetTxt(dir.File("a.txt"), "Alice", ports[0], "from A",
                         {{ports[1], " bob's line"}, {ports[2], " nobody"}});
    nettest::WriteNetTxt(dir.File("b.txt"), "Bob", ports[1], "from B", {{ports[0], " alice's line"}});
    a = Make("a.txt");
    b = Make("b.txt");
  }
  void TearDown() override {
    platform::SetSendFilter(nullptr);
    platform::ClearSocketFaults();
    platform::ClearThreadFaults();
    a.reset();
    b.reset();
  }

  std::unique_ptr<CManageNet> Make(const char* file, HRESULT expect = S_OK) {
    auto m = std::make_unique<CManageNet>();
    m->SetNetInfoPath(dir.File(file));
    m->SetBindAddress(INADDR_LOOPBACK);
    m->SetTiming(timing);
    EXPECT_EQ(m->Init(), expect);
    return m;
  }

  // A challenges B, B accepts with its settings; both start the lock-step
  // unless `start` is false.
  void Link(int delay, bool start = true) {
    const int aSettings[4] = {1, 1, 2, 0};
    const int bSettings[4] = {delay, 2, 1, 3};
    a->OpenLobby(aSettings);
    b->OpenLobby(bSettings);
    ASSERT_EQ(a->SendChallenge(0), S_OK);
    a->own.state = 2;
    ASSERT_TRUE(WaitFor([&] { return b->challengeReceived == 1; }));
    EXPECT_STREQ(b->opponent.name, "Alice");
    b->own.state = 2;
    ASSERT_EQ(b->AnswerChallenge(1), S_OK);
    ASSERT_TRUE(WaitFor([&] { return a->replyType == kLobbyAccept; }));
    EXPECT_EQ(a->linkState, CManageNet::kLinkChallenger);
    EXPECT_EQ(b->linkState, CManageNet::kLinkChallenged);
    for (CManageNet* m : {a.get(), b.get()}) {
      EXPECT_EQ(m->agreedSettings.word[0], delay);
      EXPECT_EQ(m->agreedSettings.word[1], 2);
      EXPECT_EQ(m->agreedSettings.word[2], 1);
      EXPECT_EQ(m->agreedSettings.word[3], 3);
    }
    if (!start) return;
    ASSERT_EQ(a->StartSync(), S_OK);
    ASSERT_EQ(b->StartSync(), S_OK);
  }

  struct Run {
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;  // side 0, side 1 per step
    bool ended = false;
  };

  static std::int32_t Word(int player, int step) { return (player * 4096 + step * 7) & 0xFFFF; }

  // Steps both managers in their own threads, as two machines would.
  void Play(int steps, Run& runA, Run& runB) {
    auto drive = [steps](CManageNet* m, int ownSide, int player, Run* run) {
      for (int k = 1; k <= steps; ++k) {
        std::int32_t own = 0, remote = 0;
        if (m->ExchangeInput(Word(player, k), &own, &remote) != S_OK) {
          run->ended = true;
          m->StopSync();
          return;
        }
        run->pairs.push_back(ownSide == 0 ? std::make_pair(own, remote) : std::make_pair(remote, own));
      }
    };
    // B was challenged: player 1 on side 0. A plays side 1.
    std::thread ta(drive, a.get(), 1, 2, &runA);
    std::thread tb(drive, b.get(), 0, 1, &runB);
    ta.join();
    tb.join();
  }

  // The short waits, but for the acknowledgement's: only a lost peer runs it
  // out, and a busy machine may keep the peer's receive thread from its
  // answer for a while (a burst of strangers' datagrams queued before it).
  NetTiming timing = [] {
    NetTiming t = nettest::FastTiming();
    t.ackWaitMs = 10000;
    return t;
  }();
  vq::test::LogCapture log;
  std::vector<int> ports;
  fixtures::TempDir dir{"vq_net"};
  std::unique_ptr<CManageNet> a, b;
};

TEST_F(NetLoopback, StatusRoundsShowNamesAndStates) {
  EXPECT_STREQ(a->own.name, "Alice");
  EXPECT_EQ(a->peerCount, 2u);
  EXPECT_STREQ(a->peers[0].label, " bob's line");
  const int settings[4] = {1, 1, 2, 0};
  b->OpenLobby(settings);
  ASSERT_EQ(a->StartQuery(), S_OK);
  ASSERT_TRUE(WaitFor([&] { return a->peers[0].state == 1; }));
  EXPECT_STREQ(a->peers[0].name, "Bob");
  EXPECT_STREQ(a->peers[0].comment, "from B");
  EXPECT_EQ(a->peers[1].state, 0);
  EXPECT_EQ(a->listChanged, 1);

  b->own.state = 2;
  ASSERT_TRUE(WaitFor([&] { return a->peers[0].state == 2; }));
  b->CloseLobby();
  // Queries are no longer answered: the next round shows the peer as 0.
  ASSERT_TRUE(WaitFor([&] { return a->peers[0].state == 0; }));
  a->StopQuery();
  // Coming back at once still starts a new round.
  ASSERT_EQ(a->StartQuery(), S_OK);
  a->listChanged = 0;
  ASSERT_TRUE(WaitFor([&] { return a->listChanged == 1; }));
}

TEST_F(NetLoopback, ChallengeAcceptAndAcknowledgementAgreeOnTheChallengedSidesSettings) {
  Link(4);
  EXPECT_EQ(a->InputDelay(), 4);
  EXPECT_EQ(b->InputDelay(), 4);
  EXPECT_EQ(a->opponent.packet.address.sin_port, htons(static_cast<USHORT>(ports[1])));
  EXPECT_EQ(b->opponent.packet.address.sin_port, htons(static_cast<USHORT>(ports[0])));
}

TEST_F(NetLoopback, RefuseBusyAndClosedLobby) {
  const int settings[4] = {2, 1, 2, 0};
  a->OpenLobby(settings);
  // Closed lobby: no answer at all.
  a->SendChallenge(0);
  Sleep(150);
  EXPECT_EQ(b->challengeReceived, 0);
  EXPECT_EQ(a->replyType, 0);

  // Busy.
  b->OpenLobby(settings);
  b->own.state = 2;
  a->SendChallenge(0);
  ASSERT_TRUE(WaitFor([&] { return a->replyType == kLobbyBusy; }));
  EXPECT_EQ(a->peers[0].state, 2);

  // Refused.
  b->own.state = 1;
  a->SendChallenge(0);
  ASSERT_TRUE(WaitFor([&] { return b->challengeReceived == 1; }));
  EXPECT_EQ(b->AnswerChallenge(0), S_OK);
  ASSERT_TRUE(WaitFor([&] { return a->replyType == kLobbyRefuse; }));
  EXPECT_EQ(a->linkState, 0);
  EXPECT_EQ(b->linkState, 0);
}

class NetLockStep : public NetLoopback, public ::testing::WithParamInterface<int> {};

TEST_P(NetLockStep, EachWordTakesEffectDStepsLaterOnBothSides) {
  const int d = GetParam();
  Link(d);
  Run runA, runB;
  Play(120, runA, runB);
  ASSERT_FALSE(runA.ended);
  ASSERT_FALSE(runB.ended);
  ASSERT_EQ(runA.pairs, runB.pairs);
  for (int k = 1; k <= 120; ++k) {
    std::int32_t side0 = k > d ? Word(1, k - d) : 0;
    std::int32_t side1 = k > d ? Word(2, k - d) : 0;
    ASSERT_EQ(runA.pairs[k - 1], std::make_pair(side0, side1)) << "step " << k;
  }
}

// Every delay, delay 1 included, survives 10% of its input datagrams lost,
// 10% doubled and 10% held back behind the next: the older words of later
// messages fill lost frames, and a side waiting for the peer sends its latest
// message again, so both sides play the whole length with the same inputs.
TEST_P(NetLockStep, LossDuplicationAndReorderingNeverDesync) {
  const int d = GetParam();
  Link(d);
  std::mutex filterMutex;
  std::mt19937 random(1234 + d);
  int dropped = 0, inputs = 0;
  platform::SetSendFilter([&](const BYTE* data, int length, USHORT) {
    if (length < 1 || data[0] != kLobbyInput) return platform::SendAction::kSend;
    std::lock_guard<std::mutex> lock(filterMutex);
    ++inputs;
    int r = static_cast<int>(random() % 100);
    if (r < 10) {
      ++dropped;
      return platform::SendAction::kDrop;
    }
    if (r < 20) return platform::SendAction::kDuplicate;
    if (r < 30) return platform::SendAction::kHold;
    return platform::SendAction::kSend;
  });
  Run runA, runB;
  Play(300, runA, runB);
  platform::SetSendFilter(nullptr);
  EXPECT_FALSE(runA.ended);
  EXPECT_FALSE(runB.ended);
  ASSERT_EQ(runA.pairs.size(), 300u);
  ASSERT_EQ(runB.pairs.size(), 300u);
  for (int k = 1; k <= 300; ++k) {
    const std::pair<std::int32_t, std::int32_t> expected = {k > d ? Word(1, k - d) : 0, k > d ? Word(2, k - d) : 0};
    ASSERT_EQ(runA.pairs[k - 1], expected) << "step " << k;
    ASSERT_EQ(runB.pairs[k - 1], expected) << "step " << k;
  }
  EXPECT_GT(dropped, inputs / 20);  // the loss really happened
}

INSTANTIATE_TEST_SUITE_P(Delays, NetLockStep, ::testing::Values(1, 2, 3, 4, 5));

// A peer that follows the lobby protocol to the letter: its input messages
// carry its own words of the last d frames and zeros after them, each goes
// out three times and is never sent again, and of the messages it receives
// it takes the first word of a frame newer than the last one it took.
class LetterPeer {
 public:
  LetterPeer(int port, int delay) : delay_(delay) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 0), &data);
    socket_ = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in here = vq::test::LoopbackAddress(port);
    bound_ = bind(socket_, reinterpret_cast<const sockaddr*>(&here), sizeof here) == 0;
    event_ = WSACreateEvent();
    WSAEventSelect(socket_, event_, FD_READ);  // non-blocking
  }
  ~LetterPeer() {
    closesocket(socket_);
    WSACloseEvent(event_);
    WSACleanup();
  }
  bool Bound() const { return bound_; }

  // Waits for a challenge, accepts it with the delay and waits for the
  // acknowledgement.
  bool Accept() {
    if (!PollUntil([this] { return challenged_; })) return false;
    BYTE out[kNetPacketSize];
    SendTo(opponent_, out, EncodeLobbySettings(out, kLobbyAccept, LobbySettings{{delay_, 1, 2, 0}}));
    return PollUntil([this] { return acknowledged_; });
  }

  // The frame step of `steps` steps with the own word of each; the messages
  // of the frames in `lost` are lost whole. The words applied (own, remote)
  // per step; false when the remote input did not come within 5 seconds.
  bool Play(int steps, const std::function<std::int32_t(int)>& word, const std::vector<DWORD>& lost,
            std::vector<std::pair<std::int32_t, std::int32_t>>* applied) {
    std::int32_t local[5] = {0, 0, 0, 0, 0};
    DWORD frame = 0;
    int withoutWait = delay_ - 1;
    for (int k = 1; k <= steps; ++k) {
      if (!PollUntil([this] { return !waiting_; })) return false;
      applied->push_back({local[delay_ - 1], remoteInput_});
      for (int i = delay_ - 1; i > 0; --i) local[i] = local[i - 1];
      local[0] = word(k);
      ++frame;
      if (std::find(lost.begin(), lost.end(), frame) == lost.end()) {
        BYTE out[kNetPacketSize];
        const int n = EncodeLobbyInput(out, LobbyInput{frame, {local[0], local[1], local[2], local[3], local[4]}});
        for (int copy = 0; copy < 3; ++copy) SendTo(opponent_, out, n);
      }
      if (withoutWait > 0)
        --withoutWait;
      else
        waiting_ = true;
    }
    return true;
  }

 private:
  template <typename F>
  bool PollUntil(F done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      if (!Receive()) ::usleep(1000);
    }
    return done();
  }
  bool Receive() {
    BYTE in[kNetPacketSize];
    sockaddr_in from;
    int size = sizeof from;
    const int n = recvfrom(socket_, reinterpret_cast<char*>(in), sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &size);
    if (n <= 0) return false;
    LobbyInput input;
    if (in[0] == kLobbyChallenge) {
      opponent_ = from;
      challenged_ = true;
    } else if (in[0] == kLobbyAck) {
      acknowledged_ = true;
    } else if (in[0] == kLobbyInput && DecodeLobbyInput(in, n, input) && input.frame > remoteFrame_) {
      remoteInput_ = input.words[0];
      remoteFrame_ = input.frame;
      waiting_ = false;
    }
    return true;
  }
  void SendTo(const sockaddr_in& to, const BYTE* data, int length) {
    sendto(socket_, reinterpret_cast<const char*>(data), length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }

  int delay_;
  SOCKET socket_ = INVALID_SOCKET;
  WSAEVENT event_ = nullptr;
  bool bound_ = false;
  sockaddr_in opponent_{};
  bool challenged_ = false;
  bool acknowledged_ = false;
  bool waiting_ = false;
  std::int32_t remoteInput_ = 0;
  DWORD remoteFrame_ = 0;
};

// A lossy match at input delay 1 against a peer to the letter: a frame whose
// three copies were all lost is not repaired by such a peer's later
// messages; after a few re-send intervals the next frame's word stands in for
// it, with a line naming it, and the match goes on to its end with every
// other frame where it belongs.
TEST_F(NetLoopback, ALossyDelayOneMatchAgainstAPeerToTheLetterPlaysToItsEnd) {
  b.reset();  // the letter peer takes B's port
  LetterPeer peer(ports[1], 1);
  ASSERT_TRUE(peer.Bound());
  const int settings[4] = {1, 1, 2, 0};
  a->OpenLobby(settings);
  ASSERT_EQ(a->SendChallenge(0), S_OK);
  ASSERT_TRUE(peer.Accept());
  ASSERT_TRUE(WaitFor([&] { return a->replyType == kLobbyAccept; }));
  ASSERT_EQ(a->linkState, CManageNet::kLinkChallenger);
  ASSERT_EQ(a->StartSync(), S_OK);

  constexpr int kSteps = 600;
  // The peer's word changes every frame, so that a stand-in shows.
  auto peerWord = [](int k) { return static_cast<std::int32_t>((k * 7 + 3) & 0xFF); };
  // Never two in a row: at delay 1 the peer sends its next frame only after
  // A's step that needs the lost one.
  const std::vector<DWORD> lost = {9, 40, 71, 150, 153, 300, 420, 555, 598};
  std::vector<std::pair<std::int32_t, std::int32_t>> peerApplied;
  bool peerDone = false;
  std::thread peerThread([&] { peerDone = peer.Play(kSteps, peerWord, lost, &peerApplied); });
  std::vector<std::pair<std::int32_t, std::int32_t>> applied;  // A: own (side 1), remote (side 0)
  bool aEnded = false;
  for (int k = 1; k <= kSteps && !aEnded; ++k) {
    std::int32_t own = 0, remote = 0;
    if (a->ExchangeInput(Word(2, k), &own, &remote) != S_OK) {
      aEnded = true;
      break;
    }
    applied.push_back({own, remote});
  }
  peerThread.join();
  a->StopSync();
  ASSERT_FALSE(aEnded) << "A waited in vain";
  ASSERT_TRUE(peerDone) << "the peer waited in vain";
  ASSERT_EQ(applied.size(), static_cast<std::size_t>(kSteps));
  ASSERT_EQ(peerApplied.size(), static_cast<std::size_t>(kSteps));
  EXPECT_FALSE(a->PeerSendsOlderWords());
  for (int k = 2; k <= kSteps; ++k) {
    const DWORD f = static_cast<DWORD>(k - 1);  // the frame applied at step k
    const bool wasLost = std::find(lost.begin(), lost.end(), f) != lost.end();
    ASSERT_EQ(applied[k - 1].first, Word(2, k - 1)) << "step " << k;
    ASSERT_EQ(applied[k - 1].second, peerWord(wasLost ? k : k - 1)) << "step " << k;
    // The peer gets every one of A's words in its place.
    ASSERT_EQ(peerApplied[k - 1].second, Word(2, k - 1)) << "step " << k;
    ASSERT_EQ(peerApplied[k - 1].first, peerWord(k - 1)) << "step " << k;
  }
  for (DWORD f : lost) {
    char line[160];
    std::snprintf(line, sizeof line, "ネット管理クラス：受信：フレーム %lu の入力は失われたため、フレーム %lu の入力で代えます。\n",
                  static_cast<unsigned long>(f), static_cast<unsigned long>(f + 1));
    EXPECT_TRUE(log.Contains(line)) << f;
  }
  EXPECT_FALSE(log.Contains("同期に失敗")) << "no time-out";
}

TEST_F(NetLoopback, SixHundredStepsWithTenPercentOfInputsDroppedEndAlike) {
  Link(2);
  std::mt19937 random(600);
  platform::SetSendFilter([&random](const BYTE* data, int length, USHORT) {
    if (length >= 1 && data[0] == kLobbyInput && random() % 10 == 0) return platform::SendAction::kDrop;
    return platform::SendAction::kSend;
  });
  Run runA, runB;
  Play(600, runA, runB);
  platform::SetSendFilter(nullptr);
  EXPECT_FALSE(runA.ended);
  EXPECT_FALSE(runB.ended);
  ASSERT_EQ(runA.pairs.size(), 600u);
  EXPECT_EQ(runA.pairs, runB.pairs);
}

TEST_F(NetLoopback, ASilentPeerEndsTheBattleThroughTheTimeOut) {
  // A's frame step gives up first; B's sender is never signalled again.
  timing.syncWaitMs = 300;
  a->SetTiming(timing);
  timing.sendWaitMs = 300;
  b->SetTiming(timing);
  Link(2);
  std::int32_t own, remote;
  // The first d steps need no remote input; the next one waits in vain.
  EXPECT_EQ(a->ExchangeInput(1, &own, &remote), S_OK);
  EXPECT_EQ(a->ExchangeInput(2, &own, &remote), S_OK);
  EXPECT_EQ(a->ExchangeInput(3, &own, &remote), 1);
  a->StopSync();
  EXPECT_EQ(a->battleActive, 0);
  // B's sender was never signalled: it gives up by itself and says so once.
  ASSERT_TRUE(WaitFor([&] { return b->battleActive == 0; }, 2000));
  EXPECT_EQ(b->TakeSyncLost(), 1);
  EXPECT_EQ(b->TakeSyncLost(), 0);
  EXPECT_EQ(a->TakeSyncLost(), 0);
  EXPECT_TRUE(log.Contains("タイムアウトしました"));
  // A stop clears a loss nobody took yet.
  b->syncLost = 1;
  b->StopSync();
  EXPECT_EQ(b->TakeSyncLost(), 0);
}

TEST_F(NetLoopback, InputsSentBeforeTheOwnStartCountForTheBattle) {
  for (int delay : {1, 3}) {
    SCOPED_TRACE(delay);
    Link(delay, false);
    // B starts first and sends its first steps before A has started.
    ASSERT_EQ(b->StartSync(), S_OK);
    std::vector<std::pair<std::int32_t, std::int32_t>> bPairs;
    for (int k = 1; k <= delay; ++k) {
      std::int32_t own = 0, remote = 0;
      ASSERT_EQ(b->ExchangeInput(Word(1, k), &own, &remote), S_OK);
      bPairs.push_back({own, remote});
    }
    ASSERT_TRUE(WaitFor([&] { return b->sendCount == 0; }));
    Sleep(50);  // the datagrams are at A now
    ASSERT_EQ(a->StartSync(), S_OK);
    Run runA, runB;
    std::thread ta([&] {
      for (int k = 1; k <= 20; ++k) {
        std::int32_t own = 0, remote = 0;
        if (a->ExchangeInput(Word(2, k), &own, &remote) != S_OK) {
          runA.ended = true;
          return;
        }
        runA.pairs.push_back({remote, own});
      }
    });
    std::thread tb([&] {
      for (int k = delay + 1; k <= 20; ++k) {
        std::int32_t own = 0, remote = 0;
        if (b->ExchangeInput(Word(1, k), &own, &remote) != S_OK) {
          runB.ended = true;
          return;
        }
        bPairs.push_back({own, remote});
      }
    });
    ta.join();
    tb.join();
    EXPECT_FALSE(runA.ended || runB.ended);
    ASSERT_EQ(runA.pairs.size(), bPairs.size());
    EXPECT_EQ(runA.pairs, bPairs);
    EXPECT_NE(runA.pairs.back().first, 0) << "B's words reach A";
    EXPECT_NE(runA.pairs.back().second, 0);
    a->StopSync();
    b->StopSync();
  }
}

TEST_F(NetLoopback, ANewBattleRightAfterAStopIsNotEndedByTheOldSender) {
  Link(1);
  a->StopSync();
  b->StopSync();
  ASSERT_EQ(a->StartSync(), S_OK);
  ASSERT_EQ(b->StartSync(), S_OK);
  Sleep(50);
  EXPECT_EQ(a->battleActive, 1);
  EXPECT_EQ(b->battleActive, 1);
  Run runA, runB;
  Play(30, runA, runB);
  EXPECT_FALSE(runA.ended || runB.ended);
  EXPECT_EQ(runA.pairs, runB.pairs);
}

TEST_F(NetLoopback, AHostileThirdSocketChangesNothingAndCrashesNothing) {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 0), &data);
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in any = vq::test::LoopbackAddress(0);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
  sockaddr_in toA = vq::test::LoopbackAddress(ports[0]);
  auto send = [&](const std::vector<BYTE>& d) {
    sendto(s, reinterpret_cast<const char*>(d.data()), static_cast<int>(d.size()), 0,
           reinterpret_cast<sockaddr*>(&toA), sizeof toA);
  };
  const int settings[4] = {2, 1, 2, 0};
  a->OpenLobby(settings);
  b->OpenLobby(settings);
  a->SendChallenge(0);
  a->own.state = 2;
  ASSERT_TRUE(WaitFor([&] { return b->challengeReceived == 1; }));

  BYTE out[kNetPacketSize];
  send({});
  send(std::vector<BYTE>(out, out + EncodeLobbySettings(out, kLobbyAccept, LobbySettings{{1, 1, 2, 0}})));
  send({kLobbyAck});
  send({kLobbyRefuse});
  send({kLobbyBusy});
  send(std::vector<BYTE>(out, out + EncodeLobbyInput(out, LobbyInput{1, {0x0F, 0, 0, 0, 0}})));
  std::vector<BYTE> huge(18 + 900, 'x');
  huge[0] = kLobbyStatus;
  huge[10] = 0x84;  // N = 900 - M
  huge[11] = 0x03;
  huge[14] = 0;
  send(huge);
  send(std::vector<BYTE>(2000, kLobbyStatus));  // longer than any message
  for (int t = 0; t < 256; ++t) send({static_cast<BYTE>(t), 0xFF, 0xFF, 0xFF, 0xFF});
  // Until A has taken all of it: A answers in order, so its status reply to
  // a query from a socket of its own comes after the burst. Asked again while
  // none comes: on a busy machine the burst may fill A's socket buffer, and
  // what does not fit is lost, the query and B's coming accept alike.
  SOCKET marker = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in markerAt = vq::test::LoopbackAddress(0);
  ASSERT_EQ(bind(marker, reinterpret_cast<sockaddr*>(&markerAt), sizeof markerAt), 0);
  WSAEVENT markerEvent = WSACreateEvent();
  WSAEventSelect(marker, markerEvent, FD_READ);  // non-blocking
  bool drained = false;
  for (int ask = 0; ask < 100 && !drained; ++ask) {
    const BYTE query = kLobbyStatusQuery;
    sendto(marker, reinterpret_cast<const char*>(&query), 1, 0, reinterpret_cast<sockaddr*>(&toA), sizeof toA);
    drained = WaitFor([&] {
      char reply[kNetPacketSize];
      return recvfrom(marker, reply, sizeof reply, 0, nullptr, nullptr) > 0 && reply[0] == kLobbyStatus;
    }, 100);
  }
  closesocket(marker);
  WSACloseEvent(markerEvent);
  ASSERT_TRUE(drained) << "A answers after the burst";
  EXPECT_EQ(a->replyType, 0);
  EXPECT_EQ(a->linkState, 0);
  EXPECT_EQ(a->challengeReceived, 0);
  EXPECT_STREQ(a->peers[0].name, "");

  // A's receive thread is alive and the real exchange still completes.
  ASSERT_EQ(b->AnswerChallenge(1), S_OK);
  ASSERT_TRUE(WaitFor([&] { return a->replyType == kLobbyAccept; }));
  ASSERT_EQ(a->StartSync(), S_OK);
  ASSERT_EQ(b->StartSync(), S_OK);

  // Forged inputs during the battle, from the stranger, with many frame numbers.
  std::atomic<bool> stop{false};
  std::thread forger([&] {
    DWORD frame = 1;
    while (!stop) {
      send(std::vector<BYTE>(out, out + EncodeLobbyInput(out, LobbyInput{frame, {0x7FFF, 0x7FFF, 0, 0, 0}})));
      frame = frame * 3 + 1;
      Sleep(1);
    }
  });
  Run runA, runB;
  Play(60, runA, runB);
  stop = true;
  forger.join();
  EXPECT_FALSE(runA.ended || runB.ended);
  EXPECT_EQ(runA.pairs, runB.pairs);
  for (auto& p : runA.pairs) EXPECT_NE(p.first, 0x7FFF);
  closesocket(s);
  WSACleanup();
}

TEST_F(NetLoopback, ReceiveErrorsDoNotEndTheReceiveThread) {
  platform::SocketFault f;
  f.recvError = WSAENETDOWN;
  f.recvErrorCount = 20;
  platform::SetSocketFault(f);
  // Until the receive thread has met them, however late it runs.
  EXPECT_TRUE(WaitFor([&] { return log.Contains("データの受信に失敗しました"); }, 10000));
  platform::ClearSocketFaults();
  const int settings[4] = {1, 1, 2, 0};
  b->OpenLobby(settings);
  ASSERT_EQ(a->StartQuery(), S_OK);
  ASSERT_TRUE(WaitFor([&] { return a->peers[0].state == 1; }));
  EXPECT_TRUE(log.Contains("データの受信に失敗しました"));
}

TEST_F(NetLoopback, ReadingNetTxtAgainReopensTheSocket) {
  int before = platform::OpenSocketCount();
  // An edited file with a line that is no address: skipped, and said so.
  nettest::WriteNetTxt(dir.File("b.txt"), "Bobby", ports[1], "again", {{ports[0], " alice's line"}});
  {
    std::ofstream extra(dir.File("b.txt"), std::ios::app);
    extra << "localhost:1234 not an address\n";
  }
  ASSERT_EQ(b->ReadNetInfo(), S_OK);
  EXPECT_STREQ(b->own.name, "Bobby");
  EXPECT_EQ(b->peerCount, 1u);
  EXPECT_TRUE(log.Contains("読み飛ばしました（6行目）"));
  EXPECT_EQ(platform::OpenSocketCount(), before);
  const int settings[4] = {1, 1, 2, 0};
  b->OpenLobby(settings);
  ASSERT_EQ(a->StartQuery(), S_OK);
  ASSERT_TRUE(WaitFor([&] { return a->peers[0].state == 1; }));
}

TEST_F(NetLoopback, ANetTxtThatCannotBeUsedKeepsTheWorkingSocket) {
  const int settings[4] = {1, 1, 2, 0};
  b->OpenLobby(settings);
  // A port that is taken (A's): the new socket cannot be bound.
  nettest::WriteNetTxt(dir.File("b.txt"), "Bobby", ports[0], "moved", {{ports[0], " alice's line"}});
  EXPECT_EQ(b->ReadNetInfo(), E_FAIL);
  EXPECT_TRUE(log.Contains("Bindに失敗しました"));
  EXPECT_TRUE(log.Contains("以前の設定のまま続けます"));
  // A file that is not understood at all.
  std::ofstream(dir.File("b.txt"), std::ios::trunc) << "NAME=Bobby\n";
  EXPECT_EQ(b->ReadNetInfo(), E_FAIL);
  EXPECT_TRUE(log.Contains("（待ち受けポート）"));
  // B still answers on its old port with its old name.
  EXPECT_TRUE(b->HasSocket());
  EXPECT_STREQ(b->own.name, "Bob");
  EXPECT_EQ(b->own.port, ports[1]);
  ASSERT_EQ(a->StartQuery(), S_OK);
  ASSERT_TRUE(WaitFor([&] { return a->peers[0].state == 1; }));
  EXPECT_STREQ(a->peers[0].name, "Bob");
}

TEST_F(NetLoopback, ANewPortInNetTxtMovesTheSocket) {
  nettest::WriteNetTxt(dir.File("b.txt"), "Bob", ports[2], "moved", {{ports[0], " alice's line"}});
  ASSERT_EQ(b->ReadNetInfo(), S_OK);
  EXPECT_EQ(b->own.port, ports[2]);
  // A lists the new port as its second peer.
  const int settings[4] = {1, 1, 2, 0};
  b->OpenLobby(settings);
  ASSERT_EQ(a->StartQuery(), S_OK);
  ASSERT_TRUE(WaitFor([&] { return a->peers[1].state == 1; }));
  EXPECT_EQ(a->peers[0].state, 0) << "nothing listens on the old port";
}

TEST_F(NetLoopback, HeaderLinesAloneGiveNoPeersAndAnOpenSocket) {
  nettest::WriteNetTxt(dir.File("c.txt"), "", ports[2], "", {});
  auto c = Make("c.txt");
  EXPECT_EQ(c->peerCount, 0u);
  EXPECT_STREQ(c->own.name, "(unknown)");
  EXPECT_NE(c->socket_, INVALID_SOCKET);
  EXPECT_EQ(c->SendChallenge(0), E_FAIL);
}

TEST_F(NetLoopback, StartUpFailures) {
  {
    platform::SocketFault f;
    f.failStartup = true;
    platform::SetSocketFault(f);
    Make("a.txt", E_FAIL);
    EXPECT_TRUE(log.Contains("WinSockの初期化に失敗しました"));
    f = platform::SocketFault{};
    f.startupVersion = MAKEWORD(1, 1);
    platform::SetSocketFault(f);
    Make("a.txt", E_FAIL);
    EXPECT_TRUE(log.Contains("該当バージョンのWinSockが存在しません"));
    platform::ClearSocketFaults();
  }
  platform::SetThreadStartFault({0, 1});
  Make("a.txt", E_FAIL);
  EXPECT_TRUE(log.Contains("スレッド管理用スレッドの作成に失敗しました"));
  nettest::WriteNetTxt(dir.File("c.txt"), "Carol", ports[2], "", {});
  platform::SetThreadStartFault({1, 1});
  Make("c.txt", E_FAIL);
  EXPECT_TRUE(log.Contains("受信スレッドの作成に失敗しました"));
  platform::ClearThreadFaults();
  // The port is A's already: the manager starts with networking off, the
  // file as read.
  {
    auto offline = Make("a.txt", S_FALSE);
    EXPECT_TRUE(log.Contains("Bindに失敗しました"));
    EXPECT_TRUE(log.Contains("環境情報の読み込みに失敗しました"));
    EXPECT_TRUE(log.Contains("が使用中のため、ネット対戦なしで始めます"));
    EXPECT_FALSE(offline->HasSocket());
    EXPECT_EQ(offline->UnboundPort(), ports[0]);
    EXPECT_TRUE(offline->PortInUse());
    EXPECT_STREQ(offline->own.name, "Alice");
    EXPECT_EQ(offline->peerCount, 2u);
    // Once the port is free the lobby's reading binds it.
    a.reset();
    ASSERT_EQ(offline->ReadNetInfo(), S_OK);
    EXPECT_TRUE(offline->HasSocket());
    EXPECT_EQ(offline->UnboundPort(), 0);
  }

  Make("missing.txt", E_FAIL);
  EXPECT_TRUE(log.Contains("ファイルのオープンに失敗しました"));
}

TEST_F(NetLoopback, SendThreadStartFailureLeavesNoBattle) {
  platform::SetThreadStartFault({0, 1});
  EXPECT_EQ(a->StartSync(), E_FAIL);
  platform::ClearThreadFaults();
  EXPECT_EQ(a->battleActive, 0);
  EXPECT_TRUE(log.Contains("同期用スレッド（送信）の作成に失敗しました"));
}

}  // namespace
