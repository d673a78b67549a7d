/*
 * Builds the status display as plain data, touching no device. Each function appends Piece
 * rectangles or Text entries for one part of the display, computed from a BattleView. A Piece
 * carries a centre, size, texture rectangle, colour, angle and blend; a Text carries a number or a
 * glyph kind. ViewOf copies the fields the display reads out of a CCharacter into a SideView.
 * Values read from the characters are clamped (ratios to 0 to 1 or the gauge maxima, NaN to the
 * lower bound), and view.phase supplies the horizontal texture scroll of the bars and the
 * backdrop.
 */
#include "virelquand/battle/status/status_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "virelquand/battle/character/character.h"

namespace vq3::status_layout {

namespace {

constexpr float kGaugeV = 512.0f;   // the gauge sheet's height in texels
constexpr float kFrameU = 1024.0f;  // the frame sheet's width
constexpr float kFrameV = 512.0f;
// These span the full sheet width, shifted by half a texel of a 256-wide sheet.
constexpr float kWhole0 = 1.0f / 512.0f;  // a whole row of the gauge sheet, across
constexpr float kWhole1 = 1.0f + 1.0f / 512.0f;
// Rows of the gauge sheet (top texel; each 40 high).
constexpr float kRowLife = 1.0f;
constexpr float kRowDamage = 361.0f;
constexpr float kRowBack = 441.0f;
constexpr float kRowDisabled = 321.0f;

// Fields not given here, such as colour, angle and blend, keep the Piece defaults.
Piece Make(int sheet, float x, float y, float w, float h, float u0, float v0, float u1, float v1) {
  Piece p;
  p.sheet = sheet;
  p.x = x;
  p.y = y;
  p.width = w;
  p.height = h;
  p.uv[0] = u0;
  p.uv[1] = v0;
  p.uv[2] = u1;
  p.uv[3] = v1;
  return p;
}

// A whole 40-texel row of the gauge sheet.
Piece GaugeRow(float x, float y, float w, float h, float top) {
  // A top of 441 gives v from 441/512 ≈ 0.861 to 481/512 ≈ 0.939.
  return Make(kGauge, x, y, w, h, kWhole0, top / kGaugeV, kWhole1, (top + 40.0f) / kGaugeV);
}

// A number kept to int, as the display writes it.
int ToInt(double v) {
  // NaN is the only value unequal to itself and becomes 0. Other values are clamped to int's range
  // before the cast, because converting an out-of-range double to int is undefined.
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

Text Glyph(int kind, float x, float y, float scale, int centred = 1) {
  Text t;
  t.kind = kind;
  t.x = x;
  t.y = y;
  t.scale = scale;
  t.centred = centred;
  return t;
}

Text Number(int value, int digits, int style, float x, float y, float scale, int centred = 1) {
  Text t;
  t.value = value;
  t.digits = digits;
  t.style = style;
  t.x = x;
  t.y = y;
  t.scale = scale;
  t.centred = centred;
  return t;
}

// A maxLife of 0 or less gives an empty bar, and negative life clamps to 0. Life 600 of 1000 gives
// 0.6.
float LifeRatio(const SideView& s) {
  if (s.maxLife <= 0) return 0.0f;
  return Clamp(static_cast<float>(s.life) / static_cast<float>(s.maxLife), 0.0f, 1.0f);
}

}  // namespace

float Clamp(float v, float lo, float hi) {
  // NaN fails every comparison, so it is caught here and made lo rather than passed through min
  // and max.
  if (!(v == v)) return lo;
  return std::min(std::max(v, lo), hi);
}

// With threshold 0.9, countdown 120 gives c = 1 and size (0.1)·20+1 = 3. 114 gives 0.95 and size
// 2, and 108 or less gives 1. A remark therefore starts at three times its size and settles within
// 12 frames.
float Growth(int countdown, float threshold) {
  // A countdown runs from 120 down; one beyond that grows no further.
  const float c = Clamp(static_cast<float>(countdown) / 120.0f, 0.0f, 1.0f);
  return c > threshold ? (c - threshold) * 20.0f + 1.0f : 1.0f;
}

SideView ViewOf(const CCharacter& c) {
  SideView v;
  v.life = c.life;
  v.maxLife = c.maxLife;
  v.appliedComboDamage = c.appliedComboDamage;
  v.regenPause = c.regenPause;
  v.gaugeP = c.gaugeP;
  v.gaugePSpendAmount = c.gaugePSpend.amount;
  v.gaugePSpendFrames = c.gaugePSpend.frames;
  v.levelUpFlash = c.levelUpFlash;
  v.gaugeB = c.gaugeB;
  v.gaugeBMax = c.gaugeBMax;
  v.gaugeBSpendAmount = c.gaugeBSpend.amount;
  v.gaugeBSpendFrames = c.gaugeBSpend.frames;
  v.variant = c.variant;
  v.screenFacing = c.screenFacing;
  v.roundsWon = c.stats.roundsWon;
  v.powerUp = c.powerUp;
  v.powerUpTimer = c.powerUpTimer;
  v.guardRuleA = c.guardRuleA;
  v.darkening = c.darkening;
  v.darkeningVector = c.darkeningVector;
  std::copy(c.darkeningColour, c.darkeningColour + 4, v.darkeningColour);
  v.attributes = c.attributes;
  v.comboHits = c.comboHits;
  v.comboDamage = c.comboDamage;
  v.comboScaleShown = c.comboScaleShown;
  v.juggleDisplay = c.juggleDisplay;
  v.guardBreakDisplay = c.guardBreakDisplay;
  v.gaugeBlock = c.gaugeBlock;
  std::copy(c.spendDisplay, c.spendDisplay + CCharacter::kSpendCount, v.spendDisplay);
  v.lastJuggleLevel = c.lastJuggleLevel;
  v.autoFollowUp = c.autoFollowUp;
  return v;
}

// Side 0 puts the icon at x 64 and the name strip at 203, using sheet rows 64.5 to 94.5 of 128.
// Side 1 puts them at 736 and 597, using rows 96.5 to 126.5.
void IconPieces(int side, std::vector<Piece>* out) {
  const float i = side ? 1.0f : 0.0f;
  const int sheet = side ? kIcon1 : kIcon0;
  out->push_back(Make(sheet, 672.0f * i + 64.0f, 72.0f, 128.0f, 64.0f, 1.0f / 256.0f, 1.0f / 256.0f,
                      1.0f + 1.0f / 256.0f, 0.5f + 1.0f / 256.0f));
  out->push_back(Make(sheet, 394.0f * i + 203.0f, 91.0f, 96.0f, 24.0f, 1.0f / 256.0f, (32.0f * i + 64.5f) / 128.0f,
                      1.0f + 1.0f / 256.0f, (32.0f * i + 94.5f) / 128.0f));
}

// The backgrounds are appended first so the bars draw over them at half alpha.
void LifePieces(const BattleView& view, std::vector<Piece>* out) {
  for (float x : {200.0f, 600.0f}) {
    Piece back = GaugeRow(x, 48.0f, 300.0f, 20.0f, kRowBack);
    back.colour[3] = 0.5f;
    out->push_back(back);
  }
  for (int side = 0; side < 2; ++side) {
    const SideView& s = view.sides[side];
    const float r = LifeRatio(s);
    // x is a centre. With r 0.5, side 0 is centred at 275 and 150 wide, spanning 200 to 350; side
    // 1 is centred at 525, spanning 450 to 600. Each bar grows outward from the 350 to 450 gap.
    out->push_back(GaugeRow(side ? 150.0f * r + 450.0f : 350.0f - 150.0f * r, 48.0f, 300.0f * r, 20.0f, kRowLife));
    // The damage piece shows only while regenPause is above 1 and maxLife is positive, which also
    // rules out a division by zero.
    if (s.appliedComboDamage > 0 && s.regenPause > 1 && s.maxLife > 0) {
      // The damage shows beside the bar and never past its full length.
      const float d = Clamp(static_cast<float>(s.appliedComboDamage) / static_cast<float>(s.maxLife), 0.0f, 1.0f - r);
      const float x = side ? 150.0f * d + 300.0f * r + 450.0f : 350.0f - (150.0f * d + 300.0f * r);
      out->push_back(GaugeRow(x, 48.0f, 300.0f * d, 20.0f, kRowDamage));
    }
  }
}

void GaugePPieces(const BattleView& view, int side, std::vector<Piece>* out) {
  const SideView& s = view.sides[side];
  const SideView& opponent = view.sides[1 - side];
  const float p = view.phase;
  const float baseX = side ? 630.0f : 170.0f;
  // The background is one float step longer than 240.
  Piece back = GaugeRow(baseX, 549.0f, std::nextafter(240.0f, 241.0f), 8.0f, kRowBack);
  back.colour[3] = 0.5f;
  out->push_back(back);

  // Gauge P is in ten-thousandths. A full bar (g 1) on side 0 is centred at 150 and 200 wide, so
  // it fills 50 to 250.
  float g = Clamp(s.gaugeP * 0.0001f, 0.0f, kMaxGaugeP);
  if (g > 0.0f) {
    // The u offset scrolls with phase, in opposite directions on the two sides. A u width of
    // 0.78125·g is 200·g/256, so the bar shows one texel for each pixel of its width.
    const float u0 = side ? (512.0f * p + 0.5f - 200.0f * g) / 256.0f : (0.5f - 512.0f * p) / 256.0f;
    Piece bar = Make(kGauge, side ? 750.0f - 100.0f * g : 100.0f * g + 50.0f, 549.0f, 200.0f * g, 8.0f, u0, 0.0f,
                     u0 + 0.78125f * g, 0.0f);
    // While the opponent is powered up or its guardRuleA is off, the bar is the grey disabled row
    // at half brightness, with no full-gauge overlay.
    if (opponent.powerUp || !opponent.guardRuleA) {
      bar.uv[1] = kRowDisabled / kGaugeV;
      bar.uv[3] = (kRowDisabled + 40.0f) / kGaugeV;
      bar.colour[0] = bar.colour[1] = bar.colour[2] = 0.5f;
      out->push_back(bar);
    } else {
      float v0;
      // The row changes with each fifth of the gauge. Between 0.6 and 0.8 it depends on this
      // side's variant, and a full gauge uses row 281.
      if (g < 0.2f)
        v0 = 41.0f;
      else if (g < 0.4f)
        v0 = 201.0f;
      else if (g < 0.6f)
        v0 = 241.0f;
      else if (g < 0.8f)
        v0 = s.variant == 1 ? 81.0f : 161.0f;
      else if (g < 1.0f)
        v0 = 121.0f;
      else
        v0 = 281.0f;
      bar.uv[1] = v0 / kGaugeV;
      bar.uv[3] = (v0 + 40.0f) / kGaugeV;
      out->push_back(bar);
      // A full gauge adds a blend-3 overlay whose alpha follows view.pulse.
      if (g >= 1.0f) {
        Piece full = bar;
        full.uv[1] = 320.0f / kGaugeV;
        full.uv[3] = 360.0f / kGaugeV;
        full.colour[3] = Clamp(view.pulse, 0.0f, 1.0f);
        full.blend = 3;
        out->push_back(full);
      }
    }
  }

  if (s.gaugePSpendFrames > 1) {
    float h = s.gaugePSpendAmount * 0.0001f;
    // Spending more than a whole gauge shows one full-length piece from the base, because g
    // becomes 0. Otherwise h is limited to the room left, 1−g.
    if (h > 1.0f) {
      h = 1.0f;
      g = 0.0f;
    }
    h = Clamp(h, 0.0f, std::max(0.0f, 1.0f - g));
    if (h > 0.0f) {
      // With g 0.5 and h 0.3 on side 0, the piece is centred at 30+100+50 = 180 and 60 wide,
      // filling 150 to 210, right after the bar's 50 to 150.
      const float x = side ? 750.0f - 200.0f * g - 100.0f * h : 100.0f * h + 200.0f * g + 50.0f;
      out->push_back(GaugeRow(x, 549.0f, 200.0f * h, 8.0f, kRowDamage));
    }
  }

  if (s.levelUpFlash > 1) {
    const float u0 = (512.0f * p + 0.5f) / 256.0f * (side ? 1.0f : -1.0f);
    Piece flash = Make(kGauge, baseX, 549.0f, 240.0f, 8.0f, u0, 321.0f / kGaugeV, u0 + 1.5625f, 351.0f / kGaugeV);
    // The flash alpha is levelUpFlash·0.05, so it is full at 20 or more and fades as the value
    // counts down. The flash is drawn only while the value is above 1.
    flash.colour[3] = Clamp(static_cast<float>(s.levelUpFlash) * 0.05f, 0.0f, 1.0f);
    flash.blend = 3;
    out->push_back(flash);
  }
}

void GaugeBPieces(const BattleView& view, std::vector<Piece>* out) {
  for (float x : {250.0f, 550.0f}) {
    Piece back = GaugeRow(x, 566.0f, 300.0f, 12.0f, kRowBack);
    back.colour[3] = 0.5f;
    out->push_back(back);
  }
  const float p = view.phase;
  for (int side = 0; side < 2; ++side) {
    const SideView& c = view.sides[side];
    // Gauge B is scaled by 1/8000. 3000 gives s 0.375, which uses row 81.
    const float s = Clamp(static_cast<float>(c.gaugeB) / 8000.0f, 0.0f, kMaxGaugeB);
    const float u0 = side ? (512.0f * p + 0.5f - 300.0f * s) / 256.0f : (0.5f - 512.0f * p) / 256.0f;
    float v0;
    // While powered up, or at or past gaugeBMax, the bar uses row 161 whatever its length.
    if (c.powerUp || c.gaugeB >= c.gaugeBMax)
      v0 = 161.0f;
    else if (s < 0.25f)
      v0 = 41.0f;
    else if (s < 0.5f)
      v0 = 81.0f;
    else
      v0 = 121.0f;
    // The u width 1.171875·s is 300·s/256. Side 0's bar is anchored at x 100 and side 1's at 700.
    const Piece bar = Make(kGauge, side ? 700.0f - 150.0f * s : 150.0f * s + 100.0f, 566.0f, 300.0f * s, 12.0f, u0,
                           v0 / kGaugeV, u0 + 1.171875f * s, (v0 + 40.0f) / kGaugeV);
    out->push_back(bar);
    // Power-up also adds a blend-3 copy of the bar drawn from row 321.
    if (c.powerUp) {
      Piece glow = bar;
      glow.uv[1] = 321.0f / kGaugeV;
      glow.uv[3] = 361.0f / kGaugeV;
      glow.blend = 3;
      out->push_back(glow);
    }
    if (c.gaugeBSpendFrames > 1) {
      // The spend amount is negated and clamped like the gauge. This piece uses the damage row
      // with its own scroll offset.
      const float q = Clamp(-c.gaugeBSpendAmount / 8000.0f, 0.0f, kMaxGaugeB);
      const float su0 = side ? (0.5f - 256.0f * p - 300.0f * q) / 256.0f : (256.0f * p + 0.5f) / 256.0f;
      const float x = side ? 700.0f - 150.0f * s - 300.0f * q : 300.0f * q + 150.0f * s + 100.0f;
      out->push_back(Make(kGauge, x, 566.0f, 300.0f * q, 12.0f, su0, kRowDamage / kGaugeV, su0 + 1.171875f * q,
                          (kRowDamage + 40.0f) / kGaugeV));
    }
  }
}

// Mark 0 sits at 400∓78, which is 322 on the left or 478 on the right, and each further mark is 31
// farther out.
float RoundMarkX(int side, int m) {
  return 400.0f + (31.0f * static_cast<float>(m) + 78.0f) * (side ? 1.0f : -1.0f);
}

void FramePieces(const BattleView& view, std::vector<Piece>* out) {
  out->push_back(Make(kFrame, 400.0f, 60.0f, 800.0f, 120.0f, 1.0f / 2048.0f, 1.0f / kFrameV, 1601.0f / 2048.0f,
                      241.0f / kFrameV));
  out->push_back(Make(kFrame, 400.0f, 560.0f, 800.0f, 160.0f, 1.0f / 2048.0f, 241.0f / kFrameV, 1601.0f / 2048.0f,
                      401.0f / kFrameV));
  // Empty marks are drawn only at positions 1 to slots−1, and won marks are drawn from position 0
  // over them. With roundsToWin 2 and one round won, there is one empty mark at 1 and one filled
  // mark at 0.
  const int slots = std::min(view.roundsToWin, kMaxRoundSlots);
  for (int side = 0; side < 2; ++side) {
    const float fs = static_cast<float>(side);
    if (slots > 0) {
      const float u0 = (40.0f * fs + 600.5f) / kFrameU;
      for (int m = 1; m < slots; ++m)
        out->push_back(Make(kFrame, RoundMarkX(side, m), 75.0f, 40.0f, 30.0f, u0, 401.0f / kFrameV, u0 + 40.0f / kFrameU,
                            461.0f / kFrameV));
    }
    const int won = std::clamp(view.sides[side].roundsWon, 0, kMaxRoundSlots);
    const float u0 = (40.0f * fs + 680.5f) / kFrameU;
    for (int m = 0; m < won; ++m)
      out->push_back(Make(kFrame, RoundMarkX(side, m), 75.0f, 40.0f, 30.0f, u0, 401.0f / kFrameV, u0 + 40.0f / kFrameU,
                          461.0f / kFrameV));
  }
  for (int side = 0; side < 2; ++side) {
    // A variant of 0 picks the label at u 0.5, and any other variant picks the one at u 80.5.
    const float u0 = (view.sides[side].variant ? 80.5f : 0.5f) / kFrameU;
    out->push_back(Make(kFrame, side ? 465.0f : 335.0f, 545.0f, 80.0f, 14.0f, u0, 461.0f / kFrameV, u0 + 80.0f / kFrameU,
                        489.0f / kFrameV));
  }
  const float pulse = Clamp(view.pulse, 0.0f, 1.0f);
  for (int side = 0; side < 2; ++side) {
    const SideView& c = view.sides[side];
    if (!c.powerUp) continue;
    // R is the share of the 900-frame timer that remains. With R 0.5 on side 0, the white piece is
    // centred at 202.5 and 95 wide (155 to 250), and the red piece is centred at 297.5 (250 to
    // 345).
    const float R = Clamp(static_cast<float>(c.powerUpTimer) / 900.0f, 0.0f, 1.0f);
    const float S = 1.0f - R;
    constexpr float kLeft = 1601.0f / 2048.0f, kRight = 1981.0f / 2048.0f;
    constexpr float kTop = 1.0f / kFrameV, kBottom = 81.0f / kFrameV;
    Piece white, red;
    if (side == 0) {
      white = Make(kFrame, 250.0f - 95.0f * S, 580.0f, 190.0f * R, 40.0f, kLeft, kTop, kLeft + 0.185546875f * R, kBottom);
      red = Make(kFrame, 95.0f * R + 250.0f, 580.0f, 190.0f * S, 40.0f, (190.0f * R + 800.5f) / kFrameU, kTop, kRight,
                 kBottom);
    } else {
      white = Make(kFrame, 95.0f * S + 550.0f, 580.0f, 190.0f * R, 40.0f, (190.0f * S + 800.5f) / kFrameU, kTop, kRight,
                   kBottom);
      red = Make(kFrame, 550.0f - 95.0f * R, 580.0f, 190.0f * S, 40.0f, kLeft, kTop, kLeft + 0.185546875f * S, kBottom);
    }
    out->push_back(white);
    Piece glow = white;
    // The glow grows taller as the pulse fades: a pulse of 1 gives 40 and a pulse of 0 gives 80,
    // with the pulse as its alpha.
    glow.height = (2.0f - pulse) * 40.0f;
    glow.colour[3] = pulse;
    glow.blend = 3;
    out->push_back(glow);
    // The green and blue channels are zeroed, leaving red only.
    red.colour[1] = red.colour[2] = 0.0f;
    out->push_back(red);
  }
}

void SpeedMarkPieces(const BattleView& view, std::vector<Piece>* out) {
  // One mark always shows in playback, a second above 149 percent and a third above 199 percent,
  // so a speed of 150 shows two marks.
  if (!view.playback) return;
  auto mark = [&](float x) {
    out->push_back(Make(kNumber, x, 530.0f, 14.0f, 20.0f, 1981.0f / 2048.0f, 1.0f / kFrameV, 2021.0f / 2048.0f,
                        41.0f / kFrameV));
  };
  mark(386.0f);
  if (view.stepPercent > 149) mark(400.0f);
  if (view.stepPercent > 199) mark(414.0f);
}

void CounterTexts(const BattleView& view, std::vector<Text>* out) {
  for (int side = 0; side < 2; ++side) {
    const SideView& c = view.sides[side];
    const float p = static_cast<float>(side);
    // The combo shows with attribute bit 0x4 or an active regenPause, and only from the second
    // hit. Side 1's texts are moved 620 to the left of side 0's.
    if (((c.attributes & 0x4) != 0 || c.regenPause > 0) && c.comboHits > 1) {
      const int style = c.autoFollowUp ? 3 : 1;
      out->push_back(Number(c.comboHits, 0, 0, 680.0f - 620.0f * p, 170.0f, Growth(c.regenPause, 0.9f)));
      out->push_back(Glyph(10, 730.0f - 620.0f * p, 200.0f, 1.0f));
      out->push_back(Number(c.comboDamage, 5, style, 690.0f - 620.0f * p, 240.0f, 1.0f));
      out->push_back(Glyph(11, 750.0f - 620.0f * p, 260.0f, 1.0f));
      // The ratio's percent with one decimal; a broken scale shows 0.
      const double ratio = std::clamp(static_cast<double>(Clamp(c.comboScaleShown, 0.0f, 1000.0f)) * 100.0, 0.0, 1e5);
      const int whole = static_cast<int>(ratio);
      out->push_back(Number(whole, 3, style, 720.0f - 620.0f * p, 284.0f, 0.7f));
      out->push_back(Glyph(36, 745.0f - 620.0f * p, 284.0f, 0.7f));
      out->push_back(Number(static_cast<int>((ratio - whole) * 10.0), 1, style, 755.0f - 620.0f * p, 286.0f, 0.55f));
      out->push_back(Glyph(19, 770.0f - 620.0f * p, 286.0f, 0.8f));
    }
    if (c.juggleDisplay > 0) {
      const float f = Growth(c.juggleDisplay, 0.9f);
      out->push_back(Glyph(12, 725.0f - 660.0f * p, 320.0f, f));
      out->push_back(Number(c.lastJuggleLevel, 1, 1, 780.0f - 660.0f * p, 320.0f, 0.7f * f));
    }
    if (c.gaugeBlock > 0) out->push_back(Glyph(27, 718.0f - 640.0f * p, 350.0f, Growth(c.gaugeBlock, 0.9f)));
    if (c.guardBreakDisplay > 0)
      out->push_back(Glyph(14, 100.0f + 600.0f * p, 350.0f, Growth(c.guardBreakDisplay, 0.9f)));
    // Spend displays by their opcode: 262, 261, 270, 260, 265, 263, 264.
    struct Remark {
      int index, glyph;
      float threshold, x, dx, y;
    };
    static constexpr Remark kRemarks[] = {
        {CCharacter::kSpend262, 29, 0.56f, 100.0f, 590.0f, 380.0f}, {CCharacter::kSpend261, 30, 0.56f, 103.0f, 594.0f, 380.0f},
        {CCharacter::kSpend270, 35, 0.56f, 103.0f, 594.0f, 380.0f}, {CCharacter::kSpend260, 31, 0.56f, 95.0f, 610.0f, 410.0f},
        {CCharacter::kSpend265, 34, 0.56f, 103.0f, 594.0f, 440.0f}, {CCharacter::kSpend263, 32, 0.9f, 95.0f, 610.0f, 470.0f},
        {CCharacter::kSpend264, 28, 0.56f, 113.0f, 574.0f, 470.0f},
    };
    for (const Remark& r : kRemarks) {
      const int countdown = c.spendDisplay[r.index];
      if (countdown <= 0) continue;
      // For a side with variant 0, the kSpend263 remark shows glyph 33 instead of 32.
      const int glyph = r.index == CCharacter::kSpend263 && c.variant == 0 ? 33 : r.glyph;
      out->push_back(Glyph(glyph, r.x + r.dx * p, r.y, Growth(countdown, r.threshold)));
    }
    // Gauge B is shown as a percentage of 8000, so 6000 shows 075 in three digits.
    out->push_back(Number(ToInt(static_cast<double>(c.gaugeB) * 100.0 / 8000.0), 3, 3, 65.0f + 670.0f * p, 572.0f, 0.7f));
  }
}

void RoundResultTexts(const BattleView& view, std::vector<Text>* out) {
  // The result shows only in states 5 and 6 and not when both lives are gone. The winner must be 0
  // or 1 because it indexes sides.
  if (view.state != 5 && view.state != 6) return;
  if (view.sides[0].life <= 0 && view.sides[1].life <= 0) return;
  // Only a side can have won; its maximum life gives the percentage.
  if (view.winner != 0 && view.winner != 1) return;
  const int maxLife = view.sides[view.winner].maxLife;
  // With winnerLifeLeft 450 and maxLife 1000 the percentage is 45. Side 0's block starts at x 40
  // and side 1's at 520.
  const int percent = maxLife > 0 ? ToInt(static_cast<double>(view.winnerLifeLeft) * 100.0 / maxLife) : 0;
  const float x = 480.0f * static_cast<float>(view.winner) + 40.0f;
  out->push_back(Glyph(18, x, 395.0f, 1.0f, 0));
  out->push_back(Number(percent, 0, 4, x + 140.0f, 392.0f, 1.0f, 0));
  out->push_back(Glyph(19, x + 220.0f, 395.0f, 1.0f, 0));
  out->push_back(Glyph(16, x, 435.0f, 1.0f, 0));
  out->push_back(Number(view.comboHitsRound, 0, 4, x + 140.0f, 432.0f, 1.0f, 0));
  out->push_back(Glyph(17, x, 475.0f, 1.0f, 0));
  out->push_back(Number(view.comboDamageRound, 0, 5, x + 120.0f, 472.0f, 1.0f, 0));
}

void OpeningTexts(const BattleView& view, std::vector<Text>* out) {
  if (view.state != 1 || view.training) return;
  out->push_back(Glyph(25, 400.0f, 300.0f, 1.5f));
  // The step is shown counting from 1, so courseStep 0 shows 1. Going through a double keeps
  // INT_MAX from overflowing.
  out->push_back(Number(ToInt(static_cast<double>(view.courseStep) + 1.0), 0, 0, 450.0f, 290.0f, 1.0f, 0));
}

bool BackdropPiece(const BattleView& view, Piece* out) {
  const SideView& a = view.sides[0];
  const SideView& b = view.sides[1];
  if (a.darkening <= 0 && b.darkening <= 0) return false;
  // The side darkening longer wins, and a tie picks side 1.
  const SideView& c = a.darkening > b.darkening ? a : b;
  const float z = c.darkeningVector.z;
  Piece p;
  p.sheet = kBackdrop;
  p.x = 400.0f;
  p.y = 300.0f;
  // When screenFacing is non-zero the angle is mirrored, so z 30 becomes 150.
  p.angle = c.screenFacing == 0 ? z : 180.0f - z;
  if (z == 0.0f) {
    p.width = 800.0f;
    p.height = 600.0f;
  } else if (z == 90.0f || z == -90.0f) {
    p.width = 600.0f;
    p.height = 800.0f;
  } else {
    // Unless it is turned a quarter or not at all, the plane is a 1000 square. That is the
    // diagonal of 800 by 600, so it covers the screen at any angle.
    p.width = p.height = 1000.0f;
  }
  // Up to 1000 frames it fades in, then out again until 2000.
  const int t = c.darkening > 1000 ? 2000 - c.darkening : c.darkening;
  std::copy(c.darkeningColour, c.darkeningColour + 4, p.colour);
  p.colour[3] = c.darkeningColour[3] * Clamp(static_cast<float>(t) * 0.00075f, 0.0f, 0.75f);
  const float ph = view.phase;
  // The u range is one sheet wide and scrolls left at three times the phase.
  p.uv[0] = -3.0f * ph;
  p.uv[1] = 0.0f;
  p.uv[2] = 1.0f - 3.0f * ph;
  p.uv[3] = 1.0f;
  p.blend = 2;
  *out = p;
  return true;
}

}  // namespace vq3::status_layout
