// The status display and the pause menu inside a battle on the demo data:
// what the display reads of the battle and the battle's own Draw showing
// both life bars where they belong.
#include <gtest/gtest.h>

#include "tests/support/pixels.h"
#include "tests/support/vq3_battle_runner.h"
#include "virelquand/battle/mode/battle_hooks.h"

using namespace vq3;

namespace {

bool IsLife(DWORD c) {
  const int r = vq::test::Channel(c, 16), g = vq::test::Channel(c, 8), b = vq::test::Channel(c, 0);
  return r > 130 && g > 100 && b < 80 && r > b + 80;
}

class StatusInBattle : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runner_.ok()) << runner_.error();
    ASSERT_EQ(runner_.Start({}), S_OK);
    for (int i = 0; i < 2000 && runner_.battle().GetPhase() != CModeBattle::kFight; ++i)
      ASSERT_EQ(runner_.Step(0, 0), S_OK);
    ASSERT_EQ(runner_.battle().GetPhase(), CModeBattle::kFight);
  }
  void TearDown() override { platform::d3d8::ResetTestSurface(); }

  void DrawFrame() {
    IDirect3DDevice8* d = runner_.environment().GetDevice();
    ASSERT_EQ(d->BeginScene(), S_OK);
    ASSERT_EQ(runner_.battle().Draw(), S_OK);
    ASSERT_EQ(runner_.battle().DrawFps(60), S_OK);
    ASSERT_EQ(runner_.battle().DrawMenu(), S_OK);
    ASSERT_EQ(d->EndScene(), S_OK);
  }
  DWORD Pixel(int x, int y) { return platform::d3d8::ReadPixel(runner_.environment().GetDevice(), x, y); }

  vq3::test::Vq3BattleRunner runner_{800, 600};
};

TEST_F(StatusInBattle, ReadsTheBattlesFightersAndRound) {
  CModeBattle& b = runner_.battle();
  b.GetCharacter(1)->life = b.GetCharacter(1)->maxLife / 2;
  const status_layout::BattleView view = StatusViewOf(b);
  EXPECT_EQ(view.state, CModeBattle::kFight);
  EXPECT_EQ(view.roundsToWin, b.GetRoundsToWin());
  EXPECT_EQ(view.sides[1].life, b.GetCharacter(1)->maxLife / 2);
  EXPECT_EQ(view.sides[0].maxLife, b.GetCharacter(0)->maxLife);
  EXPECT_FLOAT_EQ(view.phase, b.GetPhaseValue());
  EXPECT_EQ(view.winner, b.GetInfo().word[kInfoWinner]);
  EXPECT_EQ(view.playback, 0);
}

TEST_F(StatusInBattle, TheBattlesDrawShowsBothLifeBars) {
  CModeBattle& b = runner_.battle();
  // Side 1 at a quarter: its bar runs from 450 to 525.
  b.GetCharacter(0)->life = b.GetCharacter(0)->maxLife;
  b.GetCharacter(1)->life = b.GetCharacter(1)->maxLife / 4;
  DrawFrame();
  for (int x : {60, 200, 340, 460, 515}) EXPECT_TRUE(IsLife(Pixel(x, 48))) << std::hex << Pixel(x, 48) << " at " << std::dec << x;
  for (int x : {540, 650, 740}) EXPECT_FALSE(IsLife(Pixel(x, 48))) << x;
  // The pause button opens the menu, which the battle draws last.
  ASSERT_EQ(runner_.Step(0x4000, 0), S_OK);
  ASSERT_NE(b.GetMenu(), nullptr);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  const DWORD bright = Pixel(120, 48);
  DrawFrame();
  // The battle goes on under the menu, dimmed to 30 % (the 70 % black).
  const DWORD dimmed = Pixel(120, 48);
  EXPECT_NEAR(vq::test::Channel(dimmed, 16), vq::test::Channel(bright, 16) * 0.3, 12.0) << std::hex << dimmed;
  EXPECT_NEAR(vq::test::Channel(dimmed, 8), vq::test::Channel(bright, 8) * 0.3, 12.0) << std::hex << dimmed;
  EXPECT_GT(vq::test::Channel(dimmed, 16), 20);
}

}  // namespace
