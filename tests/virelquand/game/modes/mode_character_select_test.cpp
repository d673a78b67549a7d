// Character select of the earlier edition, driven by scripted keys: the icon
// grid and its walks, each game type's path through the side states (versus
// computer, arcade, versus human), backing out, the roulette from the random
// table, the stronger-version wish, colours and variants, the stage and
// music lists, Escape, the portraits' slide, the sounds, the music and the
// fades, and what is handed on.
#include "virelquand/game/modes/mode_character_select.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/pixels.h"
#include "tests/support/random_table.h"
#include "tests/virelquand/game/modes/modes_fixture.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "virelquand/game/modes/rules/select_rules.h"

using namespace vq3;
using vq3::test::kKeys;

namespace {

// ---- the grid ----

struct MoveCase {
  // Position in the grid before the move, as an index into the count characters.
  int cursor;
  int input;  // 0 left, 1 right, 2 up, 3 down
  // How many characters the grid holds; the wraps depend on it, since the last row may be short.
  int count;
  int expected;
};

TEST(SelectGrid, WalksTheFourColumns) {
  // Up and down step by four within a column and wrap to that column's own top or bottom: up from
  // 1 of 13 walks 1, 5, 9 and lands on 9, and down from 10 of 11 runs past the end and lands on 2,
  // the top of column 2. Left and right step by one over the whole count and wrap at its ends, so
  // left from 0 of 13 gives 12.
  const MoveCase cases[] = {
      {10, 3, 13, 2},  {1, 2, 13, 9},   {0, 2, 13, 12}, {12, 3, 13, 0}, {0, 0, 13, 12}, {12, 1, 13, 0},
      {5, 3, 13, 9},   {9, 2, 13, 5},   {3, 2, 11, 7},  {7, 3, 11, 3},  {10, 3, 11, 2}, {2, 2, 11, 10},
      {8, 1, 11, 9},   {4, 0, 11, 3},
  };
  for (const MoveCase& c : cases)
    EXPECT_EQ(GridMove(c.cursor, c.input, c.count), c.expected) << c.cursor << " " << c.input << " of " << c.count;
}

TEST(SelectGrid, IconsStandInColumnsStaggeredDownwards) {
  // Eleven characters make three rows, centred on 300 less half a row per row.
  ScreenPoint p = IconPosition(0, 11);
  // Columns lie 48 apart from 328, so column 3 (index 7) is at 472 and index 12 of 13, back in
  // column 0, at 328.
  EXPECT_FLOAT_EQ(p.x, 328.0f);
  EXPECT_FLOAT_EQ(p.y, 300.0f - 96.0f - 18.0f);
  // Rows lie 96 apart and the block is lifted by 48 for each row beyond the first (96 for three
  // rows, 144 for four); column 3 sits a further 36 lower than column 0, and every icon is 18
  // higher.
  p = IconPosition(7, 11);
  EXPECT_FLOAT_EQ(p.x, 472.0f);
  EXPECT_FLOAT_EQ(p.y, 96.0f + 300.0f - 96.0f + 36.0f - 18.0f);
  p = IconPosition(12, 13);  // a fourth row
  EXPECT_FLOAT_EQ(p.x, 328.0f);
  EXPECT_FLOAT_EQ(p.y, 288.0f + 300.0f - 144.0f - 18.0f);
}

// ---- the mode ----

class SelectTest : public vq3::test::ModesFixture {
 protected:
  // Game type and control kinds as the transition leaves them.
  void Start(int gameType, int kind0, int kind1, int character0 = 0, int character1 = 1) {
    // Each word is written before Init, which reads the game type, the control kinds and the
    // starting characters from this BattleInfo.
    info_.word[kInfoGameType] = gameType;
    info_.word[kInfoKind] = kind0;
    info_.word[kInfoKind + 1] = kind1;
    info_.word[kInfoCharacter] = character0;
    info_.word[kInfoCharacter + 1] = character1;
    mode_ = std::make_unique<CModeCharacterSelect>();
    // The 30 idle steps cover the fade-in Init starts, whose length is 30, so the phase is Run
    // before any key is pressed.
    ASSERT_EQ(mode_->Init(&environment_, &system_, &info_), S_OK);
    Idle(30);
    ASSERT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
    // Drains the sounds heard so far, so that a later Sounds() sees only what the test's own
    // presses caused.
    Sounds();
  }
  HRESULT Step(std::initializer_list<int> held = {}) { return ModesFixture::Step(*mode_, held); }
  void Idle(int steps) {
    for (int i = 0; i < steps; ++i) ASSERT_EQ(Step(), S_OK) << "idle step " << i;
  }
  // One step with the key held, then 14 steps with nothing held before the result is looked at.
  void Press(int key) {
    ASSERT_EQ(Step({key}), S_OK);
    Idle(14);
  }
  // Like Press, but several keys are down in the same step, so a key such as button 3 can be held
  // while button 1 confirms.
  void Hold(std::initializer_list<int> keys) {
    ASSERT_EQ(Step(keys), S_OK);
    Idle(14);
  }
  int State(int s) const { return mode_->GetSide(s).state; }
  // A fresh outcome on each call, filled by TellOutcome from the mode's present state.
  ModeOutcome Outcome() const {
    ModeOutcome outcome;
    mode_->TellOutcome(&outcome);
    return outcome;
  }

  std::unique_ptr<CModeCharacterSelect> mode_;
};

// Each missing object alone gives E_POINTER; only the null BattleInfo's log line is checked, once.
TEST_F(SelectTest, InitRefusesMissingObjectsAndASelectionWithoutAPlayer) {
  CModeCharacterSelect mode;
  EXPECT_EQ(mode.Init(nullptr, &system_, &info_), E_POINTER);
  EXPECT_EQ(mode.Init(&environment_, nullptr, &info_), E_POINTER);
  EXPECT_EQ(mode.Init(&environment_, &system_, nullptr), E_POINTER);
  EXPECT_TRUE(log_.Has("キャラクターセレクト：デバイス依存オブジェクトの初期化：バトル情報に NULL を指定しました。\n", 1));
  // Kinds 2 and 1 leave neither side on kind 0, the kind the other tests give a side the keys
  // drive, and Init refuses this with E_INVALIDARG and its own log line.
  info_.word[kInfoKind] = 2;
  info_.word[kInfoKind + 1] = 1;
  CModeCharacterSelect nobody;
  EXPECT_EQ(nobody.Init(&environment_, &system_, &info_), E_INVALIDARG);
  EXPECT_TRUE(log_.Has("キャラクターセレクト：デバイス依存オブジェクトの初期化：プレイヤーの指定が不正です。\n", 1));
}

// Init alone, before any step, must already have started one fade (effect 10 over 30), set the
// select music as intro track 10 with loop 11, and copied each side's starting words from
// BattleInfo.
TEST_F(SelectTest, StartsBehindAFadeWithTheSelectMusic) {
  info_.word[kInfoMusic] = 4;
  info_.word[kInfoColour] = 2;
  info_.word[kInfoVariant + 1] = 1;
  info_.word[kInfoKind + 1] = 1;
  info_.word[kInfoCharacter] = 3;
  CModeCharacterSelect mode;
  ASSERT_EQ(mode.Init(&environment_, &system_, &info_), S_OK);
  ASSERT_EQ(effects_.Added().size(), 1u);
  EXPECT_EQ(effects_.Last().number, 10);
  EXPECT_EQ(effects_.Last().param1, 30);
  EXPECT_EQ(mode.GetLength(), 30u);
  EXPECT_EQ(system_.GetIntroTrack(), 10);
  EXPECT_EQ(system_.GetLoopTrack(), 11);
  // No stage is chosen until both sides are decided, so the stage cursor starts at -1 while the
  // music cursor takes the remembered 4.
  EXPECT_EQ(mode.GetStageCursor(), -1);
  EXPECT_EQ(mode.GetMusicCursor(), 4);
  EXPECT_EQ(mode.GetSide(0).state, kSelectChoosing);
  // Side 1 has kind 1 here and waits until side 0 is decided.
  EXPECT_EQ(mode.GetSide(1).state, kSelectWaiting);
  EXPECT_EQ(mode.GetSide(0).character, 3);
  EXPECT_EQ(mode.GetSide(0).colour, 2);
  EXPECT_EQ(mode.GetSide(1).variant, 1);
  EXPECT_TRUE(mode.IsIconHighlighted(3));
  EXPECT_FALSE(mode.IsIconHighlighted(1));
  EXPECT_EQ(mode.GetSelectableCount(), 11);
  // A music word that names no choice (14 for 11 characters) starts on the first.
  info_.word[kInfoMusic] = 14;
  CModeCharacterSelect other;
  ASSERT_EQ(other.Init(&environment_, &system_, &info_), S_OK);
  EXPECT_EQ(other.GetMusicCursor(), 0);
}

// From character 0, right gives 1 and down four places more gives 5; moves sound 2, and confirming
// sounds 1 and puts side 0 into dressing, where right raises the colour and down the variant.
TEST_F(SelectTest, VersusComputerChoosesOwnSideThenTheComputersThenStageAndMusic) {
  info_.word[kInfoStage] = 3;
  Start(kGameVersusComputer, 0, 1);
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].right));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  EXPECT_EQ(mode_->GetSide(0).character, 5);
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b1));
  EXPECT_EQ(State(0), kSelectDressing);
  EXPECT_EQ(Sounds(), std::vector<int>{1});
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].right));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  EXPECT_EQ(mode_->GetSide(0).colour, 1);
  EXPECT_EQ(mode_->GetSide(0).variant, 1);
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b1));
  // The second confirm decides side 0 and passes the cursor to side 1, whose kind 1 lets player 0
  // pick for it.
  EXPECT_EQ(State(0), kSelectDecided);
  EXPECT_EQ(State(1), kSelectChoosing) << "now the computer side's character";
  // Player 1's keys do nothing: player 0 chooses for the computer.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[1].right));
  EXPECT_EQ(mode_->GetSide(1).character, 1);
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].left));
  EXPECT_EQ(mode_->GetSide(1).character, 0);
  Sounds();
  // Button 2 on the computer side's character steps back across both sides: side 1 waits again,
  // side 0 chooses again with its icon lit, and sound 3 is heard.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b2));
  EXPECT_EQ(State(1), kSelectWaiting) << "back from the computer side's choice";
  EXPECT_EQ(State(0), kSelectChoosing) << "to the own side's";
  EXPECT_TRUE(mode_->IsIconHighlighted(mode_->GetSide(0).character));
  EXPECT_EQ(Sounds(), std::vector<int>{3});
}

TEST_F(SelectTest, TheWholeVersusComputerPathHandsOnBothRecordsTheStageAndTheMusic) {
  info_.word[kInfoStage] = 3;
  info_.word[kInfoMusic] = 1;
  Start(kGameVersusComputer, 0, 1);
  // Side 0 takes character 1 and colour 1; side 1 then goes from 1 to 3 and takes variant 1
  // without button 3, so its stronger word stays 0.
  for (int key : {kKeys[0].right, kKeys[0].b1, kKeys[0].right, kKeys[0].b1}) ASSERT_NO_FATAL_FAILURE(Press(key));
  ASSERT_EQ(State(1), kSelectChoosing);
  for (int key : {kKeys[0].right, kKeys[0].right, kKeys[0].b1, kKeys[0].down, kKeys[0].b1})
    ASSERT_NO_FATAL_FAILURE(Press(key));
  EXPECT_EQ(State(0), kSelectStage);
  EXPECT_EQ(State(1), kSelectStage);
  EXPECT_EQ(mode_->GetStageCursor(), 3) << "the records' last stage";
  // Either player moves the lists.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[1].down));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  // Two downs, one from each player, move the stage cursor from 3 to 5.
  EXPECT_EQ(mode_->GetStageCursor(), 5);
  // Music cursor 1 goes left to 0 and then wraps to 13.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[1].left));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[1].left));
  EXPECT_EQ(mode_->GetMusicCursor(), 13) << "wraps over the 14 choices of 11 characters";
  effects_.Clear();
  // Confirming the lists starts the fade-out in the same step: effect 11, a phase length of 28
  // steps.
  ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(mode_->GetLength(), 28u);
  ASSERT_EQ(effects_.Added().size(), 1u);
  EXPECT_EQ(effects_.Last().number, 11);
  EXPECT_EQ(effects_.Last().param2, 0xFFFFFF) << "to white";
  const ModeOutcome o = Outcome();
  EXPECT_EQ(o.selection[0].word[kSelectCharacter], 1);
  EXPECT_EQ(o.selection[0].word[kSelectColour], 1);
  EXPECT_EQ(o.selection[0].word[kSelectState], kSelectDecided);
  EXPECT_EQ(o.selection[1].word[kSelectCharacter], 3);
  EXPECT_EQ(o.selection[1].word[kSelectVariant], 1);
  EXPECT_EQ(o.selection[1].word[kSelectStronger], 0);
  EXPECT_EQ(o.stage, 5);
  EXPECT_EQ(o.music, 13);
  // The confirming step counts as the first of the 28; steps 2 to 28 still return S_OK, and only
  // the step after them returns 1, which ends the mode.
  for (int i = 2; i < 29; ++i) ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(Step(), 1);
}

TEST_F(SelectTest, ArcadeEndsAfterTheColourWithARandomStage) {
  // Side 1 of kind 2 is played by the computer and never leaves kSelectComputer; after side 0's
  // character, its colour confirm ends the screen with no stage list and hands on stage -1.
  Start(kGameArcade, 0, 2);
  EXPECT_EQ(State(1), kSelectComputer);
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b1));
  ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(Outcome().stage, -1);
  EXPECT_EQ(Outcome().selection[1].word[kSelectState], kSelectComputer);
}

TEST_F(SelectTest, VersusHumanSidesChooseApartAndTheSameColourIsSplit) {
  info_.word[kInfoStage] = kRandomStage;  // remembered "random": the list's last item
  // Both sides start on character 4 with colour 0, so the second side to confirm is moved to
  // colour 1.
  Start(kGameVersusHuman, 0, 0, 4, 4);
  EXPECT_TRUE(mode_->IsIconHighlighted(4));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b1));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b1));
  EXPECT_EQ(State(0), kSelectDecided);
  EXPECT_EQ(State(1), kSelectChoosing);
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[1].b1));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[1].b1));
  ASSERT_EQ(State(0), kSelectStage);
  // kRandomStage opens the list on its last item, 7.
  EXPECT_EQ(mode_->GetStageCursor(), 7);
  ASSERT_EQ(Step({kKeys[1].b1}), S_OK);
  ASSERT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  const ModeOutcome o = Outcome();
  EXPECT_EQ(o.selection[0].word[kSelectColour], 0);
  EXPECT_EQ(o.selection[1].word[kSelectColour], 1);
  EXPECT_EQ(o.stage, kRandomStage) << "the random item hands on 9";
}

TEST_F(SelectTest, StageListWrapsAndBackingOutOfItReturnsBothSides) {
  info_.word[kInfoStage] = 0;
  Start(kGameVersusComputer, 0, 1);
  // Four confirms: side 0's character and colour, then side 1's character and colour, which brings
  // both sides to the stage list.
  for (int key : {kKeys[0].b1, kKeys[0].b1, kKeys[0].b1, kKeys[0].b1}) ASSERT_NO_FATAL_FAILURE(Press(key));
  ASSERT_EQ(State(0), kSelectStage);
  // Stage 0 goes up to 7 and down back to 0: the list wraps at both ends.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].up));
  EXPECT_EQ(mode_->GetStageCursor(), 7);
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  EXPECT_EQ(mode_->GetStageCursor(), 0);
  // Button 2 in the stage list undoes more than one step: stage cursor -1, side 0 choosing and
  // side 1 waiting again.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b2));
  EXPECT_EQ(mode_->GetStageCursor(), -1);
  EXPECT_EQ(State(0), kSelectChoosing);
  EXPECT_EQ(State(1), kSelectWaiting);
}

TEST_F(SelectTest, Button2OnTheOwnSideEndsTheScreenStillChoosing) {
  Start(kGameVersusComputer, 0, 1);
  effects_.Clear();
  // Button 2 while side 0 still chooses its character ends the screen: a fade to black, side 0
  // handed on as kSelectChoosing, and sound 3.
  ASSERT_EQ(Step({kKeys[0].b2}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(effects_.Last().number, 11);
  EXPECT_EQ(effects_.Last().param2, 0) << "to black";
  EXPECT_EQ(Outcome().selection[0].word[kSelectState], kSelectChoosing);
  EXPECT_EQ(Sounds(), std::vector<int>{3});
}

TEST_F(SelectTest, TheRouletteDrawsFromTheRandomTableEveryOtherStep) {
  // The table's values are read in turn by the random draws; a character shown is a drawn value
  // modulo 11, so 12 shows as 1.
  vq::test::RandomTable table({0, 3, 7, 12, 5, 9});
  Start(kGameVersusComputer, 0, 1);
  // The press turns it on; the draws follow while its countdown of 2 runs
  // down, the step of a draw counting the first step of the countdown.
  ASSERT_EQ(Step({kKeys[0].b4}), S_OK);
  EXPECT_EQ(mode_->GetSide(0).rouletteOn, 1);
  const int expected[] = {3, 3, 7, 7, 12 % 11, 12 % 11};
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(Step(), S_OK);
    EXPECT_EQ(mode_->GetSide(0).character, expected[i]) << i;
  }
  // The countdown has run out again: the confirming step draws once more
  // and stops on that character.
  ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
  EXPECT_EQ(State(0), kSelectDressing);
  EXPECT_EQ(mode_->GetSide(0).rouletteOn, 0);
  // The last draw, 5, is the character kept, and the table's position then stands at 4.
  EXPECT_EQ(mode_->GetSide(0).character, 5);
  EXPECT_EQ(table.Position(), 4u);
}

TEST_F(SelectTest, Button3HeldWhenConfirmingWishesTheStrongerVersion) {
  Start(kGameVersusComputer, 0, 1);
  // Side 0's character and colour, so the next confirm is side 1's character.
  for (int key : {kKeys[0].b1, kKeys[0].b1}) ASSERT_NO_FATAL_FAILURE(Press(key));
  // Button 3 held with that confirm sets the stronger wish on side 1, the side being confirmed,
  // and leaves side 0's at 0.
  ASSERT_NO_FATAL_FAILURE(Hold({kKeys[0].b1, kKeys[0].b3}));
  EXPECT_EQ(mode_->GetSide(1).stronger, 1);
  EXPECT_EQ(mode_->GetSide(0).stronger, 0);
}

TEST_F(SelectTest, ColoursWrapOverTheCharactersColours) {
  // Character 0 gets highest colour 3, so its colours run 0 to 3.
  Roster().highestColour[0] = 3;
  Start(kGameVersusComputer, 0, 1);
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b1));
  // Left from colour 0 wraps to 3, and right from 3 back to 0.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].left));
  EXPECT_EQ(mode_->GetSide(0).colour, 3) << "four colours once unlocked";
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].right));
  EXPECT_EQ(mode_->GetSide(0).colour, 0);
  Sounds();
  // Up on variant 0 changes nothing and so plays no sound.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].up));
  EXPECT_TRUE(Sounds().empty()) << "variant 0 already";
  // Button 2 in dressing returns side 0 to choosing on the same character.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b2));
  EXPECT_EQ(State(0), kSelectChoosing);
  EXPECT_TRUE(mode_->IsIconHighlighted(0));
}

TEST_F(SelectTest, AColourBeyondTheCharactersIsLoweredWhenConfirming) {
  // Colour 3 is remembered but lies above what character 0 has here; confirming the character
  // lowers it to 2.
  info_.word[kInfoColour] = 3;
  Start(kGameVersusComputer, 0, 1);
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b1));
  EXPECT_EQ(mode_->GetSide(0).colour, 2);
}

TEST_F(SelectTest, EscapeWithTheFocusBacksEverySideOut) {
  // Constructed without the false of the next test, so Escape is held while the window has the
  // focus.
  vq3::test::EscapeKey escape;
  Start(kGameVersusComputer, 0, 1);
  for (int key : {kKeys[0].b1, kKeys[0].b1, kKeys[0].b1, kKeys[0].b1}) ASSERT_NO_FATAL_FAILURE(Press(key));
  ASSERT_EQ(State(0), kSelectStage);
  // From the stage list, Escape ends the screen in one step and sets both sides back to
  // kSelectChoosing.
  escape.Hold(true);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(Outcome().selection[0].word[kSelectState], kSelectChoosing) << "back to the title, no battle";
  EXPECT_EQ(Outcome().selection[1].word[kSelectState], kSelectChoosing);
}

TEST_F(SelectTest, EscapeWithoutTheFocusDoesNothing) {
  // With false, Escape is held without the focus, and five steps leave the mode in Run.
  vq3::test::EscapeKey escape(false);
  Start(kGameVersusComputer, 0, 1);
  escape.Hold(true);
  Idle(5);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
}

TEST_F(SelectTest, APortraitSlidesInOverTwentySteps) {
  Start(kGameVersusComputer, 0, 1);
  // One step after the cursor moves, the new portrait has 19 steps of slide left: x is 180 less 13
  // per step left (-67), the scale 1 plus 0.03 per step and the alpha 1 less 0.05 per step.
  ASSERT_EQ(Step({kKeys[0].right}), S_OK);
  const CModeCharacterSelect::Side& side = mode_->GetSide(0);
  EXPECT_EQ(side.slideIn, 19);
  EXPECT_FLOAT_EQ(side.x, -80.0f + 13.0f);
  EXPECT_FLOAT_EQ(side.portrait->GetScale(), 1.0f + 0.03f * 19);
  EXPECT_FLOAT_EQ(side.portrait->GetDiffuse()[3], 1.0f - 0.05f * 19);
  // Nineteen more steps bring it to rest at (180, 260), fully opaque.
  Idle(19);
  EXPECT_EQ(side.slideIn, 0);
  EXPECT_FLOAT_EQ(side.x, 180.0f);
  EXPECT_FLOAT_EQ(side.y, 260.0f);
  EXPECT_FLOAT_EQ(side.portrait->GetDiffuse()[3], 1.0f);
  // The name plates stay where they came in: under side 0's portrait, above side 1's.
  EXPECT_FLOAT_EQ(side.name->GetPosition().x, 180.0f);
  EXPECT_FLOAT_EQ(side.name->GetPosition().y, 525.0f);
  EXPECT_FLOAT_EQ(mode_->GetSide(1).name->GetPosition().x, 620.0f);
  EXPECT_FLOAT_EQ(mode_->GetSide(1).name->GetPosition().y, 80.0f);
}

TEST_F(SelectTest, DrawsThePortraitTheIconsAndTheCursor) {
  // Thirteen selectable characters make four rows, and character 12 alone fills the fourth.
  Roster().selectableCount = 13;
  Start(kGameVersusComputer, 0, 1, 12, 1);
  // Twenty idle steps after the thirty of Start let any slide finish before drawing.
  Idle(20);
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  // Character 12's portrait is read from its ".bma"; it has arrived at 180.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(60, 150), vq3::test::PortraitColour(12) & 0xFFFFFF, 3));
  // The icon under the cursor in its highlighted (yellow) look, inside the
  // cursor frame; icon 3 in its normal grey at 0.8 over the white layers.
  const ScreenPoint cursor = IconPosition(12, 13);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(static_cast<int>(cursor.x), static_cast<int>(cursor.y)), 0xFFFF00, 3));
  const ScreenPoint other = IconPosition(3, 13);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(static_cast<int>(other.x), static_cast<int>(other.y)), 0x999999, 4));
  // The frame's edge: 2 pixels to the upper left of side 0's cursor icon.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(static_cast<int>(cursor.x) - 31, static_cast<int>(cursor.y)), 0xE0E0E0, 3));
}

}  // namespace

namespace {

// The mode's pictures with character 3's fighter data left out.
std::vector<writers::Dat1File> FilesWithoutFighter3() {
  // The fixture's files copied, then the one named dat/skl_chr03.dat erased.
  std::vector<writers::Dat1File> files = vq3::test::ModeFiles();
  std::erase_if(files, [](const writers::Dat1File& f) { return f.name == "dat/skl_chr03.dat"; });
  return files;
}

TEST_F(SelectTest, ACharacterWithoutDataIsShownFadedAndCannotBeChosen) {
  // The archive holds these files while it lives, so only character 3 lacks its data.
  vq::test::TestArchive archive(FilesWithoutFighter3());
  Roster().selectableCount = 13;
  Start(kGameVersusComputer, 0, 1, 2, 1);
  // Starting on 2, right reaches 3, the character without data.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].right));
  ASSERT_EQ(mode_->GetSide(0).character, 3);
  Sounds();
  // Confirming it is refused with sound 3, the state left at choosing.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b1));
  EXPECT_EQ(State(0), kSelectChoosing) << "refused";
  EXPECT_EQ(Sounds(), std::vector<int>{3});
  // The next one has its data.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].right));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b1));
  EXPECT_EQ(State(0), kSelectDressing);
  EXPECT_EQ(Sounds(), (std::vector<int>{1, 2}));
  // Back to choosing, the cursor moved off character 3: its icon in the
  // normal look, faded (grey at 0.8 x 0.35 over the white layers), icon 6
  // in the plain normal look.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b2));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].right));
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  const ScreenPoint faded = IconPosition(3, 13);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(static_cast<int>(faded.x), static_cast<int>(faded.y)), 0xDBDBDB, 5));
  const ScreenPoint plain = IconPosition(6, 13);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(static_cast<int>(plain.x), static_cast<int>(plain.y)), 0x999999, 4));
}

}  // namespace
