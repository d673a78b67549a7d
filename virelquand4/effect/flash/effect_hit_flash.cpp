/*
 * Builds short hit flashes at a point from planes (glow, crosses, rings, streaks) and, for most
 * numbers, meshes. Each Update turns the step into t = frame / lifetime and reshapes every part
 * from it, and Draw renders the parts through a DrawOrder. The streaks of 150 and 166 and the
 * meshes of 152 and 153 exist only if g_effectDetail was set at Create; later loops pass over the
 * missing ones with DetailLive. 166 reuses 152's flash and cross code, and FlashStreaks holds the
 * streak staggering that 150 and 166 share.
 */
#include "virelquand4/effect/flash/effect_hit_flash.h"

#include <string>

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/mesh/d3d_model.h"

namespace vq4 {

using namespace vq;

namespace {

const char kGlow[] = "obj/tex_sys61.bmt";
const char kBeamAndRing[] = "obj/tex_sys56.bmt";
const UvRect kCrossCell{0.0f, 0.25f, 0.25f, 0.5f};
const UvRect kRingCell{0.25f, 0.0f, 1.0f, 1.0f};

// The D3DX rotation calls below take radians: 90 degrees gives about 1.571.
float Radians(float degrees) { return degrees * (D3DX_PI / 180.0f); }

// From `to` at the start to white at the end as the weight runs 1 to 0:
// 1 - (1 - c) * weight per component.
Colour4 TowardWhite(const Colour4& c, float weight, float alpha) {
  // Colour (0, 0.5, 1) at weight 0.25 gives (0.75, 0.875, 1); weight 0 gives white whatever the
  // colour.
  return {1.0f - (1.0f - c.r) * weight, 1.0f - (1.0f - c.g) * weight, 1.0f - (1.0f - c.b) * weight, alpha};
}
// c + (1 - c) * weight per component: the colour lightened toward white.
Colour4 Lighten(const Colour4& c, float weight, float alpha) {
  // Colour (0, 0.5, 1) at weight 0.5 gives (0.5, 0.75, 1); weight 1 gives white.
  return {c.r + weight * (1.0f - c.r), c.g + weight * (1.0f - c.g), c.b + weight * (1.0f - c.b), alpha};
}

}  // namespace

// ---- the streaks of 150 and 166 -------------------------------------------------------

PlaneDesc FlashStreaks::Desc(float lengthStep) {
  // Length is 50 to 99 times lengthStep: 1.0 to 1.98 for 150, which passes 0.02, and 0.5 to 0.99
  // for 166.
  const float length = static_cast<float>(RandRange(50, 99)) * lengthStep;
  const float angle = static_cast<float>(RandMod(360));
  return Sprite(kBeamAndRing).Size(1.0f, length).Angle(angle).Extent(0.75f, 140.0f, 0.75f, 0.0f);
}

std::optional<float> FlashStreaks::Phase(int index, int frame, int lifetime) const {
  // Pairs start one frame apart.
  std::optional<float> v = StaggerPhase(frame, index / 2, 1, lifetime - 8);
  // With lifetime 20, each pair runs over 12 frames; a streak is hidden on any step where
  // StaggerPhase gives no value.
  Show(streaks[index], v.has_value());
  return v;
}

void FlashStreaks::Shape(int index, float v) const {
  CD3DSquare* streak = streaks[index];
  // In the second half the extent falls from 140 at v 0.5 to 0 at v 1 (70 at 0.75), while the
  // cell's top edge moves from 0.25 to 0.
  if (v >= 0.5f) {
    SetExtents(streak, 0.8f, (2.0f - 2.0f * v) * 140.0f, 0.8f, 0.0f);
    streak->SetUV(UvRect{0.0f, 0.25f - (v - 0.5f) * 0.5f, 0.25f, 0.5f}, 0);
  } else {
    // In the first half the cell's bottom edge goes from 1 at v 0 to 0.5 at v 0.5.
    streak->SetUV(UvRect{0.0f, 0.25f, 0.25f, 1.0f - v}, 0);
  }
}

// ---- 152, 154, 157, 159, 165 ----------------------------------------------------------

CEffect0152::CEffect0152() {
  lifetime = 30;
  blendMode = BLEND_ADD;
}

void CEffect0152::MakeFlashAndCross() {
  flash_ = MakePlane("flash", Sprite(kGlow));
  cross_ = MakePlane("cross", Sprite(kBeamAndRing).Uv(kCrossCell).Angle(90.0f));
}

HRESULT CEffect0152::Create(CManageD3D* environment, const float* at, const float* colour) {
  Begin(environment, -1, at);
  colour_ = ColourOrWhite(colour);
  MakeFlashAndCross();
  ring_ = MakePlane("ring", Sprite(kBeamAndRing).Uv(kRingCell).Colour(colour_.r, colour_.g, colour_.b, 0.75f));
  // Without detail no mesh is made, and every later loop over meshes_ skips them through
  // DetailLive.
  if (g_effectDetail) {
    for (int k = 0; k < kMeshes; ++k) {
      // A random orientation in whole degrees for each mesh, kept in turns_ and spun further on
      // each step.
      const float yaw = Radians(static_cast<float>(RandMod(360)));
      const float pitch = Radians(static_cast<float>(RandMod(360)));
      const float roll = Radians(static_cast<float>(RandMod(360)));
      D3DXQuaternionRotationYawPitchRoll(&turns_[k], yaw, pitch, roll);
      meshes_[k] = MakeMesh("mesh" + std::to_string(k), Mesh("obj/mod_sys009.nmd"));
    }
  }
  return Created();
}

void CEffect0152::UpdateFlashAndCross(float t) {
  // Weight t makes the flash and cross start white and reach the full colour at the end: colour
  // (0, 0.5, 1) at t 0.5 gives (0.5, 0.75, 1).
  const Colour4 fade = TowardWhite(colour_, t, 1.0f);
  flash_->SetDiffuse(fade);
  // The alpha is written only once FallEdge yields a value, so until then it stays as made.
  if (auto alpha = FallEdge(t, 0.75f, 4.0f)) flash_->SetAlpha(*alpha);
  flash_->SetScale(50.0f * EaseOut(t));
  cross_->SetDiffuse(fade);
  const float u = 1.0f - t;
  // In the first half the width grows as 20t toward 10 and the length as 400t² toward 100. From
  // the half on, the width is 10(1 - t), 5 down to 0, and the length is 200.
  if (t >= 0.5f) {
    SetExtents(cross_, 10.0f * u, 200.0f, 10.0f * u, 200.0f);
  } else {
    SetExtents(cross_, 20.0f * t, 400.0f * t * t, 20.0f * t, 400.0f * t * t);
  }
}

HRESULT CEffect0152::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  UpdateFlashAndCross(t);
  if (auto alpha = FallEdge(t, 0.8f, 3.75f)) ring_->SetAlpha(*alpha);
  ring_->SetScale(50.0f * EaseOut(t));
  for (int k = 0; k < kMeshes; ++k) {
    if (!DetailLive(meshes_[k])) continue;
    // Each mesh tumbles through one turn over 24 frames, 3 frames apart.
    const std::optional<float> w = StaggerPhase(frame, k, 3, 24);
    Show(meshes_[k], w.has_value());
    if (!w) continue;
    // m rises to 0.5 at mid-turn, so Lighten's weight 2m brings the mesh to white there and back
    // to its colour at both ends.
    const float m = *w < 0.5f ? *w : 1.0f - *w;
    const float alpha = Edges(*w, 0.2f, 5.0f, 0.8f, 5.0f).value_or(1.0f);
    meshes_[k]->SetColor(Lighten(colour_, 2.0f * m, alpha));
    D3DXQUATERNION spin, turn;
    D3DXQuaternionRotationYawPitchRoll(&spin, Radians(360.0f * *w), 0.0f, 0.0f);
    // The spin about the vertical axis comes first, then the mesh's own random orientation.
    D3DXQuaternionMultiply(&turn, &spin, &turns_[k]);
    D3DXMATRIX scaling, rotation, world;
    // The mesh is scaled 6 by 8 by 6, rotated, then placed at the effect's point through the
    // matrix's translation row.
    D3DXMatrixScaling(&scaling, 6.0f, 8.0f, 6.0f);
    D3DXMatrixRotationQuaternion(&rotation, &turn);
    D3DXMatrixMultiply(&world, &scaling, &rotation);
    world._41 = position.x;
    world._42 = position.y;
    world._43 = position.z;
    meshes_[k]->SetMatrix(&world);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0152::Draw() {
  DrawOrder draw(g_pEffectD3D);
  // The planes go first; ZTest(1) is set only before the meshes.
  draw.Depth(0, 0).Render(flash_, cross_, ring_).ZTest(1);
  for (CD3DModelObj* mesh : meshes_)
    if (DetailLive(mesh)) draw.Render(mesh);
  return draw.Result();
}

// ---- 166, 167 --------------------------------------------------------------------------

CEffect0166::CEffect0166() { lifetime = 20; }

HRESULT CEffect0166::Create(CManageD3D* environment, const float* at, const float* colour) {
  Begin(environment, -1, at);
  colour_ = ColourOrWhite(colour);
  MakeFlashAndCross();
  // The ring is made at scale 20, and 166's Update never rescales it.
  ring_ = MakePlane("ring",
                    Sprite(kBeamAndRing).Uv(kRingCell).Colour(colour_.r, colour_.g, colour_.b, 0.75f).Scale(20.0f));
  if (g_effectDetail) {
    for (int i = 0; i < FlashStreaks::kCount; ++i)
      streaks_.streaks[i] = MakePlane("streak" + std::to_string(i), FlashStreaks::Desc(0.01f));
  }
  return Created();
}

HRESULT CEffect0166::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  const float u = 1.0f - t;
  UpdateFlashAndCross(t);
  // Weight u runs opposite to the flash: the ring starts in the full colour and whitens toward the
  // end.
  ring_->SetDiffuse(TowardWhite(colour_, u, 1.0f));
  if (auto alpha = FallEdge(t, 0.8f, 5.0f)) ring_->SetAlpha(*alpha);
  for (int i = 0; i < FlashStreaks::kCount; ++i) {
    if (!DetailLive(streaks_.streaks[i])) continue;
    const std::optional<float> v = streaks_.Phase(i, frame, lifetime);
    if (!v) continue;
    // Opaque until v 0.75, then 4(1 - v): v 0.9 gives 0.4. The colour whitens as v runs to 1.
    const float alpha = *v > 0.75f ? 4.0f * (1.0f - *v) : 1.0f;
    streaks_.streaks[i]->SetDiffuse(TowardWhite(colour_, 1.0f - *v, alpha));
    streaks_.Shape(i, *v);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0166::Draw() {
  DrawOrder draw(g_pEffectD3D);
  draw.Depth(0, 0).Render(flash_, cross_, ring_);
  for (CD3DSquare* streak : streaks_.streaks)
    if (DetailLive(streak)) draw.Render(streak);
  return draw.Result();
}

// ---- 150 ------------------------------------------------------------------------------

CEffect0150::CEffect0150() {
  lifetime = 20;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0150::Create(CManageD3D* environment, const float* at) {
  Begin(environment, -1, at);
  flash_ = MakePlane("flash", Sprite(kGlow));
  crosses_[0] = MakePlane("cross0", Sprite(kBeamAndRing).Uv(kCrossCell));
  crosses_[1] = MakePlane("cross1", Sprite(kBeamAndRing).Uv(kCrossCell));
  // A pale blue ring; this number takes no colour.
  ring_ = MakePlane("ring", Sprite(kBeamAndRing).Uv(kRingCell).Colour(0.5f, 0.5f, 1.0f, 1.0f));
  if (g_effectDetail) {
    for (int i = 0; i < FlashStreaks::kCount; ++i)
      streaks_.streaks[i] = MakePlane("streak" + std::to_string(i), FlashStreaks::Desc(0.02f));
  }
  return Created();
}

HRESULT CEffect0150::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  const float u = 1.0f - t;
  if (auto alpha = FallEdge(t, 0.75f, 4.0f)) flash_->SetAlpha(*alpha);
  flash_->SetScale(50.0f * EaseOut(t));
  for (int k = 0; k < 2; ++k) {
    // The crosses start at 30 and 120 degrees and turn 135 degrees over the life: at t 0.5 they
    // stand at 97.5 and 187.5.
    crosses_[k]->SetAngle(135.0f * t + 30.0f + 90.0f * static_cast<float>(k));
    if (t >= 0.5f) {
      SetExtents(crosses_[k], 10.0f * u, 200.0f, 10.0f * u, 200.0f);
    } else {
      // Linear here, so both halves meet at t 0.5 with width 5 and length 200.
      SetExtents(crosses_[k], 10.0f * t, 400.0f * t, 10.0f * t, 400.0f * t);
    }
  }
  if (auto alpha = FallEdge(t, 0.8f, 5.0f)) ring_->SetAlpha(*alpha);
  ring_->SetScale(50.0f * EaseOut(t));
  for (int i = 0; i < FlashStreaks::kCount; ++i) {
    if (!DetailLive(streaks_.streaks[i])) continue;
    const std::optional<float> v = streaks_.Phase(i, frame, lifetime);
    if (!v) continue;
    // Blue at the start of a streak's phase, whitening with v: v 0.5 gives (0.5, 0.5, 1).
    if (*v < 1.0f) streaks_.streaks[i]->SetDiffuse(Colour4{*v, *v, 1.0f, 1.0f});
    streaks_.Shape(i, *v);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0150::Draw() {
  DrawOrder draw(g_pEffectD3D);
  draw.Depth(0, 0).Render(flash_, crosses_[0], crosses_[1], ring_);
  for (CD3DSquare* streak : streaks_.streaks)
    if (DetailLive(streak)) draw.Render(streak);
  return draw.Result();
}

// ---- 151 ------------------------------------------------------------------------------

CEffect0151::CEffect0151() {
  lifetime = 45;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0151::Create(CManageD3D* environment, const float* at, const float* colour) {
  Begin(environment, -1, at);
  colour_ = ColourOrWhite(colour);
  core_ = MakePlane("core", Sprite(kBeamAndRing).Uv(kRingCell));
  for (int i = 0; i < kRings; ++i) rings_[i] = MakePlane("ring" + std::to_string(i), Sprite("obj/tex_sys73.bmt"));
  // Rings 1 and 3 lie as the ring before them, turned over.
  float x = 0.0f, y = 0.0f;
  for (int i = 0; i < kFlatRings; ++i) {
    if (i % 2 == 0) {
      // A tilt of 60 to 119 and a yaw of 0 to 359, shared by each pair.
      x = static_cast<float>(RandRange(60, 119));
      y = static_cast<float>(RandMod(360));
    }
    const float tilt = i % 2 == 0 ? x : x + 180.0f;
    flatRings_[i] = MakePlane("flat" + std::to_string(i), Disc("obj/tex_sys13.bmt", tilt, y, 0.0f));
  }
  for (int k = 0; k < kMeshes; ++k) {
    const float pitch = static_cast<float>(RandRange(-30, 29));
    meshes_[k] = MakeMesh("mesh" + std::to_string(k),
                          Mesh("obj/mod_eff005.nmd").Rotation(pitch, 135.0f * static_cast<float>(k), 0.0f));
  }
  return Created();
}

HRESULT CEffect0151::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  // c drives the core's alpha and its scale together, up to 20.
  const float c = Edges(t, 0.25f, 4.0f, 0.75f, 4.0f).value_or(1.0f);
  core_->SetAlpha(c);
  core_->SetScale(20.0f * c);
  for (int i = 0; i < kRings; ++i) {
    // Rings start two frames apart, each over lifetime - 16 = 29 frames.
    const std::optional<float> v = StaggerPhase(frame, i, 2, lifetime - 16);
    Show(rings_[i], v.has_value());
    if (!v) continue;
    // m peaks at 0.5 mid-phase, where the extents reach 10 and the colour reaches white. Each ring
    // turns 180 degrees over its phase, set back 135 degrees per index.
    const float m = *v <= 0.5f ? *v : 1.0f - *v;
    rings_[i]->SetDiffuse(Lighten(colour_, 2.0f * m, 1.0f));
    SetExtents(rings_[i], 20.0f * m, 0.0f, 20.0f * m, 200.0f);
    rings_[i]->SetAngle(180.0f * *v - 135.0f * static_cast<float>(i));
  }
  // w runs 0 to 1 over frames 20 to 45, the lifetime. The flat rings whiten back to the colour and
  // are drawn only after frame 20; they stay opaque until w 0.5, then fade as 2(1 - w), so frame
  // 40 gives alpha 0.4.
  const float w = static_cast<float>(frame - 20) * 0.04f;
  if (frame > 20) {
    const float alpha = w > 0.5f ? 2.0f * (1.0f - w) : 1.0f;
    for (CD3DSquare* ring : flatRings_) {
      ring->SetDiffuse(Lighten(colour_, 1.0f - w, alpha));
      ring->SetScale(EaseOut(w) * 100.0f);
    }
  }
  for (int k = 0; k < kMeshes; ++k) {
    // Mesh k is sized 10 + 3k: 10, 13 and 16 for the three drawn.
    const float size = 10.0f + 3.0f * static_cast<float>(k);
    // For the first 20 frames h = frame / 20: the mesh shrinks from twice its size to its size,
    // lightens to white and scrolls from 0.5 to 1.
    if (frame <= 20) {
      const float h = static_cast<float>(frame) * 0.05f;
      const float alpha = Edges(h, 0.5f, 2.0f, 0.75f, 4.0f).value_or(1.0f);
      meshes_[k]->SetColor(Lighten(colour_, h, alpha));
      meshes_[k]->SetScale(size * (2.0f - h));
      Scroll(meshes_[k], (h + 1.0f) / 2.0f, 0.0f);
    } else {
      // After that the scale is size * (1.25 - (1 - w)²), from 0.25 of the size at w 0 to 1.25 at
      // w 1, and the scroll goes back from 1 to 0.5.
      const float alpha = Edges(w, 0.25f, 4.0f, 0.5f, 2.0f).value_or(1.0f);
      meshes_[k]->SetColor(Lighten(colour_, 1.0f - w, alpha));
      meshes_[k]->SetScale(size * (1.25f - (1.0f - w) * (1.0f - w)));
      Scroll(meshes_[k], (2.0f - w) / 2.0f, 0.0f);
    }
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0151::Draw() {
  // The meshes' renders are not looked at.
  DrawOrder(g_pEffectD3D, DrawOrder::kIgnoreFailures).Depth(0, 1).Render(meshes_[0], meshes_[1], meshes_[2]);
  DrawOrder draw(g_pEffectD3D);
  // The planes come after the meshes, with ZTest(0); only these renders count in the result.
  draw.ZTest(0).Render(core_);
  for (CD3DSquare* ring : rings_) draw.Render(ring);
  if (frame > 20)
    for (CD3DSquare* ring : flatRings_) draw.Render(ring);
  return draw.Result();
}

// ---- 153 ------------------------------------------------------------------------------

CEffect0153::CEffect0153() {
  lifetime = 30;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0153::Create(CManageD3D* environment, const float* at) {
  Begin(environment, -1, at);
  glow_ = MakePlane("glow", Sprite("obj/tex_sys70.bmt").Colour(1.0f, 0.75f, 1.0f, 1.0f));
  star_ = MakePlane("star", Sprite("obj/tex_sys54.bmt").Angle(static_cast<float>(RandMod(360))));
  ring_ = MakePlane("ring", Sprite(kBeamAndRing).Colour(1.0f, 0.75f, 1.0f, 1.0f).Uv(kRingCell));
  if (g_effectDetail) {
    for (int k = 0; k < kMeshes; ++k) {
      const float pitch = static_cast<float>(RandRange(-45, 44));
      const float yaw = static_cast<float>(RandMod(360));
      meshes_[k] = MakeMesh("mesh" + std::to_string(k),
                            Mesh("obj/mod_eff005.nmd").Rotation(pitch, yaw, 0.0f).Colour(1.0f, 0.75f, 1.0f, 1.0f));
    }
  }
  return Created();
}

HRESULT CEffect0153::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  const float u = 1.0f - t;
  const float g = EaseOut(t);
  // In the second half the glow and ring fade as 2u, and the star's green falls from 1.0 to 0.5
  // under the same alpha: t 0.75 gives green 0.75 and alpha 0.5.
  if (t > 0.5f) {
    glow_->SetAlpha(2.0f * u);
    star_->SetDiffuse(Colour4{1.0f, 1.5f - t, 1.0f, 2.0f * u});
    ring_->SetAlpha(2.0f * u);
  }
  // The star grows to twice the size of the glow and ring.
  glow_->SetScale(30.0f * g);
  star_->SetScale(60.0f * g);
  ring_->SetScale(30.0f * g);
  for (int k = 0; k < kMeshes; ++k) {
    if (!DetailLive(meshes_[k])) continue;
    // Meshes start two frames apart, each over 20 frames.
    const std::optional<float> v = StaggerPhase(frame, k, 2, lifetime - 10);
    Show(meshes_[k], v.has_value());
    if (!v) continue;
    meshes_[k]->SetAlpha(Edges(*v, 0.2f, 5.0f, 0.8f, 5.0f).value_or(1.0f));
    // The scale runs from 0.2 to 1.2 of 10 + 2k, so mesh 0 grows from 2 to 12.
    meshes_[k]->SetScale((1.2f - (1.0f - *v) * (1.0f - *v)) * (2.0f * static_cast<float>(k) + 10.0f));
    Scroll(meshes_[k], (*v + 1.0f) / 2.0f, 0.0f);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0153::Draw() {
  DrawOrder draw(g_pEffectD3D);
  draw.Depth(0, 0).Render(glow_, star_, ring_).ZTest(1);
  for (CD3DModelObj* mesh : meshes_)
    if (DetailLive(mesh)) draw.Render(mesh);
  return draw.Result();
}

// ---- 173 ------------------------------------------------------------------------------

CEffect0173::CEffect0173() {
  lifetime = 20;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0173::Create(CManageD3D* environment, const float* at) {
  Begin(environment, -1, at);
  for (int k = 0; k < 2; ++k)
    beams_[k] = MakePlane("beam" + std::to_string(k), Sprite(kGlow).Size(0.3f, 1.0f).Colour(1.0f, 0.75f, 1.0f, 1.0f));
  ring_ = MakePlane("ring", Sprite(kBeamAndRing).Colour(1.0f, 0.75f, 1.0f, 1.0f).Uv(kRingCell));
  return Created();
}

HRESULT CEffect0173::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  // Beams and ring shrink together from 60 to 0, reaching 30 at t 0.5.
  const float s = 60.0f * (1.0f - t);
  for (int k = 0; k < 2; ++k) {
    // Beam alpha rises as 4t to 1 at t 0.25, then stays there.
    if (t <= 0.25f) beams_[k]->SetAlpha(4.0f * t);
    beams_[k]->SetScale(s);
    // Beam width goes from 0.2 to 1.0 over the life; the two beams stay at right angles while
    // turning 180 degrees.
    SetSize(beams_[k], 0.8f * t + 0.2f, 1.0f);
    beams_[k]->SetAngle(90.0f * static_cast<float>(k) + 180.0f * t);
  }
  if (auto alpha = Edges(t, 0.5f, 2.0f, 0.8f, 5.0f)) ring_->SetAlpha(*alpha);
  ring_->SetScale(s);
  UpdateParts();
  return 0;
}

HRESULT CEffect0173::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 0).Render(beams_[0], beams_[1], ring_).Result(); }

}  // namespace vq4
