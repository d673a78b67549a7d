// The receive dispatcher of the network manager, fed datagrams directly:
// each message type in each state, from the right and the wrong sender.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/mmtime.h"
#include "tests/support/log_capture.h"
#include "virelquand4/game/net/manage_net.h"

using namespace vq4;

namespace {

sockaddr_in Address(int a, int b, int c, int d, int port) {
  sockaddr_in s;
  std::memset(&s, 0, sizeof s);
  s.sin_family = AF_INET;
  s.sin_port = htons(static_cast<USHORT>(port));
  s.sin_addr.S_un.S_un_b = {static_cast<UCHAR>(a), static_cast<UCHAR>(b), static_cast<UCHAR>(c),
                            static_cast<UCHAR>(d)};
  return s;
}

struct Sent {
  sockaddr_in to;
  std::vector<BYTE> data;
};

class Recorder : public INetTransport {
 public:
  HRESULT Send(const NetPacket& packet) override {
    sent.push_back({packet.address, std::vector<BYTE>(packet.outData, packet.outData + packet.outLength)});
    if (onSend) onSend(sent.back());
    return S_OK;
  }
  std::vector<Sent> sent;
  std::function<void(const Sent&)> onSend;
};

const sockaddr_in kPeerB = Address(10, 0, 0, 2, 12001);
const sockaddr_in kPeerC = Address(10, 0, 0, 3, 12002);
const sockaddr_in kStranger = Address(10, 0, 0, 9, 40000);

class NetDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    net = std::make_unique<CManageNet>();
    NetInfo info{};
    std::strcpy(info.name, "Me");
    std::strcpy(info.comment, "my comment");
    info.port = 12000;
    info.peers.push_back(NetInfoPeer{{10, 0, 0, 2}, 12001, " b"});
    info.peers.push_back(NetInfoPeer{{10, 0, 0, 3}, 12002, " c"});
    net->ApplyNetInfo(info);
    net->SetTransport(&recorder);
    NetTiming t;
    t.ackWaitMs = 50;
    net->SetTiming(t);
  }

  void Feed(const std::vector<BYTE>& data, const sockaddr_in& from) {
    net->Dispatch(data.data(), static_cast<int>(data.size()), from);
  }
  void FeedType(BYTE type, const sockaddr_in& from) { Feed({type}, from); }
  void FeedSettings(BYTE type, LobbySettings s, const sockaddr_in& from) {
    BYTE out[kNetPacketSize];
    int n = EncodeLobbySettings(out, type, s);
    Feed(std::vector<BYTE>(out, out + n), from);
  }
  std::vector<BYTE> Status(int state, int edition, int port, const char* name, const char* comment) {
    BYTE out[kNetPacketSize];
    int n = EncodeLobbyStatus(out, state, edition, port, name, comment);
    return std::vector<BYTE>(out, out + n);
  }
  std::vector<BYTE> Challenge(const char* name) {
    BYTE out[kNetPacketSize];
    int n = EncodeLobbyChallenge(out, 1, kNetEditionCode, name, "let's go");
    return std::vector<BYTE>(out, out + n);
  }
  void OpenLobby() {
    const int settings[4] = {2, 1, 2, 0};
    net->OpenLobby(settings);
  }

  Recorder recorder;
  std::unique_ptr<CManageNet> net;
};

TEST_F(NetDispatch, StatusQueryIsAnsweredOnlyWhileTheLobbyIsOpenAndAtMostTwicePerSecond) {
  FeedType(kLobbyStatusQuery, kPeerB);
  EXPECT_TRUE(recorder.sent.empty());
  OpenLobby();
  FeedType(kLobbyStatusQuery, kPeerB);
  ASSERT_EQ(recorder.sent.size(), 1u);
  LobbyStatus s;
  ASSERT_TRUE(DecodeLobbyStatus(recorder.sent[0].data.data(), static_cast<int>(recorder.sent[0].data.size()), s));
  EXPECT_EQ(s.state, 1);
  EXPECT_EQ(s.port, 12000);
  EXPECT_STREQ(s.name, "Me");
  EXPECT_STREQ(s.comment, "my comment");
  EXPECT_EQ(recorder.sent[0].to.sin_port, kPeerB.sin_port);
  // The same peer asking again at once (it entered its lobby right after its
  // round) is answered; a flood from it gets nothing more; another sender does.
  FeedType(kLobbyStatusQuery, kPeerB);
  EXPECT_EQ(recorder.sent.size(), 2u);
  for (int i = 0; i < 50; ++i) FeedType(kLobbyStatusQuery, kPeerB);
  EXPECT_EQ(recorder.sent.size(), 2u);
  FeedType(kLobbyStatusQuery, kPeerC);
  EXPECT_EQ(recorder.sent.size(), 3u);
  NetTiming t = net->Timing();
  t.statusReplyIntervalMs = 0;
  net->SetTiming(t);
  FeedType(kLobbyStatusQuery, kPeerB);
  EXPECT_EQ(recorder.sent.size(), 4u);
}

// A peer's queries come on its round every 4 seconds and once more when its
// player enters the lobby (a new round at once). Each of those is answered
// however they fall; only more than that within a second goes unanswered.
struct QueryPace {
  const char* what;
  std::vector<DWORD> times;    // ms at which the peer asks
  std::vector<bool> answered;  // whether each gets a status
};

class NetDispatchPace : public NetDispatch, public testing::WithParamInterface<QueryPace> {};

TEST_P(NetDispatchPace, APeerAskingAtTheProtocolsPaceIsAlwaysAnswered) {
  const QueryPace& c = GetParam();
  platform::DrivenClock clock(100000);
  platform::SetClockSource(&clock);
  OpenLobby();
  for (std::size_t i = 0; i < c.times.size(); ++i) {
    clock.Set(100000 + c.times[i]);
    const std::size_t before = recorder.sent.size();
    FeedType(kLobbyStatusQuery, kPeerB);
    EXPECT_EQ(recorder.sent.size() > before, c.answered[i]) << c.what << ", ask " << i << " at " << c.times[i];
  }
  platform::SetClockSource(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Paces, NetDispatchPace,
    testing::Values(QueryPace{"rounds", {0, 4000, 8000, 12000, 16000}, {true, true, true, true, true}},
                    QueryPace{"a round and the lobby entered at once", {0, 5, 4005, 8005}, {true, true, true, true}},
                    QueryPace{"the lobby entered just before a round", {0, 3990, 4000, 7990, 8000},
                              {true, true, true, true, true}},
                    QueryPace{"entered twice in a row, then rounds", {0, 300, 4300, 4310, 8310},
                              {true, true, true, true, true}},
                    QueryPace{"a flood", {0, 1, 2, 3, 999, 1000, 1001}, {true, true, false, false, false, true, true}}));

// The lobby screen copies names and comments while the receive thread writes
// them: every copy is one whole status, never half of one and half of the next.
TEST_F(NetDispatch, PeerViewsAreWholeWhileStatusMessagesArrive) {
  const std::vector<BYTE> first = Status(1, kNetEditionCode, 12001, "AAAAAAAAAAAAAAAAAAA", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
  const std::vector<BYTE> second = Status(2, kNetEditionCode, 12001, "B", "b");
  std::atomic<bool> stop{false};
  std::thread receiver([&] {
    for (int i = 0; !stop; ++i) Feed(i % 2 ? second : first, kPeerB);
  });
  // On a busy machine the receiving thread may start late: the reading
  // begins once its first status is in.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (NetPeerView view; net->GetPeerView(0, &view) && view.name[0] == '\0';) {
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::yield();
  }
  // The first copy that is not whole, if any (the thread is joined before
  // anything is reported).
  std::string broken;
  int whole = 0;
  for (int i = 0; i < 20000 && broken.empty(); ++i) {
    NetPeerView view;
    if (!net->GetPeerView(0, &view)) {
      broken = "no view of the peer";
      break;
    }
    const std::string name(view.name, strnlen(view.name, sizeof view.name));
    const std::string comment(view.comment, strnlen(view.comment, sizeof view.comment));
    if (name.size() >= sizeof view.name) broken = "a name without its terminator";
    if (name.empty()) continue;  // before the first status
    if (!(name == "AAAAAAAAAAAAAAAAAAA" && comment == std::string(49, 'a')) && !(name == "B" && comment == "b"))
      broken = name + " / " + comment;
    ++whole;
  }
  stop = true;
  receiver.join();
  EXPECT_EQ(broken, "");
  EXPECT_GT(whole, 0);
}

TEST_F(NetDispatch, StatusUpdatesTheListedPeerOfThatAddressAndPort) {
  Feed(Status(1, kNetEditionCode, 12001, "Bob", "hi"), kPeerB);
  EXPECT_EQ(net->peers[0].state, 1);
  EXPECT_STREQ(net->peers[0].name, "Bob");
  EXPECT_STREQ(net->peers[0].comment, "hi");
  EXPECT_EQ(net->listChanged, 1);

  net->listChanged = 0;
  // Listed address with another port, an unlisted address, a bad length: nothing.
  Feed(Status(2, kNetEditionCode, 12002, "X", "x"), kPeerB);
  Feed(Status(2, kNetEditionCode, 12001, "Y", "y"), kStranger);
  std::vector<BYTE> bad = Status(2, kNetEditionCode, 12001, "Zed", "z");
  bad.push_back(0);
  Feed(bad, kPeerB);
  EXPECT_EQ(net->peers[0].state, 1);
  EXPECT_STREQ(net->peers[0].name, "Bob");
  EXPECT_EQ(net->peers[1].state, 0);
  EXPECT_EQ(net->listChanged, 0);

  // Another edition: names kept, not challengeable. A state byte no lobby sends reads as unknown.
  Feed(Status(1, 3800, 12001, "Old", "older"), kPeerB);
  EXPECT_EQ(net->peers[0].state, 0);
  EXPECT_STREQ(net->peers[0].name, "Old");
  Feed(Status(7, kNetEditionCode, 12001, "Odd", ""), kPeerB);
  EXPECT_EQ(net->peers[0].state, 0);
  Feed(Status(2, kNetEditionCode, 12001, std::string(40, 'L').c_str(), ""), kPeerB);
  EXPECT_EQ(net->peers[0].state, 2);
  EXPECT_EQ(std::strlen(net->peers[0].name), 19u);
}

TEST_F(NetDispatch, ChallengeDependsOnLobbyAndOwnState) {
  Feed(Challenge("Bob"), kPeerB);
  EXPECT_EQ(net->challengeReceived, 0);
  EXPECT_TRUE(recorder.sent.empty());

  OpenLobby();
  net->own.state = 2;
  Feed(Challenge("Bob"), kPeerB);
  EXPECT_EQ(net->challengeReceived, 0);
  ASSERT_EQ(recorder.sent.size(), 1u);
  EXPECT_EQ(recorder.sent[0].data, std::vector<BYTE>{kLobbyBusy});

  net->own.state = 1;
  std::vector<BYTE> cut = Challenge("Bob");
  cut.pop_back();
  Feed(cut, kPeerB);
  EXPECT_EQ(net->challengeReceived, 0);

  Feed(Challenge("Bob"), kStranger);
  EXPECT_EQ(net->challengeReceived, 1);
  EXPECT_STREQ(net->opponent.name, "Bob");
  EXPECT_STREQ(net->opponent.comment, "let's go");
  EXPECT_EQ(net->opponent.packet.address.sin_port, kStranger.sin_port);

  // A second challenge before the player answered the first is told busy and
  // does not replace the challenger.
  Feed(Challenge("Carol"), kPeerC);
  EXPECT_STREQ(net->opponent.name, "Bob");
  EXPECT_EQ(recorder.sent.back().data, std::vector<BYTE>{kLobbyBusy});
}

TEST_F(NetDispatch, AcceptCountsOnlyForOurWaitingChallengeFromTheChallengedPeer) {
  // No challenge sent: nothing happens (no peer to dereference).
  FeedSettings(kLobbyAccept, LobbySettings{{2, 1, 2, 0}}, kPeerB);
  EXPECT_EQ(net->replyType, 0);
  EXPECT_EQ(net->linkState, 0);
  EXPECT_TRUE(recorder.sent.empty());

  ASSERT_EQ(net->SendChallenge(0), S_OK);
  ASSERT_EQ(recorder.sent.size(), 1u);
  LobbyChallenge c;
  ASSERT_TRUE(DecodeLobbyChallenge(recorder.sent[0].data.data(), static_cast<int>(recorder.sent[0].data.size()), c));
  EXPECT_STREQ(c.name, "Me");
  EXPECT_EQ(recorder.sent[0].to.sin_port, kPeerB.sin_port);

  FeedSettings(kLobbyAccept, LobbySettings{{2, 1, 2, 0}}, kPeerC);
  FeedSettings(kLobbyAccept, LobbySettings{{2, 1, 2, 0}}, Address(10, 0, 0, 2, 12009));
  Feed({kLobbyAccept, 2, 0, 0, 0}, kPeerB);
  EXPECT_EQ(net->replyType, 0);
  EXPECT_EQ(recorder.sent.size(), 1u);

  FeedSettings(kLobbyAccept, LobbySettings{{3, 2, 1, 3}}, kPeerB);
  EXPECT_EQ(net->replyType, kLobbyAccept);
  EXPECT_EQ(net->linkState, CManageNet::kLinkChallenger);
  EXPECT_EQ(net->agreedSettings.word[0], 3);
  EXPECT_EQ(net->agreedSettings.word[3], 3);
  EXPECT_EQ(net->InputDelay(), 3);
  EXPECT_STREQ(net->opponent.label, " b");
  ASSERT_EQ(recorder.sent.size(), 2u);
  EXPECT_EQ(recorder.sent[1].data, std::vector<BYTE>{kLobbyAck});

  // The challenge is answered; later accepts change nothing.
  FeedSettings(kLobbyAccept, LobbySettings{{5, 0, 1, 0}}, kPeerB);
  EXPECT_EQ(net->agreedSettings.word[0], 3);
  EXPECT_EQ(recorder.sent.size(), 2u);
}

struct BadSettingsCase {
  LobbySettings sent;
  LobbySettings agreed;
};

class NetDispatchBadSettings : public NetDispatch, public ::testing::WithParamInterface<BadSettingsCase> {};

TEST_P(NetDispatchBadSettings, AcceptWithSettingsOutOfRangeIsClampedAndAcknowledged) {
  vq::test::LogCapture log;
  net->peers[0].state = 1;
  net->SendChallenge(0);
  FeedSettings(kLobbyAccept, GetParam().sent, kPeerB);
  EXPECT_EQ(net->replyType, kLobbyAccept);
  EXPECT_EQ(net->linkState, CManageNet::kLinkChallenger);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(net->agreedSettings.word[i], GetParam().agreed.word[i]) << i;
  ASSERT_EQ(recorder.sent.size(), 2u);
  EXPECT_EQ(recorder.sent[1].data, std::vector<BYTE>{kLobbyAck});
  EXPECT_TRUE(log.Contains("範囲内に収めて受け入れます"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NetDispatchBadSettings,
    ::testing::Values(BadSettingsCase{{{0, 1, 2, 0}}, {{1, 1, 2, 0}}}, BadSettingsCase{{{6, 1, 2, 0}}, {{5, 1, 2, 0}}},
                      BadSettingsCase{{{-1, 1, 2, 0}}, {{1, 1, 2, 0}}}, BadSettingsCase{{{1, 3, 2, 0}}, {{1, 2, 2, 0}}},
                      BadSettingsCase{{{1, 1, 0, 0}}, {{1, 1, 1, 0}}}, BadSettingsCase{{{1, 1, 4, 0}}, {{1, 1, 3, 0}}},
                      BadSettingsCase{{{1, 1, 2, 4}}, {{1, 1, 2, 3}}}, BadSettingsCase{{{1, 1, 2, -1}}, {{1, 1, 2, 0}}},
                      BadSettingsCase{{{0x7FFFFFFF, 0, 1, 0}}, {{5, 0, 1, 0}}}));

TEST_F(NetDispatch, ChallengedSideClampsItsOwnSettingsAsThePeerDoes) {
  OpenLobby();
  net->Dispatch(Challenge("Bob").data(), static_cast<int>(Challenge("Bob").size()), kPeerB);
  net->ownSettings = LobbySettings{{9, -3, 7, 2}};
  recorder.onSend = [this](const Sent& s) {
    if (s.data[0] == kLobbyAccept) FeedType(kLobbyAck, kPeerB);
  };
  EXPECT_EQ(net->AnswerChallenge(1), S_OK);
  const LobbySettings want{{5, 0, 3, 2}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(net->agreedSettings.word[i], want.word[i]) << i;
}

TEST_F(NetDispatch, MalformedMessagesAreLoggedAndChangeNothing) {
  vq::test::LogCapture log;
  OpenLobby();
  net->peers[0].state = 1;
  Feed({kLobbyStatus, 1, 0, 0}, kPeerB);                   // shorter than its header
  Feed({kLobbyChallenge, 1, 0x40, 0x0F, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, kPeerB);  // negative length
  Feed({99, 1, 2, 3}, kStranger);                          // no such type
  EXPECT_EQ(net->peers[0].state, 1);
  EXPECT_EQ(net->challengeReceived, 0);
  EXPECT_TRUE(recorder.sent.empty());
  EXPECT_TRUE(log.Contains("不正なメッセージを破棄しました（種別 2、4 バイト、送信元 10.0.0.2:12001）"));
  EXPECT_TRUE(log.Contains("（種別 99、4 バイト、送信元 10.0.0.9:40000）"));
  EXPECT_TRUE(log.Contains("（種別 11、14 バイト"));
}

TEST_F(NetDispatch, WithdrawnChallengeIgnoresALateAccept) {
  net->peers[0].state = 1;
  net->SendChallenge(0);
  net->WithdrawChallenge();
  FeedSettings(kLobbyAccept, LobbySettings{{2, 1, 2, 0}}, kPeerB);
  EXPECT_EQ(net->replyType, 0);
  EXPECT_EQ(net->linkState, 0);
  EXPECT_EQ(recorder.sent.size(), 1u) << "only the challenge; no acknowledgement";
}

struct ReplyCase {
  BYTE type;
  int peerStateAfter;  // -1: unchanged
};

class NetDispatchReplies : public NetDispatch, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(NetDispatchReplies, OtherAnswersCountOnlyFromTheChallengedPeerWhileWaiting) {
  const ReplyCase& c = GetParam();
  net->peers[0].state = 1;
  FeedType(c.type, kPeerB);
  EXPECT_EQ(net->replyType, 0);  // no challenge sent
  net->SendChallenge(0);
  FeedType(c.type, kPeerC);
  FeedType(c.type, kStranger);
  EXPECT_EQ(net->replyType, 0);
  EXPECT_EQ(net->peers[0].state, 1);
  FeedType(c.type, kPeerB);
  EXPECT_EQ(net->replyType, c.type);
  EXPECT_EQ(net->peers[0].state, c.peerStateAfter < 0 ? 1 : c.peerStateAfter);
  EXPECT_EQ(net->linkState, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, NetDispatchReplies,
                         ::testing::Values(ReplyCase{kLobbyResult, -1}, ReplyCase{kLobbyRefuse, -1},
                                           ReplyCase{kLobbyBusy, 2}, ReplyCase{kLobbyFailure, 0}));

TEST_F(NetDispatch, AcknowledgementCountsOnlyWhileWaitingAndFromTheChallenger) {
  OpenLobby();
  FeedType(kLobbyAck, kPeerB);
  EXPECT_EQ(net->replyType, 0);
  EXPECT_EQ(net->linkState, 0);

  Feed(Challenge("Bob"), kPeerB);
  ASSERT_EQ(net->challengeReceived, 1);
  // The acknowledgement comes back while the accept is still being sent.
  recorder.onSend = [this](const Sent& s) {
    if (s.data[0] == kLobbyAccept) {
      FeedType(kLobbyAck, kStranger);
      FeedType(kLobbyAck, kPeerB);
    }
  };
  EXPECT_EQ(net->AnswerChallenge(1), S_OK);
  EXPECT_EQ(net->challengeReceived, 0);
  EXPECT_EQ(net->linkState, CManageNet::kLinkChallenged);
  EXPECT_EQ(net->agreedSettings.word[0], 2);
  LobbySettings sent;
  ASSERT_TRUE(DecodeLobbySettings(recorder.sent[0].data.data(), 17, sent));
  EXPECT_EQ(recorder.sent[0].data[0], kLobbyAccept);
  EXPECT_EQ(sent.word[0], 2);
  EXPECT_EQ(sent.word[2], 2);
}

TEST_F(NetDispatch, AcceptWithoutAcknowledgementTimesOutAndRefuseReturnsAtOnce) {
  OpenLobby();
  Feed(Challenge("Bob"), kPeerB);
  recorder.onSend = [this](const Sent&) { FeedType(kLobbyAck, kStranger); };
  EXPECT_EQ(net->AnswerChallenge(1), 1);
  EXPECT_EQ(net->linkState, 0);
  FeedType(kLobbyAck, kPeerB);  // too late: nobody waits any more
  EXPECT_EQ(net->linkState, 0);

  Feed(Challenge("Bob"), kPeerB);
  EXPECT_EQ(net->AnswerChallenge(0), S_OK);
  EXPECT_EQ(recorder.sent.back().data[0], kLobbyRefuse);
  EXPECT_EQ(recorder.sent.back().data.size(), 17u);
  EXPECT_EQ(net->challengeReceived, 0);
}

// The main thread waits for the acknowledgement by sleeping on the clock in
// poll steps, not by spinning: a driven clock that nobody else moves still
// reaches the time-out through those sleeps.
TEST_F(NetDispatch, AcceptWaitsForTheAcknowledgementBySleeping) {
  OpenLobby();
  Feed(Challenge("Bob"), kPeerB);
  platform::DrivenClock clock(1000);
  platform::SetClockSource(&clock);
  // Only a safety net for a wait that never sleeps: it ends the wait late.
  std::atomic<bool> done{false};
  std::thread nudge([&] {
    for (int i = 0; i < 2000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!done) clock.Advance(60000);
  });
  const HRESULT result = net->AnswerChallenge(1);
  done = true;
  nudge.join();
  platform::SetClockSource(nullptr);
  EXPECT_EQ(result, 1);
  EXPECT_GE(clock.Sleeps(), 1);
  EXPECT_EQ(clock.NowMs(), 1000u + net->Timing().ackWaitMs);
}

TEST_F(NetDispatch, SendChallengeChecksTheIndex) {
  EXPECT_EQ(net->SendChallenge(2), E_FAIL);
  EXPECT_EQ(net->SendChallenge(0xFFFFFFFFu), E_FAIL);
  EXPECT_TRUE(recorder.sent.empty());
}

// Lock-step input messages, with the battle fields set as StartSync leaves them.
class NetDispatchInput : public NetDispatch {
 protected:
  void Battle(int delay) {
    net->opponent.packet.address = kPeerB;
    net->agreedSettings = LobbySettings{{delay, 1, 2, 0}};
    net->battleActive = 1;
    net->waiting = 1;
  }
  void Input(DWORD frame, std::vector<std::int32_t> words, const sockaddr_in& from = kPeerB) {
    LobbyInput in{frame, {0, 0, 0, 0, 0}};
    for (std::size_t i = 0; i < words.size(); ++i) in.words[i] = words[i];
    BYTE out[kNetPacketSize];
    int n = EncodeLobbyInput(out, in);
    Feed(std::vector<BYTE>(out, out + n), from);
  }
};

TEST_F(NetDispatchInput, InputsCountOnlyInBattleFromTheOpponent) {
  net->opponent.packet.address = kPeerB;
  net->waiting = 1;
  Input(1, {0x11});
  EXPECT_EQ(net->remoteFrame, 0u);
  Battle(1);
  Input(1, {0x11}, kStranger);
  Input(1, {0x11}, Address(10, 0, 0, 2, 12002));
  EXPECT_EQ(net->waiting, 1);
  Input(1, {0x11});
  EXPECT_EQ(net->waiting, 0);
  EXPECT_EQ(net->remoteInput, 0x11);
  EXPECT_EQ(net->remoteFrame, 1u);
}

TEST_F(NetDispatchInput, OldRepeatedAndForgedFarFramesAreDropped) {
  Battle(1);
  for (DWORD f = 1; f <= 7; ++f) {
    net->waiting = 1;
    Input(f, {static_cast<std::int32_t>(f)});
    ASSERT_EQ(net->remoteFrame, f);
  }
  net->waiting = 1;
  Input(5, {0x55});
  Input(7, {0x77});
  EXPECT_EQ(net->waiting, 1);
  EXPECT_EQ(net->remoteInput, 7);
  // One forged frame far ahead must not block the real next frame.
  Input(0xFFFFFFF0u, {0x99});
  Input(7 + 1 + CManageNet::kInputWindow, {0x99});
  Input(8, {0x88});
  EXPECT_EQ(net->waiting, 0);
  EXPECT_EQ(net->remoteInput, 0x88);
  EXPECT_EQ(net->remoteFrame, 8u);
}

TEST_F(NetDispatchInput, AMessageThatSkipsAheadFillsTheLostFramesFromItsOlderWords) {
  Battle(3);
  // Frames 1 and 2 were lost; frame 3 carries words 3, 2, 1.
  Input(3, {0x30, 0x20, 0x10});
  EXPECT_EQ(net->remoteFrame, 1u);
  EXPECT_EQ(net->remoteInput, 0x10);
  EXPECT_EQ(net->waiting, 0);
  net->waiting = 1;
  EXPECT_TRUE(net->DeliverNextInput());
  EXPECT_EQ(net->remoteInput, 0x20);
  net->waiting = 1;
  EXPECT_TRUE(net->DeliverNextInput());
  EXPECT_EQ(net->remoteInput, 0x30);
  net->waiting = 1;
  EXPECT_FALSE(net->DeliverNextInput());
  EXPECT_EQ(net->remoteFrame, 3u);
}

TEST_F(NetDispatchInput, AtDelayOneTheOlderWordsFillLostFramesToo) {
  Battle(1);
  // Frames 1 and 2 were lost; frame 3 carries 3, 2, 1 and two words of frames
  // before the first.
  Input(3, {0x30, 0x20, 0x10, 0x7F, 0x7F});
  EXPECT_EQ(net->remoteFrame, 1u);
  EXPECT_EQ(net->remoteInput, 0x10);
  for (std::int32_t word : {0x20, 0x30}) {
    net->waiting = 1;
    EXPECT_TRUE(net->DeliverNextInput());
    EXPECT_EQ(net->remoteInput, word);
  }
  net->waiting = 1;
  EXPECT_FALSE(net->DeliverNextInput());
  EXPECT_TRUE(net->PeerSendsOlderWords());
}

TEST_F(NetDispatchInput, AFrameNoMessageCarriesAnyMoreIsNeverSkipped) {
  Battle(1);
  // Frames 1 and 2 lost, and frame 8 carries only 8 to 4: the gap stays.
  Input(8, {8, 7, 6, 5, 4});
  EXPECT_EQ(net->waiting, 1);
  EXPECT_EQ(net->remoteFrame, 0u);
  EXPECT_FALSE(net->DeliverNextInput());
  // A repeat of frame 3 fills 3, 2 and 1, and the rest follows in order.
  Input(3, {3, 2, 1});
  for (DWORD f = 1; f <= 8; ++f) {
    EXPECT_EQ(net->remoteFrame, f);
    EXPECT_EQ(net->remoteInput, static_cast<std::int32_t>(f));
    net->waiting = 1;
    net->DeliverNextInput();
  }
  EXPECT_EQ(net->remoteFrame, 8u);
}

// A peer that fills only the first d words sends 0 for the older ones; a
// frame it already sent shows that, and its older words then fill nothing.
TEST_F(NetDispatchInput, APeerThatSendsZerosForOlderWordsIsNotBelieved) {
  Battle(1);
  Input(1, {0x11});
  ASSERT_EQ(net->remoteFrame, 1u);
  net->waiting = 1;
  Input(2, {0x22, 0});
  EXPECT_FALSE(net->PeerSendsOlderWords());
  EXPECT_EQ(net->remoteFrame, 2u);
  // Frames 3 and 4 lost: frame 5's zeros do not stand in for them.
  net->waiting = 1;
  Input(5, {0x55, 0, 0, 0, 0});
  EXPECT_EQ(net->remoteFrame, 2u);
  EXPECT_EQ(net->waiting, 1);
  Input(3, {0x33, 0});
  Input(4, {0x44, 0});
  for (std::int32_t word : {0x33, 0x44, 0x55}) {
    EXPECT_EQ(net->remoteInput, word);
    net->waiting = 1;
    net->DeliverNextInput();
  }
  // A new battle believes the next peer again.
  net->StopSync();
  ASSERT_EQ(net->StartSync(), S_OK);
  EXPECT_TRUE(net->PeerSendsOlderWords());
  net->StopSync();
}

// With such a peer a frame whose three copies were all lost never comes
// again: after a few re-send intervals the next frame's word stands in for
// it, the log names both frames, and the frames after it keep their places.
// A peer that fills its older words is waited for as long as it takes.
TEST_F(NetDispatchInput, ALostFrameOfAPeerWithoutOlderWordsIsStoodInForByTheNext) {
  vq::test::LogCapture log;
  platform::DrivenClock clock(1000);
  platform::SetClockSource(&clock);
  struct RealClockAgain {
    ~RealClockAgain() { platform::SetClockSource(nullptr); }
  } realClockAgain;
  const DWORD wait = CManageNet::kRepairWaitResends * net->Timing().inputResendMs;
  for (const bool fillsOlderWords : {false, true}) {
    SCOPED_TRACE(fillsOlderWords ? "a peer that fills its older words" : "a peer that sends zeros");
    net->StopSync();
    ASSERT_EQ(net->StartSync(), S_OK);
    Battle(1);
    log.Clear();
    Input(1, {0x11});
    net->waiting = 1;
    Input(2, {0x22, fillsOlderWords ? 0x11 : 0});
    ASSERT_EQ(net->remoteFrame, 2u);
    EXPECT_EQ(net->PeerSendsOlderWords(), fillsOlderWords);
    // Frame 3 is lost whole; frame 4 comes, its older word 0.
    net->waiting = 1;
    Input(4, {0x44, 0});
    if (fillsOlderWords) {
      // Its older word repairs frame 3 at once (0, as it was sent).
      EXPECT_EQ(net->remoteFrame, 3u);
      EXPECT_EQ(net->remoteInput, 0);
      EXPECT_TRUE(log.Lines().empty());
      continue;
    }
    EXPECT_FALSE(net->DeliverNextInput());
    clock.Advance(wait - 1);
    EXPECT_FALSE(net->DeliverNextInput());
    EXPECT_EQ(net->remoteFrame, 2u);
    EXPECT_EQ(net->waiting, 1);
    clock.Advance(1);
    ASSERT_TRUE(net->DeliverNextInput());
    EXPECT_EQ(net->remoteFrame, 3u);
    EXPECT_EQ(net->remoteInput, 0x44);
    EXPECT_EQ(net->waiting, 0);
    EXPECT_TRUE(log.Has("ネット管理クラス：受信：フレーム 3 の入力は失われたため、フレーム 4 の入力で代えます。\n", 0));
    // Frame 4 is still frame 4's, at once.
    net->waiting = 1;
    ASSERT_TRUE(net->DeliverNextInput());
    EXPECT_EQ(net->remoteFrame, 4u);
    EXPECT_EQ(net->remoteInput, 0x44);
    // Nothing newer: the next frame is waited for however long it takes.
    net->waiting = 1;
    clock.Advance(10 * wait);
    EXPECT_FALSE(net->DeliverNextInput());
    EXPECT_FALSE(net->DeliverNextInput());
    EXPECT_EQ(net->remoteFrame, 4u);
  }
  net->StopSync();
}

// What the send thread sends after each step: the step's frame and the own
// words of that frame and the four before it, at every delay.
TEST_F(NetDispatchInput, EachMessageCarriesTheFourInputsBeforeItsOwnAtEveryDelay) {
  for (int d = 1; d <= 5; ++d) {
    SCOPED_TRACE(d);
    Battle(d);
    for (auto& w : net->localInputs) w = 0;
    net->localFrame = 0;
    for (std::int32_t k = 1; k <= 7; ++k) {
      net->waiting = 0;
      net->sendCount = 0;
      std::int32_t own = -1, remote = -1;
      ASSERT_EQ(net->ExchangeInput(k, &own, &remote), S_OK);
      EXPECT_EQ(own, k > d ? k - d : 0);
    }
    const LobbyInput latest = net->LatestInput();
    EXPECT_EQ(latest.frame, 7u);
    for (int i = 0; i < kNetInputWords; ++i) EXPECT_EQ(latest.words[i], 7 - i);
  }
}

TEST_F(NetDispatchInput, DelayFromThePeerNeverIndexesPastFiveWords) {
  Battle(0x7FFFFFFF);
  EXPECT_EQ(net->InputDelay(), 5);
  Input(5, {5, 4, 3, 2, 1});
  for (int f = 1; f <= 5; ++f) {
    EXPECT_EQ(net->remoteInput, f);
    net->waiting = 1;
    net->DeliverNextInput();
  }
  net->agreedSettings.word[0] = -3;
  EXPECT_EQ(net->InputDelay(), 1);
}

TEST_F(NetDispatch, EmptyUnknownAndTruncatedDatagramsChangeNothing) {
  OpenLobby();
  net->SendChallenge(0);
  std::size_t before = recorder.sent.size();
  Feed({}, kPeerB);
  net->Dispatch(nullptr, 5, kPeerB);
  for (int type : {0, 3, 18, 20, 22, 255}) FeedType(static_cast<BYTE>(type), kPeerB);
  Feed({kLobbyStatus, 1, 2}, kPeerB);
  Feed({kLobbyChallenge}, kPeerB);
  Feed({kLobbyInput, 1}, kPeerB);
  EXPECT_EQ(net->replyType, 0);
  EXPECT_EQ(net->challengeReceived, 0);
  EXPECT_EQ(recorder.sent.size(), before);
}

}  // namespace
