/*
 * Turns battle status values into plain Quad, Timer and Panel records and keeps no state between
 * calls. Most gauge functions clamp a fraction, place the centre x at 400 plus the side sign times
 * a distance from the centre line, set the size and take a row's texture rectangle from GaugeRow.
 * The scrolling gauges are built by OuterGauge, which sets u from the pulse phase, and then
 * SetRow, which replaces only the v span so that u survives. The remaining functions place round
 * marks, split the timer into seconds and digits, scale label pops, step the network marker and
 * slide the result panel.
 */
#include "virelquand4/battle/status/status_layout.h"

#include <algorithm>

namespace vq4 {

namespace status_layout {

namespace {

// Texel sizes of the two sheets, used to turn texel positions into 0 to 1 texture coordinates.
constexpr float kGaugeSheet = 256.0f;
constexpr float kFrameSheetWidth = 1024.0f;
constexpr float kFrameSheetHeight = 256.0f;

// Rows of the gauge picture.
constexpr int kRowVitality = 0;
constexpr int kRowLoss = 9;
constexpr int kRowSpiritFull = 4;

// A gauge that scrolls with the pulse: its u span starts at `start` texels
// and runs `length` texels, over the 256-texel picture.
void ScrollingU(float start, float length, float uv[4]) {
  // Only u is touched here, and callers set v themselves; a negative length gives a right u below
  // the left u, which mirrors the picture.
  uv[0] = start / kGaugeSheet;
  uv[2] = uv[0] + length / kGaugeSheet;
}

// A whole of 0 or below gives 0 instead of dividing, so a maxVitality of 0 shows an empty bar
// rather than an infinite or NaN width.
float Fraction(float value, float whole) { return whole > 0.0f ? value / whole : 0.0f; }

}  // namespace

float Clamp(float v, float lo, float hi) {
  // A NaN becomes the low end.
  if (!(v >= lo)) return lo;
  return v > hi ? hi : v;
}

// Rows are 20 texels tall, starting at 20 x row, and the 0.5 offsets sample from texel centres;
// row 9, for example, gives v from 180.5/256 to 200.5/256, with u across the whole picture.
void GaugeRow(int row, float uv[4]) {
  uv[0] = 0.5f / kGaugeSheet;
  uv[1] = (20.0f * static_cast<float>(row) + 0.5f) / kGaugeSheet;
  uv[2] = 256.5f / kGaugeSheet;
  uv[3] = (20.0f * static_cast<float>(row) + 20.5f) / kGaugeSheet;
}

// For example, FrameRegion(800, 0, 190, 40) gives u 800.5/1024 to 990.5/1024 and v 0.5/256 to
// 40.5/256, the span PowerUpDisplay writes out by hand.
void FrameRegion(float x, float y, float w, float h, float uv[4]) {
  uv[0] = (x + 0.5f) / kFrameSheetWidth;
  uv[1] = (y + 0.5f) / kFrameSheetHeight;
  uv[2] = uv[0] + w / kFrameSheetWidth;
  uv[3] = uv[1] + h / kFrameSheetHeight;
}

// The inner end stays 50 px from the centre line while the outer end moves; for player 0 at half
// vitality, r is 0.5, the width is 150 and x = -(75 + 50) + 400 = 275, so the bar spans 200 to
// 350.
Quad VitalityBar(int player, int vitality, int maxVitality) {
  const float s = SideSign(player);
  const float r = Clamp(Fraction(static_cast<float>(vitality), static_cast<float>(maxVitality)), 0.0f, 1.0f);
  Quad q;
  q.shown = true;
  q.width = 300.0f * r;
  q.height = 20.0f;
  q.x = (150.0f * r + 50.0f) * s + 400.0f;
  q.y = 48.0f;
  q.row = kRowVitality;
  GaugeRow(q.row, q.uv);
  return q;
}

// The part continues outward from the vitality bar's outer end, and the clamp to 1 - r keeps bar
// plus part within 300 px; for player 1 with r 0.5 and a quarter lost, x = 37.5 + 150 + 50 + 400 =
// 637.5, so it spans 600 to 675.
Quad ComboDamagePart(int player, int vitality, int maxVitality, int comboDamage2, int regenerationBlockTimer) {
  Quad q;
  q.shown = comboDamage2 > 0 && regenerationBlockTimer >= 2;
  if (!q.shown) return q;
  const float s = SideSign(player);
  const float r = Clamp(Fraction(static_cast<float>(vitality), static_cast<float>(maxVitality)), 0.0f, 1.0f);
  const float d = Clamp(Fraction(static_cast<float>(comboDamage2), static_cast<float>(maxVitality)), 0.0f, 1.0f - r);
  q.width = 300.0f * d;
  q.height = 20.0f;
  q.x = (150.0f * d + 300.0f * r + 50.0f) * s + 400.0f;
  q.y = 48.0f;
  q.row = kRowLoss;
  GaugeRow(q.row, q.uv);
  return q;
}

namespace {

// A gauge that runs from its outer end toward the centre line: `offset`
// from the centre to the outer end, `length` pixels when full; its picture
// scrolls with the pulse.
Quad OuterGauge(int player, float fraction, float length, float height, float offset, float y, float pulsePhase) {
  // The centre is 400 + s(offset - span/2), so the outer end stays put; for the power gauge at
  // half (span 100), player 0 gets x 100 and spans 50 to 150. The u start moves 512 texels per
  // unit of phase, in opposite directions for the two sides, and the right side's start is pulled
  // back by the span.
  Quad q;
  q.shown = fraction > 0.0f;
  if (!q.shown) return q;
  const float s = SideSign(player);
  const float phase = Clamp(pulsePhase, 0.0f, 1.0f);
  const float span = length * fraction;
  q.width = span;
  q.height = height;
  q.x = (offset - span / 2.0f) * s + 400.0f;
  q.y = y;
  ScrollingU(player == 0 ? 0.5f - 512.0f * phase : 0.5f + 512.0f * phase - span, span, q.uv);
  return q;
}

// Picks the gauge row of a quad and its v span.
void SetRow(Quad* q, int row) {
  // uv[0] and uv[2] are kept, so the scrolling u that OuterGauge set survives the row change.
  q->row = row;
  float uv[4];
  GaugeRow(row, uv);
  q->uv[1] = uv[1];
  q->uv[3] = uv[3];
}

}  // namespace

Quad PowerGauge(int player, float power, float pulsePhase, int opponentPowerUp, int opponentFinish) {
  const float p = Clamp(power / 10000.0f, 0.0f, kMaxPowerFraction);
  Quad q = OuterGauge(player, p, 200.0f, 8.0f, 350.0f, 549.0f, pulsePhase);
  if (!q.shown) return q;
  // The gauge is lit only when the opponent is not powered up and its finish flag is set; unlit,
  // it takes row 8 at half grey.
  const bool lit = !opponentPowerUp && opponentFinish;
  // A lit gauge picks its row by fifths of the full gauge; for example, p 0.5 gives row 6, and 1.0
  // up to the 1.2 cap gives row 7.
  SetRow(&q, !lit ? 8 : p < 0.2f ? 1 : p < 0.4f ? 5 : p < 0.6f ? 6 : p < 0.8f ? 2 : p < 1.0f ? 3 : 7);
  q.grey = lit ? 1.0f : 0.5f;
  return q;
}

Quad PowerLevelFlash(int player, int powerLevelTimer) {
  Quad q;
  q.shown = powerLevelTimer >= 2;
  if (!q.shown) return q;
  // The alpha rises 0.05 per timer step and saturates at step 20; no uv or row is set here.
  q.alpha = Clamp(static_cast<float>(powerLevelTimer) * 0.05f, 0.0f, 1.0f);
  q.width = 240.0f;
  q.height = 8.0f;
  q.x = player == 0 ? 170.0f : 630.0f;
  q.y = 549.0f;
  return q;
}

// The loss bar continues from the power gauge's inner end toward the centre line; with p 0.5 and l
// 0.25 it is 50 px wide, and player 0 gets x 175, spanning 150 to 200, next to the gauge's 50 to
// 150.
Quad PowerLossBar(int player, float power, float powerLost, int powerLossTimer) {
  Quad q;
  q.shown = powerLossTimer >= 2;
  if (!q.shown) return q;
  const float s = SideSign(player);
  float p = Clamp(power / 10000.0f, 0.0f, kMaxPowerFraction);
  float l = powerLost / 10000.0f;
  if (l > 1.0f) {
    // A loss of more than the whole gauge shows as the whole gauge.
    l = 1.0f;
    p = 0.0f;
  } else {
    // The max with 0 covers p above 1 (up to 1.2), where 1 - p is negative; the loss then clamps
    // to width 0.
    l = Clamp(l, 0.0f, std::max(0.0f, 1.0f - p));
  }
  q.width = 200.0f * l;
  q.height = 8.0f;
  q.x = (350.0f - 200.0f * p - 100.0f * l) * s + 400.0f;
  q.y = 549.0f;
  q.row = kRowLoss;
  GaugeRow(q.row, q.uv);
  return q;
}

Quad SpiritGauge(int player, float spirit, float spiritCap, int powerUp, float pulsePhase) {
  const float g = Clamp(spirit / 8000.0f, 0.0f, kMaxSpiritFraction);
  Quad q = OuterGauge(player, g, 300.0f, 12.0f, 300.0f, 566.0f, pulsePhase);
  if (!q.shown) return q;
  // Row 4 shows only when powered up or when spirit equals its cap exactly; otherwise it is row 1
  // below a quarter, row 2 below a half, and row 3 from a half upward, including beyond the full
  // gauge.
  SetRow(&q, powerUp || spirit == spiritCap ? kRowSpiritFull : g < 0.25f ? 1 : g < 0.5f ? 2 : 3);
  return q;
}

Quad SpiritLossOverlay(int player, float spirit, float pulsePhase, int spiritLossTimer) {
  Quad q;
  q.shown = spiritLossTimer >= 2;
  if (!q.shown) return q;
  const float s = SideSign(player);
  const float g = Clamp(spirit / 8000.0f, 0.0f, kMaxSpiritFraction);
  const float phase = Clamp(pulsePhase, 0.0f, 1.0f);
  // Mirrored over the gauge: negative width, and a u span running backwards.
  q.width = -300.0f * g;
  q.height = 12.0f;
  // The centre and width match SpiritGauge's for the same spirit, so the overlay covers the gauge
  // exactly; its u scrolls 256 texels per unit of phase, half the gauge's rate.
  q.x = (300.0f - 150.0f * g) * s + 400.0f;
  q.y = 566.0f;
  q.row = kRowLoss;
  GaugeRow(q.row, q.uv);
  ScrollingU(player == 0 ? 0.5f + 256.0f * phase : 0.5f - 256.0f * phase + 300.0f * g, -300.0f * g, q.uv);
  return q;
}

PowerUpPlanes PowerUpDisplay(int player, int powerUpMode, int powerUpTimer, float pulseValue) {
  PowerUpPlanes planes;
  if (!powerUpMode) return planes;
  // f is the share of 900 steps that the timer holds; at 450, f is 0.5 and plane A is 95 px.
  const float f = Clamp(static_cast<float>(powerUpTimer) / 900.0f, 0.0f, 1.0f);
  const float pulse = Clamp(pulseValue, 0.0f, 1.0f);
  const float v0 = 0.5f / kFrameSheetHeight, v1 = 40.5f / kFrameSheetHeight;

  Quad& a = planes.a;
  a.shown = true;
  a.width = 190.0f * f;
  a.height = 40.0f;
  // For player 0 the band runs from 155 to 345, with A from 155 to 155 + 190f and B after it; for
  // player 1 the band runs from 455 to 645, with A at its outer end from 645 - 190f. The u spans
  // are cut at the same split, so the picture is not stretched.
  a.x = player == 0 ? 250.0f - 95.0f * (1.0f - f) : 550.0f + 95.0f * (1.0f - f);
  a.y = 580.0f;
  a.uv[0] = (player == 0 ? 800.5f : 800.5f + 190.0f * (1.0f - f)) / kFrameSheetWidth;
  a.uv[2] = (player == 0 ? 800.5f + 190.0f * f : 990.5f) / kFrameSheetWidth;
  a.uv[1] = v0;
  a.uv[3] = v1;

  Quad& b = planes.b;
  b.shown = true;
  b.width = 190.0f * (1.0f - f);
  b.height = 40.0f;
  b.x = player == 0 ? 250.0f + 95.0f * f : 550.0f - 95.0f * f;
  b.y = 580.0f;
  b.uv[0] = (player == 0 ? 800.5f + 190.0f * f : 800.5f) / kFrameSheetWidth;
  b.uv[2] = (player == 0 ? 990.5f : 800.5f + 190.0f * (1.0f - f)) / kFrameSheetWidth;
  b.uv[1] = v0;
  b.uv[3] = v1;
  b.alpha = 0.5f;

  planes.c = a;
  // C repeats A, and as the pulse goes from 0 to 1 its height shrinks from 80 to 40 while its
  // alpha rises from 0 to 1.
  planes.c.height = (2.0f - pulse) * 40.0f;
  planes.c.alpha = pulse;
  return planes;
}

// Slot 0 is 78 px from the centre line, and each further slot is 31 px farther out; player 0's
// slot 2 is at 400 - 140 = 260.
float MarkX(int player, int slot) { return (31.0f * static_cast<float>(slot) + 78.0f) * SideSign(player) + 400.0f; }

// winsNeeded is clamped to 1 to 3 first, so 5 gives 2 and 0 or less gives 0.
int EmptyMarkLast(int winsNeeded) { return std::clamp(winsNeeded, 1, kMarkSlots) - 1; }

int FilledMarkCount(int roundsWon) { return std::clamp(roundsWon, 0, kMarkSlots); }

int DigitCount(int v) {
  // Negating in unsigned arithmetic avoids overflow on the most negative int: it becomes
  // 2147483648, which is 10 digits.
  unsigned magnitude = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  int digits = 1;
  while (magnitude >= 10) {
    magnitude /= 10;
    ++digits;
  }
  return digits;
}

Timer TimerDisplay(int timeLeft) {
  Timer t;
  if (timeLeft < 0) {
    t.noLimit = true;
    return t;
  }
  // timeLeft counts 60 steps a second, and the time is shown as at least 2 digits; 3599 gives 59 s
  // in style 2, and 540 gives 9 s in style 3.
  t.seconds = timeLeft / 60;
  t.digits = std::max(2, DigitCount(t.seconds));
  t.style = t.seconds >= 10 ? 2 : 3;
  return t;
}

float PopScale(int timer, float threshold) {
  const float f = Clamp(static_cast<float>(timer) / 120.0f, 0.0f, 1.0f);
  // Above the threshold the scale grows by 20 per unit of the fraction; with threshold 0.9, timer
  // 114 gives f 0.95 and scale 2.0, and 120 gives 3.0.
  return f > threshold ? 1.0f + (f - threshold) * 20.0f : 1.0f;
}

int NetworkFrame(int phaseFrame) {
  // The second modulo keeps m in 0 to 59 for negative frames (-1 gives 59); frames 0 to 27 step
  // through 0 to 13 at one per two frames, and 28 to 59 hold frame 0.
  const int m = (phaseFrame % 60 + 60) % 60;
  return m < 28 ? m / 2 : 0;
}

Panel ResultPanel(int phase, int phaseFrame, int winner, bool anyoneStanding) {
  Panel panel;
  const bool inTime = (phase == 5 && phaseFrame >= 121) || phase == 6;
  panel.shown = inTime && anyoneStanding && (winner == 0 || winner == 1);
  if (!panel.shown) return panel;
  // Winner 0's panel starts at x 40 and winner 1's at 520.
  panel.x0 = 480.0f * static_cast<float>(winner) + 40.0f;
  float t = 1.0f;
  // The panel fades in over phase-5 frames 121 to 150 and fades out after phase-6 frame 90,
  // reaching 0 at 120. It slides 200(1 - t) px outward, so at phase 5 frame 135 t is 0.5 and
  // winner 0 sits at x -60.
  if (phase == 5 && phaseFrame < 150)
    t = static_cast<float>(phaseFrame - 120) / 30.0f;
  else if (phase == 6 && phaseFrame > 90)
    t = 1.0f - static_cast<float>(phaseFrame - 90) / 30.0f;
  t = Clamp(t, 0.0f, 1.0f);
  panel.alpha = t;
  panel.x0 += (1.0f - t) * 200.0f * (winner == 0 ? -1.0f : 1.0f);
  return panel;
}

}  // namespace status_layout

}  // namespace vq4
