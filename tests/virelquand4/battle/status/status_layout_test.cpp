// The status display's layout as tables: gauge values to centres, sizes and
// texture rectangles; round marks; timer digits; pop scales; the result panel.
#include "virelquand4/battle/status/status_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace vq4;

namespace {

using namespace status_layout;

// Tolerance for positions and widths given in pixels.
constexpr float kEps = 1e-4f;

// The left and right screen edges of a quad.
float Left(const Quad& q) { return q.x - std::fabs(q.width) / 2; }
// Both edges use the width's magnitude because a mirrored quad, such as the spirit loss overlay,
// has a negative width.
float Right(const Quad& q) { return q.x + std::fabs(q.width) / 2; }

// Expected centre x and width of a vitality bar, in screen pixels.
struct BarCase {
  const char* what;
  int player;
  int vitality, maxVitality;
  float x, width;
};

// Player 0's frame runs from 50 to 350 and player 1's from 450 to 750. The bar starts at 350 or
// 450 and runs outward 300 × vitality / max, held between 0 and 300; a zero maximum gives width 0.
TEST(StatusLayout, VitalityBarRunsOutwardFromBesideTheCentre) {
  const BarCase cases[] = {
      {"full, left", 0, 10000, 10000, 200, 300},
      {"full, right", 1, 10000, 10000, 600, 300},
      {"half, right", 1, 5000, 10000, 525, 150},  // 450 to 600
      {"a fifth, left", 0, 2200, 11000, 320, 60},  // 290 to 350
      {"empty", 0, 0, 10000, 350, 0},
      {"below zero after a KO", 1, -900, 10000, 450, 0},
      {"overfull (damaged data)", 0, 25000, 10000, 200, 300},
      {"no maximum", 1, 500, 0, 450, 0},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Quad q = VitalityBar(c.player, c.vitality, c.maxVitality);
    EXPECT_TRUE(q.shown);
    EXPECT_NEAR(q.x, c.x, kEps);
    EXPECT_NEAR(q.width, c.width, kEps);
    EXPECT_EQ(q.height, 20.0f);
    EXPECT_EQ(q.y, 48.0f);
    EXPECT_EQ(q.row, 0);
    // In every case the texture rectangle is row 0 of the 256-texel gauge sheet, 256 by 20 texels
    // with half-texel offsets.
    EXPECT_NEAR(q.uv[0], 0.5f / 256, 1e-6f);
    EXPECT_NEAR(q.uv[1], 0.5f / 256, 1e-6f);
    EXPECT_NEAR(q.uv[2], 256.5f / 256, 1e-6f);
    EXPECT_NEAR(q.uv[3], 20.5f / 256, 1e-6f);
    // Never outside the 300-pixel frame of its side.
    EXPECT_GE(Left(q), c.player == 0 ? 50.0f - kEps : 450.0f - kEps);
    EXPECT_LE(Right(q), c.player == 0 ? 350.0f + kEps : 750.0f + kEps);
  }
}

TEST(StatusLayout, ComboDamageSitsOutsideTheBarAndNeverLengthensIt) {
  struct Case {
    const char* what;
    int player, vitality, comboDamage2, timer;
    bool shown;
    float x, width;
  };
  // Worked example: player 0 at 5000 has the bar at 200 to 350, so 3000 damage is 90 pixels placed
  // at 110 to 200. Player 1 at 8000 ends at 690, so 150 pixels of damage are cut to the 60 left
  // before 750. A full bar leaves width 0 at the frame edge, x 50.
  const Case cases[] = {
      {"beside a half bar", 0, 5000, 3000, 120, true, 155, 90},     // 110 to 200, the bar 200 to 350
      {"cut at the frame", 1, 8000, 5000, 60, true, 720, 60},       // 690 to 750
      {"a full bar leaves no room", 0, 10000, 4000, 120, true, 50, 0},
      {"timer below 2", 0, 5000, 3000, 1, false, 0, 0},
      {"no damage", 1, 5000, 0, 120, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The part shows only with damage above zero and a timer of at least 2.
    const Quad q = ComboDamagePart(c.player, c.vitality, 10000, c.comboDamage2, c.timer);
    EXPECT_EQ(q.shown, c.shown);
    if (!c.shown) continue;
    EXPECT_NEAR(q.x, c.x, kEps);
    EXPECT_NEAR(q.width, c.width, kEps);
    EXPECT_EQ(q.row, 9);
    const Quad bar = VitalityBar(c.player, c.vitality, 10000);
    // The bar plus the damage never passes the 300-pixel frame.
    EXPECT_NEAR(bar.width + q.width, std::fmin(300.0f, bar.width + 300.0f * c.comboDamage2 / 10000), kEps);
    EXPECT_GE(Left(q), c.player == 0 ? 50.0f - kEps : 450.0f);
    EXPECT_LE(Right(q), c.player == 0 ? 350.0f : 750.0f + kEps);
  }
}

TEST(StatusLayout, PowerGaugeRowsColourAndScrollingPicture) {
  struct Case {
    float power;
    int opponentPowerUp, opponentFinish;
    int row;
    float grey;
  };
  // The row steps with power: 1000 gives row 1, 3000 row 5, 5000 row 6, 7000 row 2, 9000 row 3,
  // and 10000 or more row 7. An opponent's power-up, or a zero opponentFinish, switches to row 8
  // at grey 0.5.
  const Case cases[] = {
      {1000, 0, 1, 1, 1.0f}, {3000, 0, 1, 5, 1.0f},  {5000, 0, 1, 6, 1.0f},  {7000, 0, 1, 2, 1.0f},
      {9000, 0, 1, 3, 1.0f}, {10000, 0, 1, 7, 1.0f}, {12000, 0, 1, 7, 1.0f}, {5000, 1, 1, 8, 0.5f},
      {5000, 0, 0, 8, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    const Quad q = PowerGauge(0, c.power, 0.0f, c.opponentPowerUp, c.opponentFinish);
    EXPECT_EQ(q.row, c.row);
    EXPECT_EQ(q.grey, c.grey);
    // Each row is 20 texels high, so v starts at 20 × row + 0.5 texels.
    EXPECT_NEAR(q.uv[1], (20.0f * c.row + 0.5f) / 256, 1e-6f);
  }

  // Half a gauge: 100 pixels from the outer end; the picture's u span is the
  // bar's length and moves with the pulse phase.
  Quad q = PowerGauge(0, 5000, 0.25f, 0, 1);
  // The gauge grows 20 pixels per 1000 power from the outer end at 50 (or 750), so 5000 covers 50
  // to 150.
  EXPECT_NEAR(q.x, 100, kEps);
  EXPECT_NEAR(q.width, 100, kEps);
  EXPECT_EQ(q.height, 8.0f);
  EXPECT_EQ(q.y, 549.0f);
  // Phase 0.25 shifts u by 0.25 × 512 = 128 texels, backward for player 0.
  EXPECT_NEAR(q.uv[0], (0.5f - 128.0f) / 256, 1e-6f);
  EXPECT_NEAR(q.uv[2] - q.uv[0], 100.0f / 256, 1e-6f);
  q = PowerGauge(1, 5000, 0.25f, 0, 1);
  EXPECT_NEAR(q.x, 700, kEps);  // 650 to 750
  // For player 1 the shift is forward, and the start also moves back by the bar's 100 texels.
  EXPECT_NEAR(q.uv[0], (0.5f + 128.0f - 100.0f) / 256, 1e-6f);

  // Zero or negative power hides the gauge.
  EXPECT_FALSE(PowerGauge(0, 0, 0, 0, 1).shown);
  EXPECT_FALSE(PowerGauge(0, -500, 0, 0, 1).shown);
  // Overfull: held at the largest cap, inside the 240-pixel background (50 to 290).
  q = PowerGauge(0, 90000, 0, 0, 1);
  // 90000 is held at 240 pixels, the length for 12000 power.
  EXPECT_NEAR(Left(q), 50, kEps);
  EXPECT_NEAR(Right(q), 290, kEps);
  // A pulse phase beyond its range (or not a number) moves the picture no further.
  EXPECT_NEAR(PowerGauge(0, 5000, 7.0f, 0, 1).uv[0], PowerGauge(0, 5000, 1.0f, 0, 1).uv[0], 1e-6f);
  // Phase 7 acts as 1, and NaN acts as 0, which leaves only the half-texel offset.
  EXPECT_NEAR(PowerGauge(0, 5000, std::numeric_limits<float>::quiet_NaN(), 0, 1).uv[0], 0.5f / 256, 1e-6f);
}

TEST(StatusLayout, PowerLossContinuesTheGaugeTowardTheCentre) {
  struct Case {
    const char* what;
    int player;
    float power, lost;
    int timer;
    bool shown;
    float x, width;
  };
  // The loss extends from the gauge's inner end toward the centre, 20 pixels per 1000, cut at the
  // 200-pixel full gauge. For player 1, 5000 plus 8000 keeps 100 pixels, 550 to 650. A loss beyond
  // the whole gauge covers all 200 pixels from the outer end. Power 11000 already passes 200,
  // which gives width 0 at 270.
  const Case cases[] = {
      {"after half a gauge", 0, 5000, 3000, 120, true, 180, 60},       // 150 to 210
      {"cut at the full gauge", 1, 5000, 8000, 120, true, 600, 100},   // 550 to 650
      {"more than the whole gauge", 0, 5000, 15000, 120, true, 150, 200},  // 50 to 250
      {"more than the whole gauge, right", 1, 0, 30000, 120, true, 650, 200},
      {"a gauge over 1 leaves no room", 0, 11000, 2000, 120, true, 270, 0},
      {"timer below 2", 0, 5000, 3000, 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The bar is hidden when the timer is below 2.
    const Quad q = PowerLossBar(c.player, c.power, c.lost, c.timer);
    EXPECT_EQ(q.shown, c.shown);
    if (!c.shown) continue;
    EXPECT_NEAR(q.x, c.x, kEps);
    EXPECT_NEAR(q.width, c.width, kEps);
    EXPECT_EQ(q.row, 9);
  }
}

TEST(StatusLayout, PowerLevelFlash) {
  // The flash spans the 240-pixel power background, centred at 170 or 630. Alpha is 0.5 at timer
  // 10 and 1 at 500, and timer 1 hides it.
  Quad q = PowerLevelFlash(1, 10);
  EXPECT_TRUE(q.shown);
  EXPECT_NEAR(q.alpha, 0.5f, 1e-6f);
  EXPECT_EQ(q.x, 630.0f);
  EXPECT_EQ(q.width, 240.0f);
  EXPECT_EQ(PowerLevelFlash(0, 20).x, 170.0f);
  EXPECT_EQ(PowerLevelFlash(0, 500).alpha, 1.0f);
  EXPECT_FALSE(PowerLevelFlash(0, 1).shown);
}

TEST(StatusLayout, SpiritGaugeAndItsMirroredLoss) {
  struct Case {
    float spirit, cap;
    int powerUp;
    int row;
  };
  // With cap 8000, spirit 1000 gives row 1, 2500 row 2, 4000 row 3 and 8000 row 4; half of cap
  // 12000 also gives row 3. A nonzero powerUp forces row 4.
  const Case rows[] = {{1000, 8000, 0, 1}, {2500, 8000, 0, 2}, {4000, 8000, 0, 3},
                       {8000, 8000, 0, 4}, {3000, 8000, 1, 4}, {6000, 12000, 0, 3}};
  for (const Case& c : rows) {
    SCOPED_TRACE(c.spirit);
    EXPECT_EQ(SpiritGauge(0, c.spirit, c.cap, c.powerUp, 0).row, c.row);
  }
  // Width is 450 × spirit / 12000 whatever the cap, so 4000 gives 150 pixels, running from player
  // 1's outer end at 700 in to 550.
  Quad q = SpiritGauge(1, 4000, 8000, 0, 0.5f);
  EXPECT_NEAR(q.x, 625, kEps);  // 550 to 700
  EXPECT_NEAR(q.width, 150, kEps);
  EXPECT_EQ(q.height, 12.0f);
  EXPECT_EQ(q.y, 566.0f);
  // Phase 0.5 moves u forward 256 texels, less the bar's 150.
  EXPECT_NEAR(q.uv[0], (0.5f + 256.0f - 150.0f) / 256, 1e-6f);
  EXPECT_FALSE(SpiritGauge(0, 0, 8000, 0, 0).shown);
  // The largest cap fills 450 pixels from the outer end; beyond it nothing grows.
  q = SpiritGauge(0, 12000, 12000, 0, 0);
  EXPECT_NEAR(Left(q), 100, kEps);
  EXPECT_NEAR(Right(q), 550, kEps);
  // Past the largest cap, the width stays at 450 even when the gauge's own cap is 8000.
  EXPECT_NEAR(SpiritGauge(0, 1e9f, 8000, 0, 0).width, 450, kEps);

  // The overlay covers the same span as the gauge for that spirit: 100 to 250 for 4000, centred at
  // 175. A timer below 2 hides it.
  q = SpiritLossOverlay(0, 4000, 0.5f, 120);
  EXPECT_TRUE(q.shown);
  EXPECT_NEAR(q.x, 175, kEps);
  EXPECT_NEAR(q.width, -150, kEps);  // drawn mirrored over the gauge
  EXPECT_EQ(q.row, 9);
  // At phase 0.5 its u start moves 128 texels, forward for player 0 and backward, plus the width,
  // for player 1.
  EXPECT_NEAR(q.uv[0], (0.5f + 128.0f) / 256, 1e-6f);
  EXPECT_NEAR(q.uv[2] - q.uv[0], -150.0f / 256, 1e-6f);
  EXPECT_NEAR(SpiritLossOverlay(1, 4000, 0.5f, 120).uv[0], (0.5f - 128.0f + 150.0f) / 256, 1e-6f);
  EXPECT_FALSE(SpiritLossOverlay(0, 4000, 0.5f, 1).shown);
}

TEST(StatusLayout, PowerUpBarSplitsIntoTimeLeftAndRed) {
  struct Case {
    int player, timer;
    float aX, aWidth, aU0, aU1, bX, bWidth, bU0, bU1;
  };
  // The bar is 190 pixels wide, at 155 to 345 or 455 to 645, and reads u 800.5 to 990.5 of a
  // 1024-wide sheet. Plane A, the time left, takes timer / 900 of it from the outer end (450 gives
  // 95), held full past 900. B takes the rest toward the centre. For both players, u follows each
  // plane's screen position within the bar.
  const Case cases[] = {
      {0, 450, 202.5f, 95, 800.5f, 895.5f, 297.5f, 95, 895.5f, 990.5f},
      {1, 450, 597.5f, 95, 895.5f, 990.5f, 502.5f, 95, 800.5f, 895.5f},
      {0, 900, 250, 190, 800.5f, 990.5f, 345, 0, 990.5f, 990.5f},
      {1, 5000, 550, 190, 800.5f, 990.5f, 455, 0, 800.5f, 800.5f},  // held at the full bar
      {0, 0, 155, 0, 800.5f, 800.5f, 250, 190, 800.5f, 990.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    // A zero second argument hides all three planes.
    const PowerUpPlanes p = PowerUpDisplay(c.player, 1, c.timer, 0.25f);
    EXPECT_TRUE(p.a.shown && p.b.shown && p.c.shown);
    EXPECT_NEAR(p.a.x, c.aX, kEps);
    EXPECT_NEAR(p.a.width, c.aWidth, kEps);
    EXPECT_NEAR(p.a.uv[0] * 1024, c.aU0, 1e-3f);
    EXPECT_NEAR(p.a.uv[2] * 1024, c.aU1, 1e-3f);
    EXPECT_NEAR(p.b.x, c.bX, kEps);
    EXPECT_NEAR(p.b.width, c.bWidth, kEps);
    EXPECT_NEAR(p.b.uv[0] * 1024, c.bU0, 1e-3f);
    EXPECT_NEAR(p.b.uv[2] * 1024, c.bU1, 1e-3f);
    EXPECT_EQ(p.a.y, 580.0f);
    EXPECT_EQ(p.a.height, 40.0f);
    EXPECT_NEAR(p.a.uv[3] * 256, 40.5f, 1e-3f);
    // C is A, taller as the pulse falls, as bright as the pulse.
    EXPECT_EQ(p.c.x, p.a.x);
    // At pulse 0.25, C is 70 high over A's 40, with alpha equal to the pulse.
    EXPECT_NEAR(p.c.height, 70.0f, kEps);
    EXPECT_NEAR(p.c.alpha, 0.25f, kEps);
  }
  const PowerUpPlanes off = PowerUpDisplay(0, 0, 450, 0.5f);
  EXPECT_FALSE(off.a.shown || off.b.shown || off.c.shown);
}

TEST(StatusLayout, RoundMarks) {
  // Wins needed 2: one empty mark at slot 1 (400 -/+ 109); a first win fills slot 0 (400 -/+ 78).
  EXPECT_EQ(EmptyMarkLast(2), 1);
  // Slots sit at 400 ∓ (78 + 31 × slot), so slot 2 is 140 from the centre.
  EXPECT_FLOAT_EQ(MarkX(0, 1), 291.0f);
  EXPECT_FLOAT_EQ(MarkX(1, 1), 509.0f);
  EXPECT_FLOAT_EQ(MarkX(0, 0), 322.0f);
  EXPECT_FLOAT_EQ(MarkX(1, 0), 478.0f);
  EXPECT_FLOAT_EQ(MarkX(1, 2), 540.0f);
  struct Case {
    int value, emptyLast, filled;
  };
  // emptyLast is value − 1 held to 0 to 2, and filled is value held to 0 to 3; zero and negative
  // values give 0 for both.
  const Case cases[] = {{1, 0, 1}, {2, 1, 2}, {3, 2, 3}, {0, 0, 0}, {-4, 0, 0}, {50, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(EmptyMarkLast(c.value), c.emptyLast);
    EXPECT_EQ(FilledMarkCount(c.value), c.filled);
  }
}

TEST(StatusLayout, TimerDigits) {
  struct Case {
    int timeLeft;
    bool noLimit;
    int seconds, digits, style;
  };
  // Frames become seconds at 60 per second, shown with at least two digits. Below 600 frames
  // (under 10 seconds) the style changes from 2 to 3. Negative time means no limit.
  const Case cases[] = {
      {5999, false, 99, 2, 2},  {6000, false, 100, 3, 2}, {599, false, 9, 2, 3},  {600, false, 10, 2, 2},
      {0, false, 0, 2, 3},      {7200, false, 120, 3, 2}, {60000, false, 1000, 4, 2}, {-1, true, 0, 0, 0},
      {-50, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeLeft);
    const Timer t = TimerDisplay(c.timeLeft);
    EXPECT_EQ(t.noLimit, c.noLimit);
    if (c.noLimit) continue;
    EXPECT_EQ(t.seconds, c.seconds);
    EXPECT_EQ(t.digits, c.digits);
    EXPECT_EQ(t.style, c.style);
  }
}

TEST(StatusLayout, DigitsOfTheAbsoluteValue) {
  // Zero counts as one digit, and INT_MIN gives 10 digits, like INT_MAX.
  const int cases[][2] = {{0, 1}, {9, 1}, {10, 2}, {-120, 3}, {99999, 5}, {INT_MAX, 10}, {INT_MIN, 10}};
  for (const auto& c : cases) EXPECT_EQ(DigitCount(c[0]), c[1]) << c[0];
}

TEST(StatusLayout, PopScaleAndNetworkFrames) {
  struct Pop {
    int timer;
    float threshold, scale;
  };
  // The rows fit 1 + (timer − 120 × threshold) / 6, with the timer held at 120 and the result at
  // least 1. For example, threshold 0.56 at timer 120 gives 1 + 52.8 / 6 = 9.8.
  const Pop pops[] = {{120, 0.9f, 3.0f},  {114, 0.9f, 2.0f},  {108, 0.9f, 1.0f}, {60, 0.56f, 1.0f},
                      {120, 0.56f, 9.8f}, {9999, 0.9f, 3.0f}, {-5, 0.9f, 1.0f}};
  for (const Pop& p : pops) EXPECT_NEAR(PopScale(p.timer, p.threshold), p.scale, 1e-4f) << p.timer;

  // The frame is (n mod 60) / 2 for the first 28 frames of each 60 and 0 after. Negatives wrap, so
  // −58 acts as 2.
  const int frames[][2] = {{0, 0}, {1, 0}, {2, 1}, {27, 13}, {28, 0}, {59, 0}, {60, 0}, {62, 1}, {-1, 0}, {-58, 1}};
  for (const auto& f : frames) EXPECT_EQ(NetworkFrame(f[0]), f[1]) << f[0];
}

TEST(StatusLayout, ResultPanelSlidesInAndOut) {
  struct Case {
    int phase, frame, winner;
    bool standing, shown;
    float x0, alpha;
  };
  // In phase 5 the panel slides in after frame 120, reaching 40 for winner 0 or 520 for winner 1
  // by frame 150, with alpha rising to 1; it is halfway at frame 135. In phase 6 it rests, is
  // halfway back by frame 105, and is at −160 with alpha 0 past frame 120. Phase 4, a winner who
  // is not standing, or a winner outside 0 and 1 hides it.
  const Case cases[] = {
      {5, 120, 0, true, false, 0, 0},  {5, 135, 0, true, true, -60, 0.5f}, {5, 135, 1, true, true, 620, 0.5f},
      {5, 150, 1, true, true, 520, 1}, {6, 60, 0, true, true, 40, 1},       {6, 105, 1, true, true, 620, 0.5f},
      {6, 121, 0, true, true, -160, 0}, {6, 60, 0, false, false, 0, 0},     {6, 60, -1, true, false, 0, 0},
      {6, 60, 2, true, false, 0, 0},   {4, 200, 0, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << " " << c.frame << " " << c.winner);
    const Panel p = ResultPanel(c.phase, c.frame, c.winner, c.standing);
    EXPECT_EQ(p.shown, c.shown);
    if (!c.shown) continue;
    EXPECT_NEAR(p.x0, c.x0, 1e-3f);
    EXPECT_NEAR(p.alpha, c.alpha, 1e-4f);
  }
}

}  // namespace
