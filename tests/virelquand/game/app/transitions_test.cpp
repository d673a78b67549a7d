// The transition table of the earlier edition, driven by what each mode
// leaves (ModeOutcome) without building the modes: the BattleInfo words each
// row changes, the records it counts, the arcade course with continues and
// the staff roll, training, watch and the demo, replays, the story's battles,
// and what ChangeMode prepares before a mode is built.
#include <gtest/gtest.h>

#include <vector>

#include "common/files/manage_random.h"
#include "common/replay/manage_replay.h"
#include "platform/core/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_archive.h"
#include "virelquand/game/app/main_app.h"
#include "virelquand/game/modes/mode_base.h"
#include "virelquand/game/modes/mode_outcome.h"

using namespace vq3;

namespace {

// The random table: 1, 2, 3, ... so each draw is the count of draws so far + 1.
class CountingTable {
 public:
  // Installs this table as the global random source for as long as the object lives. The worked
  // draws in the tests below (stage 1 % 7 = 1, and so on) come out only because the table starts
  // at position 0.
  CountingTable() {
    table_.count = 1000;
    for (int i = 0; i < 1000; ++i) table_.values.push_back(static_cast<WORD>(i));
    table_.position = 0;
    // The previous pointer is kept so the destructor can put it back, leaving the global as it was
    // before the test.
    previous_ = g_pManageRandom;
    g_pManageRandom = &table_;
  }
  ~CountingTable() { g_pManageRandom = previous_; }
  // The number of draws taken so far. A test reads it just before ChangeMode so it can predict the
  // next draws as before + 1, before + 2, and so on.
  DWORD Position() const { return table_.position; }

 private:
  CManageRandom table_;
  CManageRandom* previous_;
};

// Each test gets a scratch folder for the record and config files the app writes, the counting
// random table, a fresh CMainApp and a capture of its log lines.
class TransitionTest : public testing::Test {
 protected:
  // Runs before each test. The roster limits are a shared global, and they are reset here because
  // tests raise highestColour or set selectableCount, and that change would otherwise carry into
  // the next test.
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    Roster() = RosterLimits{};
    // The table is tried without building the modes: every row unbuilt.
    CModeFactory& factory = app_.GetModeFactory();
    // Copying each row and writing it back with a null maker keeps the row's failure texts while
    // making ChangeMode build nothing for these ten modes.
    for (int m : {kModeTitleMenu, kModeCharacterSelect, kModeBattleReady, kModeBattle, kModeBattleEnd, kModeRecord,
                  kModeStaffRoll, kModeTitleLogo, kModeStory, kModeStoryDefeat}) {
      ModeFactoryRow row = *factory.Find(m);
      row.make = nullptr;
      factory.SetRow(row);
    }
  }
  // A reference into the app's own BattleInfo, so a test can both prime a word before a transition
  // and read what the transition left in it.
  std::int32_t& W(int word) { return app_.GetBattleInfo().word[word]; }
  // Runs one row of the transition table for the mode that just finished. The chosen mode comes
  // back through the out pointer, and -1 stays if nothing was written.
  int Next(int finished, const ModeOutcome& outcome) {
    int m = -1;
    EXPECT_EQ(app_.ChooseNextMode(finished, outcome, &m), S_OK);
    return m;
  }
  // A snapshot of the app's BattleInfo and training state. Words set with W before this call are
  // the ones the transition sees, since the outcome carries its own copy.
  ModeOutcome Outcome() {
    ModeOutcome o;
    o.battleInfo = app_.GetBattleInfo();
    o.training = app_.GetTrainingState();
    return o;
  }

  fixtures::ScratchDir dir_;
  // Declared before app_, so the counting table is already the global source while the app is
  // built, and it is restored only after the app is destroyed.
  CountingTable random_;
  CMainApp app_;
  vq::test::LogCapture log_;
};

// item and side are the title menu's outcome; the rest are what the test expects of the chosen
// mode and of the BattleInfo words afterwards.
struct TitleCase {
  const char* name;
  int item;
  int side;
  int next;
  int gameType;
  int human;
  int kind0, kind1;
  int demo;
};

class TitleTable : public TransitionTest, public testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTable, TheItemChoosesTheSidesAndTheNextMode) {
  const TitleCase& c = GetParam();
  W(kInfoKind) = W(kInfoKind + 1) = 7;  // untouched where the row sets no kind
  ModeOutcome o = Outcome();
  o.titleItem = c.item;
  o.choosingSide = c.side;
  EXPECT_EQ(Next(kModeTitleMenu, o), c.next);
  EXPECT_EQ(W(kInfoGameType), c.gameType);
  EXPECT_EQ(W(kInfoHumanSide), c.human);
  EXPECT_EQ(W(kInfoKind), c.kind0);
  EXPECT_EQ(W(kInfoKind + 1), c.kind1);
  EXPECT_EQ(W(kInfoDemo), c.demo);
}

// In every row but the timed-out one, the game type equals the item chosen. A timed-out title
// ignores its item (2 here) and starts the demo as game type 4 with the demo word set, going
// straight to the battle start. Records (item 6) and the timed-out demo set no kind, so both kinds
// keep the 7 primed in the test.
INSTANTIATE_TEST_SUITE_P(
    Items, TitleTable,
    testing::Values(TitleCase{"arcade_side_1", 0, 1, kModeCharacterSelect, 0, 1, 2, 0, 0},
                    TitleCase{"versus_computer", 1, 0, kModeCharacterSelect, 1, 0, 0, 1, 0},
                    TitleCase{"versus_human", 2, 1, kModeCharacterSelect, 2, 1, 0, 0, 0},
                    TitleCase{"training_side_1", 3, 1, kModeCharacterSelect, 3, 1, 1, 0, 0},
                    TitleCase{"watch", 4, 0, kModeCharacterSelect, 4, 0, 0, 1, 0},
                    TitleCase{"records", 6, 0, kModeRecord, 6, 0, 7, 7, 0},
                    TitleCase{"story", 7, 0, kModeStory, 7, 0, 0, 2, 0},
                    TitleCase{"timed_out_demo", 2, kTitleTimedOut, kModeBattleReady, 4, 0, 7, 7, 1}),
    [](const testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

// Item 8 writes the records before quitting, so a battle count of 42 shows up at byte 8 of the
// saved file. ChangeMode then keeps the quit number with no mode object.
TEST_F(TransitionTest, QuitSavesTheRecordsAndBuildsNoMode) {
  app_.GetRecords().word[kRecordBattles] = 42;
  ModeOutcome o = Outcome();
  o.titleItem = 8;
  EXPECT_EQ(Next(kModeTitleMenu, o), kModeQuit);
  std::vector<BYTE> file;
  ASSERT_TRUE(platform::ReadWholeFile(kRecordFileName, file));
  ASSERT_EQ(file.size(), kRecordFileSize);
  EXPECT_EQ(file[8], 42);
  EXPECT_EQ(app_.ChangeMode(kModeQuit), S_OK);
  EXPECT_EQ(app_.GetMode(), nullptr);
  EXPECT_EQ(app_.GetModeNumber(), kModeQuit);
}

// With settingsChanged set, the new settings reach three places: the BattleInfo words, the app's
// draw rate and the config file. The second-win limit primed to 1 is cleared once three rounds are
// chosen.
TEST_F(TransitionTest, ChangedSettingsReachBattleInfoTheFrameAndTheFile) {
  ModeOutcome o = Outcome();
  o.titleItem = 2;
  o.settingsChanged = 1;
  SetDefaultConfig(o.settings);
  o.settings.word[kConfigRounds] = 3;
  o.settings.word[kConfigLevel] = 2;
  o.settings.word[kConfigEffectFlags] = 14;
  o.settings.word[kConfigLife] = 1;
  o.settings.word[kConfigSpeed] = 2;
  o.settings.word[kConfigFrameRate] = 30;
  W(kInfoSecondWinLimit) = 1;
  EXPECT_EQ(Next(kModeTitleMenu, o), kModeCharacterSelect);
  EXPECT_EQ(W(kInfoRounds), 3);
  EXPECT_EQ(W(kInfoSecondWinLimit), 0);
  EXPECT_EQ(W(kInfoLevel), 2);
  EXPECT_EQ(W(kInfoEffectFlags), 14);
  EXPECT_EQ(W(kInfoLife), 1);
  EXPECT_EQ(W(kInfoSpeed), 2);
  EXPECT_EQ(app_.GetDrawRate(), 30u);
  std::vector<BYTE> file;
  ASSERT_TRUE(platform::ReadWholeFile(kConfigFileName, file));
  ASSERT_EQ(file.size(), kConfigFileSize);
  EXPECT_EQ(file[12], 30);  // file word 3: the frame rate
}

// Builds a selection record with every other word zero; state and stronger default to 0.
SelectionRecord Pick(int character, int colour, int variant, int state = 0, int stronger = 0) {
  SelectionRecord r{};
  r.word[kSelectCharacter] = character;
  r.word[kSelectColour] = colour;
  r.word[kSelectVariant] = variant;
  r.word[kSelectState] = state;
  r.word[kSelectStronger] = stronger;
  return r;
}

// Side 0's state of 1 backs out here: the title menu comes next whatever the other selection and
// the stage are.
TEST_F(TransitionTest, BackingOutOfCharacterSelectGoesToTheTitle) {
  ModeOutcome o = Outcome();
  o.selection[0] = Pick(1, 0, 0, 1);
  o.selection[1] = Pick(2, 0, 0);
  o.stage = 3;
  EXPECT_EQ(Next(kModeCharacterSelect, o), kModeTitleMenu);
}

// Arcade with side 1 human, so side 0 is the computer. The row copies both selections, the stage
// and the music into BattleInfo. It clears the primed continues and course frame count for a new
// course, and stores only the player's side in the records.
TEST_F(TransitionTest, CharacterSelectSetsTheSidesAndRemembersThePlayersOnly) {
  W(kInfoGameType) = kGameArcade;
  W(kInfoHumanSide) = 1;
  W(kInfoKind) = kKindComputer;
  W(kInfoKind + 1) = kKindPlayer;
  W(kInfoContinues) = 4;
  W(kInfoCourseFrames) = 999;
  ModeOutcome o = Outcome();
  o.selection[0] = Pick(5, 1, 1);
  o.selection[1] = Pick(3, 2, 1);
  o.stage = 4;
  o.music = 6;
  EXPECT_EQ(Next(kModeCharacterSelect, o), kModeBattleReady);
  EXPECT_EQ(W(kInfoCharacter), 5);
  EXPECT_EQ(W(kInfoCharacter + 1), 3);
  EXPECT_EQ(W(kInfoColour + 1), 2);
  EXPECT_EQ(W(kInfoVariant + 1), 1);
  EXPECT_EQ(W(kInfoStage), 4);
  EXPECT_EQ(W(kInfoMusic), 6);
  EXPECT_EQ(W(kInfoContinues), 0);
  EXPECT_EQ(W(kInfoCourseFrames), 0);
  const RecordFile& r = app_.GetRecords();
  EXPECT_EQ(r.word[kRecordLastCharacter], 0);  // the computer's side is not remembered
  EXPECT_EQ(r.word[kRecordLastCharacter + 1], 3);
  EXPECT_EQ(r.word[kRecordLastColour + 1], 2);
  EXPECT_EQ(r.word[kRecordLastVariant + 1], 1);
  EXPECT_EQ(r.word[kRecordLastStage], 4);
  // The arcade order of the human side's character 3: the first nine
  // shuffled, steps 9..12 as the table has them.
  EXPECT_EQ(W(kInfoOpponentOrder + 9), 12);
  EXPECT_EQ(W(kInfoOpponentOrder + 10), 4);
  EXPECT_EQ(W(kInfoOpponentOrder + 12), 9999);
  EXPECT_EQ(W(kInfoStageOrder + 9), 3);
  EXPECT_EQ(W(kInfoStageOrder + 12), 0);
  // Sorting compares the first nine as a set, so the check holds whatever order the shuffle's
  // draws give. The set leaves out 3, the human side's character, and 4 and 12, which the table
  // places at steps 10 and 9.
  std::vector<int> firstNine(&W(kInfoOpponentOrder), &W(kInfoOpponentOrder) + 9);
  std::sort(firstNine.begin(), firstNine.end());
  EXPECT_EQ(firstNine, (std::vector<int>{0, 1, 2, 5, 6, 7, 8, 9, 10}));
}

struct StageCase {
  int chosen;
  int stage;      // BattleInfo word 89 afterwards
  int remembered;  // the records' last stage afterwards (it starts at 2)
};

class StageTable : public TransitionTest, public testing::WithParamInterface<StageCase> {};

// Worked cases: 0 and 8 are used and remembered as they are. 9 draws stage 1 for the battle but is
// remembered as 9. -1 and -500 also draw stage 1 but leave the remembered 2 untouched.
TEST_P(StageTable, ARandomStageIsDrawnAndOnlyChosenValuesAreRemembered) {
  const StageCase& c = GetParam();
  app_.GetRecords().word[kRecordLastStage] = 2;
  W(kInfoGameType) = kGameVersusHuman;
  ModeOutcome o = Outcome();
  o.selection[0] = Pick(1, 0, 0);
  o.selection[1] = Pick(2, 0, 0);
  o.stage = c.chosen;
  EXPECT_EQ(Next(kModeCharacterSelect, o), kModeBattleReady);
  EXPECT_EQ(W(kInfoStage), c.stage);
  EXPECT_EQ(app_.GetRecords().word[kRecordLastStage], c.remembered);
}

// The first draw of the counting table is 1: 1 mod 7 = 1.
INSTANTIATE_TEST_SUITE_P(Stages, StageTable,
                         testing::Values(StageCase{0, 0, 0}, StageCase{8, 8, 8}, StageCase{-1, 1, 2},
                                         StageCase{9, 1, 9}, StageCase{-500, 1, 2}));

// Character 6's stronger version is unlocked by a 1 in its extra-beaten row at level 3. In versus
// computer, only the computer's side 1 gets strength 3, and only with character 6 and the wish;
// the human side 0 gets 0 even with both. In watch both sides get 3, and versus human gives 0 to
// both.
TEST_F(TransitionTest, TheStrongerVersionNeedsItsUnlockInTheRecords) {
  app_.GetRecords().Row(6, kRowExtraBeaten + 3) = 1;
  for (const auto& [type, character, wish, strengths] :
       std::vector<std::tuple<int, int, int, std::pair<int, int>>>{{kGameVersusComputer, 6, 1, {0, 3}},
                                                                   {kGameVersusComputer, 6, 0, {0, 0}},
                                                                   {kGameVersusComputer, 5, 1, {0, 0}},
                                                                   {kGameWatch, 6, 1, {3, 3}},
                                                                   {kGameVersusHuman, 6, 1, {0, 0}}}) {
    W(kInfoGameType) = type;
    W(kInfoHumanSide) = 0;
    ModeOutcome o = Outcome();
    o.selection[0] = Pick(6, 0, 0, 0, 1);
    o.selection[1] = Pick(character, 0, 0, 0, wish);
    o.stage = 1;
    EXPECT_EQ(Next(kModeCharacterSelect, o), kModeBattleReady);
    EXPECT_EQ(W(kInfoStrength), strengths.first) << type << " " << character << " " << wish;
    EXPECT_EQ(W(kInfoStrength + 1), strengths.second) << type << " " << character << " " << wish;
  }
}

struct BattleCase {
  const char* name;
  int gameType;
  int winner;
  int demo;
  int replayState;
  int trainingRestart;
  int story;
  int courseStep;
  int next;
  int courseStepAfter;
  int battlesCounted;
};

class BattleTable : public TransitionTest, public testing::WithParamInterface<BattleCase> {};

TEST_P(BattleTable, TheBattlesResultChoosesTheNextMode) {
  const BattleCase& c = GetParam();
  W(kInfoHumanSide) = 0;
  ModeOutcome o = Outcome();
  o.battleInfo.word[kInfoGameType] = c.gameType;
  o.battleInfo.word[kInfoWinner] = c.winner;
  o.battleInfo.word[kInfoDemo] = c.demo;
  o.battleInfo.word[kInfoReplayState] = c.replayState;
  o.battleInfo.word[kInfoStoryScenario] = c.story;
  o.battleInfo.word[kInfoCourseStep] = c.courseStep;
  o.battleInfo.word[kInfoCharacter] = 1;
  o.battleInfo.word[kInfoCharacter + 1] = 2;
  o.training.word[kTrainingRestart] = c.trainingRestart;
  // A marker in the training state. The app's own training state keeps it only after a training
  // battle and holds zero after any other.
  o.training.word[3] = 77;
  EXPECT_EQ(Next(kModeBattle, o), c.next);
  EXPECT_EQ(W(kInfoCourseStep), c.courseStepAfter);
  EXPECT_EQ(app_.GetRecords().word[kRecordBattles], c.battlesCounted);
  EXPECT_EQ(app_.GetTrainingState().word[3], c.gameType == kGameTraining ? 77 : 0);
  // A played-back battle leaves the app's replay state set to record.
  if (c.replayState == kReplayPlayBack) {
    EXPECT_EQ(W(kInfoReplayState), kReplayRecord);
  }
}

// Demos go back to the title and count nothing, even in arcade. A played replay goes to the record
// viewer and counts one battle. Training restarts or ends according to its restart word. A story
// battle won by side 0 returns to the story, while a loss or no winner (-1) goes to the defeat
// screen. With no winner, arcade returns to character select with its course step reset to 0,
// while versus keeps step 4.
INSTANTIATE_TEST_SUITE_P(
    Results, BattleTable,
    testing::Values(BattleCase{"demo_back_to_title", kGameWatch, 0, 1, 1, 0, 0, 0, kModeTitleMenu, 0, 0},
                    BattleCase{"demo_arcade_counts_nothing", kGameArcade, 0, 1, 1, 0, 0, 0, kModeTitleMenu, 0, 0},
                    BattleCase{"played_replay", kGameVersusHuman, 1, 0, 2, 0, 0, 0, kModeRecord, 0, 1},
                    BattleCase{"training_again", kGameTraining, 0, 0, 1, 1, 0, 0, kModeBattleReady, 0, 0},
                    BattleCase{"training_done", kGameTraining, 0, 0, 1, 0, 0, 0, kModeBattleEnd, 0, 0},
                    BattleCase{"story_won", kGameStory, 0, 0, 1, 0, 5, 0, kModeStory, 0, 0},
                    BattleCase{"story_lost", kGameStory, 1, 0, 1, 0, 5, 0, kModeStoryDefeat, 0, 0},
                    BattleCase{"story_no_winner", kGameStory, -1, 0, 1, 0, 5, 0, kModeStoryDefeat, 0, 0},
                    BattleCase{"arcade_no_winner", kGameArcade, -1, 0, 1, 0, 0, 4, kModeCharacterSelect, 0, 0},
                    BattleCase{"versus_no_winner", kGameVersusHuman, -1, 0, 1, 0, 0, 4, kModeCharacterSelect, 4, 0},
                    BattleCase{"arcade_won", kGameArcade, 0, 0, 1, 0, 0, 4, kModeBattleEnd, 4, 1}),
    [](const testing::TestParamInfo<BattleCase>& info) { return info.param.name; });

struct EndCase {
  const char* name;
  int gameType;
  int winner;  // the human side is 0
  int courseStep;
  int level;
  int rounds;
  int continues;
  int declined;
  int next;
  int courseStepAfter;
  int continuesAfter;
  int extraCounted;  // rows 23 + level of the opponent and 28 + level of the player
};

class EndTable : public TransitionTest, public testing::WithParamInterface<EndCase> {};

TEST_P(EndTable, TheArcadeCourseAndTheContinue) {
  const EndCase& c = GetParam();
  W(kInfoGameType) = c.gameType;
  W(kInfoHumanSide) = 0;
  W(kInfoWinner) = c.winner;
  W(kInfoCourseStep) = c.courseStep;
  W(kInfoLevel) = c.level;
  W(kInfoRounds) = c.rounds;
  W(kInfoContinues) = c.continues;
  W(kInfoCharacter) = 4;
  W(kInfoCharacter + 1) = 9;
  // In arcade the battle's 600 frames are added to the course's 1000, giving 1600; other game
  // types leave the course count alone.
  W(kInfoBattleFrames) = 600;
  W(kInfoCourseFrames) = 1000;
  ModeOutcome o = Outcome();
  o.declinedContinue = c.declined;
  EXPECT_EQ(Next(kModeBattleEnd, o), c.next);
  EXPECT_EQ(W(kInfoCourseStep), c.courseStepAfter);
  EXPECT_EQ(W(kInfoContinues), c.continuesAfter);
  EXPECT_EQ(W(kInfoCourseFrames), c.gameType == kGameArcade ? 1600 : 1000);
  // The records count levels 0..4 under their own row and any other level under level 0.
  const int level = c.level >= 0 && c.level <= 4 ? c.level : 0;
  EXPECT_EQ(app_.GetRecords().Row(9, kRowExtraBeaten + level), c.extraCounted);
  EXPECT_EQ(app_.GetRecords().Row(4, kRowExtraWon + level), c.extraCounted);
  // Winning the extra battle at level 1 to 3 gives the fourth colour.
  EXPECT_EQ(Roster().highestColour[4], c.extraCounted && level >= 1 && level <= 3 ? 3 : 2);
}

// Winning step 9 reaches the staff roll at step 10 with the continues kept. The extra battle at
// step 10 counts its rows only with more than one round; it goes on at level 2, but ends at the
// title at level 1, or at level 3 after a continue. A loss with a continue refights the battle
// with one more continue, and declining resets the step to 0. Versus human advances the step even
// on a loss; versus computer does not.
INSTANTIATE_TEST_SUITE_P(
    Course, EndTable,
    testing::Values(EndCase{"tenth_won_staff_roll", kGameArcade, 0, 9, 1, 2, 3, 0, kModeStaffRoll, 10, 3, 0},
                    EndCase{"extra_won_level_2", kGameArcade, 0, 10, 2, 2, 0, 0, kModeBattleReady, 11, 0, 1},
                    EndCase{"extra_won_level_1", kGameArcade, 0, 10, 1, 2, 0, 0, kModeTitleMenu, 11, 0, 1},
                    EndCase{"extra_won_after_continue", kGameArcade, 0, 10, 3, 3, 1, 0, kModeTitleMenu, 11, 1, 1},
                    EndCase{"extra_won_one_round", kGameArcade, 0, 10, 2, 1, 0, 0, kModeBattleReady, 11, 0, 0},
                    EndCase{"last_won", kGameArcade, 0, 11, 2, 2, 0, 0, kModeTitleMenu, 12, 0, 0},
                    EndCase{"early_won", kGameArcade, 0, 3, 1, 2, 0, 0, kModeBattleReady, 4, 0, 0},
                    EndCase{"lost_continued", kGameArcade, 1, 3, 1, 2, 2, 0, kModeBattle, 3, 3, 0},
                    EndCase{"lost_declined", kGameArcade, 1, 3, 1, 2, 2, 1, kModeCharacterSelect, 0, 2, 0},
                    EndCase{"versus_human_counter", kGameVersusHuman, 1, 5, 1, 2, 0, 0, kModeCharacterSelect, 6, 0, 0},
                    EndCase{"versus_computer", kGameVersusComputer, 1, 5, 1, 2, 0, 0, kModeCharacterSelect, 5, 0, 0}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// A replay chosen in the record viewer plays back from the battle start with the continues
// cleared; with none chosen, the viewer goes back to the title.
TEST_F(TransitionTest, RecordViewerStaffRollAndLogo) {
  ModeOutcome o = Outcome();
  W(kInfoContinues) = 3;
  o.replayChosen = 1;
  EXPECT_EQ(Next(kModeRecord, o), kModeBattleReady);
  EXPECT_EQ(W(kInfoReplayState), kReplayPlayBack);
  EXPECT_EQ(W(kInfoContinues), 0);
  o.replayChosen = 0;
  EXPECT_EQ(Next(kModeRecord, o), kModeTitleMenu);

  // Here the staff roll leads to the extra battle only at step 10 with no continues at level 1.
  // Level 0, a continue or step 9 each end at the title.
  for (const auto& [step, continues, level, next] : std::vector<std::array<int, 4>>{
           {10, 0, 1, kModeBattleReady}, {10, 0, 0, kModeTitleMenu}, {10, 1, 3, kModeTitleMenu}, {9, 0, 3, kModeTitleMenu}}) {
    W(kInfoCourseStep) = step;
    W(kInfoContinues) = continues;
    W(kInfoLevel) = level;
    EXPECT_EQ(Next(kModeStaffRoll, Outcome()), next) << step << continues << level;
  }
  EXPECT_EQ(Next(kModeTitleLogo, Outcome()), kModeTitleMenu);
}

TEST_F(TransitionTest, TheStoryAsksForABattleOrEnds) {
  // Side 1 is human, so the story's first character goes to side 1. Its second character, with
  // that character's colour and strength, goes to side 0.
  W(kInfoHumanSide) = 1;
  ModeOutcome o = Outcome();
  o.story.ask = 1;
  o.story.character[0] = 4;
  o.story.character[1] = 8;
  o.story.colour[1] = 2;
  o.story.strength[1] = 3;
  o.story.stage = 6;
  o.story.music = 5;
  o.story.scenario = 12;
  o.story.label = 34;
  // Zero rounds from the story gives a two-round battle with the second-win limit set. Three
  // rounds, further down, gives three with the limit cleared.
  o.story.rounds = 0;
  EXPECT_EQ(Next(kModeStory, o), kModeBattleReady);
  EXPECT_EQ(W(kInfoRounds), 2);
  EXPECT_EQ(W(kInfoSecondWinLimit), 1);
  EXPECT_EQ(W(kInfoCharacter + 1), 4);
  EXPECT_EQ(W(kInfoCharacter), 8);
  EXPECT_EQ(W(kInfoColour), 2);
  EXPECT_EQ(W(kInfoStrength), 3);
  EXPECT_EQ(W(kInfoStage), 6);
  EXPECT_EQ(W(kInfoMusic), 5);
  EXPECT_EQ(W(kInfoStoryScenario), 12);
  EXPECT_EQ(W(kInfoStoryLabel), 34);
  o.story.rounds = 3;
  EXPECT_EQ(Next(kModeStory, o), kModeBattleReady);
  EXPECT_EQ(W(kInfoRounds), 3);
  EXPECT_EQ(W(kInfoSecondWinLimit), 0);

  // Ending the story restores the rounds from the settings and clears the scenario and label
  // words.
  app_.GetSettings().word[kConfigRounds] = 1;
  o.story.ask = 0;
  EXPECT_EQ(Next(kModeStory, o), kModeTitleMenu);
  EXPECT_EQ(W(kInfoRounds), 1);
  EXPECT_EQ(W(kInfoStoryScenario), 0);
  EXPECT_EQ(W(kInfoStoryLabel), 0);
}

// Without giving up, the defeat refights the battle and counts a continue (1 to 2), keeping the
// scenario. Giving up clears the scenario and the course step and restores the rounds from the
// settings.
TEST_F(TransitionTest, TheStoryDefeatRetriesOrGivesUp) {
  W(kInfoContinues) = 1;
  W(kInfoStoryScenario) = 3;
  W(kInfoCourseStep) = 2;
  ModeOutcome o = Outcome();
  EXPECT_EQ(Next(kModeStoryDefeat, o), kModeBattle);
  EXPECT_EQ(W(kInfoContinues), 2);
  EXPECT_EQ(W(kInfoStoryScenario), 3);
  o.giveUp = 1;
  app_.GetSettings().word[kConfigRounds] = 3;
  EXPECT_EQ(Next(kModeStoryDefeat, o), kModeTitleMenu);
  EXPECT_EQ(W(kInfoStoryScenario), 0);
  EXPECT_EQ(W(kInfoCourseStep), 0);
  EXPECT_EQ(W(kInfoRounds), 3);
}

// What ChangeMode prepares for the battle start (5), on a factory without makers.
TEST_F(TransitionTest, TheArcadeOpponentOfTheStepIsDrawnFromTheTable) {
  // In arcade, ChangeMode to the battle start fills side 1 from the opponent and stage orders at
  // the current course step.
  W(kInfoGameType) = kGameArcade;
  W(kInfoHumanSide) = 0;
  // With a highest colour of 3 for character 12, its drawn colour is taken modulo 3.
  Roster().highestColour[12] = 3;
  for (int step = 0; step < 13; ++step) {
    W(kInfoOpponentOrder + step) = step == 8 ? 25 : 12;  // 25 is reduced by 13
    // Steps 0..8 hold stage 9, so their battles draw a stage. Steps 9 and later hold stage 4,
    // which is used as it is.
    W(kInfoStageOrder + step) = step < 9 ? 9 : 4;
  }
  struct Row {
    int step;
    int strength;
    int stage;
  };
  // The opponent's strength by step: 0 up to step 8, 2 at step 9 and 3 at steps 10 and 11. The
  // player's side stays 0 throughout.
  for (const Row& r : {Row{0, 0, -1}, Row{8, 0, -1}, Row{9, 2, 4}, Row{10, 3, 4}, Row{11, 3, 4}}) {
    W(kInfoCourseStep) = r.step;
    const DWORD before = random_.Position();
    ASSERT_EQ(app_.ChangeMode(kModeBattleReady), S_OK);
    // Variant, colour (and the stage when random) from the next values.
    EXPECT_EQ(W(kInfoCharacter + 1), 12);
    // Worked draws with before = 0: variant 1 & 1 = 1, colour 2 % 3 = 2, and a drawn stage of 3 %
    // 7 = 3.
    EXPECT_EQ(W(kInfoVariant + 1), static_cast<int>((before + 1) & 1));
    EXPECT_EQ(W(kInfoColour + 1), static_cast<int>((before + 2) % 3));
    EXPECT_EQ(W(kInfoStage), r.stage < 0 ? static_cast<int>((before + 3) % 7) : r.stage);
    EXPECT_EQ(W(kInfoStrength + 1), r.strength) << r.step;
    EXPECT_EQ(W(kInfoStrength), 0);
  }
}

TEST_F(TransitionTest, TheDemoDrawsBothSidesFromTheTable) {
  W(kInfoGameType) = kGameWatch;
  W(kInfoDemo) = 1;
  // Eleven selectable characters, so the demo's character draws are taken modulo 11.
  Roster().selectableCount = 11;
  ASSERT_EQ(app_.ChangeMode(kModeBattleReady), S_OK);
  // Draws 1..7: stage 1 % 7; side 0: 2 % 11, 3 & 1, 4 % 2; side 1: 5 % 11, 6 & 1, 7 % 2.
  EXPECT_EQ(W(kInfoStage), 1);
  EXPECT_EQ(W(kInfoCharacter), 2);
  EXPECT_EQ(W(kInfoVariant), 1);
  EXPECT_EQ(W(kInfoColour), 0);
  EXPECT_EQ(W(kInfoCharacter + 1), 5);
  EXPECT_EQ(W(kInfoVariant + 1), 0);
  EXPECT_EQ(W(kInfoColour + 1), 1);
  EXPECT_EQ(W(kInfoKind), kKindComputer);
  EXPECT_EQ(W(kInfoKind + 1), kKindComputer);
}

// A data set holding the fighters of characters 1 and 7 only.
std::vector<writers::Dat1File> TwoFighters() {
  // Only characters 1 and 7 have fighter files, so a pick of any other character must move on to
  // one of these two.
  return {{"dat/skl_chr01.dat", {1, 2, 3}}, {"dat/skl_chr07.dat", {1, 2, 3}}};
}

TEST_F(TransitionTest, ComputerPicksWithoutDataPassToTheNextFighterThatHasIt) {
  vq::test::TestArchive archive(TwoFighters());
  // Gives character 7 a highest colour of 3, so colours drawn for other characters are still ones
  // it has.
  Roster().highestColour[7] = 3;
  // The demo: draws 2 % 11 and 5 % 11 name characters 2 and 5.
  W(kInfoGameType) = kGameWatch;
  W(kInfoDemo) = 1;
  ASSERT_EQ(app_.ChangeMode(kModeBattleReady), S_OK);
  EXPECT_EQ(W(kInfoCharacter), 7);
  EXPECT_EQ(W(kInfoCharacter + 1), 7);
  EXPECT_EQ(W(kInfoColour), 0) << "draw 4 % 2, a colour character 7 has";
  EXPECT_EQ(W(kInfoColour + 1), 1);
  // The arcade: opponent 12 wraps round to character 1; 7 is kept; the
  // colour drawn for 12 (highest 2) stays when character 1 has it.
  W(kInfoGameType) = kGameArcade;
  W(kInfoDemo) = 0;
  W(kInfoHumanSide) = 0;
  W(kInfoCharacter) = 1;
  struct Row {
    int opponent;
    int fielded;
  };
  // Opponents move on to the next fighter with data, wrapping past 12: 12, 8 and 0 reach 1, and 3
  // reaches 7. Character 7 has its own data and is kept. Each colour must stay within the fielded
  // character's range.
  for (const Row& r : {Row{12, 1}, Row{7, 7}, Row{8, 1}, Row{0, 1}, Row{3, 7}}) {
    W(kInfoCourseStep) = 0;
    W(kInfoOpponentOrder) = r.opponent;
    ASSERT_EQ(app_.ChangeMode(kModeBattleReady), S_OK);
    EXPECT_EQ(W(kInfoCharacter + 1), r.fielded) << r.opponent;
    EXPECT_EQ(W(kInfoCharacter), 1) << "the player's own choice is untouched";
    EXPECT_GE(W(kInfoColour + 1), 0);
    EXPECT_LE(W(kInfoColour + 1), Roster().highestColour[r.fielded]);
  }
}

// Opening the select screen brings characters outside the roster (11 and -4) to 0, sets side 0 to
// player and side 1 to chosen, and opens on the records' last stage.
TEST_F(TransitionTest, CharacterSelectStartsWithinTheRoster) {
  W(kInfoGameType) = kGameWatch;
  W(kInfoCharacter) = 11;  // beyond the eleven selectable
  W(kInfoCharacter + 1) = -4;
  app_.GetRecords().word[kRecordLastStage] = 6;
  ASSERT_EQ(app_.ChangeMode(kModeCharacterSelect), S_OK);
  EXPECT_EQ(W(kInfoCharacter), 0);
  EXPECT_EQ(W(kInfoCharacter + 1), 0);
  EXPECT_EQ(W(kInfoKind), kKindPlayer);
  EXPECT_EQ(W(kInfoKind + 1), kKindChosen);
  EXPECT_EQ(W(kInfoStage), 6);
}

struct RememberedStageCase {
  int remembered;  // the records' last stage
  int stage;       // BattleInfo word 89 for the select screen
};

class RememberedStageTable : public TransitionTest, public testing::WithParamInterface<RememberedStageCase> {};

TEST_P(RememberedStageTable, CharacterSelectOpensOnTheRecordsLastStage) {
  app_.GetRecords().word[kRecordLastStage] = GetParam().remembered;
  ASSERT_EQ(app_.ChangeMode(kModeCharacterSelect), S_OK);
  EXPECT_EQ(W(kInfoStage), GetParam().stage);
}

// 9 is "random"; what the game never stores is brought into 0..9.
INSTANTIATE_TEST_SUITE_P(Stages, RememberedStageTable,
                         testing::Values(RememberedStageCase{9, 9}, RememberedStageCase{8, 8},
                                         RememberedStageCase{3, 3}, RememberedStageCase{-3, 0},
                                         RememberedStageCase{1000, 9}));

// The battle gets the first draw, 1 % 7 = 1, while the records keep 9, so the next select screen
// offers 9 again.
TEST_F(TransitionTest, ARandomStageChosenIsOfferedAgainAtTheNextSelect) {
  W(kInfoGameType) = kGameVersusHuman;
  ModeOutcome o = Outcome();
  o.selection[0] = Pick(1, 0, 0);
  o.selection[1] = Pick(2, 0, 0);
  o.stage = 9;
  EXPECT_EQ(Next(kModeCharacterSelect, o), kModeBattleReady);
  EXPECT_EQ(W(kInfoStage), 1) << "the battle gets a drawn stage";
  ASSERT_EQ(app_.GetRecords().word[kRecordLastStage], 9);
  ASSERT_EQ(app_.ChangeMode(kModeCharacterSelect), S_OK);
  EXPECT_EQ(W(kInfoStage), 9) << "the stage list opens on random";
}

// A row without a maker still counts as a successful change. The mode number is set, there is no
// mode object, and the log gets a line naming mode 11.
TEST_F(TransitionTest, AModeNotBuiltShowsABlackScreenWithALine) {
  EXPECT_EQ(app_.ChangeMode(kModeTitleLogo), S_OK);
  EXPECT_EQ(app_.GetMode(), nullptr);
  EXPECT_EQ(app_.GetModeNumber(), kModeTitleLogo);
  EXPECT_TRUE(log_.Has("・モード 11 はまだありません\n", 0));
}

// A mode of the test's own: finishes on its first step, leaving an outcome.
int g_made = 0;
// Its outcome names title item 6, which the title row sends on to the record viewer.
class ScriptedMode : public CModeBase {
 public:
  HRESULT FrameShift(CManageInput*) override { return 1; }
  void TellOutcome(ModeOutcome* outcome) const override { outcome->titleItem = 6; }
};
// Counts every call and hands back a mode. The change succeeds only when the context carries a
// BattleInfo pointer.
HRESULT MakeScripted(const ModeContext& context, CModeBase** made) {
  ++g_made;
  *made = new ScriptedMode;
  return context.battleInfo ? S_OK : E_FAIL;
}
// Hands back a mode object but reports failure; the test expects the app to keep no mode
// afterwards.
HRESULT MakeFailing(const ModeContext&, CModeBase** made) {
  *made = new ScriptedMode;
  return E_FAIL;
}

// The title row gets a real maker while every other row stays unbuilt. Each change that lands on
// an unbuilt mode falls back to the title and builds it again, and g_made counts those builds.
TEST_F(TransitionTest, ModesAreBuiltFromTheirRowsAndUnbuiltOnesGoBackToTheTitle) {
  g_made = 0;
  CModeFactory& factory = app_.GetModeFactory();
  const ModeFactoryRow title = *factory.Find(kModeTitleMenu);
  // Only the maker changes; the three failure texts are kept from the original row.
  factory.SetRow({kModeTitleMenu, MakeScripted, title.initFailureText, title.stepFailureText, title.drawFailureText});
  // The logo is not built: back to the title menu, which is.
  ASSERT_EQ(app_.ChangeMode(kModeTitleLogo), S_OK);
  EXPECT_EQ(app_.GetModeNumber(), kModeTitleMenu);
  ASSERT_NE(app_.GetMode(), nullptr);
  EXPECT_EQ(g_made, 1);
  // The title menu finishes with item 6: the record viewer, not built, back to the title.
  ASSERT_EQ(app_.NextMode(kModeTitleMenu), S_OK);
  // The scripted outcome's item 6 became game type 6 before the fall back to the title.
  EXPECT_EQ(W(kInfoGameType), 6);
  EXPECT_EQ(app_.GetModeNumber(), kModeTitleMenu);
  EXPECT_EQ(g_made, 2);
  // A failing initialisation is logged and fails the change.
  factory.SetRow({kModeRecord, MakeFailing, "init failed\n", "", ""});
  // This time the record viewer has a maker. Its failure is returned from NextMode, and its row's
  // init text is logged.
  EXPECT_EQ(app_.NextMode(kModeTitleMenu), E_FAIL);
  EXPECT_TRUE(log_.Has("init failed\n", 0));
  EXPECT_EQ(app_.GetMode(), nullptr);
}

}  // namespace
