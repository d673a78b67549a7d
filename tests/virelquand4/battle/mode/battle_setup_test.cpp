// The battle's rules as arithmetic: round time and speed settings, the
// battle-settings word, the input word relative to the facing, and the
// range checks of a replay header.
#include <gtest/gtest.h>

#include "virelquand4/battle/mode/battle_setup.h"
#include "virelquand4/game/system/manage_system.h"

using namespace vq4;

namespace {

TEST(BattleSetup, RoundTimeAndSpeedSettings) {
  struct Case {
    int setting, frames;
  };
  for (const Case& c : {Case{0, -1}, Case{1, 3600}, Case{2, 5400}, Case{3, 7200}, Case{-1, -1}, Case{-5, -1}}) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(RoundTimeFrames(c.setting), c.frames);
  }
  EXPECT_EQ(RoundTimeFrames(0x7FFFFFFF), -1);  // no overflow into a small limit
  const int speeds[][2] = {{0, 100}, {1, 114}, {2, 125}, {3, 100}, {-1, 100}};
  for (const auto& s : speeds) EXPECT_EQ(SpeedPercent(s[0]), s[1]) << s[0];
}

TEST(BattleSetup, SettingsWordPacksTheTrainingSettings) {
  int options[13] = {1, 6, 2, 3, 1, 1, 0, 1, 1, 0, 0, 0, 0};
  // behaviour 6, guard 2, counter 1, recovery 3, flags E, G and H.
  const int word = PackBattleSettings(options);
  EXPECT_EQ(word, 0x6 | 0x2 << 4 | 0x1 << 8 | 0x3 << 12 | 1 << 16 | 1 << 18 | 1 << 19);
  int back[13] = {};
  UnpackBattleSettings(word, back);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(back[i], options[i]) << i;

  // A word from a replay is outside input: each field stays in its range.
  const TrainingSettings t = DecodeBattleSettings(0x7FFFFFFF);
  EXPECT_EQ(t.behaviour, 7);
  EXPECT_EQ(t.guard, 3);
  EXPECT_EQ(t.counter, 3);
  EXPECT_EQ(t.recovery, 3);
  EXPECT_EQ(t.flagE + t.flagF + t.flagG + t.flagH, 4);
  int big[13] = {0, 99, -4, 12, 40, 5, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(DecodeBattleSettings(PackBattleSettings(big)).behaviour, 7);
  EXPECT_EQ(DecodeBattleSettings(PackBattleSettings(big)).guard, 0);
}

TEST(BattleSetup, InputWordIsMadeRelativeToTheFacing) {
  struct Case {
    int word, facesRight, expected;
  };
  const Case cases[] = {
      {0x1, 1, 0x1},            // right while facing right: forward
      {0x1, 0, 0x4},            // right while facing left: back
      {0x4, 0, 0x1},            // left while facing left: forward
      {0xA, 1, 0x8},            // up and down: up
      {0x5, 1, 0x4},            // left and right: left
      {0x5, 0, 0x1},            // ...which is forward when facing left
      {0x4012, 0, 0x4012},      // buttons and down untouched
  };
  for (const Case& c : cases) EXPECT_EQ(RelativeInputWord(c.word, c.facesRight), c.expected) << std::hex << c.word;
}

TEST(BattleSetup, ReplayHeaderValuesAreKeptInTheMenusRanges) {
  BattleRules rules{};
  rules.characterCount = 10;
  for (int& c : rules.colourCount) c = 2;
  ReplayHeader h{};
  h.gameType = 200;
  h.setup[kReplayCharacter][0] = 250;
  h.setup[kReplayCharacter][1] = 4;
  h.setup[kReplayVariant][0] = 9;
  h.setup[kReplayColour][0] = 7;
  h.setup[kReplayComputerLevel][1] = 77;
  h.setup[kReplayControl][0] = 3;
  h.battleSettings[0] = 0;
  h.battleSettings[1] = 200;
  h.stage = 99;
  h.music = 255;
  ClampReplayHeader(&h, rules);
  EXPECT_EQ(h.gameType, kBattleWatch);
  EXPECT_EQ(h.setup[kReplayCharacter][0], 9);
  EXPECT_EQ(h.setup[kReplayCharacter][1], 4);
  EXPECT_EQ(h.setup[kReplayVariant][0], 1);
  EXPECT_EQ(h.setup[kReplayColour][0], 1);
  EXPECT_EQ(h.setup[kReplayComputerLevel][1], 3);
  EXPECT_EQ(h.setup[kReplayControl][0], 1);
  EXPECT_EQ(h.battleSettings[0], 1);
  EXPECT_EQ(h.battleSettings[1], 3);
  EXPECT_EQ(h.stage, kStageCount - 1);
  EXPECT_EQ(h.music, kReplayMusicDrawn | 9);  // the drawn mark stays, the index is cut
  h.music = 0x7F;
  ClampReplayHeader(&h, rules);
  EXPECT_EQ(h.music, 9);

  // Values already in range stay as they are.
  ReplayHeader ok{};
  ok.gameType = 4;
  ok.setup[kReplayCharacter][0] = 1;
  ok.setup[kReplayColour][0] = 1;
  ok.battleSettings[0] = 2;
  ok.battleSettings[1] = 1;
  ok.stage = 2;
  ok.music = 4;
  ReplayHeader copy = ok;
  ClampReplayHeader(&copy, rules);
  EXPECT_EQ(copy.gameType, ok.gameType);
  EXPECT_EQ(copy.setup[kReplayColour][0], 1);
  EXPECT_EQ(copy.battleSettings[0], 2);
  EXPECT_EQ(copy.stage, 2);
  EXPECT_EQ(copy.music, 4);
  copy.music = kReplayMusicDrawn | 4;
  ClampReplayHeader(&copy, rules);
  EXPECT_EQ(copy.music, kReplayMusicDrawn | 4);
}

}  // namespace
