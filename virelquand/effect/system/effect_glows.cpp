/*
 * Builds the glow effects from GlowRow tables. Each numbered class hands a row to CGlowEffect,
 * which copies lifetime and blend from it and keeps the row by reference for texture, colour, uv,
 * turn, fade and scale. Create runs Begin, MakeGlow and Created. Draw sets alpha from Fade with
 * the row's two fade numbers and scale from (t + offset) × factor × factor_, then renders with
 * zTest_. Rows with lifetime 0 go to classes whose own Create sets lifetime and factor_; 0141 also
 * replaces Draw. 0131, 0162 and 0159 stand alone, render two planes and return 0 whatever the
 * renders give.
 */
#include "virelquand/effect/system/effect_glows.h"

namespace vq3 {

namespace {

constexpr vq::UvRect kWhole{0, 0, 1, 1};
const vq::UvRect kTopRight = vq::QuarterCell(1, 0);

// number: lifetime, blend, texture, colour, rectangle, turn, fade k above x, scale (t + a) x b.
const GlowRow k0125{20, BLEND_ADD, "obj/tex_sys13.bmt", {1, 0.5f, 0, 1}, kWhole, GlowRow::kNoTurn, 0.5f, 2, 0, 60};
const GlowRow k0126{16, BLEND_ADD, "obj/tex_sys10.bmt", {0.1f, 0.5f, 1, 1}, kWhole, GlowRow::kNoTurn, 0.5f, 2, 0.5f, 10};
const GlowRow k0127{16, BLEND_ADD, "obj/tex_sys10.bmt", {1, 1, 1, 1}, kWhole, GlowRow::kNoTurn, 0.5f, 2, 0.5f, 10};
const GlowRow k0132{16, BLEND_ADD, "obj/tex_sys10.bmt", {1, 0.5f, 0.1f, 1}, kWhole, GlowRow::kNoTurn, 0.5f, 2, 0.5f, 15};
const GlowRow k0143{16, BLEND_ADD, "obj/tex_sys10.bmt", {1, 0.4f, 0.2f, 1}, kWhole, GlowRow::kNoTurn, 0.75f, 4, 0.5f, 10};
const GlowRow k0129{15, BLEND_ADD, "obj/tex_sys14.bmt", {1, 1, 1, 1}, kWhole, GlowRow::kTurn22, 0.75f, 4, 0.5f, 30};
const GlowRow k0133{20, BLEND_ADD, "obj/tex_sys54.bmt", {0, 1, 1, 1}, kWhole, GlowRow::kTurn22, 0.5f, 2, 0.5f, 20};
const GlowRow k0136{20, BLEND_ADD, "obj/tex_sys04.bmt", {1, 1, 1, 1}, kTopRight, GlowRow::kNoTurn, 0.5f, 2, 0.2f, 50};
const GlowRow k0137{20, BLEND_ADD, "obj/tex_sys04.bmt", {1, 0.5f, 0, 1}, kTopRight, GlowRow::kNoTurn, 0.5f, 2, 0.2f, 50};
const GlowRow k0164{20, BLEND_ADD, "obj/tex_sys04.bmt", {0, 1, 0.5f, 1}, kTopRight, GlowRow::kNoTurn, 0.5f, 2, 0.2f, 50};
// Scaled by the size factor F; lived param1 frames.
const GlowRow k0145{0, BLEND_ALPHA, "obj/tex_sys06.bmt", {1, 1, 1, 1}, kWhole, GlowRow::kAnyTurn, 0.667f, 3, 0.25f, 1};
const GlowRow k0140{0, BLEND_ADD, "obj/tex_sys16.bmt", {1, 1, 1, 1}, kWhole, GlowRow::kAnyTurn, 0.5f, 1.5f, 0.2f, 1};
const GlowRow k0141{0, BLEND_ADD, "obj/tex_sys10.bmt", {1, 1, 1, 1}, kWhole, GlowRow::kNoTurn, 0, 0, 0, 0};
const GlowRow k0163{0, BLEND_ADD, "obj/tex_sys43.bmt", {1, 1, 1, 1}, kWhole, GlowRow::kAnyTurn, 0.5f, 2, 0.1f, 1};

// Gives a row's starting angle: kAnyTurn draws RandMod(360), kTurn22 draws RandMod(45) - 22.5, and
// kNoTurn gives 0.
float TurnOf(GlowRow::Turn turn) {
  switch (turn) {
    case GlowRow::kAnyTurn: return static_cast<float>(RandMod(360));
    case GlowRow::kTurn22: return static_cast<float>(RandMod(45)) - 22.5f;
    case GlowRow::kNoTurn: break;
  }
  return 0.0f;
}

}  // namespace

CGlowEffect::CGlowEffect(const GlowRow& row) : row_(row) {
  lifetime = row.lifetime;
  blendMode = row.blendMode;
}

void CGlowEffect::MakeGlow(const float* colour, const float* size) {
  // A null colour falls back to the row's colour; a size, when given, sets the billboard's two
  // sizes.
  PlaneDesc desc = Billboard(row_.texture).Colour(colour ? colour : static_cast<const float*>(row_.colour));
  if (size) desc.Size(size[0], size[1]);
  desc.Uv(row_.uv);
  // kNoTurn rows set no angle, so their billboard keeps the angle it is built with.
  if (row_.turn != GlowRow::kNoTurn) desc.Angle(TurnOf(row_.turn));
  glow_ = MakePlane("glow", desc);
}

HRESULT CGlowEffect::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  MakeGlow();
  return Created();
}

HRESULT CGlowEffect::Draw() {
  const float t = Time();
  glow_->SetAlpha(Fade(t, row_.fadeAbove, row_.fadeSlope));
  // For k0125, the scale is (t + 0) × 60 × factor_, so t = 0.5 with factor_ at 1 gives 30.
  glow_->SetScale((t + row_.scaleOffset) * row_.scaleFactor * factor_);
  return DrawOrder(*this).ZTest(zTest_).Render(glow_).Result();
}

CEffect0125::CEffect0125() : CGlowEffect(k0125) {}
CEffect0126::CEffect0126() : CGlowEffect(k0126) {}
CEffect0127::CEffect0127() : CGlowEffect(k0127) {}
CEffect0132::CEffect0132() : CGlowEffect(k0132) {}
CEffect0143::CEffect0143() : CGlowEffect(k0143) {}
CEffect0129::CEffect0129() : CGlowEffect(k0129) {}
CEffect0133::CEffect0133() : CGlowEffect(k0133) {}
CEffect0136::CEffect0136() : CGlowEffect(k0136) {}
CEffect0137::CEffect0137() : CGlowEffect(k0137) {}
CEffect0164::CEffect0164() : CGlowEffect(k0164) {}

HRESULT CEffect0136::Create(CManageD3D* environment, int ownerKey, const float* at, int life) {
  // A life of 0 keeps the row's 20 frames.
  lifetime = life != 0 ? life : 20;
  return CGlowEffect::Create(environment, ownerKey, at);
}

CEffect0145::CEffect0145() : CGlowEffect(k0145) {}

HRESULT CEffect0145::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size, int depthTest) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  factor_ = static_cast<float>(size);
  // Sets the height to 2 after Begin, whatever height at gave.
  position.y = 2.0f;
  // Any nonzero depthTest turns the test on.
  zTest_ = depthTest != 0 ? 1 : 0;
  MakeGlow();
  return Created();
}

CEffect0140::CEffect0140() : CGlowEffect(k0140) {}

HRESULT CEffect0140::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  factor_ = static_cast<float>(size);
  zTest_ = 1;
  // 0140 builds a flat quad turned 90 degrees on x instead of a billboard, without the row's
  // colour or uv, but it still uses the row-driven Draw.
  glow_ = MakePlane("glow", FlatQuad(row_.texture, 90, 0, 0).Angle(TurnOf(row_.turn)));
  return Created();
}

CEffect0141::CEffect0141() : CGlowEffect(k0141) {}

HRESULT CEffect0141::Create(CManageD3D* environment, int ownerKey, const float* at, const float* colour, int life,
                            int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  factor_ = static_cast<float>(size);
  MakeGlow(ColourOrWhite(colour));
  return Created();
}

HRESULT CEffect0141::Draw() {
  const float t = Time();
  // Rises to 0.5 at t = 0.25; there 0.667 (1 - t) also gives about 0.5, and it then falls to 0 at
  // t = 1.
  glow_->SetAlpha(t < 0.25f ? 2.0f * t : 0.667f * (1.0f - t));
  // Shrinks from 1.5 factor_ to 0.5 factor_; unlike the row Draw, it makes no ZTest call.
  glow_->SetScale((1.5f - t) * factor_);
  return DrawOrder(*this).Render(glow_).Result();
}

CEffect0163::CEffect0163() : CGlowEffect(k0163) {}

HRESULT CEffect0163::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size,
                            const float* colour) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  factor_ = 5.0f * static_cast<float>(size);
  // Width 1 and height 0.5 + RandMod(10) × 0.05, so each glow gets its own squashed shape.
  const float shape[2] = {1.0f, static_cast<float>(10 + RandMod(10)) * 0.05f};
  MakeGlow(ColourOrWhite(colour), shape);
  return Created();
}

CEffect0131::CEffect0131() {
  lifetime = 20;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0131::Create(CManageD3D* environment, int ownerKey, const float* at, int, int size) {
  Begin(environment, ownerKey, at);
  // A size of 0 still gives a factor of 1.
  factor_ = static_cast<float>(size) + 1.0f;
  glow_ = MakePlane("glow", Billboard("obj/tex_sys04.bmt").Angle(static_cast<float>(RandMod(360))));
  return Created();
}

HRESULT CEffect0131::Draw() {
  const float t = Time();
  DrawOrder draw(*this, DrawOrder::kIgnoreFailures);
  glow_->SetAlpha(Fade(t, 0.5f, 2.0f));
  // The same plane renders twice per frame with two cells. The first grows as 20 t factor_ and
  // fades through Fade.
  SetUv(glow_, QuarterCell(1, 0));
  glow_->SetScale(20.0f * t * factor_);
  draw.Render(glow_);
  // The second layer ramps as 5 t to 1 at t = 0.2, then 1.25 (1 - t), which is also 1 there.
  glow_->SetAlpha(t < 0.2f ? 5.0f * t : 1.25f * (1.0f - t));
  SetUv(glow_, QuarterCell(0, 1));
  // The second layer's scale runs from 10 factor_ at t = 0 to 15 factor_ at t = 1.
  glow_->SetScale(5.0f * (t + 2.0f) * factor_);
  draw.Render(glow_);
  return 0;
}

CEffect0162::CEffect0162() {
  lifetime = 16;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0162::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  a_ = MakePlane("A", Billboard("obj/tex_sys01.bmt"));
  b_ = MakePlane("B", Billboard("obj/tex_sys02.bmt"));
  return Created();
}

HRESULT CEffect0162::Draw() {
  const float t = Time();
  // e is 1 at t = 0.5 and 0 at t = 1, so blue and alpha fade together over the second half.
  const float e = 2.0f * (1.0f - t);
  DrawOrder draw(*this, DrawOrder::kIgnoreFailures);
  if (t > 0.5f)
    SetColour(a_, 1, 1, e, e);
  else
    SetColour(a_, 1, 1, 1, 1);
  a_->SetAngle(180.0f * t);
  // Grows as (2t + 0.25) × 20 to 25 at t = 0.5, then shrinks with e back to 5 at t = 1.
  a_->SetScale(t > 0.5f ? (e + 0.25f) * 20.0f : (2.0f * t + 0.25f) * 20.0f);
  draw.Render(a_);
  // b_ gets no colour in the first half, so it keeps its built or last set colour.
  if (t > 0.5f) SetColour(b_, 1, 1, e, e);
  b_->SetAngle(180.0f * t);
  b_->SetScale((t + 0.1f) * 40.0f);
  draw.Render(b_);
  return 0;
}

CEffect0159::CEffect0159() {
  lifetime = 20;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0159::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  star_ = MakePlane("star", Billboard("obj/tex_sys02.bmt"));
  return Created();
}

HRESULT CEffect0159::Draw() {
  const float t = Time();
  // In the middle half, g goes from 1 to 0.5 and h from 1 to 0.75 across t = 0.25 to 0.75, meeting
  // the fixed values at both ends; alpha stays 1.
  float g = 1.25f - t, h = (2.25f - t) / 2.0f, a = 1.0f;
  if (t <= 0.25f) {
    g = 1.0f;
    h = 1.0f;
    a = 4.0f * t;
  } else if (t >= 0.75f) {
    g = 0.5f;
    h = 0.75f;
    a = 4.0f * (1.0f - t);
  }
  SetColour(star_, g, 1, h, a);
  // Width narrows to 0.05 at t = 1 while height stays 1.
  SetSize(star_, 1.0f - 0.95f * t, 1.0f);
  star_->SetScale((t + 0.4f) * 60.0f);
  DrawOrder draw(*this, DrawOrder::kIgnoreFailures);
  // Drawn twice at right angles, the cross turning 9 degrees a frame.
  star_->SetAngle(9.0f * static_cast<float>(frame));
  draw.Render(star_);
  star_->SetAngle(9.0f * static_cast<float>(frame) + 90.0f);
  draw.Render(star_);
  return 0;
}

}  // namespace vq3
