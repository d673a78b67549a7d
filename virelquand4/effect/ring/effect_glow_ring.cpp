/*
 * Builds short glow and ring effects from flat planes: a ground ring that grows and fades (140), a
 * plain glow in two colours (136 and 137), a cross of two glowing arms (192) and staggered rings
 * that close in and whiten (521). Each Create begins the effect and makes its planes, each Update
 * lets Step end it and then sets alpha and scale from the life fraction, and each Draw renders the
 * planes. 137 only passes a different colour into CreateGlow.
 */
#include "virelquand4/effect/ring/effect_glow_ring.h"

#include <string>

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/engine/draw/d3d_square.h"

namespace vq4 {

using namespace vq;

namespace {
const char kGlow[] = "obj/tex_sys61.bmt";
}

// ---- 140 ---------------------------------------------------------------------------

CEffect0140::CEffect0140() { blendMode = BLEND_ADD; }

HRESULT CEffect0140::Create(CManageD3D* environment, int ownerKey, const float* at, int life, float x) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  size_ = x;
  // Set after Begin, so the ring lies on the ground whatever height was given.
  position.y = 0.0f;  // on the ground
  ring_ = MakePlane("ring", Disc("obj/tex_sys16.bmt", 90.0f, 0.0f, 0.0f).Angle(RandMod(360)));
  return Created();
}

HRESULT CEffect0140::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  if (auto alpha = FallEdge(t, 0.5f, 1.5f)) ring_->SetAlpha(*alpha);
  // The ring grows from 0.2 size to 1.2 size.
  ring_->SetScale((t + 0.2f) * size_);
  UpdateParts();
  return 0;
}

HRESULT CEffect0140::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(ring_).PartResult(); }

// ---- 136 and 137 -------------------------------------------------------------------

CEffect0136::CEffect0136() {
  lifetime = 20;
  blendMode = BLEND_ADD;
}

// Shared by 136 and 137, which differ only in the colour they pass.
HRESULT CEffect0136::CreateGlow(CManageD3D* environment, const float* at, const Colour4& colour) {
  Begin(environment, -1, at);
  glow_ = MakePlane("glow", Sprite(kGlow).Colour(colour));
  return Created();
}

HRESULT CEffect0136::Create(CManageD3D* environment, const float* at) {
  return CreateGlow(environment, at, Colour4{0.75f, 0.75f, 0.75f, 1.0f});
}

HRESULT CEffect0137::Create(CManageD3D* environment, const float* at) {
  return CreateGlow(environment, at, Colour4{1.0f, 0.5f, 0.25f, 1.0f});
}

HRESULT CEffect0136::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  glow_->SetAlpha(FadeAfterHalf(t));
  // The glow grows from 8 to 48 over the lifetime.
  glow_->SetScale((t + 0.2f) * 40.0f);
  UpdateParts();
  return 0;
}

HRESULT CEffect0136::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 0).Render(glow_).PartResult(); }

// ---- 192 ---------------------------------------------------------------------------

CEffect0192::CEffect0192() {
  lifetime = 20;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0192::Create(CManageD3D* environment, const float* at) {
  Begin(environment, -1, at);
  // The arms at plus and minus 45 degrees form an X.
  arms_[0] = MakePlane("arm0", Sprite(kGlow).Angle(45.0f));
  arms_[1] = MakePlane("arm1", Sprite(kGlow).Angle(-45.0f));
  return Created();
}

HRESULT CEffect0192::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  for (CD3DSquare* arm : arms_) {
    // Alpha is set only after half the life, falling from 1 to 0.
    if (t > 0.5f) arm->SetAlpha(2.0f * (1.0f - t));
    SetSize(arm, 1.0f, t);  // the arms lengthen from nothing
    arm->SetScale((t + 0.2f) * 40.0f);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0192::Draw() {
  return DrawOrder(g_pEffectD3D, DrawOrder::kIgnoreFailures).Depth(0, 0).Render(arms_[0], arms_[1]).Result();
}

// ---- 521 ---------------------------------------------------------------------------

CEffect0521::CEffect0521() {
  lifetime = 25;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0521::Create(CManageD3D* environment, const float* at, const float* colour) {
  Begin(environment, -1, at);
  // Only red, green and blue are kept; each ring's alpha comes from its phase.
  const Colour4 given = ColourOrWhite(colour);
  colour_[0] = given.r;
  colour_[1] = given.g;
  colour_[2] = given.b;
  for (int i = 0; i < kRings; ++i)
    rings_[i] = MakePlane("ring" + std::to_string(i), Sprite("obj/tex_sys74.bmt").Angle(RandMod(360)));
  return Created();
}

HRESULT CEffect0521::Update() {
  if (int done = Step()) return done;
  for (int i = 0; i < kRings; ++i) {
    CD3DSquare* ring = rings_[i];
    // Each ring starts 4 frames after the one before.
    const auto c = StaggerPhase(frame, i, 4, lifetime - 12);
    Show(ring, c.has_value());
    if (!c) continue;
    // Alpha ramps as 2c up to 1 at c = 0.5, holds 1 until 0.75, then falls as 4(1 - c), e.g. 0.4
    // at c = 0.9.
    const float alpha = *c <= 0.5f ? 2.0f * *c : (*c <= 0.75f ? 1.0f : 4.0f * (1.0f - *c));
    // Each channel moves toward 1 by c squared: at c = 0.5 a red of 0.2 becomes 0.2 + 0.8 times
    // 0.25 = 0.4.
    const float white = *c * *c;
    ring->SetDiffuse(Colour4{colour_[0] + (1.0f - colour_[0]) * white, colour_[1] + (1.0f - colour_[1]) * white,
                             colour_[2] + (1.0f - colour_[2]) * white, alpha});
    const float closing = 1.0f - *c;
    // The ring closes from 240 at c = 0 to 40 at c = 1.
    ring->SetScale((closing * closing + 0.2f) * 200.0f);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0521::Draw() {
  return DrawOrder(g_pEffectD3D).Depth(0, 0).Render(rings_[0], rings_[1], rings_[2]).Result();
}

}  // namespace vq4
