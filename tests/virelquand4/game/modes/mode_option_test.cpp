// Options: the rule of each row for right and left, the volumes and the
// texture size acting at once, the frame rate kept when the file holds
// another, and leaving through the last row.
#include "virelquand4/game/modes/mode_option.h"

#include <gtest/gtest.h>

#include "common/sound/sound_bank.h"
#include "common/sound/sound_buffer.h"
#include "tests/virelquand4/game/mode_fixture.h"
#include "virelquand4/engine/draw/manage_texture.h"
#include "virelquand4/game/modes/mode_outcome.h"

using namespace vq4;

namespace {

using vq::test::kKeys;
using Mode = CModeOption;

// Builds a fresh CModeOption for each test; tests write system_.settings first and only then call
// Start, because the mode copies the settings during Init and later reads only that copy.
class OptionTest : public vq::test::ModeFixture {
 protected:
  void Start() {
    mode_ = std::make_unique<Mode>();
    // Init needs both the environment and the system object; the null cases are covered by
    // InitRefusesMissingObjects.
    ASSERT_EQ(mode_->Init(&environment_, &system_), S_OK);
    // 30 idle steps must carry the mode into kPhaseRun, which the next line checks; every key
    // press in the tests below assumes that phase.
    ASSERT_TRUE(IdleMode(*mode_, 30));
    ASSERT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  }
  // Moves the cursor to a row from the last one.
  void GoTo(int row) {
    while (mode_->GetCursor() != row) ASSERT_TRUE(PressMode(*mode_, kKeys[0].down));
  }
  // Reads the mode's own copy of the settings, not system_.settings; VolumesActAtOnce shows the
  // two differ until the mode ends.
  std::int32_t Word(int w) const { return mode_->GetSettings().word[w]; }

  std::unique_ptr<Mode> mode_;
};

// Two separate objects keep each refusal free of whatever the other Init call left behind.
TEST_F(OptionTest, InitRefusesMissingObjects) {
  Mode a, b;
  EXPECT_EQ(a.Init(nullptr, &system_), E_POINTER);
  EXPECT_EQ(b.Init(&environment_, nullptr), E_POINTER);
}

// Besides the copy, this pins the wrap in both directions: down from kRowEnd goes to row 0, and up
// from row 0 returns to kRowEnd. The first press comes from kKeys[1], so both key sets move the
// cursor.
TEST_F(OptionTest, StartsOnTheLastRowWithACopyOfTheSettings) {
  system_.settings.word[kConfigComputerLevel] = 2;
  Start();
  EXPECT_EQ(mode_->GetCursor(), Mode::kRowEnd);
  EXPECT_EQ(Word(kConfigComputerLevel), 2);
  ASSERT_TRUE(PressMode(*mode_, kKeys[1].down));
  EXPECT_EQ(mode_->GetCursor(), 0) << "down from the last row wraps";
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].up));
  EXPECT_EQ(mode_->GetCursor(), Mode::kRowEnd);
}

// One row rule: with settings word `word` preset to `before`, one press right (or left, when
// `right` is false) on `row` must leave the copy at `after`; `name` becomes the test name.
struct RowCase {
  const char* name;
  int row;
  int word;
  std::int32_t before;
  bool right;
  std::int32_t after;
};

class OptionRowTest : public OptionTest, public testing::WithParamInterface<RowCase> {};

// For example, rate_30_to_60 presets the frame rate word to 30, moves to row 2, presses right and
// expects 60.
TEST_P(OptionRowTest, FollowsItsRule) {
  const RowCase& c = GetParam();
  system_.settings.word[c.word] = c.before;
  Start();
  GoTo(c.row);
  ASSERT_TRUE(PressMode(*mode_, c.right ? kKeys[0].right : kKeys[0].left));
  EXPECT_EQ(Word(c.word), c.after);
}

// Taken together, the cases state these rules. Rows 0 and 1 ignore presses. The frame rate moves
// only between 30 and 60, and any other value such as 45 stays. The effects row changes only bit 0
// (14 to 15 and back). Volumes move in steps of 10 within 0 to 100. The level stays within 0 to 3
// and wins within 1 to 3. Speed stops at 2, and round time stops at 3 going right.
INSTANTIATE_TEST_SUITE_P(Rows, OptionRowTest,
                         testing::Values(RowCase{"display_is_shown_only", 0, kConfigWindowed, 0, true, 0},
                                         RowCase{"colours_are_shown_only", 1, kConfigColourDepth, 16, true, 16},
                                         RowCase{"rate_30_to_60", 2, kConfigFrameRate, 30, true, 60},
                                         RowCase{"rate_60_to_30", 2, kConfigFrameRate, 60, false, 30},
                                         RowCase{"rate_60_stays_on_right", 2, kConfigFrameRate, 60, true, 60},
                                         RowCase{"rate_45_stays_on_right", 2, kConfigFrameRate, 45, true, 45},
                                         RowCase{"rate_45_stays_on_left", 2, kConfigFrameRate, 45, false, 45},
                                         RowCase{"effects_on_sets_bit_0_only", 3, kConfigEffectFlags, 14, true, 15},
                                         RowCase{"effects_off_clears_bit_0_only", 3, kConfigEffectFlags, 15, false, 14},
                                         RowCase{"se_up", 5, kConfigSeVolume, 70, true, 80},
                                         RowCase{"se_stops_at_100", 5, kConfigSeVolume, 100, true, 100},
                                         RowCase{"se_down", 5, kConfigSeVolume, 10, false, 0},
                                         RowCase{"se_stops_at_0", 5, kConfigSeVolume, 0, false, 0},
                                         RowCase{"bgm_up", 6, kConfigBgmVolume, 90, true, 100},
                                         RowCase{"level_up", 7, kConfigComputerLevel, 2, true, 3},
                                         RowCase{"level_stops_at_3", 7, kConfigComputerLevel, 3, true, 3},
                                         RowCase{"level_stops_at_0", 7, kConfigComputerLevel, 0, false, 0},
                                         RowCase{"wins_up", 8, kConfigWinsNeeded, 2, true, 3},
                                         RowCase{"wins_stop_at_3", 8, kConfigWinsNeeded, 3, true, 3},
                                         RowCase{"wins_down", 8, kConfigWinsNeeded, 2, false, 1},
                                         RowCase{"wins_stop_at_1", 8, kConfigWinsNeeded, 1, false, 1},
                                         RowCase{"speed_up", 9, kConfigGameSpeed, 1, true, 2},
                                         RowCase{"speed_stops_at_2", 9, kConfigGameSpeed, 2, true, 2},
                                         RowCase{"time_down", 10, kConfigRoundTime, 3, false, 2},
                                         RowCase{"time_stops_at_3", 10, kConfigRoundTime, 3, true, 3}),
                         [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// Volumes act on the press. SE goes 10 to 20 and sets the bank's play volume to
// VolumeToAttenuation(20). Two lefts take it from 20 to 10 to 0, which disables effects. One left
// takes BGM from 10 to 0, which disables music. system_.settings still holds 10.
TEST_F(OptionTest, VolumesActAtOnce) {
  WithSound();
  system_.settings.word[kConfigSeVolume] = 10;
  system_.settings.word[kConfigBgmVolume] = 10;
  Start();
  GoTo(Mode::kRowSeVolume);
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].right));
  EXPECT_EQ(system_.sound->GetBank()->GetPlayVolume(), CManageSound::VolumeToAttenuation(20));
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].left));
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].left));
  EXPECT_FALSE(system_.sound->IsSeEnabled()) << "volume 0 turns the effects off";
  GoTo(Mode::kRowBgmVolume);
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].left));
  EXPECT_FALSE(system_.sound->IsBgmEnabled()) << "and the music";
  EXPECT_EQ(system_.settings.word[kConfigSeVolume], 10) << "the game's own block waits for the end";
}

// The texture word and the manager's HalfSize move in opposite directions: word 0 gives HalfSize
// 1, and word 1 gives HalfSize 0. Both apply at the moment of the press.
TEST_F(OptionTest, TextureSizeActsAtOnce) {
  system_.settings.word[kConfigTextureSize] = 1;
  Start();
  GoTo(Mode::kRowTextureSize);
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].left));
  EXPECT_EQ(Word(kConfigTextureSize), 0);
  EXPECT_EQ(environment_.GetTextureManager()->HalfSize(), 1u);
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].right));
  EXPECT_EQ(Word(kConfigTextureSize), 1);
  EXPECT_EQ(environment_.GetTextureManager()->HalfSize(), 0u);
}

// The sound under id 2 is stopped first, so IsPlaying reflects only the step that follows. Right
// on level 3 changes nothing and plays nothing. Left lowers the level to 2 and plays it.
TEST_F(OptionTest, ChangedValuesSoundAndUnchangedOnesDoNot) {
  WithSound();
  system_.settings.word[kConfigComputerLevel] = 3;
  Start();
  GoTo(Mode::kRowComputerLevel);
  CSoundBuffer* cursor = system_.sound->GetBank()->FindSound(2);
  ASSERT_NE(cursor, nullptr);
  cursor->Stop();
  ASSERT_EQ(StepMode(*mode_, {kKeys[0].right}), S_OK);
  EXPECT_FALSE(cursor->IsPlaying()) << "level 3 cannot rise";
  ASSERT_EQ(StepMode(*mode_, {kKeys[0].left}), S_OK);
  EXPECT_TRUE(cursor->IsPlaying());
}

// The speed change lives in the mode's copy and reaches the caller only through TellOutcome after
// the fade. kKeys[1].b1 on kRowEnd starts the fade, and RunToEnd reports 28 steps for it.
TEST_F(OptionTest, TheLastRowEndsTheModeWithTheCopy) {
  Start();
  GoTo(Mode::kRowGameSpeed);
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].left));
  GoTo(Mode::kRowEnd);
  ASSERT_EQ(StepMode(*mode_, {kKeys[1].b1}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(RunToEnd(*mode_), 28);
  ModeOutcome outcome;
  mode_->TellOutcome(&outcome);
  EXPECT_EQ(outcome.settings.word[kConfigGameSpeed], 0);
}

// b1 acts only on kRowEnd; on any other row the phase stays kPhaseRun.
TEST_F(OptionTest, DecideOnAnotherRowDoesNothing) {
  Start();
  GoTo(Mode::kRowEffects);
  ASSERT_TRUE(PressMode(*mode_, kKeys[0].b1));
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
}

// ChosenValue gives the index of the current choice, or -1 when the value matches none. With 45
// the frame rate row gives -1. Wins 3 gives 2, so the wins choices begin at 1. Draw must still
// succeed while a row holds -1.
TEST_F(OptionTest, ShowsTheChosenValueOfEachRow) {
  system_.settings.word[kConfigFrameRate] = 45;
  system_.settings.word[kConfigWinsNeeded] = 3;
  system_.settings.word[kConfigWindowed] = 1;
  Start();
  EXPECT_EQ(mode_->ChosenValue(Mode::kRowFrameRate), -1) << "45 is neither 30 nor 60";
  EXPECT_EQ(mode_->ChosenValue(Mode::kRowWinsNeeded), 2);
  EXPECT_EQ(mode_->ChosenValue(Mode::kRowDisplay), 1);
  EXPECT_EQ(mode_->Draw(), S_OK);
}

}  // namespace
