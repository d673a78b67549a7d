// The transition table row by row: what a finished mode left (the outcome and
// the game state) in, the next mode and the sides' set-up out, with a random
// table whose draws can be counted. Then the mode changes themselves: the
// factory rows, the modes this program does not have yet, and failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/files/manage_random.h"
#include "common/replay/manage_replay.h"
#include "common/replay/round_stats.h"
#include "platform/core/files.h"
#include "platform/core/messagebox.h"
#include "platform/win/window_services.h"
#include "platform/win/winuser.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "tests/virelquand4/game/mode_fixture.h"
#include "tests/virelquand4/game/net/net_test_util.h"
#include "virelquand4/game/app/main_app.h"
#include "virelquand4/game/modes/mode_outcome.h"
#include "virelquand4/game/modes/mode_title_menu.h"
#include "virelquand4/game/net/manage_net.h"
#include "virelquand4/game/system/config_file.h"
#include "virelquand4/game/system/manage_system.h"

using namespace vq4;

namespace {

// The application without its window; the test owns what it attaches.
class TestApp : public CMainApp {
 public:
  using CMainApp::ChooseNextMode;
  using CMainApp::PrepareMode;
  // The fixture owns the system manager here, so Detach must clear it before the application is
  // destroyed.
  void Attach(CManageD3D* environment, CManageSystem* manageSystem) {
    env = environment;
    system = manageSystem;
  }
  // Deletes any mode that was built and forgets the environment and system without deleting them,
  // since the fixture owns both.
  void Detach() {
    delete mode;
    mode = nullptr;
    env = nullptr;
    system = nullptr;
  }
  // The address of the application's own frame rate, compared with the pointer the battle row
  // hands a new mode.
  const unsigned* FpsAddress() const { return &fps; }
};

// ---- the rows of NextMode ----

struct Row {
  // The row's name, which also names the generated test.
  const char* name;
  // The number of the mode that has just finished.
  int finished;
  // Fills in the game state and the outcome before the choice is made.
  void (*arrange)(CManageSystem& sys, ModeOutcome& outcome);
  // The mode number the choice must produce; 0 for numbers that have no row.
  int next;
  // Checks the state afterwards; `table` counts the random draws.
  void (*check)(const CManageSystem& sys, const vq::test::CountingRandomTable& table);
};

// The arrange and check used by rows that need neither.
void Nothing(CManageSystem&, ModeOutcome&) {}
void NoCheck(const CManageSystem&, const vq::test::CountingRandomTable&) {}

// `side` is the side that decided, or kDemoResult when the demo ran.
void Title(ModeOutcome& o, int item, int side) {
  o.titleItem = item;
  o.titleResult = side;
}

// Both sides finish their selection; a cancelling row then sets one side's state to 1 afterwards.
void Completed(ModeOutcome& o, int stage, int music) {
  o.selectSides[0] = SelectSideRecord{1, 1, 3, 1};
  o.selectSides[1] = SelectSideRecord{4, 0, 4, 0};
  o.stageCursor = stage;
  o.musicSetting = music;
}

// Sets the game type and the battle's winner; negative winners stand for the no-winner cases the
// rows test.
void Won(CManageSystem& sys, int gameType, int winner) {
  sys.gameType = gameType;
  sys.battleResult.winner = winner;
}

const Row kRows[] = {
    {"title_arcade_side1", kModeTitleMenu, [](CManageSystem&, ModeOutcome& o) { Title(o, 0, 1); }, kModeCharacterSelect,
     [](const CManageSystem& s, const auto&) {
       EXPECT_EQ(s.gameType, 0);
       EXPECT_EQ(s.chooserSide, 1);
       EXPECT_EQ(s.sides[1].controller, 0);
       EXPECT_EQ(s.sides[0].controller, 2);
     }},
    {"title_versus_computer", kModeTitleMenu, [](CManageSystem&, ModeOutcome& o) { Title(o, 1, 0); },
     kModeCharacterSelect,
     [](const CManageSystem& s, const auto&) {
       EXPECT_EQ(s.sides[0].controller, 0);
       EXPECT_EQ(s.sides[1].controller, 1);
     }},
    {"title_versus_human", kModeTitleMenu, [](CManageSystem&, ModeOutcome& o) { Title(o, 2, 1); }, kModeCharacterSelect,
     [](const CManageSystem& s, const auto&) {
       EXPECT_EQ(s.sides[0].controller, 0);
       EXPECT_EQ(s.sides[1].controller, 0);
     }},
    {"title_network", kModeTitleMenu, [](CManageSystem&, ModeOutcome& o) { Title(o, 3, 0); }, kModeNetBattle,
     [](const CManageSystem& s, const auto&) { EXPECT_EQ(s.gameType, 3); }},
    {"title_training", kModeTitleMenu, [](CManageSystem&, ModeOutcome& o) { Title(o, 4, 1); }, kModeCharacterSelect,
     [](const CManageSystem& s, const auto&) {
       EXPECT_EQ(s.sides[1].controller, 0);
       EXPECT_EQ(s.sides[0].controller, 1);
     }},
    {"title_watch", kModeTitleMenu, [](CManageSystem&, ModeOutcome& o) { Title(o, 5, 0); }, kModeCharacterSelect,
     [](const CManageSystem& s, const auto&) { EXPECT_EQ(s.gameType, 5); }},
    {"title_options", kModeTitleMenu, [](CManageSystem&, ModeOutcome& o) { Title(o, 6, 0); }, kModeOption, NoCheck},
    {"title_records", kModeTitleMenu, [](CManageSystem&, ModeOutcome& o) { Title(o, 7, 0); }, kModeRecord, NoCheck},
    {"title_quit", kModeTitleMenu, [](CManageSystem&, ModeOutcome& o) { Title(o, 9, 0); }, kModeClose, NoCheck},
    {"title_demo", kModeTitleMenu, [](CManageSystem&, ModeOutcome& o) { Title(o, 2, CModeTitleMenu::kDemoResult); },
     kModeBattleReady,
     [](const CManageSystem& s, const auto&) {
       // The demo always becomes game type 5 chosen by side 0, whatever the cursor was on.
       EXPECT_EQ(s.demo, 1);
       EXPECT_EQ(s.gameType, 5);
       EXPECT_EQ(s.chooserSide, 0);
     }},

    {"select_cancelled_side0", kModeCharacterSelect,
     [](CManageSystem&, ModeOutcome& o) {
       Completed(o, 1, 0);
       o.selectSides[0].state = 1;
     },
     kModeTitleMenu, [](const CManageSystem& s, const auto&) { EXPECT_EQ(s.records.lastStage, 0); }},
    {"select_cancelled_side1", kModeCharacterSelect,
     [](CManageSystem&, ModeOutcome& o) {
       Completed(o, 1, 0);
       o.selectSides[1].state = 1;
     },
     kModeTitleMenu, NoCheck},
    {"select_chosen_stage", kModeCharacterSelect,
     [](CManageSystem& s, ModeOutcome& o) {
       Completed(o, 1, 0);
       s.continueCount = 3;
       s.battleResult.courseFrames = 900;
       s.sides[1].controller = 2;
       s.sides[0].spare = 5;
     },
     kModeBattleReady,
     [](const CManageSystem& s, const vq::test::CountingRandomTable& t) {
       // A chosen stage is used as is, with no draw.
       EXPECT_EQ(s.stage, 1);
       EXPECT_EQ(t.Draw(0), 0) << "no draw for a chosen stage";
       EXPECT_EQ(s.sides[0].character, 1);
       EXPECT_EQ(s.sides[0].variant, 1);
       EXPECT_EQ(s.sides[0].colour, 1);
       // The spare field is cleared, the continue count and course frames are reset, and the
       // selection is stored in the records.
       EXPECT_EQ(s.sides[0].spare, 0);
       EXPECT_EQ(s.sides[1].character, 4);
       EXPECT_EQ(s.sides[1].index, 1);
       EXPECT_EQ(s.sides[1].controller, 2) << "the controllers stay";
       EXPECT_EQ(s.records.lastSelection[0][0], 1);
       EXPECT_EQ(s.records.lastSelection[0][1], 1);
       EXPECT_EQ(s.records.lastSelection[1][0], 4);
       EXPECT_EQ(s.records.lastStage, 1);
       EXPECT_EQ(s.continueCount, 0);
       EXPECT_EQ(s.battleResult.courseFrames, 0);
     }},
    {"select_random_stage", kModeCharacterSelect, [](CManageSystem&, ModeOutcome& o) { Completed(o, -1, 1); },
     kModeBattleReady,
     [](const CManageSystem& s, const vq::test::CountingRandomTable& t) {
       // A random stage costs exactly one draw; the counting table's first draw is 1, so the stage
       // is 1 % 3 = 1. The records store 3 for a random choice.
       EXPECT_EQ(s.stage, t.Draw(0) % 3);
       EXPECT_EQ(t.Draw(0), 1) << "one draw";
       EXPECT_EQ(s.records.lastStage, 3);
       EXPECT_EQ(s.musicSetting, 1);
     }},
    {"select_random_music_keeps_the_records", kModeCharacterSelect,
     [](CManageSystem&, ModeOutcome& o) { Completed(o, 2, 2); }, kModeBattleReady,
     [](const CManageSystem& s, const auto&) {
       // With music setting 2 the records are left as they were, although the chosen stage 2 is
       // still applied.
       EXPECT_EQ(s.records.lastSelection[0][0], 0);
       EXPECT_EQ(s.records.lastStage, 0);
       EXPECT_EQ(s.stage, 2);
     }},

    {"ready_to_battle", kModeBattleReady, Nothing, kModeBattle, NoCheck},

    {"battle_demo", kModeBattle,
     [](CManageSystem& s, ModeOutcome&) {
       // A demo battle goes back to the title and is not counted in the records.
       s.demo = 1;
       Won(s, 5, 0);
     },
     kModeTitleMenu, [](const CManageSystem& s, const auto&) { EXPECT_EQ(s.records.battles, 0); }},
    {"battle_played_back", kModeBattle,
     [](CManageSystem& s, ModeOutcome&) {
       // A played-back battle returns to the record viewer and sets replayState back to 1.
       s.replayState = 2;
       Won(s, 7, 1);
     },
     kModeRecord, [](const CManageSystem& s, const auto&) { EXPECT_EQ(s.replayState, 1); }},
    {"battle_fight_again", kModeBattle,
     [](CManageSystem& s, ModeOutcome&) {
       // When battleOptions[9] is set and the winner is -2, the battle mode follows itself.
       s.battleOptions[9] = 1;
       Won(s, 1, -2);
     },
     kModeBattle, NoCheck},
    {"battle_story_lost", kModeBattle,
     [](CManageSystem& s, ModeOutcome&) {
       // Story battles lead to 12 when lost and 13 when won; neither number has a mode row.
       s.storyFlag = 1;
       Won(s, 1, 1);
     },
     12, NoCheck},
    {"battle_story_won", kModeBattle,
     [](CManageSystem& s, ModeOutcome&) {
       s.storyFlag = 1;
       Won(s, 1, 0);
     },
     13, NoCheck},
    {"battle_arcade_draw_resets_the_course", kModeBattle,
     [](CManageSystem& s, ModeOutcome&) {
       // A draw resets the course in arcade but leaves courseStage at 3 in versus, and both go
       // back to character select.
       s.courseStage = 3;
       Won(s, 0, -1);
     },
     kModeCharacterSelect, [](const CManageSystem& s, const auto&) { EXPECT_EQ(s.courseStage, 0); }},
    {"battle_versus_draw_skips_the_battle_end", kModeBattle,
     [](CManageSystem& s, ModeOutcome&) {
       s.courseStage = 3;
       Won(s, 2, -1);
     },
     kModeCharacterSelect, [](const CManageSystem& s, const auto&) { EXPECT_EQ(s.courseStage, 3); }},
    {"battle_without_result_skips_the_battle_end", kModeBattle, [](CManageSystem& s, ModeOutcome&) { Won(s, 1, -5); },
     kModeCharacterSelect, NoCheck},
    {"battle_won_records_it", kModeBattle, [](CManageSystem& s, ModeOutcome&) { Won(s, 2, 0); }, kModeBattleEnd,
     [](const CManageSystem& s, const auto&) {
       // A won versus battle is counted once, in the row of side 0's character.
       EXPECT_EQ(s.records.battles, 1);
       EXPECT_EQ(s.records.rows[s.sides[0].character][0], 1);
     }},

    {"end_versus", kModeBattleEnd,
     [](CManageSystem& s, ModeOutcome&) {
       // After versus the course stage still rises by one, from 4 to 5, and the game returns to
       // character select.
       Won(s, 2, 1);
       s.courseStage = 4;
     },
     kModeCharacterSelect, [](const CManageSystem& s, const auto&) { EXPECT_EQ(s.courseStage, 5); }},
    {"end_arcade_won", kModeBattleEnd,
     [](CManageSystem& s, ModeOutcome&) {
       // With chooserSide 1 and winner 1 the chooser won: the course moves on one stage and adds
       // the battle's frames, 100 + 50 = 150.
       Won(s, 0, 1);
       s.chooserSide = 1;
       s.courseStage = 2;
       s.battleResult.courseFrames = 100;
       s.battleResult.battleFrames = 50;
     },
     kModeBattleReady,
     [](const CManageSystem& s, const auto&) {
       EXPECT_EQ(s.courseStage, 3);
       EXPECT_EQ(s.battleResult.courseFrames, 150);
     }},
    {"end_arcade_lost_continue", kModeBattleEnd,
     [](CManageSystem& s, ModeOutcome& o) {
       Won(s, 0, 1);
       s.courseStage = 2;
       s.continueCount = 1;
       // Answer 0 continues: the count rises from 1 to 2, the stage stays, and the battle starts
       // again. Answer 1 stops and resets the course.
       o.continueAnswer = 0;
     },
     kModeBattle,
     [](const CManageSystem& s, const auto&) {
       EXPECT_EQ(s.continueCount, 2);
       EXPECT_EQ(s.courseStage, 2);
     }},
    {"end_arcade_lost_stop", kModeBattleEnd,
     [](CManageSystem& s, ModeOutcome& o) {
       Won(s, 0, 1);
       s.courseStage = 2;
       o.continueAnswer = 1;
     },
     kModeCharacterSelect, [](const CManageSystem& s, const auto&) { EXPECT_EQ(s.courseStage, 0); }},

    {"records_without_a_replay", kModeRecord,
     [](CManageSystem& s, ModeOutcome&) {
       // Leaving the records without a replay restores the battle options saved when the viewer
       // opened.
       s.battleOptions[3] = 7;
       s.savedBattleOptions[3] = 2;
     },
     kModeTitleMenu, [](const CManageSystem& s, const auto&) { EXPECT_EQ(s.battleOptions[3], 2) << "restored"; }},
    {"records_replay_chosen", kModeRecord,
     [](CManageSystem& s, ModeOutcome& o) {
       // A started playback sets replayState 2, clears the continue count and goes to the battle
       // set-up.
       o.playbackStarted = 1;
       s.continueCount = 2;
     },
     kModeBattleReady,
     [](const CManageSystem& s, const auto&) {
       EXPECT_EQ(s.replayState, 2);
       EXPECT_EQ(s.continueCount, 0);
     }},

    {"lobby_without_a_battle", kModeNetBattle, Nothing, kModeTitleMenu, NoCheck},
    {"no_mode_10", 10, Nothing, 0, NoCheck},
    {"no_mode_13", 13, Nothing, 0, NoCheck},
};

class TransitionFixture : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageBoxesEnabled(false);
    platform::ResetMessageQueue();
    // Each side gets its index, controller 7, character 0 or 4, and zero variant, colour and
    // spare; replayState 1 is the state with no playback.
    system_.rules.characterCount = kCharacterCount;
    system_.InitRoster();
    system_.replayState = 1;
    for (int s = 0; s < 2; ++s) system_.sides[s] = SideSelection{s, 7, s == 0 ? 0 : 4, 0, 0, 0};
    // No environment is attached: choosing and preparing a mode do not build one.
    app_.Attach(nullptr, &system_);
  }
  void TearDown() override {
    app_.Detach();
    platform::ResetMessageQueue();
  }

  // Declared first, so the directory exists before the other members are built and outlives them.
  fixtures::ScratchDir dir_;  // "record.dat" is written here
  vq::test::LogCapture log_;
  vq::test::CountingRandomTable table_;
  CManageSystem system_;
  TestApp app_;
};

class TransitionRowTest : public TransitionFixture, public testing::WithParamInterface<Row> {};

TEST_P(TransitionRowTest, LeadsToItsMode) {
  const Row& row = GetParam();
  ModeOutcome outcome;
  // Both battle-statistics pointers point at zeroed stats, so rows that read the finished battle's
  // statistics find valid data.
  RoundStats stats[2] = {};
  const RoundStats* pair[2] = {&stats[0], &stats[1]};
  std::memcpy(outcome.battleStats, pair, sizeof pair);
  row.arrange(system_, outcome);
  int next = -1;
  ASSERT_EQ(app_.ChooseNextMode(row.finished, outcome, &next), S_OK);
  EXPECT_EQ(next, row.next);
  row.check(system_, table_);
}

// Each instance is named after its row, so a failure names the transition.
INSTANTIATE_TEST_SUITE_P(Table, TransitionRowTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// ---- rows with more to them ----

using TransitionTest = TransitionFixture;

// Choosing to quit posts WM_CLOSE; the whole queue is drained and any WM_CLOSE counts.
TEST_F(TransitionTest, QuittingPostsTheClose) {
  ModeOutcome outcome;
  outcome.titleItem = 9;
  int next = 0;
  ASSERT_EQ(app_.ChooseNextMode(kModeTitleMenu, outcome, &next), S_OK);
  MSG message{};
  bool closed = false;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) closed = closed || message.message == WM_CLOSE;
  EXPECT_TRUE(closed);
}

// Leaving the options copies the chosen values into the system manager, clears carryOver, changes
// the draw rate at once, and writes config.dat so that reading it back returns them.
TEST_F(TransitionTest, LeavingTheOptionsAppliesAndWritesTheSettings) {
  ModeOutcome outcome;
  SetDefaultConfig(outcome.settings);
  outcome.settings.word[kConfigFrameRate] = 30;
  outcome.settings.word[kConfigComputerLevel] = 3;
  outcome.settings.word[kConfigGameSpeed] = 2;
  outcome.settings.word[kConfigWinsNeeded] = 3;
  outcome.settings.word[kConfigRoundTime] = 1;
  outcome.settings.word[kConfigEffectFlags] = 14;
  system_.battleResult.carryOver = 9;
  int next = 0;
  ASSERT_EQ(app_.ChooseNextMode(kModeOption, outcome, &next), S_OK);
  EXPECT_EQ(next, kModeTitleMenu);
  EXPECT_EQ(system_.computerLevel, 3);
  EXPECT_EQ(system_.rules.gameSpeed, 2);
  EXPECT_EQ(system_.winsNeeded, 3);
  EXPECT_EQ(system_.roundTime, 1);
  EXPECT_EQ(system_.rules.effectFlags, 14);
  EXPECT_EQ(system_.battleResult.carryOver, 0);
  EXPECT_EQ(app_.GetDrawRate(), 30u) << "the draw rate changes at once";
  ConfigBlock saved;
  DisplaySettings display{};
  ASSERT_EQ(LoadConfigFile(saved, display), S_OK) << "config.dat written";
  EXPECT_EQ(saved.word[kConfigComputerLevel], 3);
  EXPECT_EQ(saved.word[kConfigFrameRate], 30);
}

TEST_F(TransitionTest, OptionsThatCannotBeSavedFail) {
  ModeOutcome outcome;
  SetDefaultConfig(outcome.settings);
  // A directory named config.dat stops the file from being written, so the choice returns E_FAIL.
  std::filesystem::create_directory("config.dat");  // cannot be replaced by a file
  int next = 0;
  EXPECT_EQ(app_.ChooseNextMode(kModeOption, outcome, &next), E_FAIL);
}

// A network manager with no battle active sends the lobby back to the title and clears netBattle.
TEST_F(TransitionTest, ALostPeerSendsTheLobbyBackToTheTitle) {
  system_.net = new CManageNet;  // the system manager deletes it
  ModeOutcome outcome;
  int next = 0;
  ASSERT_EQ(app_.ChooseNextMode(kModeNetBattle, outcome, &next), S_OK);
  EXPECT_EQ(next, kModeTitleMenu);
  EXPECT_EQ(system_.netBattle, 0);
}

// With a battle active, the lobby leads to character select. The table's position is reset to 0,
// the last stage is cleared, and every side's controller, character, variant, colour and spare are
// zeroed.
TEST_F(TransitionTest, AConnectionInTheLobbyReseedsTheTableBeforeCharacterSelect) {
  system_.net = new CManageNet;  // the system manager deletes it
  system_.net->battleActive = 1;
  system_.records.lastStage = 2;
  table_.table().position = 77;
  for (SideSelection& side : system_.sides) side = SideSelection{side.index, 2, 5, 1, 1, 3};
  ModeOutcome outcome;
  int next = 0;
  ASSERT_EQ(app_.ChooseNextMode(kModeNetBattle, outcome, &next), S_OK);
  system_.net->battleActive = 0;
  EXPECT_EQ(next, kModeCharacterSelect);
  EXPECT_EQ(system_.netBattle, 1);
  EXPECT_EQ(system_.records.lastStage, 0);
  EXPECT_EQ(table_.table().position, 0u);
  for (const SideSelection& side : system_.sides) {
    EXPECT_EQ(side.controller, 0);
    EXPECT_EQ(side.character, 0);
    EXPECT_EQ(side.variant, 0);
    EXPECT_EQ(side.colour, 0);
    EXPECT_EQ(side.spare, 0);
  }
}

// battleOptions[11] asks for the replay to be saved; with a replay directory present, the saved
// file exists under the name the replay reports.
TEST_F(TransitionTest, TheBattlesReplayIsSavedWhenAskedFor) {
  std::filesystem::create_directory("replay");
  system_.replay = new CManageReplay;  // the system manager deletes it
  ASSERT_EQ(system_.replay->StartRecording(1), S_OK);
  system_.battleOptions[11] = 1;
  system_.gameType = 2;
  system_.battleResult.winner = 1;
  ModeOutcome outcome;
  int next = 0;
  ASSERT_EQ(app_.ChooseNextMode(kModeBattle, outcome, &next), S_OK);
  EXPECT_EQ(next, kModeBattleEnd);
  EXPECT_FALSE(system_.replay->GetSavedName().empty());
  EXPECT_TRUE(platform::FileExists(system_.replay->GetSavedName()));
}

// A file named replay stands where the directory would be, so saving fails; the failure is logged
// and play still goes on to the battle end.
TEST_F(TransitionTest, AReplayThatCannotBeSavedIsLostNotTheGame) {
  std::FILE* blocker = std::fopen("replay", "w");  // a file where the folder would be
  ASSERT_NE(blocker, nullptr);
  std::fclose(blocker);
  system_.replay = new CManageReplay;  // the system manager deletes it
  ASSERT_EQ(system_.replay->StartRecording(1), S_OK);
  system_.battleOptions[11] = 1;
  system_.gameType = 2;
  system_.battleResult.winner = 0;
  ModeOutcome outcome;
  int next = 0;
  ASSERT_EQ(app_.ChooseNextMode(kModeBattle, outcome, &next), S_OK);
  EXPECT_EQ(next, kModeBattleEnd);
  EXPECT_TRUE(log_.Has("メイン：モード移行：リプレイの保存に失敗しました。\n", 0));
}

// ---- what happens before a mode is built ----

TEST_F(TransitionTest, TitleMenuEndsTheCourseAndTheNetworkBattle) {
  system_.netBattle = 1;
  system_.courseStage = 4;
  ASSERT_EQ(app_.PrepareMode(kModeTitleMenu), S_OK);
  EXPECT_EQ(system_.netBattle, 0);
  EXPECT_EQ(system_.courseStage, 0);
}

// In a watch game chooserSide 1 takes controller 0 and the other side gets 1; the stage comes from
// records.lastStage.
TEST_F(TransitionTest, CharacterSelectOfAWatchGameLetsThePlayerChooseBoth) {
  system_.gameType = 5;
  system_.chooserSide = 1;
  system_.records.lastStage = 3;
  system_.sides[0].controller = 2;
  system_.sides[1].controller = 2;
  ASSERT_EQ(app_.PrepareMode(kModeCharacterSelect), S_OK);
  EXPECT_EQ(system_.sides[1].controller, 0);
  EXPECT_EQ(system_.sides[0].controller, 1);
  EXPECT_EQ(system_.stage, 3);
}

// recordCursor 12 means the viewer is returning from a replay and keeps its saved options; -1
// means it is opened afresh and saves the current ones.
TEST_F(TransitionTest, RecordViewerKeepsTheBattleOptionsOnlyWhenOpenedAfresh) {
  system_.battleOptions[4] = 3;
  system_.recordCursor = 12;  // back from a replay
  ASSERT_EQ(app_.PrepareMode(kModeRecord), S_OK);
  EXPECT_EQ(system_.savedBattleOptions[4], 0);
  system_.recordCursor = -1;
  ASSERT_EQ(app_.PrepareMode(kModeRecord), S_OK);
  EXPECT_EQ(system_.savedBattleOptions[4], 3);
}

struct ArcadeCase {
  int courseStage;
  int previous;  // the opponent's character in the last battle
  int chooser;
  int expected;  // the opponent's character now
};

class ArcadeSetUpTest : public TransitionFixture, public testing::WithParamInterface<ArcadeCase> {};

TEST_P(ArcadeSetUpTest, PicksTheNextSelectableOpponent) {
  const ArcadeCase& c = GetParam();
  system_.gameType = 0;
  system_.courseStage = c.courseStage;
  system_.chooserSide = c.chooser;
  const int o = 1 - c.chooser;
  system_.sides[o].character = c.previous;
  system_.sides[o].colour = 1;
  system_.sides[c.chooser].character = 5;
  ASSERT_EQ(app_.PrepareMode(kModeBattleReady), S_OK);
  // The first battle of a course draws a start, a variant and a stage (3 draws); later battles
  // skip the start (2). With the counting table the variant is draw 2 % 2 = 0 or draw 1 % 2 = 1,
  // and the stage is 3 % 3 = 0 or 2 % 3 = 2.
  const int draws = c.courseStage == 0 ? 3 : 2;
  EXPECT_EQ(table_.Draw(0), draws) << "start, variant and stage";
  EXPECT_EQ(system_.sides[o].character, c.expected);
  EXPECT_EQ(system_.sides[o].variant, (draws - 1) % 2) << "the variant draw";
  EXPECT_EQ(system_.sides[o].colour, 0);
  EXPECT_EQ(system_.stage, draws % 3) << "the stage draw";
  EXPECT_EQ(system_.sides[c.chooser].character, 5) << "the player's side is left alone";
}

// With the counting table the first battle's start is draw 1: character 1.
INSTANTIATE_TEST_SUITE_P(Course, ArcadeSetUpTest,
                         testing::Values(ArcadeCase{0, 9, 0, 1}, ArcadeCase{1, 1, 0, 4}, ArcadeCase{2, 5, 1, 0},
                                         ArcadeCase{1, 0, 0, 1}, ArcadeCase{3, 9, 1, 0}));

// Both sides go to controller 2 and music becomes 2, with the stage at 4 % 3 = 1.
TEST_F(TransitionTest, DemoSetUpDrawsStageAndBothSides) {
  table_.table().position = 3;  // draws 4, 5, 6, ...
  system_.gameType = 5;
  system_.demo = 1;
  ASSERT_EQ(app_.PrepareMode(kModeBattleReady), S_OK);
  EXPECT_EQ(system_.stage, 4 % 3);
  EXPECT_EQ(system_.musicSetting, 2);
  // Side 0: start 5 -> 5, variant 6 % 2, colour 7 % 2; side 1: start 8 -> 0 (8 and 9 locked), 9 % 2, 10 % 2.
  EXPECT_EQ(system_.sides[0].character, 5);
  EXPECT_EQ(system_.sides[0].variant, 0);
  EXPECT_EQ(system_.sides[0].colour, 1);
  EXPECT_EQ(system_.sides[1].character, 0);
  EXPECT_EQ(system_.sides[1].variant, 1);
  EXPECT_EQ(system_.sides[1].colour, 0);
  EXPECT_EQ(system_.sides[0].controller, 2);
  EXPECT_EQ(system_.sides[1].controller, 2);
}

// Without the demo flag, nothing is drawn and the characters stay as they were; only the
// controllers change.
TEST_F(TransitionTest, WatchWithoutTheDemoOnlyHandsBothSidesToTheComputer) {
  system_.gameType = 5;
  ASSERT_EQ(app_.PrepareMode(kModeBattleReady), S_OK);
  EXPECT_EQ(system_.sides[0].controller, 2);
  EXPECT_EQ(system_.sides[1].controller, 2);
  EXPECT_EQ(system_.sides[1].character, 4);
  EXPECT_EQ(table_.Draw(0), 0);
}

// Both characters come from setup[0] of the replay header: side 0 gets 4 and side 1 gets 5.
// setup[1][0] does not become side 0's variant.
TEST_F(TransitionTest, PlaybackTakesTheFightersFromTheReplay) {
  system_.replay = new CManageReplay;  // the system manager deletes it
  system_.replay->Header().setup[0][0] = 4;
  system_.replay->Header().setup[0][1] = 5;
  system_.replay->Header().setup[1][0] = 1;
  system_.replayState = 2;
  system_.gameType = 0;  // the set-up of a replay is the replay's, whatever the last game
  ASSERT_EQ(app_.PrepareMode(kModeBattleReady), S_OK);
  EXPECT_EQ(system_.sides[0].character, 4);
  EXPECT_EQ(system_.sides[1].character, 5);
  EXPECT_EQ(system_.sides[0].variant, 0) << "nothing else changes";
  EXPECT_EQ(table_.Draw(0), 0);
}

// ---- building the modes ----

// A mode that finishes at once; it counts its Init and what it was given.
class QuickMode : public CModeBase {
 public:
  // Static so that tests can read them after the application has created and deleted the mode;
  // SetUp resets all three.
  static inline int inits = 0;
  static inline const unsigned* fps = nullptr;
  static inline HRESULT initResult = S_OK;
  HRESULT Init(CManageD3D*, CManageSystem*) override {
    ++inits;
    return initResult;
  }
  HRESULT FrameShift() override { return 1; }
  // Points both battle statistics at its own zeroed stats, so the battle row can read a result.
  void TellOutcome(ModeOutcome* outcome) const override { outcome->battleStats[0] = outcome->battleStats[1] = &stats; }
  RoundStats stats{};
};

class ModeChangeTest : public vq::test::ModeFixture {
 protected:
  void SetUp() override {
    ModeFixture::SetUp();
    QuickMode::inits = 0;
    QuickMode::fps = nullptr;
    QuickMode::initResult = S_OK;
    platform::ResetMessageQueue();
    app_.Attach(&environment_, &system_);
  }
  void TearDown() override {
    app_.Detach();
    platform::ResetMessageQueue();
    ModeFixture::TearDown();
  }
  // Replaces the battle row: it creates a QuickMode, and its second function stores the frame-rate
  // pointer it is given.
  void UseQuickBattle() {
    app_.GetModeFactory().SetRow({kModeBattle, [] { return static_cast<CModeBase*>(new QuickMode); },
                                  [](CModeBase*, const unsigned* fps) { QuickMode::fps = fps; },
                                  "メイン：モード移行：バトルクラスの初期化に失敗\n"});
  }

  fixtures::ScratchDir dir_;
  TestApp app_;
};

// Every mode that can be built has a row with a maker; 10 to 13, 0 and 99 have none.
TEST_F(ModeChangeTest, EveryBuiltModeHasItsRow) {
  for (int m : {kModeTitleMenu, kModeCharacterSelect, kModeBattleReady, kModeBattle, kModeBattleEnd, kModeOption,
                kModeRecord, kModeNetBattle}) {
    const ModeFactoryRow* row = app_.GetModeFactory().Find(m);
    ASSERT_NE(row, nullptr) << m;
    EXPECT_NE(row->create, nullptr) << m;
  }
  for (int m : {10, 11, 12, 13, 0, 99}) EXPECT_EQ(app_.GetModeFactory().Find(m), nullptr) << m;
}

// A row without a maker falls back to the title menu, logs the requested number (14 here), and
// resets replayState, recordCursor and demo.
TEST_F(ModeChangeTest, ARowWithoutAMakerGoesBackToTheTitleMenu) {
  system_.replayState = 2;
  system_.recordCursor = 4;
  system_.demo = 1;
  app_.GetModeFactory().SetRow({kModeNetBattle, nullptr, nullptr, "unused\n"});
  ASSERT_EQ(app_.ChangeMode(kModeNetBattle), S_OK);
  EXPECT_EQ(app_.GetModeNumber(), kModeTitleMenu);
  ASSERT_NE(app_.GetMode(), nullptr);
  EXPECT_TRUE(log_.Has("・モード 14 はまだありません：タイトルメニューに戻ります\n", 0));
  EXPECT_EQ(system_.replayState, 1) << "no replay is played";
  EXPECT_EQ(system_.recordCursor, -1);
  EXPECT_EQ(system_.demo, 0);
}

// With net.txt in the scratch directory and the manager bound to loopback, the lobby row builds
// its mode without the fallback message.
TEST_F(ModeChangeTest, TheLobbyRowBuildsTheLobbyOverTheNetworkManager) {
  const std::vector<int> ports = vq::test::ClaimFreePorts(1);
  ASSERT_EQ(ports.size(), 1u);
  nettest::WriteNetTxt("net.txt", "Alice", ports[0], "here", {});
  system_.net = new CManageNet;  // the system manager deletes it
  system_.net->SetBindAddress(INADDR_LOOPBACK);
  ASSERT_EQ(system_.net->Init(), S_OK);
  ASSERT_EQ(app_.ChangeMode(kModeNetBattle), S_OK);
  EXPECT_EQ(app_.GetModeNumber(), kModeNetBattle);
  EXPECT_NE(app_.GetMode(), nullptr);
  EXPECT_FALSE(log_.Contains("はまだありません"));
}

// Without net.txt the lobby's initialisation fails: the change returns E_FAIL, leaves no mode and
// logs the failure.
TEST_F(ModeChangeTest, ALobbyWithoutItsNetTxtFailsTheChange) {
  ASSERT_EQ(app_.ChangeMode(kModeNetBattle), E_FAIL);
  EXPECT_EQ(app_.GetMode(), nullptr);
  EXPECT_TRUE(log_.Has("メイン：モード移行：ネット対戦クラスの初期化に失敗\n", 0));
}

// The battle mode receives the address of the application's own frame-rate field.
TEST_F(ModeChangeTest, ABattleRowBuildsTheBattleAndHandsItTheFrameRate) {
  UseQuickBattle();
  ASSERT_EQ(app_.ChangeMode(kModeBattle), S_OK);
  EXPECT_EQ(app_.GetModeNumber(), kModeBattle);
  EXPECT_EQ(QuickMode::inits, 1);
  EXPECT_EQ(QuickMode::fps, app_.FpsAddress());
}

// A failing Init is logged with the row's message, and the change ends with no mode.
TEST_F(ModeChangeTest, AFailedInitIsLoggedAndEndsTheChange) {
  UseQuickBattle();
  QuickMode::initResult = E_FAIL;
  EXPECT_EQ(app_.ChangeMode(kModeBattle), E_FAIL);
  EXPECT_EQ(app_.GetMode(), nullptr);
  EXPECT_TRUE(log_.Has("メイン：モード移行：バトルクラスの初期化に失敗\n", 0));
}

// Numbers 10 to 13 succeed as changes: the number is kept, no mode is built, and WM_CLOSE is
// posted.
TEST_F(ModeChangeTest, NumbersWithoutAModeCloseTheWindow) {
  for (int m : {10, 11, 12, 13}) {
    ASSERT_EQ(app_.ChangeMode(m), S_OK);
    EXPECT_EQ(app_.GetModeNumber(), m);
    EXPECT_EQ(app_.GetMode(), nullptr);
    MSG message{};
    bool closed = false;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) closed = closed || message.message == WM_CLOSE;
    EXPECT_TRUE(closed) << m;
  }
}

// The battle finishes at once; with replayState 2 the next mode is the record viewer and the
// battle is not recorded.
TEST_F(ModeChangeTest, ThePlayedBackBattleLeadsBackToTheRecordViewerAtTheReplay) {
  UseQuickBattle();
  std::filesystem::create_directory("replay");
  system_.replayState = 2;
  system_.recordCursor = 0;
  system_.gameType = 7;
  system_.battleResult.winner = -1;
  ASSERT_EQ(app_.ChangeMode(kModeBattle), S_OK);
  ASSERT_EQ(app_.GetMode()->FrameShift(), 1);
  ASSERT_EQ(app_.NextMode(app_.GetModeNumber()), S_OK);
  EXPECT_EQ(app_.GetModeNumber(), kModeRecord);
  EXPECT_EQ(system_.replayState, 1);
  EXPECT_EQ(system_.records.battles, 0) << "a played-back battle is not recorded";
}

// With netBattle set and no battle active in the network manager, a finished battle goes to the
// title, clears netBattle and records nothing.
TEST_F(ModeChangeTest, ALostNetworkPeerGoesToTheTitleFromAnyMode) {
  UseQuickBattle();
  system_.net = new CManageNet;  // the system manager deletes it
  system_.netBattle = 1;
  system_.battleResult.winner = 0;
  ASSERT_EQ(app_.ChangeMode(kModeBattle), S_OK);
  ASSERT_EQ(app_.NextMode(kModeBattle), S_OK);
  EXPECT_EQ(app_.GetModeNumber(), kModeTitleMenu);
  EXPECT_EQ(system_.netBattle, 0);
  EXPECT_EQ(system_.records.battles, 0);
}

}  // namespace
