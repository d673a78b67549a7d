/*
 * Runs the ambient drift effects, each begun with key -1 around a centre. For 601 and 602, Create
 * picks a lifetime and a random offset, and MakeSheet sets the velocity and peak alpha and builds
 * the single plane. Update then fades that plane in and out and moves it by one velocity per step,
 * and Draw renders it. 603 instead falls from above and ends as soon as it reaches the floor.
 */
#include "virelquand4/effect/field/effect_field.h"

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/engine/draw/d3d_square.h"

namespace vq4 {

using namespace vq;

namespace {
const char kMist[] = "obj/tex_sys06.bmt";
}  // namespace

// ---- the drift of 601 and 602 ----------------------------------------------------------

CFieldDrift::CFieldDrift() { blendMode = BLEND_ALPHA; }

HRESULT CFieldDrift::MakeSheet(const D3DXVECTOR3& offset, PlaneDesc desc, const float* colour) {
  const float life = static_cast<float>(lifetime);
  // Velocity x = -2 * offset.x / L carries the sheet from offset.x to -offset.x: offset.x -150
  // with L 200 gives 1.5 a step, 300 in all. Depth drifts -0.25 to 0.2 a step.
  velocity_ = D3DXVECTOR3(-2.0f * offset.x / life, 0.0f, static_cast<float>(RandMod(10) - 5) * 0.05f);
  // Peak alpha from 0.50 to 0.99.
  peak_ = static_cast<float>(RandRange(50, 99)) * 0.01f;
  position = D3DVECTOR{position.x + offset.x, position.y + offset.y, position.z + offset.z};
  const Colour4 c = ColourOrWhite(colour);
  sheet_ = MakePlane("sheet", desc.At(position).Angle(SheetAngle()).Colour(c.r, c.g, c.b, 0.0f));
  return Created();
}

HRESULT CFieldDrift::Update() {
  if (int done = Step()) return done;
  // The fade-in ends at frame 19 with 0.95 of the peak; with peak 0.8, frame 10 gives 0.4. The
  // middle steps keep the last value set, and the fade-out starts from the full peak.
  if (frame < 20) {
    sheet_->SetAlpha(static_cast<float>(frame) * peak_ * 0.05f);
  } else if (frame + 20 >= lifetime) {
    sheet_->SetAlpha(static_cast<float>(lifetime - frame) * peak_ * 0.05f);
  }
  position = D3DVECTOR{position.x + velocity_.x, position.y + velocity_.y, position.z + velocity_.z};
  SetPosition(sheet_, position);
  UpdateParts();
  return 0;
}

HRESULT CFieldDrift::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(sheet_).Result(); }

// ---- 601 -------------------------------------------------------------------------------

HRESULT CEffect0601::Create(CManageD3D* environment, const float* centre, int, const float* colour) {
  Begin(environment, -1, centre);
  lifetime = 150 + RandMod(60);
  D3DXVECTOR3 offset;
  // x from -200 to -101, so every 601 sheet crosses toward +x.
  offset.x = static_cast<float>(RandMod(100) - 200);
  offset.y = static_cast<float>(RandMod(50)) * 0.1f + 1.0f;
  offset.z = static_cast<float>(RandMod(200) - 100);
  const float width = static_cast<float>(RandMod(40) + 40);
  const float height = static_cast<float>(RandMod(120) + 80);
  return MakeSheet(offset, Disc(kMist, 90.0f, 0.0f, 0.0f).Size(width, height), colour);
}

// From -15 to 14 degrees, or the same turned by 180.
float CEffect0601::SheetAngle() {
  const int tilt = RandMod(30);
  const int flip = RandMod(2);
  return static_cast<float>(tilt + 180 * flip - 15);
}

// ---- 602 -------------------------------------------------------------------------------

HRESULT CEffect0602::Create(CManageD3D* environment, const float* centre, int, const float* colour) {
  Begin(environment, -1, centre);
  lifetime = 240 + RandMod(60);
  D3DXVECTOR3 offset;
  const int depth = RandMod(50) - 150;
  const int side = RandMod(2) == 0 ? -1 : 1;
  // z is plus or minus 101 to 150, so the veil sits on either side of the centre.
  offset.z = static_cast<float>(depth * side);
  offset.y = static_cast<float>(RandMod(20) + 5);
  offset.x = static_cast<float>(RandMod(100) - 250);
  // Leaning toward the centre on both sides.
  const float turn = position.z + offset.z < 0.0f ? 180.0f : 0.0f;
  const float width = static_cast<float>(RandMod(15) + 15);
  const float height = static_cast<float>(RandMod(150) + 100);
  return MakeSheet(offset, Disc(kMist, 45.0f, turn, 90.0f).Size(width, height), colour);
}

float CEffect0602::SheetAngle() { return 180.0f * static_cast<float>(RandMod(2)); }

// ---- 603 -------------------------------------------------------------------------------

CEffect0603::CEffect0603() {
  lifetime = 360;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0603::Create(CManageD3D* environment, const float* centre) {
  Begin(environment, -1, centre);
  lifetime = 360;
  // x and z from -100 to 79, and 100 above the centre.
  position.x += static_cast<float>(RandMod(180) - 100);
  position.y += 100.0f;
  position.z += static_cast<float>(RandMod(180) - 100);
  velocity_.x = static_cast<float>(RandMod(9)) * 0.05f;
  // Falls 0.4 to 0.76 a step, drifting 0 to 0.4 on x and -0.2 to 0.2 on z. From a centre at height
  // 0, the slowest lands in about 250 steps and the fastest in about 132.
  velocity_.y = -static_cast<float>(RandMod(10) + 10) * 0.04f;
  velocity_.z = static_cast<float>(RandMod(9) - 4) * 0.05f;
  particle_ = MakePlane("particle", Sprite("obj/tex_sys85.bmt").Scale(0.65f));
  return Created();
}

HRESULT CEffect0603::Update() {
  if (int done = Step()) return done;
  position = D3DVECTOR{position.x + velocity_.x, position.y + velocity_.y, position.z + velocity_.z};
  // On the floor it is done, before its lifetime runs out.
  if (position.y <= 0.0f) return 1;
  SetPosition(particle_, position);
  UpdateParts();
  return 0;
}

HRESULT CEffect0603::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(particle_).Result(); }

}  // namespace vq4
