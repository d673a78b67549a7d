// The network lobby screen over a real network manager on 127.0.0.1, with a
// second manager in the same process as the peer: the list and its pages,
// the lobby switch, the input delay, challenges in both directions with each
// answer, cancels, time-outs and datagrams that are not messages.
#include "virelquand4/game/modes/mode_net_battle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/mbstring.h"
#include "tests/support/scratch_dir.h"
#include "tests/virelquand4/game/mode_fixture.h"
#include "tests/virelquand4/game/net/net_test_util.h"
#include "virelquand4/game/net/manage_net.h"

using namespace vq4;

namespace {

// Buttons 1 to 4, in the order the tests name them.
constexpr int kZ = DIK_Z, kX = DIK_X, kC = DIK_C, kV = DIK_V;
// Left, right, up and down.
constexpr int kLeft = DIK_G, kRight = DIK_J, kUp = DIK_Y, kDown = DIK_H;

// The mode's texts are in code page 932, so expected texts are converted from UTF-8 before
// comparing.
std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

class LobbyTest : public vq::test::ModeFixture {
 protected:
  void SetUp() override {
    ModeFixture::SetUp();
    // Two free ports: ports_[0] for the player's manager and ports_[1] for the peer's.
    ports_ = vq::test::ClaimFreePorts(2);
    ASSERT_EQ(ports_.size(), 2u);
    ASSERT_TRUE(dir_.ok());
    // These three settings reappear in the words the lobby publishes, after the input delay:
    // {delay, 2, 3, 1}.
    system_.rules.gameSpeed = 2;
    system_.winsNeeded = 3;
    system_.roundTime = 1;
  }
  void TearDown() override {
    // Both managers stop their sync before the fixture tears down the rest.
    if (peer_) peer_->StopSync();
    if (system_.net) system_.net->StopSync();
    ModeFixture::TearDown();
  }

  std::unique_ptr<CManageNet> MakeNet(const char* file, const std::string& name, int port,
                                      const std::vector<nettest::PeerLine>& peers, HRESULT expect = S_OK) {
    nettest::WriteNetTxt(dir_.File(file), name, port, "from " + name, peers);
    auto net = std::make_unique<CManageNet>();
    net->SetNetInfoPath(dir_.File(file));
    net->SetBindAddress(INADDR_LOOPBACK);
    NetTiming timing = nettest::FastTiming();
    // This is how long an answered challenge waits for its acknowledgement before it reports a
    // failure.
    timing.ackWaitMs = 400;
    // One round when the lobby opens and the next a second later: a challenge
    // pressed right after a round sees the states that round brought.
    timing.queryIntervalMs = 1000;
    net->SetTiming(timing);
    EXPECT_EQ(net->Init(), expect);
    return net;
  }

  // The player's lobby listing `peers`, faded in and running.
  void StartLobby(const std::vector<nettest::PeerLine>& peers) {
    system_.net = MakeNet("a.txt", "Alice", ports_[0], peers).release();  // the system manager deletes it
    ASSERT_EQ(mode_.Init(&environment_, &system_), S_OK);
    // Runs one step past the default fade length so the lobby is in its run phase.
    ASSERT_TRUE(IdleMode(mode_, static_cast<int>(CModeBase::kDefaultFadeLength) + 1));
    ASSERT_EQ(mode_.GetPhase(), CModeBase::kPhaseRun);
  }
  // The player's lobby with Bob as its only peer, and Bob's manager.
  void StartWithBob(bool bobWaiting = true) {
    // Bob lists the player as his only peer, so the two managers can reach each other.
    peer_ = MakeNet("b.txt", "Bob", ports_[1], {{ports_[0], " alice"}});
    if (bobWaiting) {
      // Bob's first word, 3, is the input delay that the player takes on when Bob accepts.
      const int settings[4] = {3, 1, 2, 0};
      peer_->OpenLobby(settings);
    }
    StartLobby({{ports_[1], " bob's line"}});
  }
  // N peers on ports nobody listens on.
  void StartWithPeers(int count) {
    std::vector<nettest::PeerLine> peers;
    // Ports from 40000 up, which no manager here binds.
    for (int i = 0; i < count; ++i) peers.push_back({40000 + i, " label " + std::to_string(i)});
    StartLobby(peers);
  }

  // Steps (a millisecond apart, so the network threads move) until `done`.
  template <typename F>
  bool StepUntil(F done, int steps = 3000) {
    // Stops with false as soon as a step does not return S_OK. The check after the loop counts a
    // condition met on the last step.
    for (int i = 0; i < steps; ++i) {
      if (done()) return true;
      if (StepMode(mode_) != S_OK) return false;
      ::usleep(1000);
    }
    return done();
  }
  bool Press(int key) { return PressMode(mode_, key); }
  CManageNet& net() { return *system_.net; }

  // The waiting count reaches 1 once a status round has brought Bob's state.
  void SeeBobWaiting() { ASSERT_TRUE(StepUntil([&] { return mode_.GetWaitingCount() == 1; })); }
  void ChallengeBob() {
    SeeBobWaiting();
    ASSERT_TRUE(Press(kZ));
    ASSERT_EQ(mode_.GetState(), CModeNetBattle::kChallengeSent);
  }
  // Bob's challenge reaches the player, whose lobby is open.
  void BobChallenges() {
    // The player's lobby is opened first with button 3, so Bob's challenge to his peer 0 is heard.
    ASSERT_TRUE(Press(kC));
    ASSERT_EQ(peer_->SendChallenge(0), S_OK);
    ASSERT_TRUE(StepUntil([&] { return mode_.GetState() == CModeNetBattle::kChallenged; }));
  }

  std::vector<int> ports_;
  fixtures::TempDir dir_{"vq_lobby"};
  std::unique_ptr<CManageNet> peer_;
  // One mode per test, built again only as the local again in tests that revisit.
  CModeNetBattle mode_;
};

// ---- the list and its pages ----

struct PagingCase {
  const char* name;
  int peers;
  std::vector<int> keys;
  // The expected page, cursor and number of lines on the page after the keys.
  int page, cursor, lines;
};

class LobbyPaging : public LobbyTest, public testing::WithParamInterface<PagingCase> {};

TEST_P(LobbyPaging, KeysMoveTheCursorOverThePages) {
  const PagingCase& c = GetParam();
  StartWithPeers(c.peers);
  EXPECT_EQ(mode_.GetPeerCount(), c.peers);
  for (int key : c.keys) ASSERT_TRUE(Press(key));
  EXPECT_EQ(mode_.GetPage(), c.page);
  EXPECT_EQ(mode_.GetCursor(), c.cursor);
  EXPECT_EQ(mode_.GetLinesOnPage(), c.lines);
  // Nobody is waiting: button 1 challenges no one and moves nothing.
  ASSERT_TRUE(Press(kZ));
  EXPECT_EQ(mode_.GetState(), CModeNetBattle::kBrowsing);
  EXPECT_EQ(mode_.GetPage(), c.page);
  EXPECT_EQ(mode_.GetCursor(), c.cursor);
  EXPECT_EQ(net().replyType, 0);
}

// A page holds 12 lines, so 13 peers give a page of 12 and a page of 1. Right and left wrap over
// the pages. A cursor beyond the new page's lines is pulled back to 0. With 25 peers, up from the
// first line goes to the single line of page 2, and up again to the last line of page 1 (cursor
// 11).
INSTANTIATE_TEST_SUITE_P(
    Table, LobbyPaging,
    testing::Values(PagingCase{"empty", 0, {kUp, kDown, kZ, kRight, kLeft}, 0, 0, 0},
                    PagingCase{"five_up_wraps", 5, {kUp}, 0, 4, 5},
                    PagingCase{"five_down_wraps", 5, {kDown, kDown, kDown, kDown, kDown}, 0, 0, 5},
                    PagingCase{"five_no_pages", 5, {kRight, kDown, kLeft}, 0, 1, 5},
                    PagingCase{"thirteen_right", 13, {kRight}, 1, 0, 1},
                    PagingCase{"thirteen_right_twice", 13, {kRight, kRight}, 0, 0, 12},
                    PagingCase{"thirteen_left", 13, {kLeft}, 1, 0, 1},
                    PagingCase{"thirteen_cursor_pulled_back", 13, {kDown, kDown, kDown, kRight}, 1, 0, 1},
                    PagingCase{"thirteen_down_off_the_page", 13, std::vector<int>(12, kDown), 1, 0, 1},
                    PagingCase{"thirteen_down_off_the_last_page", 13, std::vector<int>(13, kDown), 0, 0, 12},
                    PagingCase{"twenty_five_up", 25, {kUp}, 2, 0, 1},
                    PagingCase{"twenty_five_up_twice", 25, {kUp, kUp}, 1, 11, 12}),
    [](const testing::TestParamInfo<PagingCase>& info) { return std::string(info.param.name); });

TEST_F(LobbyTest, LinesShowTheAddressAndTheLabelOfAnUnknownPeer) {
  StartWithPeers(13);
  // A line shows address:port, a tab, and the label from the net file, because nothing has been
  // heard from those ports.
  EXPECT_EQ(mode_.GetLineText(0), "127.0.0.1:40000\t label 0");
  EXPECT_EQ(mode_.GetLineText(11), "127.0.0.1:40011\t label 11");
  EXPECT_EQ(mode_.GetNameText(), "Alice / from Alice");
  EXPECT_EQ(mode_.GetWaitingCount(), 0);
  EXPECT_FALSE(mode_.IsMessageShown());
  EXPECT_TRUE(mode_.IsCursorShown());
  ASSERT_TRUE(Press(kRight));
  // Page 1 holds only peer 12, so its second line is empty.
  EXPECT_EQ(mode_.GetLineText(0), "127.0.0.1:40012\t label 12");
  EXPECT_EQ(mode_.GetLineText(1), "");
  EXPECT_EQ(mode_.Draw(), S_OK);
}

TEST_F(LobbyTest, AWaitingPeerShowsItsNameAndComment) {
  StartWithBob();
  SeeBobWaiting();
  // Once Bob is heard from, his name and comment replace the label.
  EXPECT_EQ(mode_.GetLineText(0), "127.0.0.1:" + std::to_string(ports_[1]) + "\tBob / from Bob");
  // A busy peer keeps its name but is not counted as waiting.
  peer_->own.state = CManageNet::kPeerBusy;
  // Waits until the player's list has seen Bob's new state.
  ASSERT_TRUE(StepUntil([&] { return mode_.GetWaitingCount() == 0 && net().peers[0].state == 2; }));
  ASSERT_TRUE(StepUntil([&] { return mode_.GetLineText(0).find("Bob / from Bob") != std::string::npos; }));
  ASSERT_TRUE(Press(kZ));
  EXPECT_EQ(mode_.GetState(), CModeNetBattle::kBrowsing) << "a busy peer cannot be challenged";
  EXPECT_EQ(mode_.Draw(), S_OK);
}

// ---- the own lobby and the delay ----

TEST_F(LobbyTest, Button3OpensAndClosesTheLobbyWithTheBattleSettings) {
  StartWithPeers(1);
  EXPECT_EQ(net().own.state, CManageNet::kPeerWaiting);
  // The delay goes to 2 before the lobby opens, so the published settings carry it.
  ASSERT_TRUE(Press(kV));  // delay 2
  ASSERT_TRUE(Press(kC));
  EXPECT_EQ(mode_.IsLobbyOpen(), 1);
  EXPECT_EQ(net().lobbyOpen, 1);
  EXPECT_EQ(net().own.state, CManageNet::kPeerWaiting);
  // Delay 2, then the game speed, wins needed and round time set in SetUp.
  const int want[4] = {2, 2, 3, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(net().ownSettings.word[i], want[i]) << i;
  ASSERT_TRUE(Press(kC));
  EXPECT_EQ(mode_.IsLobbyOpen(), 0);
  EXPECT_EQ(net().lobbyOpen, 0);
  // Closing the lobby sets the own state back to unknown.
  EXPECT_EQ(net().own.state, CManageNet::kPeerUnknown);
}

TEST_F(LobbyTest, Button4CyclesTheDelayFromOneToFive) {
  StartWithPeers(0);
  EXPECT_EQ(mode_.GetInputDelay(), 1);
  // The delay runs from 1 to 5 and wraps back to 1. Each value is mirrored at once into the
  // published word 0.
  for (int want : {2, 3, 4, 5, 1}) {
    ASSERT_TRUE(Press(kV));
    EXPECT_EQ(mode_.GetInputDelay(), want);
    EXPECT_EQ(net().ownSettings.word[0], want);
  }
}

TEST_F(LobbyTest, AnOpenLobbyStaysOpenForTheNextVisit) {
  StartWithPeers(0);
  ASSERT_TRUE(Press(kV));
  ASSERT_TRUE(Press(kC));
  // A new mode over the same manager reads the open lobby and the delay of 2 back from it.
  CModeNetBattle again;
  ASSERT_EQ(again.Init(&environment_, &system_), S_OK);
  EXPECT_EQ(again.IsLobbyOpen(), 1);
  EXPECT_EQ(again.GetInputDelay(), 2);
}

TEST_F(LobbyTest, Button2LeavesThroughTheFadeOut) {
  StartWithPeers(2);
  ASSERT_EQ(StepMode(mode_, {kX}), S_OK);
  EXPECT_EQ(mode_.GetPhase(), CModeBase::kPhaseFadeOut);
  // Leaving marks the player busy. The fade-out runs kLeaveLength steps, and no battle is started.
  EXPECT_EQ(net().own.state, CManageNet::kPeerBusy);
  EXPECT_EQ(RunToEnd(mode_), static_cast<int>(CModeNetBattle::kLeaveLength));
  EXPECT_EQ(net().battleActive, 0);
}

// ---- challenging ----

TEST_F(LobbyTest, AnAcceptedChallengeStartsTheSynchronisation) {
  StartWithBob();
  ChallengeBob();
  EXPECT_TRUE(mode_.IsMessageShown());
  EXPECT_FALSE(mode_.IsCursorShown());
  EXPECT_EQ(mode_.GetMessageText(), Sjis("対戦を申し込んでいます。"));
  EXPECT_EQ(net().own.state, CManageNet::kPeerBusy);
  ASSERT_TRUE(nettest::WaitFor([&] { return peer_->challengeReceived == 1; }));
  EXPECT_STREQ(peer_->opponent.name, "Alice");
  HRESULT answer = E_FAIL;
  // Bob answers on his own thread, because the answer waits for the player's acknowledgement,
  // which only comes while the mode is stepped here.
  std::thread bob([&] { answer = peer_->AnswerChallenge(1); });
  const bool started = StepUntil([&] { return mode_.GetPhase() == CModeBase::kPhaseFadeOut; });
  bob.join();
  ASSERT_TRUE(started);
  EXPECT_EQ(answer, S_OK);
  EXPECT_EQ(net().battleActive, 1);
  EXPECT_EQ(net().linkState, CManageNet::kLinkChallenger);
  // The challenger takes on the delay of 3 from Bob's settings.
  EXPECT_EQ(net().InputDelay(), 3) << "the challenged side's settings";
  EXPECT_EQ(RunToEnd(mode_), static_cast<int>(CModeNetBattle::kStartLength));
}

struct ReplyCase {
  int reply;
  int state;
  const char* message;  // empty: hidden
};

class LobbyReplies : public LobbyTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(LobbyReplies, EachAnswerToAChallengeHasItsScreen) {
  const ReplyCase& c = GetParam();
  StartWithBob();
  ChallengeBob();
  // Setting the reply directly stands for an answer arriving, without a peer to send it.
  net().replyType = c.reply;
  ASSERT_EQ(StepMode(mode_), S_OK);
  EXPECT_EQ(mode_.GetState(), c.state);
  EXPECT_EQ(mode_.IsMessageShown(), *c.message != '\0');
  EXPECT_EQ(mode_.GetMessageText(), Sjis(c.message));
  EXPECT_EQ(mode_.GetPhase(), CModeBase::kPhaseRun);
  EXPECT_EQ(net().battleActive, 0);
  EXPECT_EQ(mode_.Draw(), S_OK);
  // The list cases need no dismissing, so only the own state is checked.
  if (c.state == CModeNetBattle::kBrowsing) {
    EXPECT_EQ(net().own.state, CManageNet::kPeerWaiting);
    return;
  }
  // Button 2 goes back to the list.
  ASSERT_TRUE(Press(kX));
  EXPECT_EQ(mode_.GetState(), CModeNetBattle::kBrowsing);
  EXPECT_FALSE(mode_.IsMessageShown());
  EXPECT_EQ(net().own.state, CManageNet::kPeerWaiting);
  EXPECT_EQ(mode_.GetPhase(), CModeBase::kPhaseRun);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LobbyReplies,
    testing::Values(ReplyCase{kLobbyRefuse, CModeNetBattle::kRefused, "対戦の申し込みは、相手により拒否されました。"},
                    ReplyCase{kLobbyBusy, CModeNetBattle::kBusy,
                              "対戦の申し込みは、相手がビジーのためキャンセルされました。"},
                    ReplyCase{kLobbyFailure, CModeNetBattle::kFailed,
                              "対戦の申し込みは、通信の不通によりキャンセルされました。"},
                    // A result settles nothing: back to the list at once.
                    ReplyCase{kLobbyResult, CModeNetBattle::kBrowsing, ""}));

TEST_F(LobbyTest, ARefusalFromThePeerIsShown) {
  StartWithBob();
  ChallengeBob();
  ASSERT_TRUE(nettest::WaitFor([&] { return peer_->challengeReceived == 1; }));
  // Bob's refusal goes over the network, and the player's screen changes on a later step.
  EXPECT_EQ(peer_->AnswerChallenge(0), S_OK);
  ASSERT_TRUE(StepUntil([&] { return mode_.GetState() == CModeNetBattle::kRefused; }));
  EXPECT_TRUE(mode_.IsMessageShown());
}

TEST_F(LobbyTest, ABusyPeerAnswersBusy) {
  StartWithBob();
  SeeBobWaiting();
  // Bob becomes busy after the last status round.
  peer_->own.state = CManageNet::kPeerBusy;
  ASSERT_TRUE(Press(kZ));
  ASSERT_TRUE(StepUntil([&] { return mode_.GetState() == CModeNetBattle::kBusy; }));
  EXPECT_EQ(net().peers[0].state, CManageNet::kPeerBusy);
}

TEST_F(LobbyTest, ACancelledChallengeIgnoresALateAccept) {
  StartWithBob();
  ChallengeBob();
  // Button 2 withdraws the challenge, and the player is waiting again.
  ASSERT_TRUE(Press(kX));
  EXPECT_EQ(mode_.GetState(), CModeNetBattle::kBrowsing);
  EXPECT_EQ(mode_.GetPhase(), CModeBase::kPhaseRun);
  EXPECT_EQ(net().own.state, CManageNet::kPeerWaiting);
  ASSERT_TRUE(nettest::WaitFor([&] { return peer_->challengeReceived == 1; }));
  // Bob accepts after all: no acknowledgement comes, so Bob reports a failure.
  EXPECT_EQ(peer_->AnswerChallenge(1), 1);
  // Twenty steps give a late message time to arrive. The player must stay on the list with no
  // battle.
  ASSERT_TRUE(IdleMode(mode_, 20));
  EXPECT_EQ(mode_.GetState(), CModeNetBattle::kBrowsing);
  EXPECT_EQ(net().battleActive, 0);
  EXPECT_EQ(net().linkState, CManageNet::kLinkNone);
}

// ---- being challenged ----

TEST_F(LobbyTest, AReceivedChallengeIsAcceptedAndAcknowledged) {
  // Bob's lobby stays closed; here he is the one who challenges.
  StartWithBob(false);
  BobChallenges();
  // The message ends with the challenger's name and comment in brackets.
  EXPECT_EQ(mode_.GetMessageText(), Sjis("対戦を申し込まれました。（") + "Bob / from Bob" + Sjis("）"));
  EXPECT_EQ(net().own.state, CManageNet::kPeerBusy);
  ASSERT_TRUE(Press(kZ));
  EXPECT_EQ(mode_.GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(net().battleActive, 1);
  EXPECT_EQ(net().linkState, CManageNet::kLinkChallenged);
  // The player's accept reaches Bob, who then records himself as the challenger.
  ASSERT_TRUE(nettest::WaitFor([&] { return peer_->replyType == kLobbyAccept; }));
  EXPECT_EQ(peer_->linkState, CManageNet::kLinkChallenger);
}

TEST_F(LobbyTest, AReceivedChallengeIsRefused) {
  StartWithBob(false);
  BobChallenges();
  ASSERT_TRUE(Press(kX));
  EXPECT_EQ(mode_.GetState(), CModeNetBattle::kBrowsing);
  EXPECT_FALSE(mode_.IsMessageShown());
  EXPECT_EQ(net().own.state, CManageNet::kPeerWaiting);
  EXPECT_EQ(mode_.GetPhase(), CModeBase::kPhaseRun);
  ASSERT_TRUE(nettest::WaitFor([&] { return peer_->replyType == kLobbyRefuse; }));
}

TEST_F(LobbyTest, AnAcceptWithoutAcknowledgementEndsInAFailure) {
  StartWithBob(false);
  BobChallenges();
  // Bob withdraws, so the player's accept gets no acknowledgement and ends in kFailed.
  peer_->WithdrawChallenge();
  ASSERT_TRUE(Press(kZ));
  EXPECT_EQ(mode_.GetState(), CModeNetBattle::kFailed);
  EXPECT_EQ(mode_.GetMessageText(), Sjis("対戦の申し込みは、通信の不通によりキャンセルされました。"));
  EXPECT_EQ(net().battleActive, 0);
  EXPECT_EQ(mode_.GetPhase(), CModeBase::kPhaseRun);
}

// ---- outside input ----

TEST_F(LobbyTest, DatagramsThatAreNoMessagesAreLoggedAndTheLobbyGoesOn) {
  StartWithBob();
  ASSERT_TRUE(Press(kC));
  // A raw UDP socket sends the datagrams from outside either manager.
  WSADATA data;
  WSAStartup(MAKEWORD(2, 0), &data);
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  const sockaddr_in to = vq::test::LoopbackAddress(ports_[0]);
  // An unknown type byte, a header cut short, and a name length larger than the datagram.
  const std::vector<std::vector<BYTE>> junk = {
      {99, 1, 2, 3},                                           // no such type
      {kLobbyStatus, 1, 0x40, 0x0F, 0, 0},                     // shorter than its header
      {kLobbyChallenge, 1, 0x40, 0x0F, 0, 0, 0x7F, 0, 0, 0, 0, 0, 0, 0},  // a name longer than the datagram
  };
  for (const auto& j : junk)
    sendto(s, reinterpret_cast<const char*>(j.data()), static_cast<int>(j.size()), 0,
           reinterpret_cast<const sockaddr*>(&to), sizeof to);
  // Waits for the log line of the third datagram, the 14-byte one, then checks the lines for the
  // 4- and 6-byte ones.
  ASSERT_TRUE(StepUntil([&] { return log_.Contains("（種別 11、14 バイト"); }));
  EXPECT_TRUE(log_.Contains("ネット管理クラス：受信：不正なメッセージを破棄しました（種別 99、4 バイト"));
  EXPECT_TRUE(log_.Contains("（種別 2、6 バイト"));
  closesocket(s);
  WSACleanup();
  EXPECT_EQ(mode_.GetState(), CModeNetBattle::kBrowsing);
  EXPECT_EQ(net().challengeReceived, 0);
  // The lobby still works.
  SeeBobWaiting();
  ChallengeBob();
}

TEST_F(LobbyTest, AnUnusableNetTxtKeepsTheWorkingLobby) {
  StartWithBob();
  SeeBobWaiting();
  // Overwrites the player's net file with a port that is not a number.
  std::ofstream(dir_.File("a.txt"), std::ios::trunc) << "NAME=Alice\nPORT=oops\n";
  CModeNetBattle again;
  // Init still succeeds, and the manager keeps the peers, port and socket it already had.
  ASSERT_EQ(again.Init(&environment_, &system_), S_OK);
  EXPECT_TRUE(log_.Contains("以前の設定のまま続けます"));
  EXPECT_EQ(again.GetPeerCount(), 1);
  EXPECT_EQ(net().own.port, ports_[0]);
  EXPECT_TRUE(net().HasSocket());
}

// The own port held by another program: the lobby shows the list with
// networking off, says which port is in use, and cannot be opened; once the
// port is free the next visit is online.
TEST_F(LobbyTest, APortInUseShowsTheListOfflineAndSaysWhichPort) {
  // Bob's manager takes the player's port first, so the player's Init answers S_FALSE.
  peer_ = MakeNet("b.txt", "Bob", ports_[0], {});  // holds the player's port
  system_.net = MakeNet("a.txt", "Alice", ports_[0], {{ports_[1], " bob's line"}}, S_FALSE).release();
  ASSERT_EQ(mode_.Init(&environment_, &system_), S_OK);
  ASSERT_TRUE(IdleMode(mode_, static_cast<int>(CModeBase::kDefaultFadeLength) + 1));
  EXPECT_EQ(mode_.IsOffline(), 1);
  EXPECT_EQ(mode_.GetPeerCount(), 1);
  EXPECT_EQ(mode_.GetNameText(), "Alice / from Alice");
  EXPECT_TRUE(mode_.IsMessageShown());
  char text[128];
  std::snprintf(text, sizeof text, "ポート %d は使用中のため、ネット対戦はできません。", ports_[0]);
  EXPECT_EQ(mode_.GetMessageText(), Sjis(text));
  // While offline, button 3 leaves the lobby closed, and the screen stays on the list.
  ASSERT_TRUE(Press(kC));
  EXPECT_EQ(mode_.IsLobbyOpen(), 0);
  EXPECT_EQ(net().lobbyOpen, 0);
  EXPECT_EQ(mode_.GetState(), CModeNetBattle::kBrowsing);
  ASSERT_EQ(StepMode(mode_, {kX}), S_OK);
  EXPECT_EQ(mode_.GetPhase(), CModeBase::kPhaseFadeOut);

  // Freeing the port lets the next visit's Init bind it.
  peer_.reset();
  CModeNetBattle again;
  ASSERT_EQ(again.Init(&environment_, &system_), S_OK);
  EXPECT_EQ(again.IsOffline(), 0);
  EXPECT_FALSE(again.IsMessageShown());
  EXPECT_TRUE(net().HasSocket());
}

TEST_F(LobbyTest, InitRefusesNullArguments) {
  CModeNetBattle lobby;
  EXPECT_EQ(lobby.Init(nullptr, &system_), E_POINTER);
  EXPECT_EQ(lobby.Init(&environment_, nullptr), E_POINTER);
  EXPECT_TRUE(log_.Has("ネット対戦：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
  EXPECT_TRUE(log_.Has("ネット対戦：クラス生成：システム管理クラスに NULL を指定しました。\n", 1));
}

TEST_F(LobbyTest, AMissingSheetFailsInit) {
  // The archive lacks the lobby's sheet picture, so Init fails and logs the loading failure.
  vq::test::TestArchive without{vq::test::ModeScreenFiles({"obj/tex_sys79.bmt"})};
  system_.net = MakeNet("a.txt", "Alice", ports_[0], {}).release();
  CModeNetBattle lobby;
  EXPECT_EQ(lobby.Init(&environment_, &system_), E_FAIL);
  EXPECT_TRUE(log_.Has("ネット対戦：クラス生成：アイテム画像の読み込みに失敗しました。\n", 0));
}

}  // namespace
