/*
 * Builds round-call planes on sheet textures. 101 runs a frame timeline: a bar sweeps across twice
 * and then draws a closing line. A first word with its own stretch is followed by the round's
 * digit, a second word and a last word, each shaped by StretchEnvelope. Update sets the planes for
 * the current frame, and Draw renders only the planes whose windows hold in that frame. 102 shows
 * one banner row that arrives tall, holds, and leaves wide.
 */
#include "virelquand4/effect/screen/effect_round_call.h"

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/engine/draw/d3d_square.h"

namespace vq4 {

using namespace vq;

namespace {

const char kRoundSheet[] = "obj/tex_sys07.bmt";
const char kBannerSheet[] = "obj/tex_sys09.bmt";

// The round-call sheet (512 x 512 texels).
const UvRect kFirstWord = {0.0009765625f, 0.0009765625f, 0.7431640625f, 0.1572265625f};
// Texel edges over 512, inset half a texel as 0.0009765625 (0.5/512) is.
const UvRect kSecondWord = {0.0009765625f, 0.4697265625f, 0.8017578125f, 0.6259765625f};
const UvRect kLastWord = {0.0009765625f, 0.6259765625f, 0.7626953125f, 0.7822265625f};
const UvRect kBar = {0.0f, 0.7822265625f, 1.0f, 0.8212890625f};
// Digits: 70 x 80 texel cells, five to a row, from texel row 80.
const CellGrid kDigits = {5, 70.0f, 80.0f, 0.0f, 80.0f, 512.0f, 512.0f, 0.5f};

// The bar's three windows: two sweeps and the closing line.
bool FirstSweep(int f) { return f < 50; }
// This window overlaps the closing line in frames 141 to 149.
bool SecondSweep(int f) { return f > 100 && f < 150; }
bool ClosingLine(int f) { return f > 140 && f < 180; }

void ApplyStretch(CD3DSquare* plane, const Stretch& s) {
  SetSize(plane, s.width, s.height);
  // Alpha is the weight squared; a weight of 0.5 gives 0.25.
  plane->SetAlpha(s.weight * s.weight);
}

}  // namespace

// Example with a base of 100 × 100: q = 0 gives weight 0 and 100 × 300; q = 0.1 gives 0.5 and 100
// × 200; q = 0.9 gives 0.5 and 200 × 100; q = 1 gives 0 and 300 × 100.
Stretch StretchEnvelope(float q, float baseWidth, float baseHeight) {
  if (q < 0.2f) {
    const float w = 5.0f * q;
    return {w, baseWidth, baseHeight + 2.0f * baseHeight * (1.0f - w)};
  }
  if (q > 0.8f) {
    const float w = 5.0f * (1.0f - q);
    return {w, baseWidth + 2.0f * baseWidth * (1.0f - w), baseHeight};
  }
  return {1.0f, baseWidth, baseHeight};
}

// ---- CEffect0101 -----------------------------------------------------------------

CEffect0101::CEffect0101() {
  lifetime = 200;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect0101::Create(CManageD3D* environment, int n) {
  Begin(environment, 0, nullptr);
  // The digit's cell index is zero-based, so n = 1 picks the sheet's first cell.
  digitIndex_ = n - 1;
  // Only the bar gets its UV here; UpdateWords sets the UVs of the word, last word and digit
  // planes in the frames they show.
  word_ = MakePlane("A", ScreenPlane(kRoundSheet));
  second_ = MakePlane("B", ScreenPlane(kRoundSheet));
  digit_ = MakePlane("C", ScreenPlane(kRoundSheet));
  bar_ = MakePlane("D", ScreenPlane(kRoundSheet).Uv(kBar).Size(800.0f, 10.0f));
  return Created();
}

void CEffect0101::UpdateBar() {
  const int f = frame;
  if (FirstSweep(f)) {
    // Over frames 0 to 49, s runs from 0 to 0.98, so the bar moves from x = -400 to 1168 while it
    // whitens from blue.
    const float s = 0.02f * static_cast<float>(f);
    bar_->SetDiffuse(Colour4{s, s, 1.0f, 1.0f});
    SetPosition(bar_, 1600.0f * s - 400.0f, 300.0f, 0.0f);
  }
  if (SecondSweep(f)) {
    // The same sweep 100 frames later, starting red and whitening.
    const float s = 0.02f * static_cast<float>(f - 100);
    bar_->SetDiffuse(Colour4{1.0f, s, s, 1.0f});
    SetPosition(bar_, 1600.0f * s - 400.0f, 300.0f, 0.0f);
  }
  if (ClosingLine(f)) {
    // g rises 0.025 a frame over frames 141 to 179. h rises to 1 by g = 0.2 and falls after g =
    // 0.5; for example f = 170 gives g = 0.75 and h = 0.5.
    const float g = 0.025f * static_cast<float>(f - 140);
    const float h = g < 0.2f ? 5.0f * g : (g > 0.5f ? 2.0f * (1.0f - g) : 1.0f);
    bar_->SetDiffuse(Colour4{1.0f, 0.5f * h, 0.5f * h, h});
    // The line widens to 1600g while it thins to 50(1 - g).
    SetSize(bar_, 1600.0f * g, 50.0f * (1.0f - g));
    SetPosition(bar_, 400.0f, 380.0f, 0.0f);
  }
}

void CEffect0101::UpdateWords() {
  const int f = frame;
  // From frame 12 to 88 the weight stays 1 at 380 × 100. f = 6 gives weight 0.5 and height 200. f
  // = 95 gives weight 5/12 and width about 823.
  if (f < 100) {
    // The first word keeps its own weight: 12 frames in, 12 frames out.
    word_->SetUV(kFirstWord, 0);
    SetPosition(word_, 320.0f, 300.0f, 0.0f);
    Stretch s{1.0f, 380.0f, 100.0f};
    if (f < 12) {
      s.weight = static_cast<float>(f) / 12.0f;
      s.height = 100.0f + 200.0f * (1.0f - s.weight);
    } else if (f >= 89) {
      s.weight = static_cast<float>(100 - f) / 12.0f;
      s.width = 380.0f + 760.0f * (1.0f - s.weight);
    }
    ApplyStretch(word_, s);
  } else if (f < 160) {
    word_->SetUV(kSecondWord, 0);
    SetPosition(word_, 400.0f, 300.0f, 0.0f);
    // The second word takes the same plane from frame 100 to 159, with q running from 0 to 59/60.
    ApplyStretch(word_, StretchEnvelope(static_cast<float>(f - 100) / 60.0f, 410.0f, 100.0f));
  }
  if (f > 140) {
    second_->SetUV(kLastWord, 0);
    SetPosition(second_, 400.0f, 300.0f, 0.0f);
    // q reaches 1 at f = 200, the lifetime set in the constructor.
    ApplyStretch(second_, StretchEnvelope(static_cast<float>(f - 140) / 60.0f, 390.0f, 100.0f));
  }
  if (f > 40 && f < 100) {
    // The digit shows over frames 41 to 99, and the envelope runs over 60 frames from frame 40.
    ApplyStretch(digit_, StretchEnvelope(static_cast<float>(f - 40) / 60.0f, 105.0f, 120.0f));
    digit_->SetUV(CellRect(kDigits, digitIndex_), 0);
    SetPosition(digit_, 630.0f, 300.0f, 0.0f);
  }
}

HRESULT CEffect0101::Update() {
  if (int done = Step()) return done;
  // Both update helpers set the planes before UpdateParts runs.
  UpdateBar();
  UpdateWords();
  UpdateParts();
  return 0;
}

// The windows match Update's, so a plane is drawn only in the frames where it is set; outside them
// it keeps stale values but is not drawn.
HRESULT CEffect0101::Draw() {
  const int f = frame;
  DrawOrder draw(g_pEffectD3D, DrawOrder::kIgnoreFailures);
  draw.Depth(0, 0);
  // The bar once for each window that holds: twice where two overlap.
  if (FirstSweep(f)) draw.Render(bar_);
  if (SecondSweep(f)) draw.Render(bar_);
  if (ClosingLine(f)) draw.Render(bar_);
  // The word plane covers both the first word (before frame 100) and the second word (100 to 159).
  if (f < 160) draw.Render(word_);
  if (f > 140) draw.Render(second_);
  if (f > 40 && f < 100) draw.Render(digit_);
  return draw.Result();
}

// ---- CEffect0102 -----------------------------------------------------------------

CEffect0102::CEffect0102() {
  lifetime = 120;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect0102::Create(CManageD3D* environment, int row) {
  // Sheet rows of 100 texels: K.O., time up, draw; row 3 shows the last two.
  static const UvRect kRows[4] = {
      TexelRect(0.5f, 0.5f, 512.5f, 100.5f, 512.0f, 512.0f),
      TexelRect(0.5f, 200.5f, 512.5f, 300.5f, 512.0f, 512.0f),
      TexelRect(0.5f, 100.5f, 512.5f, 200.5f, 512.0f, 512.0f),
      TexelRect(0.5f, 100.5f, 512.5f, 300.5f, 512.0f, 512.0f),
  };
  // The row is checked before Begin, so a bad row creates nothing.
  if (row < 0 || row > 3) return E_INVALIDARG;
  Begin(environment, 0, nullptr);
  // Row 3's UV spans 200 texels, two sheet rows, so its plane is made 200 high.
  banner_ = MakePlane("banner", ScreenPlane(kBannerSheet)
                                    .At(400.0f, 250.0f, 0.0f)
                                    .Size(512.0f, row == 3 ? 200.0f : 100.0f)
                                    .Uv(kRows[row]));
  return Created();
}

HRESULT CEffect0102::Update() {
  if (int done = Step()) return done;
  // a is the fraction of the fixed 120-frame life.
  const float a = static_cast<float>(frame) / 120.0f;
  float b = 1.0f;
  if (a <= 0.1f) {
    // Arrives three times as tall and shrinks to its height.
    b = 10.0f * a;
    // At a = 0.05, b = 0.5, the stretch factor is 2 and the alpha is 0.25.
    SetExtents(banner_, 1.0f, 3.0f - 2.0f * b, 1.0f, 3.0f - 2.0f * b);
  } else if (a >= 0.9f) {
    // Leaves three times as wide.
    b = 10.0f * (1.0f - a);
    SetExtents(banner_, 3.0f - 2.0f * b, 1.0f, 3.0f - 2.0f * b, 1.0f);
  }
  // Between a = 0.1 and 0.9, b stays 1, so the banner is opaque at its own size.
  banner_->SetAlpha(b * b);
  UpdateParts();
  return 0;
}

HRESULT CEffect0102::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 0).Render(banner_).PartResult(); }

}  // namespace vq4
