// The battle's status display as arithmetic: life bars and the combo's
// damage, gauges P and B with their colours and scrolling, round slots and
// marks, power-up timers, the backdrop, the counters and remarks, the round
// result, the opening's stage number and the replay speed marks, at the
// values' edges (a life below 0, overfull and negative gauges, runaway
// countdowns, no winner).
#include "virelquand/battle/status/status_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "virelquand/battle/character/character.h"

using namespace vq3;
using namespace vq3::status_layout;

namespace {

// Tolerance for positions and widths of a few hundred pixels, loose enough to absorb float
// rounding in sums such as 350 - 75.
constexpr float kEps = 1e-4f;

// Each test starts from this view and edits it: both sides at 1000 of 1000 life and with
// guardRuleA set, everything else at BattleView's defaults.
BattleView Full() {
  BattleView v;
  for (SideView& s : v.sides) {
    s.maxLife = 1000;
    s.life = 1000;
    s.guardRuleA = 1;
  }
  return v;
}

// The layout calls append to the vector they are given, so a fresh vector here keeps the piece
// counts exact.
std::vector<Piece> Life(const BattleView& v) {
  std::vector<Piece> out;
  LifePieces(v, &out);
  return out;
}

// The pieces of a sheet whose texture row starts at `top` texels (of 512).
std::vector<Piece> WithRow(const std::vector<Piece>& pieces, float top) {
  // A row is recognised by its start in texels: uv[1] is scaled back by 512 and compared within
  // 0.01, e.g. 361 for the damage row.
  std::vector<Piece> out;
  for (const Piece& p : pieces)
    if (std::fabs(p.uv[1] * 512.0f - top) < 0.01f) out.push_back(p);
  return out;
}

// ---- life ----

struct LifeCase {
  // Used as the generated test's name, so each case must be a valid, unique identifier.
  const char* name;
  int life0, life1, maxLife;
  // The expected width and centre x of side 0's bar, then of side 1's.
  float width0, x0, width1, x1;
};

class LifeBars : public testing::TestWithParam<LifeCase> {};

// Side 0's bar ends at the centre edge 350 and side 1's begins at 450, so a bar's centre moves
// with its width: half life is 150 wide at 350 - 75 = 275, a quarter is 75 wide at 450 + 37.5 =
// 487.5.
TEST_P(LifeBars, GrowFromTheCentreOutwards) {
  const LifeCase& c = GetParam();
  BattleView v = Full();
  v.sides[0].life = c.life0;
  v.sides[1].life = c.life1;
  // Both sides share one maximum so a case needs only one column for it.
  v.sides[0].maxLife = v.sides[1].maxLife = c.maxLife;
  const std::vector<Piece> pieces = Life(v);
  // Two backgrounds, then side 0's bar, then side 1's.
  ASSERT_EQ(pieces.size(), 4u);
  // The backgrounds are 300 wide, so they span 50 to 350 and 450 to 750, the frames the bars fill.
  EXPECT_FLOAT_EQ(pieces[0].x, 200.0f);
  EXPECT_FLOAT_EQ(pieces[1].x, 600.0f);
  for (int i : {0, 1}) {
    EXPECT_FLOAT_EQ(pieces[i].width, 300.0f);
    EXPECT_FLOAT_EQ(pieces[i].colour[3], 0.5f);
    // Both backgrounds are drawn at half alpha from the texture row that starts at texel 441.
    EXPECT_FLOAT_EQ(pieces[i].uv[1], 441.0f / 512.0f);
  }
  // Width is 300 times life over maximum with the ratio held in 0 to 1, and x is the centre of
  // that width.
  EXPECT_NEAR(pieces[2].width, c.width0, kEps);
  EXPECT_NEAR(pieces[2].x, c.x0, kEps);
  EXPECT_NEAR(pieces[3].width, c.width1, kEps);
  EXPECT_NEAR(pieces[3].x, c.x1, kEps);
  for (int i : {2, 3}) {
    EXPECT_FLOAT_EQ(pieces[i].y, 48.0f);
    EXPECT_FLOAT_EQ(pieces[i].height, 20.0f);
    // The texture span from 1/512 to 1 + 1/512 and the rows 1 to 41 do not change with life: only
    // the on-screen width does.
    EXPECT_FLOAT_EQ(pieces[i].uv[0], 1.0f / 512.0f);
    EXPECT_FLOAT_EQ(pieces[i].uv[1], 1.0f / 512.0f);
    EXPECT_FLOAT_EQ(pieces[i].uv[2], 1.0f + 1.0f / 512.0f);
    EXPECT_FLOAT_EQ(pieces[i].uv[3], 41.0f / 512.0f);
    EXPECT_EQ(pieces[i].sheet, kGauge);
  }
}

// The cases cover the ratio's edges: negative lives, INT_MIN included, collapse to a zero width at
// 350 and 450; INT_MAX clamps to the full 300; a maximum of 0 gives an empty bar rather than a
// division by zero.
INSTANTIATE_TEST_SUITE_P(
    Edges, LifeBars,
    testing::Values(LifeCase{"full", 1000, 1000, 1000, 300, 200, 300, 600},
                    LifeCase{"half_and_quarter", 500, 250, 1000, 150, 275, 75, 487.5f},
                    LifeCase{"knocked_out", 0, 0, 1000, 0, 350, 0, 450},
                    // A life below 0 after a knock-out draws nothing, not a bar the other way.
                    LifeCase{"below_zero", -300, INT_MIN, 1000, 0, 350, 0, 450},
                    // More than the maximum never passes the frame.
                    LifeCase{"overfull", 5000, INT_MAX, 1000, 300, 200, 300, 600},
                    LifeCase{"no_maximum", 10, 10, 0, 0, 350, 0, 450}),
    [](const testing::TestParamInfo<LifeCase>& info) { return info.param.name; });

// Damage pieces sit on the bar's far side from the centre, in the part of the frame that life no
// longer fills, and are picked out by their texture row 361.
TEST(LifeDamage, ShowsBesideTheBarAndNeverPastItsLength) {
  BattleView v = Full();
  v.sides[0].life = 600;
  v.sides[0].appliedComboDamage = 100;
  // A pause of 120 and one of 2 both still show the damage; the cut-off is checked further down
  // with a pause of 1.
  v.sides[0].regenPause = 120;
  v.sides[1].life = 900;
  v.sides[1].appliedComboDamage = 500;  // more than the 10 % that is left
  v.sides[1].regenPause = 2;
  // Only the damage pieces are kept, so the count of two means one per side and no other piece
  // uses row 361.
  std::vector<Piece> damage = WithRow(Life(v), 361.0f);
  ASSERT_EQ(damage.size(), 2u);
  // Side 0: 180 of life from 350 leftwards, then 30 of damage: 140 to 170.
  EXPECT_NEAR(damage[0].width, 30.0f, kEps);
  EXPECT_NEAR(damage[0].x, 155.0f, kEps);
  // Side 1: cut to 1 - r = 0.1: 30 wide from 720 to 750.
  EXPECT_NEAR(damage[1].width, 30.0f, kEps);
  EXPECT_NEAR(damage[1].x, 735.0f, kEps);

  // Not shown once the regeneration pause is down to 1, nor without damage.
  v.sides[0].regenPause = 1;
  v.sides[1].appliedComboDamage = 0;
  EXPECT_TRUE(WithRow(Life(v), 361.0f).empty());
  // At full life nothing is left to show.
  v = Full();
  v.sides[0].appliedComboDamage = 100;
  v.sides[0].regenPause = 100;
  damage = WithRow(Life(v), 361.0f);
  // The damage piece is still produced, but with zero width, so the count is one and not none.
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_FLOAT_EQ(damage[0].width, 0.0f);
}

// ---- gauge P ----

struct GaugePCase {
  const char* name;
  float gauge;
  // Side 0 of the case picks the texture row for the level between 0.6 and 0.8: 161 for variant 0,
  // 81 for variant 1.
  int variant;
  // In pixels, 200 per 10000 of gauge, so 1000 of gauge gives 20.
  float length;  // 0: no bar
  // The texel where the bar's 40-texel texture row starts; it steps with the gauge's level.
  float row;
  // Whether a third, additive piece is drawn over a full or overfull bar.
  bool fullPass;
};

class GaugePBars : public testing::TestWithParam<GaugePCase> {};

// Both sides run the same case; side 0's bar grows rightwards from 50 (x = 50 + 100g) and side 1's
// grows leftwards from 750 (x = 750 - 100g), both inside a background that spans 240 from there.
TEST_P(GaugePBars, LengthColourAndPosition) {
  const GaugePCase& c = GetParam();
  for (int side : {0, 1}) {
    BattleView v = Full();
    // A phase and a pulse other than 0 make the scroll and the full pass's alpha visible in the
    // checks below.
    v.phase = 0.25f;
    v.pulse = 0.6f;
    v.sides[side].gaugeP = c.gauge;
    v.sides[side].variant = c.variant;
    std::vector<Piece> pieces;
    GaugePPieces(v, side, &pieces);
    // The background first: 240 (one float step more) x 8 at 170 / 630.
    ASSERT_GE(pieces.size(), 1u);
    EXPECT_FLOAT_EQ(pieces[0].x, side ? 630.0f : 170.0f);
    EXPECT_GT(pieces[0].width, 240.0f);
    EXPECT_LT(pieces[0].width, 240.001f);
    if (c.length == 0.0f) {
      EXPECT_EQ(pieces.size(), 1u) << side;
      continue;
    }
    ASSERT_EQ(pieces.size(), c.fullPass ? 3u : 2u) << side;
    const Piece& bar = pieces[1];
    // The gauge's level, gauge over 10000, recovered from the expected length.
    const float g = c.length / 200.0f;
    EXPECT_NEAR(bar.width, c.length, kEps);
    EXPECT_NEAR(bar.x, side ? 750.0f - 100.0f * g : 100.0f * g + 50.0f, kEps);
    EXPECT_FLOAT_EQ(bar.y, 549.0f);
    // By the cases: below 0.2 row 41, below 0.4 row 201, below 0.6 row 241, below 0.8 row 161 or
    // 81 by variant, below 1 row 121, and 281 from 1 up.
    EXPECT_NEAR(bar.uv[1] * 512.0f, c.row, 1e-3f);
    EXPECT_NEAR(bar.uv[3] * 512.0f, c.row + 40.0f, 1e-3f);
    // Scrolling with the phase: 128 texels a quarter.
    const float u0 = side ? (512.0f * 0.25f + 0.5f - c.length) / 256.0f : (0.5f - 128.0f) / 256.0f;
    EXPECT_NEAR(bar.uv[0], u0, kEps);
    EXPECT_NEAR(bar.uv[2] - bar.uv[0], 0.78125f * g, kEps);
    EXPECT_FLOAT_EQ(bar.colour[0], 1.0f);
    // The full pass is added (blend 3) with the pulse as its alpha and taken from row 320.
    if (c.fullPass) {
      EXPECT_EQ(pieces[2].blend, 3);
      EXPECT_FLOAT_EQ(pieces[2].colour[3], 0.6f);
      EXPECT_NEAR(pieces[2].uv[1] * 512.0f, 320.0f, 1e-3f);
    }
  }
}

// 3999 is 79.98 long and still in the 0.2 to 0.4 row 201, while 4100 has crossed into row 241; a
// negative gauge draws no bar at all.
INSTANTIATE_TEST_SUITE_P(Levels, GaugePBars,
                         testing::Values(GaugePCase{"empty", 0.0f, 0, 0, 0, false},
                                         GaugePCase{"negative", -3000.0f, 0, 0, 0, false},
                                         GaugePCase{"below_0_2", 1000.0f, 0, 20, 41, false},
                                         GaugePCase{"below_0_4", 3999.0f, 0, 79.98f, 201, false},
                                         GaugePCase{"below_0_6", 4100.0f, 0, 82, 241, false},
                                         GaugePCase{"below_0_8_variant_1", 7000.0f, 1, 140, 81, false},
                                         GaugePCase{"below_0_8_variant_0", 7000.0f, 0, 140, 161, false},
                                         GaugePCase{"below_1", 9000.0f, 0, 180, 121, false},
                                         GaugePCase{"full", 10000.0f, 0, 200, 281, true},
                                         GaugePCase{"largest", 12000.0f, 0, 240, 281, true},
                                         // Overfull stops at the largest maximum, 1.2.
                                         GaugePCase{"overfull", 1e9f, 0, 240, 281, true}),
                         [](const testing::TestParamInfo<GaugePCase>& info) { return info.param.name; });

// The grey state depends on the opponent: side 0 is drawn, but the power-up and guard rule are set
// on side 1.
TEST(GaugeP, GreyWhileTheOpponentIsPoweredUpOrWithoutGuardRuleA) {
  for (int powerUp : {0, 1})
    for (int rule : {0, 1}) {
      BattleView v = Full();
      v.sides[0].gaugeP = 5000.0f;
      v.sides[1].powerUp = powerUp;
      v.sides[1].guardRuleA = rule;
      std::vector<Piece> pieces;
      GaugePPieces(v, 0, &pieces);
      ASSERT_EQ(pieces.size(), 2u);
      const bool grey = powerUp || !rule;
      // Grey halves the red channel and switches the row from 241, the row for a gauge of 5000, to
      // 321; alpha stays at 1 either way.
      EXPECT_FLOAT_EQ(pieces[1].colour[0], grey ? 0.5f : 1.0f) << powerUp << rule;
      EXPECT_NEAR(pieces[1].uv[1] * 512.0f, grey ? 321.0f : 241.0f, 1e-3f);
      EXPECT_FLOAT_EQ(pieces[1].colour[3], 1.0f);
    }
}

// Order of pieces: background, bar, spend piece, flash.
TEST(GaugeP, SpendDisplayAndLevelUpFlash) {
  BattleView v = Full();
  v.phase = 0.5f;
  v.sides[0].gaugeP = 4000.0f;
  v.sides[0].gaugePSpendAmount = 2000.0f;
  v.sides[0].gaugePSpendFrames = 2;
  v.sides[0].levelUpFlash = 10;
  std::vector<Piece> pieces;
  GaugePPieces(v, 0, &pieces);
  ASSERT_EQ(pieces.size(), 4u);
  // h = 0.2 after the bar (g = 0.4): 40 long from 130 to 170.
  EXPECT_NEAR(pieces[2].width, 40.0f, kEps);
  EXPECT_NEAR(pieces[2].x, 150.0f, kEps);
  EXPECT_NEAR(pieces[2].uv[1] * 512.0f, 361.0f, 1e-3f);
  // The flash: alpha countdown x 0.05, added, over the whole background.
  EXPECT_EQ(pieces[3].blend, 3);
  // A flash countdown of 10 gives 10 x 0.05 = 0.5.
  EXPECT_FLOAT_EQ(pieces[3].colour[3], 0.5f);
  EXPECT_FLOAT_EQ(pieces[3].width, 240.0f);
  // At phase 0.5 the flash starts 256.5 texels back and spans 400 texels, 1.5625 x 256, over its
  // 240 pixels.
  EXPECT_NEAR(pieces[3].uv[0], -(256.5f / 256.0f), kEps);
  EXPECT_NEAR(pieces[3].uv[2] - pieces[3].uv[0], 1.5625f, kEps);

  // An amount above the gauge's length shows the whole length from the centre side.
  v.sides[1].gaugeP = 9000.0f;
  v.sides[1].gaugePSpendAmount = 12000.0f;
  v.sides[1].gaugePSpendFrames = 100;
  v.sides[1].levelUpFlash = 1000;  // a runaway countdown stays at full alpha
  pieces.clear();
  GaugePPieces(v, 1, &pieces);
  ASSERT_EQ(pieces.size(), 4u);
  // Side 1's spend of 12000 is capped to one full gauge, 200 pixels, centred at 650 so it spans
  // 550 to 750.
  EXPECT_NEAR(pieces[2].width, 200.0f, kEps);
  EXPECT_NEAR(pieces[2].x, 650.0f, kEps);
  EXPECT_FLOAT_EQ(pieces[3].colour[3], 1.0f);
  // Side 1's flash scrolls the other way, starting at +256.5 texels.
  EXPECT_NEAR(pieces[3].uv[0], 256.5f / 256.0f, kEps);

  // A countdown of 1 or a gauge already full shows no spend bar.
  v.sides[1].gaugePSpendAmount = 500.0f;
  v.sides[1].gaugeP = 12000.0f;
  v.sides[1].levelUpFlash = 1;
  pieces.clear();
  GaugePPieces(v, 1, &pieces);
  // With the gauge at 12000 the spend piece is gone, and a flash countdown of 1 draws no flash
  // piece either.
  EXPECT_EQ(pieces.size(), 3u);  // background, bar, full pass
}

// ---- gauge B ----

struct GaugeBCase {
  const char* name;
  // gauge and maximum are the values set on both sides; powerUp adds one additive piece per side.
  int gauge, maximum, powerUp;
  // In pixels: 300 per 8000 of gauge, capped at 450 for 12000.
  float length;
  float row;
};

class GaugeBBars : public testing::TestWithParam<GaugeBCase> {};

// Backgrounds at 250 and 550; side 0's bar grows rightwards from 100 (x = 100 + 150s) and side 1's
// leftwards from 700.
TEST_P(GaugeBBars, LengthAndRow) {
  const GaugeBCase& c = GetParam();
  BattleView v = Full();
  for (SideView& s : v.sides) {
    s.gaugeB = c.gauge;
    s.gaugeBMax = c.maximum;
    s.powerUp = c.powerUp;
  }
  std::vector<Piece> pieces;
  GaugeBPieces(v, &pieces);
  ASSERT_EQ(pieces.size(), c.powerUp ? 6u : 4u);
  EXPECT_FLOAT_EQ(pieces[0].x, 250.0f);
  EXPECT_FLOAT_EQ(pieces[1].x, 550.0f);
  const Piece& bar0 = pieces[2];
  // With a power-up each side's bar is followed by its additive piece, so side 1's bar moves from
  // index 3 to index 4.
  const Piece& bar1 = pieces[c.powerUp ? 4 : 3];
  const float s = c.length / 300.0f;
  EXPECT_NEAR(bar0.width, c.length, 1e-3f);
  EXPECT_NEAR(bar0.x, 150.0f * s + 100.0f, 1e-3f);
  EXPECT_NEAR(bar1.x, 700.0f - 150.0f * s, 1e-3f);
  EXPECT_FLOAT_EQ(bar0.y, 566.0f);
  EXPECT_FLOAT_EQ(bar0.height, 12.0f);
  EXPECT_NEAR(bar0.uv[1] * 512.0f, c.row, 1e-3f);
  // The u span is 300s over 256, one texel per pixel.
  EXPECT_NEAR(bar0.uv[2] - bar0.uv[0], 1.171875f * s, kEps);
  if (c.powerUp) {
    // The power-up piece is added over the bar and taken from row 321.
    EXPECT_EQ(pieces[3].blend, 3);
    EXPECT_NEAR(pieces[3].uv[1] * 512.0f, 321.0f, 1e-3f);
  }
}

// Rows by the cases: under 2000 row 41 (1999 still there), 2000 row 81, 4000 row 121; row 161 when
// the gauge reaches its maximum and during a power-up even at 1000; 1 << 30 clamps to 450 and a
// negative gauge to 0.
INSTANTIATE_TEST_SUITE_P(Levels, GaugeBBars,
                         testing::Values(GaugeBCase{"empty", 0, 12000, 0, 0, 41},
                                         GaugeBCase{"quarter_less", 1999, 12000, 0, 74.9625f, 41},
                                         GaugeBCase{"quarter", 2000, 12000, 0, 75, 81},
                                         GaugeBCase{"half", 4000, 12000, 0, 150, 121},
                                         GaugeBCase{"at_its_maximum", 8000, 8000, 0, 300, 161},
                                         GaugeBCase{"power_up", 1000, 12000, 1, 37.5f, 161},
                                         GaugeBCase{"largest", 12000, 12000, 0, 450, 161},
                                         GaugeBCase{"overfull", 1 << 30, 12000, 0, 450, 161},
                                         GaugeBCase{"negative", -500, 12000, 0, 0, 41}),
                         [](const testing::TestParamInfo<GaugeBCase>& info) { return info.param.name; });

// Both sides spend a negative amount; its size is what is drawn.
TEST(GaugeB, SpendDisplay) {
  BattleView v = Full();
  v.sides[0].gaugeB = 4000;
  v.sides[0].gaugeBMax = 12000;
  v.sides[0].gaugeBSpendAmount = -2000.0f;
  v.sides[0].gaugeBSpendFrames = 50;
  v.sides[1].gaugeB = 4000;
  v.sides[1].gaugeBMax = 12000;
  v.sides[1].gaugeBSpendAmount = -1e9f;
  v.sides[1].gaugeBSpendFrames = 2;
  std::vector<Piece> pieces;
  GaugeBPieces(v, &pieces);
  ASSERT_EQ(pieces.size(), 6u);
  // q = 0.25: 75 long at 300q + 150s + 100 = 250.
  EXPECT_NEAR(pieces[3].width, 75.0f, kEps);
  EXPECT_NEAR(pieces[3].x, 250.0f, kEps);
  EXPECT_NEAR(pieces[3].uv[1] * 512.0f, 361.0f, 1e-3f);
  // A runaway amount is kept to the gauge's largest length.
  EXPECT_NEAR(pieces[5].width, 450.0f, kEps);
  // Side 1's bar is centred at 700 - 75 = 625; the capped 450 is centred 450 to the left of that.
  EXPECT_NEAR(pieces[5].x, 700.0f - 75.0f - 450.0f, kEps);
}

// ---- frames, marks, labels, timers ----

std::vector<Piece> Frames(const BattleView& v) {
  // FramePieces appends frames, labels, slots, marks and power-up timers to one vector.
  std::vector<Piece> out;
  FramePieces(v, &out);
  return out;
}

// Slots (u from 600.5 or 640.5) and marks (from 680.5 or 720.5) of the frame sheet.
std::vector<Piece> Marks(const std::vector<Piece>& pieces, float u) {
  // Only 30-high pieces count, so frames and labels sharing a u start are not picked up.
  std::vector<Piece> out;
  for (const Piece& p : pieces)
    if (std::fabs(p.uv[0] * 1024.0f - u) < 0.01f && p.height == 30.0f) out.push_back(p);
  return out;
}

TEST(RoundMarks, SlotsAndMarksByRoundsToWin) {
  BattleView v = Full();
  v.roundsToWin = 1;
  // With one round to win no slot is drawn for either side.
  EXPECT_TRUE(Marks(Frames(v), 600.5f).empty());
  EXPECT_TRUE(Marks(Frames(v), 640.5f).empty());

  v.roundsToWin = 2;
  v.sides[0].roundsWon = 1;
  std::vector<Piece> pieces = Frames(v);
  std::vector<Piece> slots0 = Marks(pieces, 600.5f), slots1 = Marks(pieces, 640.5f);
  ASSERT_EQ(slots0.size(), 1u);
  ASSERT_EQ(slots1.size(), 1u);
  // With two rounds to win each side has one slot, 109 either side of the centre 400 at height 75.
  EXPECT_FLOAT_EQ(slots0[0].x, 400.0f - 109.0f);
  EXPECT_FLOAT_EQ(slots1[0].x, 400.0f + 109.0f);
  EXPECT_FLOAT_EQ(slots0[0].y, 75.0f);
  std::vector<Piece> won0 = Marks(pieces, 680.5f);
  ASSERT_EQ(won0.size(), 1u);
  // Side 0's won round is marked 78 left of the centre; side 1 has won none, so it has no mark.
  EXPECT_FLOAT_EQ(won0[0].x, 400.0f - 78.0f);
  EXPECT_TRUE(Marks(pieces, 720.5f).empty());

  // Counts from outside are kept to a row that fits the frame.
  v.roundsToWin = INT_MAX;
  v.sides[1].roundsWon = INT_MAX;
  v.sides[0].roundsWon = -5;
  pieces = Frames(v);
  // The slots stop at kMaxRoundSlots - 1 per side however large roundsToWin is.
  EXPECT_EQ(Marks(pieces, 600.5f).size(), static_cast<std::size_t>(kMaxRoundSlots - 1));
  // INT_MAX rounds won draw kMaxRoundSlots marks, and the -5 on side 0 draws none.
  EXPECT_EQ(Marks(pieces, 720.5f).size(), static_cast<std::size_t>(kMaxRoundSlots));
  EXPECT_TRUE(Marks(pieces, 680.5f).empty());
  // Side 1's third mark sits 171 right of the centre.
  EXPECT_FLOAT_EQ(RoundMarkX(1, 3), 400.0f + 171.0f);
}

TEST(FrameSheet, FramesAndVariantLabels) {
  BattleView v = Full();
  v.sides[1].variant = 1;
  const std::vector<Piece> pieces = Frames(v);
  ASSERT_GE(pieces.size(), 4u);
  // The first piece is the top frame, 120 high at 60, its u ending at texel 1601 of 2048.
  EXPECT_FLOAT_EQ(pieces[0].y, 60.0f);
  EXPECT_FLOAT_EQ(pieces[0].height, 120.0f);
  EXPECT_FLOAT_EQ(pieces[0].uv[2], 1601.0f / 2048.0f);
  EXPECT_FLOAT_EQ(pieces[1].y, 560.0f);
  EXPECT_FLOAT_EQ(pieces[1].height, 160.0f);
  EXPECT_FLOAT_EQ(pieces[1].uv[1], 241.0f / 512.0f);
  // The variant labels come last, side 0's then side 1's.
  const Piece& label0 = pieces[pieces.size() - 2];
  const Piece& label1 = pieces.back();
  EXPECT_FLOAT_EQ(label0.x, 335.0f);
  EXPECT_FLOAT_EQ(label1.x, 465.0f);
  EXPECT_FLOAT_EQ(label0.uv[0], 0.5f / 1024.0f);
  // Side 1 has variant 1, so its label is taken from u 80.5 instead of 0.5.
  EXPECT_FLOAT_EQ(label1.uv[0], 80.5f / 1024.0f);
  EXPECT_FLOAT_EQ(label1.height, 14.0f);
}

TEST(PowerUpTimer, WhiteShrinksRedGrows) {
  struct Case {
    int timer;
    float R;
  } cases[] = {{900, 1.0f}, {450, 0.5f}, {0, 0.0f}, {100000, 1.0f}, {-20, 0.0f}};
  for (const Case& c : cases) {
    BattleView v = Full();
    v.pulse = 0.25f;
    // No round slots, so the piece count is only frames, labels and timers.
    v.roundsToWin = 0;
    for (SideView& s : v.sides) {
      s.powerUp = 1;
      s.powerUpTimer = c.timer;
    }
    const std::vector<Piece> pieces = Frames(v);
    // Frames, two labels, then per side white, its pulse, red.
    ASSERT_EQ(pieces.size(), 10u) << c.timer;
    const float S = 1.0f - c.R;
    const Piece* side0 = &pieces[4];
    const Piece* side1 = &pieces[7];
    // Side 0's white is 190R wide and ends at 250; the red, 190S wide, starts there. At 450 both
    // are 95: white 155 to 250, red 250 to 345.
    EXPECT_NEAR(side0[0].width, 190.0f * c.R, kEps);
    EXPECT_NEAR(side0[0].x, 250.0f - 95.0f * S, kEps);
    EXPECT_NEAR(side0[1].height, 70.0f, kEps);
    EXPECT_EQ(side0[1].blend, 3);
    // The pulse piece is added with the view's pulse as alpha.
    EXPECT_FLOAT_EQ(side0[1].colour[3], 0.25f);
    EXPECT_NEAR(side0[2].width, 190.0f * S, kEps);
    EXPECT_NEAR(side0[2].x, 95.0f * c.R + 250.0f, kEps);
    EXPECT_FLOAT_EQ(side0[2].colour[1], 0.0f);
    EXPECT_FLOAT_EQ(side0[2].colour[0], 1.0f);
    // Side 1 mirrors side 0 around 550: white from the right, red towards the centre.
    EXPECT_NEAR(side1[0].x, 95.0f * S + 550.0f, kEps);
    EXPECT_NEAR(side1[2].x, 550.0f - 95.0f * c.R, kEps);
    // The two pieces meet: the white and the red of side 0 span 155 to 345.
    EXPECT_NEAR(side0[0].x - side0[0].width / 2, 155.0f, 1e-3f);
    EXPECT_NEAR(side0[2].x + side0[2].width / 2, 345.0f, 1e-3f);
  }
}

TEST(SpeedMarks, OneTwoThreeByStepPercentage) {
  // By the cases, 100 to 149 percent shows one mark, 150 to 199 two, and 200 or more three.
  for (auto [percent, count] : {std::pair{100, 1u}, {114, 1u}, {125, 1u}, {150, 2u}, {199, 2u}, {200, 3u}, {250, 3u}}) {
    BattleView v = Full();
    v.playback = 1;
    v.stepPercent = percent;
    std::vector<Piece> pieces;
    SpeedMarkPieces(v, &pieces);
    ASSERT_EQ(pieces.size(), count) << percent;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // Marks are laid 14 apart from 386, all from the same spot of the number sheet.
      EXPECT_FLOAT_EQ(pieces[i].x, 386.0f + 14.0f * static_cast<float>(i));
      EXPECT_EQ(pieces[i].sheet, kNumber);
      EXPECT_FLOAT_EQ(pieces[i].uv[0], 1981.0f / 2048.0f);
    }
  }
  // This view leaves playback unset, so no marks are drawn.
  BattleView v = Full();
  std::vector<Piece> none;
  SpeedMarkPieces(v, &none);
  EXPECT_TRUE(none.empty());
}

TEST(Icons, IconAndNameStripPerSide) {
  std::vector<Piece> pieces;
  // Each call appends two pieces for its side, so two calls give four.
  IconPieces(0, &pieces);
  IconPieces(1, &pieces);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_FLOAT_EQ(pieces[0].x, 64.0f);
  EXPECT_FLOAT_EQ(pieces[2].x, 736.0f);
  EXPECT_FLOAT_EQ(pieces[0].width, 128.0f);
  // The name strips sit 139 towards the centre of their 128-wide icons, at height 91.
  EXPECT_FLOAT_EQ(pieces[1].x, 203.0f);
  EXPECT_FLOAT_EQ(pieces[3].x, 597.0f);
  EXPECT_FLOAT_EQ(pieces[1].y, 91.0f);
  EXPECT_FLOAT_EQ(pieces[1].uv[1], 64.5f / 128.0f);
  EXPECT_FLOAT_EQ(pieces[3].uv[3], 126.5f / 128.0f);
  EXPECT_EQ(pieces[0].sheet, kIcon0);
  EXPECT_EQ(pieces[3].sheet, kIcon1);
}

// ---- backdrop ----

TEST(Backdrop, FadesInToThreeQuartersAndOutAgain) {
  // Alpha rises from 0 at counter 0 to 0.75 at 1000 and falls back to 0 at 2000, then stays 0: 500
  // gives 0.375.
  struct Case {
    int counter;
    float alpha;
  } cases[] = {{1, 0.00075f}, {500, 0.375f}, {1000, 0.75f}, {1500, 0.375f}, {1999, 0.00075f}, {2500, 0.0f},
               {INT_MAX, 0.0f}};
  for (const Case& c : cases) {
    BattleView v = Full();
    v.sides[0].darkening = c.counter;
    v.sides[0].darkeningColour[0] = 0.5f;
    v.sides[0].darkeningColour[3] = 0.8f;
    Piece p;
    // The backdrop is still drawn past 2000, even for INT_MAX, with alpha 0.
    ASSERT_TRUE(BackdropPiece(v, &p)) << c.counter;
    // The shape's alpha scales the colour's own alpha: 0.8 x 0.375 = 0.3 at counter 500.
    EXPECT_NEAR(p.colour[3], 0.8f * c.alpha, 1e-5f) << c.counter;
    EXPECT_FLOAT_EQ(p.colour[0], 0.5f);
  }
  BattleView v = Full();
  Piece p;
  // Without any darkening no backdrop piece is produced.
  EXPECT_FALSE(BackdropPiece(v, &p));
}

TEST(Backdrop, SizeAngleSideAndScroll) {
  struct Case {
    float z;
    int facing;
    float width, height, angle;
  } cases[] = {{0, 0, 800, 600, 0}, {0, 1, 800, 600, 180}, {90, 0, 600, 800, 90}, {-90, 1, 600, 800, 270},
               {45, 0, 1000, 1000, 45}};
  for (const Case& c : cases) {
    BattleView v = Full();
    v.phase = 0.1f;
    // A tie picks side 1.
    v.sides[0].darkening = v.sides[1].darkening = 300;
    // Side 0's 33 would give a different size and angle, so taking the wrong side would show.
    v.sides[0].darkeningVector.z = 33.0f;
    v.sides[1].darkeningVector.z = c.z;
    v.sides[1].screenFacing = c.facing;
    Piece p;
    ASSERT_TRUE(BackdropPiece(v, &p));
    EXPECT_FLOAT_EQ(p.width, c.width) << c.z;
    EXPECT_FLOAT_EQ(p.height, c.height) << c.z;
    EXPECT_FLOAT_EQ(p.angle, c.angle) << c.z;
    // At phase 0.1 the texture is moved back by 0.3 and spans one full unit.
    EXPECT_NEAR(p.uv[0], -0.3f, kEps);
    EXPECT_NEAR(p.uv[2], 0.7f, kEps);
    EXPECT_FLOAT_EQ(p.x, 400.0f);
    EXPECT_FLOAT_EQ(p.y, 300.0f);
  }
  BattleView v = Full();
  // A larger counter wins over the tie rule: side 0's 301 beats 300, so its 90 degrees give the
  // 600 width.
  v.sides[0].darkening = 301;
  v.sides[0].darkeningVector.z = 90.0f;
  v.sides[1].darkening = 300;
  Piece p;
  ASSERT_TRUE(BackdropPiece(v, &p));
  EXPECT_FLOAT_EQ(p.width, 600.0f);
}

// ---- counters and remarks ----

std::vector<Text> Counters(const BattleView& v) {
  // CounterTexts appends every counter and remark of both sides.
  std::vector<Text> out;
  CounterTexts(v, &out);
  return out;
}

// A text is identified by kind and position to within 0.01, since several texts share a kind.
const Text* Find(const std::vector<Text>& texts, int kind, float x, float y) {
  for (const Text& t : texts)
    if (t.kind == kind && std::fabs(t.x - x) < 0.01f && std::fabs(t.y - y) < 0.01f) return &t;
  return nullptr;
}

// Growth is (countdown / 120 - threshold) x 20 + 1 above the threshold and 1 below it: 114 with
// 0.9 gives 0.05 x 20 + 1 = 2.
TEST(Growth, FromTheThresholdUp) {
  EXPECT_NEAR(Growth(120, 0.9f), 3.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Growth(108, 0.9f), 1.0f);
  EXPECT_NEAR(Growth(114, 0.9f), 2.0f, 1e-4f);
  EXPECT_NEAR(Growth(120, 0.56f), 9.8f, 1e-4f);
  EXPECT_FLOAT_EQ(Growth(0, 0.56f), 1.0f);
  // A runaway countdown grows no further than a full one.
  EXPECT_NEAR(Growth(INT_MAX, 0.9f), 3.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Growth(INT_MIN, 0.9f), 1.0f);
}

TEST(Counters, ComboCountDamageAndRatioOnTheHitSide) {
  BattleView v = Full();
  SideView& hit = v.sides[1];
  hit.comboHits = 12;
  hit.regenPause = 114;
  hit.comboDamage = 345;
  hit.comboScaleShown = 0.8567f;
  hit.autoFollowUp = 1;
  v.sides[0].gaugeB = 8000;
  v.sides[1].gaugeB = 12000;
  const std::vector<Text> texts = Counters(v);
  // Side 1 shows at x - 620.
  const Text* count = Find(texts, 0, 60.0f, 170.0f);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->value, 12);
  EXPECT_EQ(count->style, 0);
  EXPECT_EQ(count->digits, 0);
  // The hit count grows with the regeneration pause: Growth(114, 0.9) = 2.
  EXPECT_NEAR(count->scale, 2.0f, 1e-4f);
  EXPECT_NE(Find(texts, 10, 110.0f, 200.0f), nullptr);
  const Text* damage = Find(texts, 0, 70.0f, 240.0f);
  ASSERT_NE(damage, nullptr);
  EXPECT_EQ(damage->value, 345);
  // The damage is drawn with five digits in style 3, with its heading of kind 11 below it.
  EXPECT_EQ(damage->digits, 5);
  EXPECT_EQ(damage->style, 3);
  EXPECT_NE(Find(texts, 11, 130.0f, 260.0f), nullptr);
  const Text* whole = Find(texts, 0, 100.0f, 284.0f);
  ASSERT_NE(whole, nullptr);
  // The ratio 0.8567 is shown as a whole part 85 and a tenth 6, each truncated.
  EXPECT_EQ(whole->value, 85);
  EXPECT_FLOAT_EQ(whole->scale, 0.7f);
  const Text* tenth = Find(texts, 0, 135.0f, 286.0f);
  ASSERT_NE(tenth, nullptr);
  EXPECT_EQ(tenth->value, 6);
  EXPECT_EQ(tenth->digits, 1);
  EXPECT_NE(Find(texts, 36, 125.0f, 284.0f), nullptr);
  EXPECT_NE(Find(texts, 19, 150.0f, 286.0f), nullptr);
  // Nothing of a combo on side 0.
  EXPECT_EQ(Find(texts, 0, 680.0f, 170.0f), nullptr);
  // Gauge B in percent, both sides.
  const Text* b0 = Find(texts, 0, 65.0f, 572.0f);
  const Text* b1 = Find(texts, 0, 735.0f, 572.0f);
  ASSERT_NE(b0, nullptr);
  ASSERT_NE(b1, nullptr);
  // Percent is gauge B over 80, so 8000 shows 100 and 12000 shows 150, the latter in style 3.
  EXPECT_EQ(b0->value, 100);
  EXPECT_EQ(b1->value, 150);
  EXPECT_EQ(b1->style, 3);
}

TEST(Counters, ShownOnlyForTwoHitsOrMoreInAComboOrPause) {
  struct Case {
    int hits, attributes, pause;
    bool shown;
  } cases[] = {{2, 0, 1, true}, {2, 4, 0, true}, {2, 0, 0, false}, {1, 4, 100, false}, {5, 8, 0, false}};
  for (const Case& c : cases) {
    BattleView v = Full();
    v.sides[0].comboHits = c.hits;
    v.sides[0].attributes = c.attributes;
    v.sides[0].regenPause = c.pause;
    const std::vector<Text> texts = Counters(v);
    EXPECT_EQ(Find(texts, 10, 730.0f, 200.0f) != nullptr, c.shown) << c.hits << " " << c.attributes << " " << c.pause;
  }
  // A broken ratio shows 0, not an undefined conversion.
  BattleView v = Full();
  v.sides[0].comboHits = 3;
  v.sides[0].regenPause = 10;
  v.sides[0].comboScaleShown = std::nanf("");
  const std::vector<Text> texts = Counters(v);
  const Text* whole = Find(texts, 0, 720.0f, 284.0f);
  ASSERT_NE(whole, nullptr);
  // NaN as a ratio gives 0 in the whole-part text.
  EXPECT_EQ(whole->value, 0);
}

TEST(Counters, RemarksAtTheirRows) {
  BattleView v = Full();
  SideView& s = v.sides[0];
  s.juggleDisplay = 120;
  s.lastJuggleLevel = 2;
  s.gaugeBlock = 50;
  s.guardBreakDisplay = 60;
  for (int& d : s.spendDisplay) d = 80;
  s.variant = 0;
  // Side 1 shows each remark on its own half.
  SideView& t = v.sides[1];
  t.juggleDisplay = 120;
  t.lastJuggleLevel = 3;
  t.gaugeBlock = 50;
  t.guardBreakDisplay = 60;
  for (int& d : t.spendDisplay) d = 80;
  t.variant = 1;
  const std::vector<Text> texts = Counters(v);
  const Text* juggle = Find(texts, 12, 725.0f, 320.0f);
  ASSERT_NE(juggle, nullptr);
  // A juggle countdown of 120 gives Growth 3.
  EXPECT_NEAR(juggle->scale, 3.0f, 1e-4f);
  const Text* level = Find(texts, 0, 780.0f, 320.0f);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->value, 2);
  // The level number has its own, smaller growth of 2.1.
  EXPECT_NEAR(level->scale, 2.1f, 1e-4f);
  EXPECT_NE(Find(texts, 27, 718.0f, 350.0f), nullptr);
  EXPECT_NE(Find(texts, 14, 100.0f, 350.0f), nullptr);
  EXPECT_NE(Find(texts, 29, 100.0f, 380.0f), nullptr);
  EXPECT_NE(Find(texts, 30, 103.0f, 380.0f), nullptr);
  EXPECT_NE(Find(texts, 35, 103.0f, 380.0f), nullptr);
  EXPECT_NE(Find(texts, 31, 95.0f, 410.0f), nullptr);
  EXPECT_NE(Find(texts, 34, 103.0f, 440.0f), nullptr);
  EXPECT_NE(Find(texts, 28, 113.0f, 470.0f), nullptr);
  // Opcode 263's remark: 33 for variant 0, 32 otherwise.
  EXPECT_NE(Find(texts, 33, 95.0f, 470.0f), nullptr);
  EXPECT_NE(Find(texts, 32, 705.0f, 470.0f), nullptr);
  // Side 1's: the juggle and the gauge block on the left, the rest on the right.
  const Text* level1 = Find(texts, 0, 120.0f, 320.0f);
  ASSERT_NE(level1, nullptr);
  EXPECT_EQ(level1->value, 3);
  EXPECT_NE(Find(texts, 12, 65.0f, 320.0f), nullptr);
  EXPECT_NE(Find(texts, 27, 78.0f, 350.0f), nullptr);
  EXPECT_NE(Find(texts, 14, 700.0f, 350.0f), nullptr);
  EXPECT_NE(Find(texts, 29, 690.0f, 380.0f), nullptr);
  EXPECT_NE(Find(texts, 30, 697.0f, 380.0f), nullptr);
  EXPECT_NE(Find(texts, 35, 697.0f, 380.0f), nullptr);
  EXPECT_NE(Find(texts, 31, 705.0f, 410.0f), nullptr);
  EXPECT_NE(Find(texts, 34, 697.0f, 440.0f), nullptr);
  EXPECT_NE(Find(texts, 28, 687.0f, 470.0f), nullptr);
  int remarks = 0;
  // Remark kinds are 12 and up; the counting makes sure no remark appears twice or is left out.
  for (const Text& r : texts) remarks += r.kind >= 12 ? 1 : 0;
  EXPECT_EQ(remarks, 2 * 10) << "ten remarks a side, none twice";
  // Countdown 80 of 120 is below the 0.9 threshold: no growth.
  EXPECT_FLOAT_EQ(Find(texts, 33, 95.0f, 470.0f)->scale, 1.0f);
  // The spend countdown of 80 of 120 is past this remark's 0.56 threshold: (0.667 - 0.56) x 20 +
  // 1, about 3.13.
  EXPECT_NEAR(Find(texts, 28, 113.0f, 470.0f)->scale, (80.0f / 120.0f - 0.56f) * 20.0f + 1.0f, 1e-4f);
}

// ---- round result and opening ----

TEST(RoundResult, WinnersColumnInStatesFiveAndSix) {
  BattleView v = Full();
  v.state = 5;
  v.winner = 1;
  v.sides[1].maxLife = 800;
  v.winnerLifeLeft = 400;
  v.comboHitsRound = 7;
  v.comboDamageRound = 1234;
  std::vector<Text> texts;
  RoundResultTexts(v, &texts);
  // The winner's column holds seven texts: life percent heading, number and suffix, then hits and
  // damage with their numbers.
  ASSERT_EQ(texts.size(), 7u);
  // The column starts at 520 for side 1.
  const float x = 520.0f;
  EXPECT_EQ(texts[0].kind, 18);
  EXPECT_FLOAT_EQ(texts[0].x, x);
  EXPECT_FLOAT_EQ(texts[0].y, 395.0f);
  EXPECT_EQ(texts[0].centred, 0);
  // 400 left of a maximum of 800 shows 50 percent, in style 4.
  EXPECT_EQ(texts[1].value, 50);
  EXPECT_EQ(texts[1].style, 4);
  EXPECT_FLOAT_EQ(texts[1].x, x + 140.0f);
  EXPECT_EQ(texts[2].kind, 19);
  EXPECT_FLOAT_EQ(texts[2].x, x + 220.0f);
  // The hits heading, its number, then the damage heading 40 lower.
  EXPECT_EQ(texts[3].kind, 16);
  EXPECT_FLOAT_EQ(texts[3].x, x);
  EXPECT_FLOAT_EQ(texts[3].y, 435.0f);
  EXPECT_EQ(texts[4].value, 7);
  EXPECT_FLOAT_EQ(texts[4].y, 432.0f);
  EXPECT_EQ(texts[5].kind, 17);
  EXPECT_FLOAT_EQ(texts[5].x, x);
  EXPECT_FLOAT_EQ(texts[5].y, 475.0f);
  EXPECT_EQ(texts[6].value, 1234);
  EXPECT_EQ(texts[6].style, 5);
  EXPECT_FLOAT_EQ(texts[6].x, x + 120.0f);

  struct Case {
    int state, winner, life0, life1, maxLife;
    std::size_t count;
  } cases[] = {{6, 0, 0, 100, 1000, 7u},   {4, 0, 100, 100, 1000, 0u}, {7, 0, 100, 100, 1000, 0u},
               {5, 0, 0, 0, 1000, 0u},     {5, -1, 10, 10, 1000, 0u},  {5, 2, 10, 10, 1000, 0u},
               {5, 0, 10, 10, 0, 7u}};
  for (const Case& c : cases) {
    BattleView w = Full();
    w.state = c.state;
    w.winner = c.winner;
    w.sides[0].life = c.life0;
    w.sides[1].life = c.life1;
    w.sides[0].maxLife = c.maxLife;
    w.winnerLifeLeft = INT_MAX;
    std::vector<Text> out;
    RoundResultTexts(w, &out);
    EXPECT_EQ(out.size(), c.count) << c.state << " " << c.winner;
    // No maximum life: 0 %, not a division by zero; a huge life left stays in range.
    if (c.maxLife == 0 && !out.empty()) {
      EXPECT_EQ(out[1].value, 0);
    }
    if (c.maxLife == 1000 && !out.empty()) {
      // INT_MAX x 100 / 1000 truncates to 214748364, so the product does not overflow an int.
      EXPECT_EQ(out[1].value, 214748364);
    }
  }
}

TEST(Opening, StageNumberInStateOneOutsideTraining) {
  BattleView v = Full();
  v.courseStep = 4;
  std::vector<Text> texts;
  OpeningTexts(v, &texts);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].kind, 25);
  EXPECT_FLOAT_EQ(texts[0].scale, 1.5f);
  EXPECT_EQ(texts[0].centred, 1);
  // The stage number is courseStep + 1, so step 4 shows stage 5.
  EXPECT_EQ(texts[1].value, 5);
  EXPECT_EQ(texts[1].style, 0);
  EXPECT_EQ(texts[1].centred, 0);
  EXPECT_FLOAT_EQ(texts[1].x, 450.0f);
  EXPECT_FLOAT_EQ(texts[1].y, 290.0f);

  v.courseStep = INT_MAX;
  texts.clear();
  OpeningTexts(v, &texts);
  // INT_MAX is shown as it is instead of wrapping when one is added.
  EXPECT_EQ(texts[1].value, INT_MAX);
  // State 2 outside training, and state 1 in training, both show no stage text.
  for (auto [state, training] : {std::pair{2, 0}, {1, 1}}) {
    v.state = state;
    v.training = training;
    texts.clear();
    OpeningTexts(v, &texts);
    EXPECT_TRUE(texts.empty());
  }
}

// ---- what the display reads of a fighter ----

TEST(FighterView, TakesTheFieldsTheDisplayNames) {
  CCharacter c;
  c.life = 321;
  c.maxLife = 900;
  c.comboDamage = 150;         // before the life-band factor: the counter
  c.appliedComboDamage = 120;  // after it: the bar
  c.regenPause = 77;
  c.gaugeP = 4321.0f;
  c.gaugePSpend = {2000.0f, 60};
  c.gaugeB = 5000;
  c.gaugeBMax = 12000;
  c.gaugeBSpend = {-1600.0f, 30};
  c.levelUpFlash = 9;
  c.variant = 1;
  c.screenFacing = 0;
  // The rounds won are read from the fighter's stats, not from a field of its own.
  c.stats.roundsWon = 2;
  c.powerUp = 1;
  c.powerUpTimer = 450;
  c.guardRuleA = 1;
  c.darkening = 700;
  c.darkeningVector.z = 90.0f;
  c.darkeningColour[3] = 0.5f;
  c.attributes = 4;
  c.comboHits = 6;
  c.comboScaleShown = 0.75f;
  c.juggleDisplay = 11;
  c.guardBreakDisplay = 12;
  c.gaugeBlock = 13;
  // Distinct values per slot make a shifted or dropped index fail the check.
  for (int i = 0; i < CCharacter::kSpendCount; ++i) c.spendDisplay[i] = 20 + i;
  c.lastJuggleLevel = 3;
  c.autoFollowUp = 1;
  const SideView v = ViewOf(c);
  EXPECT_EQ(v.life, 321);
  EXPECT_EQ(v.maxLife, 900);
  EXPECT_EQ(v.comboDamage, 150);
  EXPECT_EQ(v.appliedComboDamage, 120);
  EXPECT_EQ(v.regenPause, 77);
  EXPECT_FLOAT_EQ(v.gaugeP, 4321.0f);
  EXPECT_FLOAT_EQ(v.gaugePSpendAmount, 2000.0f);
  EXPECT_EQ(v.gaugePSpendFrames, 60);
  EXPECT_EQ(v.gaugeB, 5000);
  EXPECT_EQ(v.gaugeBMax, 12000);
  EXPECT_FLOAT_EQ(v.gaugeBSpendAmount, -1600.0f);
  EXPECT_EQ(v.gaugeBSpendFrames, 30);
  EXPECT_EQ(v.levelUpFlash, 9);
  EXPECT_EQ(v.variant, 1);
  EXPECT_EQ(v.screenFacing, 0);
  EXPECT_EQ(v.roundsWon, 2);
  EXPECT_EQ(v.powerUp, 1);
  EXPECT_EQ(v.powerUpTimer, 450);
  EXPECT_EQ(v.guardRuleA, 1);
  EXPECT_EQ(v.darkening, 700);
  EXPECT_FLOAT_EQ(v.darkeningVector.z, 90.0f);
  EXPECT_FLOAT_EQ(v.darkeningColour[3], 0.5f);
  EXPECT_EQ(v.attributes, 4);
  EXPECT_EQ(v.comboHits, 6);
  EXPECT_FLOAT_EQ(v.comboScaleShown, 0.75f);
  EXPECT_EQ(v.juggleDisplay, 11);
  EXPECT_EQ(v.guardBreakDisplay, 12);
  EXPECT_EQ(v.gaugeBlock, 13);
  for (int i = 0; i < CCharacter::kSpendCount; ++i) EXPECT_EQ(v.spendDisplay[i], 20 + i);
  EXPECT_EQ(v.lastJuggleLevel, 3);
  EXPECT_EQ(v.autoFollowUp, 1);
}

}  // namespace
