// Character select: the cursor over the icons, the flows of each game type
// (versus human, versus computer with its hand-over and cancel, arcade), the
// same fighter and colour, the stage screen, and what the table reads.
#include "virelquand4/game/modes/mode_character_select.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/virelquand4/game/mode_fixture.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/game/modes/mode_outcome.h"
#include "virelquand4/game/net/manage_net.h"

using namespace vq4;

namespace {

using vq::test::kKeys;
using Mode = CModeCharacterSelect;

// Builds the mode from the controllers and characters set in Start. Press, Step and Outcome then
// drive it and read it.
class CharacterSelectTest : public vq::test::ModeFixture {
 protected:
  // Controllers of side 0 and side 1, then the mode past its fade-in.
  void Start(int controller0, int controller1, int character0 = 0, int character1 = 1) {
    // In these tests, controller 0 chooses by hand. Controller 2 makes side 1 automatic, and
    // controller 1 makes it wait for the other player to choose for it.
    system_.sides[0].controller = controller0;
    system_.sides[1].controller = controller1;
    system_.sides[0].character = character0;
    system_.sides[1].character = character1;
    mode_ = std::make_unique<Mode>();
    ASSERT_EQ(mode_->Init(&environment_, &system_), S_OK);
    // Thirty idle steps carry the mode through its fade-in, so each test starts in the run phase.
    ASSERT_TRUE(IdleMode(*mode_, 30));
    ASSERT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  }
  bool Press(int key) { return PressMode(*mode_, key); }
  HRESULT Step(std::initializer_list<int> held = {}) { return StepMode(*mode_, held); }
  int State(int s) const { return mode_->GetSide(s).state; }
  // A fresh outcome each call, so every read shows the mode's state at that moment.
  ModeOutcome Outcome() const {
    ModeOutcome outcome;
    mode_->TellOutcome(&outcome);
    return outcome;
  }

  std::unique_ptr<Mode> mode_;
};

TEST_F(CharacterSelectTest, InitRefusesMissingObjectsAndASelectWithoutPlayers) {
  Mode a, b, c;
  EXPECT_EQ(a.Init(nullptr, &system_), E_POINTER);
  EXPECT_EQ(b.Init(&environment_, nullptr), E_POINTER);
  EXPECT_TRUE(log_.Has(
      "キャラクターセレクト：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
  EXPECT_TRUE(log_.Has(
      "キャラクターセレクト：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n", 1));
  // Side 0 on 2 and side 1 on 1 leaves no side that chooses by hand, and Init refuses it with
  // E_INVALIDARG.
  system_.sides[0].controller = 2;
  system_.sides[1].controller = 1;
  EXPECT_EQ(c.Init(&environment_, &system_), E_INVALIDARG);
  EXPECT_TRUE(log_.Has("キャラクターセレクト：デバイス依存オブジェクトの初期化：プレイヤーの指定が不正です。\n", 1));
}

TEST_F(CharacterSelectTest, InitFailsWithoutAnIcon) {
  // Only the icon picture is taken out of the archive, so the failure comes from that icon alone.
  vq::test::TestArchive partial(vq::test::ModeScreenFiles({"obj/tex_ic07.bmt"}));
  Mode mode;
  EXPECT_EQ(mode.Init(&environment_, &system_), E_FAIL);
  EXPECT_TRUE(log_.Has(
      "キャラクターセレクト：デバイス依存オブジェクトの初期化：キャラクター画像の読み込みに失敗しました。\n", 0));
}

TEST_F(CharacterSelectTest, StartsFromTheControllersWithTheIconsInTwoColumns) {
  system_.sides[0].variant = 1;
  system_.sides[0].colour = 1;
  // Character 12 lies beyond the roster, so side 1's cursor falls back to 0. Side 0 starts on icon
  // 4 with the variant and colour set above.
  Start(0, 2, 4, 12);
  EXPECT_EQ(State(0), Mode::kChoosing);
  EXPECT_EQ(State(1), Mode::kAutomatic);
  EXPECT_EQ(mode_->GetSide(0).cursor, 4);
  EXPECT_EQ(mode_->GetSide(0).variant, 1);
  EXPECT_EQ(mode_->GetSide(0).colour, 1);
  EXPECT_EQ(mode_->GetSide(1).cursor, 0) << "a character beyond the roster starts at 0";
  EXPECT_EQ(mode_->GetStageCursor(), -1);
  for (int i = 0; i < kCharacterCount; ++i) {
    const D3DXVECTOR3& at = mode_->GetIcon(i)->GetPosition();
    EXPECT_FLOAT_EQ(at.x, i % 2 == 0 ? 344.0f : 456.0f) << i;
    // Icons sit in two columns at x 344 and 456, in rows 56 apart from y 160. Icon 4, for example,
    // is at (344, 272).
    EXPECT_FLOAT_EQ(at.y, 160.0f + 56.0f * static_cast<float>(i / 2)) << i;
    const bool selectable = system_.rules.selectable[i] != 0;
    EXPECT_FLOAT_EQ(mode_->GetIcon(i)->GetDiffuse()[0], selectable ? 1.0f : 0.0f) << "a locked icon is black " << i;
    // Only the chooser's icon is highlighted.
    EXPECT_FLOAT_EQ(mode_->GetIcon(i)->GetDiffuse()[3], i == 4 ? 1.0f : 0.75f) << i;
  }
  EXPECT_NE(mode_->GetSide(0).portrait, nullptr);
}

struct MoveCase {
  int from;
  // Indexes the keys array below.
  int input;  // 0 left, 1 right, 2 up, 3 down
  int to;
};

class CharacterSelectMoveTest : public CharacterSelectTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(CharacterSelectMoveTest, MovesAndWraps) {
  const MoveCase& c = GetParam();
  Start(0, 2, c.from);
  const int keys[4] = {kKeys[0].left, kKeys[0].right, kKeys[0].up, kKeys[0].down};
  // One press moves side 0's cursor. The new icon gets full alpha and the old one drops back to
  // 0.75.
  ASSERT_TRUE(Press(keys[c.input]));
  EXPECT_EQ(mode_->GetSide(0).cursor, c.to);
  EXPECT_FLOAT_EQ(mode_->GetIcon(c.to)->GetDiffuse()[3], 1.0f);
  if (c.to != c.from) {
    EXPECT_FLOAT_EQ(mode_->GetIcon(c.from)->GetDiffuse()[3], 0.75f);
  }
  // A locked character shows no portrait.
  EXPECT_EQ(mode_->GetSide(0).portrait != nullptr, system_.rules.selectable[c.to] != 0);
}

// Left and right step by one and wrap: 9 to 0, and 0 to 9. Up and down step by two, and leaving an
// end lands in the other column: 8 down gives 1, 9 down gives 0, 0 up gives 9, 1 up gives 8.
INSTANTIATE_TEST_SUITE_P(Grid, CharacterSelectMoveTest,
                         testing::Values(MoveCase{0, 1, 1}, MoveCase{9, 1, 0}, MoveCase{0, 0, 9}, MoveCase{4, 0, 3},
                                         MoveCase{2, 3, 4}, MoveCase{8, 3, 1}, MoveCase{9, 3, 0}, MoveCase{4, 2, 2},
                                         MoveCase{0, 2, 9}, MoveCase{1, 2, 8}));

TEST_F(CharacterSelectTest, PortraitSlidesInOverTwentySteps) {
  Start(0, 2, 0);
  ASSERT_EQ(Step({kKeys[0].right}), S_OK);  // to character 1
  const Mode::Side& side = mode_->GetSide(0);
  ASSERT_NE(side.portrait, nullptr);
  // The slide lasts 20 steps, and one has passed. x has gone from -80 by 13 to -67, and alpha is 1
  // - 0.05 × 19 = 0.05.
  EXPECT_EQ(side.slideTimer, 19);
  EXPECT_FLOAT_EQ(side.x, -80.0f + 13.0f);
  EXPECT_FLOAT_EQ(side.portrait->GetDiffuse()[3], 1.0f - 0.05f * 19.0f);
  ASSERT_TRUE(IdleMode(*mode_, 19));
  EXPECT_EQ(side.slideTimer, 0);
  // After the other 19 steps, x = -80 + 13 × 20 = 180 and alpha is 1.
  EXPECT_FLOAT_EQ(side.x, 180.0f);
  EXPECT_FLOAT_EQ(side.portrait->GetDiffuse()[3], 1.0f);
}

TEST_F(CharacterSelectTest, LockedCharacterCannotBeDecided) {
  // Starts on character 2, which the rules here leave locked. Button 1 then leaves side 0
  // choosing.
  Start(0, 2, 2);
  ASSERT_TRUE(Press(kKeys[0].b1));
  EXPECT_EQ(State(0), Mode::kChoosing);
}

// With side 1 automatic there is no stage screen. Side 0's button 1 on the colour goes straight to
// a 28-step fade-out.
TEST_F(CharacterSelectTest, ArcadeEndsAfterTheColourWithARandomStage) {
  system_.stage = 1;
  Start(0, 2, 0, 5);
  ASSERT_TRUE(Press(kKeys[0].right));  // character 1
  ASSERT_TRUE(Press(kKeys[0].b1));
  EXPECT_EQ(State(0), Mode::kDressing);
  ASSERT_TRUE(Press(kKeys[0].down));   // variant 1
  ASSERT_TRUE(Press(kKeys[0].right));  // colour 1
  ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
  EXPECT_EQ(State(0), Mode::kDone);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut) << "no stage screen";
  EXPECT_EQ(mode_->GetFadeLength(), 28u);
  const ModeOutcome outcome = Outcome();
  // With no stage screen the outcome carries -1, which the test reads as a random stage.
  EXPECT_EQ(outcome.stageCursor, -1) << "a random stage";
  EXPECT_EQ(outcome.selectSides[0].cursor, 1);
  EXPECT_EQ(outcome.selectSides[0].variant, 1);
  EXPECT_EQ(outcome.selectSides[0].colour, 1);
  EXPECT_EQ(outcome.selectSides[0].state, Mode::kDone);
  EXPECT_EQ(outcome.selectSides[1].state, Mode::kAutomatic);
  EXPECT_EQ(RunToEnd(*mode_), 28) << "the 29th step of the fade-out ends the mode";
}

TEST_F(CharacterSelectTest, VersusComputerHandsOverAndCancelsBack) {
  Start(0, 1);
  // Controller 1 makes side 1 wait until side 0 has decided. Side 0's two presses decide the
  // character and then the colour.
  EXPECT_EQ(State(1), Mode::kWaiting);
  ASSERT_TRUE(Press(kKeys[0].b1));
  ASSERT_TRUE(Press(kKeys[0].b1));
  EXPECT_EQ(State(0), Mode::kDone);
  EXPECT_EQ(State(1), Mode::kChoosing) << "player 1 now chooses for the computer";
  // Player 1's keys move the computer's cursor; player 2's do nothing.
  ASSERT_TRUE(Press(kKeys[1].right));
  EXPECT_EQ(mode_->GetSide(1).cursor, 1);
  ASSERT_TRUE(Press(kKeys[0].right));
  EXPECT_EQ(mode_->GetSide(1).cursor, 2);
  EXPECT_EQ(mode_->GetSide(0).cursor, 0);
  // Cancelling there goes back to player 1's own choice.
  ASSERT_TRUE(Press(kKeys[0].b2));
  // The cancel returns the computer's side to waiting and reopens side 0's choice. The run phase
  // continues.
  EXPECT_EQ(State(1), Mode::kWaiting);
  EXPECT_EQ(State(0), Mode::kChoosing);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun) << "not a cancel of the whole select";
  // Again, to the end: the computer's side, then the stage screen.
  ASSERT_TRUE(Press(kKeys[0].b1));
  ASSERT_TRUE(Press(kKeys[0].b1));
  EXPECT_EQ(mode_->GetSide(1).cursor, 2) << "where the computer's cursor was left";
  ASSERT_TRUE(Press(kKeys[0].right));
  ASSERT_TRUE(Press(kKeys[0].right));
  EXPECT_EQ(mode_->GetSide(1).cursor, 4);
  // Two presses decide the computer's side. The mode then moves both sides to the stage screen.
  ASSERT_TRUE(Press(kKeys[0].b1));
  ASSERT_TRUE(Press(kKeys[0].b1));
  EXPECT_EQ(State(0), Mode::kStage);
  EXPECT_EQ(State(1), Mode::kStage);
  ASSERT_TRUE(Press(kKeys[0].down));
  ASSERT_TRUE(Press(kKeys[0].left));  // music 0 -> 2
  ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  const ModeOutcome outcome = Outcome();
  EXPECT_EQ(outcome.selectSides[0].state, Mode::kDone);
  EXPECT_EQ(outcome.selectSides[1].state, Mode::kDone);
  EXPECT_EQ(outcome.selectSides[1].cursor, 4);
  // The stage and music chosen on the screen carry into the outcome.
  EXPECT_EQ(outcome.stageCursor, 1);
  EXPECT_EQ(outcome.musicSetting, 2);
}

TEST_F(CharacterSelectTest, VersusHumanMeetsOnTheStageScreen) {
  system_.stage = 2;
  system_.musicSetting = 1;
  Start(0, 0, 0, 5);
  ASSERT_TRUE(Press(kKeys[1].b1));
  ASSERT_TRUE(Press(kKeys[1].b1));
  EXPECT_EQ(State(1), Mode::kDone);
  EXPECT_EQ(State(0), Mode::kChoosing);
  ASSERT_TRUE(Press(kKeys[0].b1));
  ASSERT_TRUE(Press(kKeys[0].b1));
  EXPECT_EQ(State(0), Mode::kStage);
  EXPECT_EQ(State(1), Mode::kStage);
  // The stage screen opens on the stage from system_.stage.
  EXPECT_EQ(mode_->GetStageCursor(), 2) << "starts on the last stage";
  // Either player turns the wheel; it wraps over the three stages and random.
  ASSERT_EQ(Step({kKeys[1].down}), S_OK);
  // The roll starts at 1 and loses an eighth a step. After 14 more idle steps the cursor reads 3,
  // the slot after the last stage.
  EXPECT_EQ(mode_->GetStageRoll(), 0.875f) << "turned, and settling by an eighth a step";
  ASSERT_TRUE(IdleMode(*mode_, 14));
  EXPECT_EQ(mode_->GetStageCursor(), 3);
  ASSERT_TRUE(Press(kKeys[0].down));
  // A second turn down wraps from 3 back to 0.
  EXPECT_EQ(mode_->GetStageCursor(), 0);
  ASSERT_TRUE(Press(kKeys[0].right));
  EXPECT_EQ(mode_->GetMusicSetting(), 2);
  // Cancelling on the stage screen sends both back to their characters.
  ASSERT_TRUE(Press(kKeys[1].b2));
  // The cancel clears the stage cursor to -1 and sends both sides back to choosing.
  EXPECT_EQ(mode_->GetStageCursor(), -1);
  EXPECT_EQ(State(0), Mode::kChoosing);
  EXPECT_EQ(State(1), Mode::kChoosing);
}

TEST_F(CharacterSelectTest, SameFighterAndColourGivesTheSecondSideColourOne) {
  Start(0, 0, 0, 0);
  for (int s = 0; s < 2; ++s) {
    ASSERT_TRUE(Press(kKeys[s].b1));
    ASSERT_TRUE(Press(kKeys[s].b1));
  }
  // Both sides chose character 0 with colour 0. Deciding on the stage screen gives side 1 colour
  // 1, so the two fighters differ.
  ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  const ModeOutcome outcome = Outcome();
  EXPECT_EQ(outcome.selectSides[0].colour, 0);
  EXPECT_EQ(outcome.selectSides[1].colour, 1);
}

TEST_F(CharacterSelectTest, CancellingTheOwnSideFadesToBlackAndReportsACancel) {
  Start(0, 2);
  // Side 0's cancel while choosing ends the select, and the outcome reports it by leaving that
  // side in kChoosing.
  ASSERT_EQ(Step({kKeys[0].b2}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(Outcome().selectSides[0].state, Mode::kChoosing);
}

TEST_F(CharacterSelectTest, EscapeOnTheStageScreenIsACancel) {
  Start(0, 0);
  for (int s = 0; s < 2; ++s) {
    ASSERT_TRUE(Press(kKeys[s].b1));
    ASSERT_TRUE(Press(kKeys[s].b1));
  }
  ASSERT_EQ(State(0), Mode::kStage);
  vq::test::EscapeKey escape;
  // Escape is held only for the next step. The outcome must then leave at least one side choosing,
  // so the table reads a cancel.
  escape.Hold(true);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  const ModeOutcome outcome = Outcome();
  EXPECT_TRUE(outcome.selectSides[0].state == Mode::kChoosing || outcome.selectSides[1].state == Mode::kChoosing)
      << "the table must read a cancel, not start the battle";
}

TEST_F(CharacterSelectTest, EscapeInAnotherWindowIsNotHeard) {
  Start(0, 2);
  // Constructed with false, which this test uses for Escape pressed while another window is in
  // front. The mode keeps running.
  vq::test::EscapeKey escape(false);
  escape.Hold(true);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
}

// In a network battle Escape on one machine is not part of the exchanged
// inputs: it must not end this side's select while the other goes on. The
// cancel button, which both machines step with, still leaves on both.
TEST_F(CharacterSelectTest, InANetworkBattleOnlyTheExchangedCancelLeaves) {
  struct Case {
    bool netBattle;
    bool battleActive;
  };
  // Either flag alone, or both, makes this a network battle in which Escape must be ignored.
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "netBattle " << c.netBattle << ", battle active " << c.battleActive);
    system_.net = new CManageNet;  // the system manager deletes it
    system_.net->battleActive = c.battleActive ? 1 : 0;
    system_.netBattle = c.netBattle ? 1 : 0;
    Start(0, 0);
    ASSERT_TRUE(Press(kKeys[0].b1));
    ASSERT_EQ(State(0), Mode::kDressing);
    {
      vq::test::EscapeKey escape;
      escape.Hold(true);
      // Five steps with Escape held, so a check made on any one of them would have shown.
      for (int i = 0; i < 5; ++i) ASSERT_EQ(Step(), S_OK);
      EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun) << "Escape is not heard";
      EXPECT_EQ(State(0), Mode::kDressing);
      escape.Hold(false);
    }
    // The remote player's cancel (player 2's word) leaves on this machine too.
    ASSERT_EQ(Step({kKeys[1].b2}), S_OK);
    EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
    EXPECT_EQ(Outcome().selectSides[1].state, Mode::kChoosing) << "read as a cancel";
    // The mode is released before the manager it was built with is deleted. netBattle is cleared
    // so the next case starts plain.
    mode_.reset();
    delete system_.net;
    system_.net = nullptr;
    system_.netBattle = 0;
  }
}

TEST_F(CharacterSelectTest, RandomModeLandsOnSelectableCharactersOnly) {
  vq::test::CountingRandomTable table;
  Start(0, 2, 0);
  // Button 4 starts the roulette. The counting table gives rising values, so each jump changes the
  // cursor.
  ASSERT_EQ(Step({kKeys[0].b4}), S_OK);
  EXPECT_EQ(mode_->IsRandom(0), 1);
  EXPECT_EQ(mode_->GetSide(0).portrait, nullptr) << "no portrait while the roulette turns";
  // The roulette jumps every second step (the table's values run up, so every
  // jump lands somewhere new).
  int jumps = 0;
  for (int i = 0; i < 40; ++i) {
    const int before = mode_->GetSide(0).cursor;
    ASSERT_EQ(Step(), S_OK);
    ASSERT_NE(system_.rules.selectable[mode_->GetSide(0).cursor], 0) << i;
    // Adds 1 for each step on which the cursor moved.
    jumps += mode_->GetSide(0).cursor != before;
  }
  // Forty steps with a jump every second step give 20 jumps, and every landing must be selectable.
  EXPECT_EQ(jumps, 20);
  ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
  EXPECT_EQ(State(0), Mode::kDressing);
  EXPECT_EQ(mode_->IsRandom(0), 0);
  EXPECT_NE(mode_->GetSide(0).portrait, nullptr);
}

// On the stage screen the music label stands clear of both name plates
// (512 x 31 at (180, 525) and (620, 80)).
TEST_F(CharacterSelectTest, TheMusicLabelLeavesTheNamePlatesFree) {
  Start(0, 0);
  for (int s = 0; s < 2; ++s) {
    ASSERT_TRUE(Press(kKeys[s].b1));
    ASSERT_TRUE(Press(kKeys[s].b1));
  }
  ASSERT_EQ(State(0), Mode::kStage);
  // Twenty-five idle steps let the stage screen settle before the draw is captured.
  ASSERT_TRUE(IdleMode(*mode_, 25));
  const auto drawn = DrawnBy([&] { EXPECT_EQ(mode_->Draw(), S_OK); });
  struct Box {
    float left, top, right, bottom;
  };
  std::vector<Box> plates, labels;
  for (const auto& d : drawn) {
    if (d.vertices.size() != 4) continue;
    // Corners 0 and 2 go from clip space to pixels by x' = (x + 1) × 400 and y' = (1 - y) × 300,
    // flipping y. A corner at (-1, 1) becomes (0, 0), the top left.
    const Box b{(d.At(0, 0) + 1.0f) * 400.0f, (1.0f - d.At(0, 1)) * 300.0f, (d.At(2, 0) + 1.0f) * 400.0f,
                (1.0f - d.At(2, 1)) * 300.0f};
    const float w = b.right - b.left, h = b.bottom - b.top;
    // Plates and labels are told apart only by size, within half a pixel.
    if (std::abs(w - 512.0f) < 0.5f && std::abs(h - 31.0f) < 0.5f) plates.push_back(b);
    if (std::abs(w - 128.0f) < 0.5f && std::abs(h - 32.0f) < 0.5f) labels.push_back(b);
  }
  ASSERT_EQ(plates.size(), 2u);
  ASSERT_FALSE(labels.empty());
  for (const Box& label : labels)
    for (const Box& plate : plates) {
      // Two boxes are apart if one lies wholly to a side of the other. Shared edges count as
      // apart.
      const bool apart = label.right <= plate.left || plate.right <= label.left || label.bottom <= plate.top ||
                         plate.bottom <= label.top;
      EXPECT_TRUE(apart) << "label at " << label.left << "," << label.top << " over the plate at " << plate.left
                         << "," << plate.top;
    }
}

TEST_F(CharacterSelectTest, DrawsInEveryState) {
  Start(0, 0);
  EXPECT_EQ(mode_->Draw(), S_OK);
  for (int s = 0; s < 2; ++s) {
    ASSERT_TRUE(Press(kKeys[s].b1));
    ASSERT_TRUE(Press(kKeys[s].b1));
  }
  // One step after a turn leaves the stage wheel mid-roll for the draw below.
  ASSERT_EQ(Step({kKeys[0].down}), S_OK);
  EXPECT_EQ(mode_->Draw(), S_OK) << "the stage screen mid-turn";
}

}  // namespace
