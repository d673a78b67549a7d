/*
 * Builds and animates the third fighter's effects 1301 to 1313. Each Create calls Begin, directly
 * or through CCarriedMesh::Carry, makes its planes or meshes and ends with Created. Each Update
 * calls Step first and returns any non-zero result at once, then sets its parts from frame and
 * lifetime and calls UpdateParts. The carried meshes keep their attack's point by pointer and
 * reread it every step, so it must stay valid while they live. Each Draw sets depth states and
 * renders through DrawOrder, stopping at the first failed part.
 */
#include "virelquand4/effect/chara/effect_set3.h"

#include <string>

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/mesh/d3d_model.h"

namespace vq4 {

using namespace vq;

// ---- 1301, 1303 --------------------------------------------------------------------------

CEffect1301::CEffect1301() { blendMode = BLEND_ADD; }

// The number table passes follow as 1 for 1301 and 0 for 1303; s scales all three glows.
HRESULT CEffect1301::Create(CManageD3D* environment, int ownerKey, const float* point, int life, float s,
                            int follow) {
  if (!point) return E_POINTER;
  Begin(environment, ownerKey, point);
  lifetime = life;
  size_ = s;
  // Only the pointer is kept. With follow 0, followed_ stays null and Update never moves the
  // glows.
  if (follow) followed_ = point;
  glows_[0] = MakePlane("a", Sprite("obj/tex_eff041.bmt"));
  glows_[1] = MakePlane("b", Sprite("obj/tex_eff041.bmt"));
  glows_[2] = MakePlane("c", Sprite("obj/tex_eff046.bmt"));
  return Created();
}

HRESULT CEffect1301::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  CD3DSquare* a = glows_[0];
  CD3DSquare* b = glows_[1];
  CD3DSquare* c = glows_[2];
  // Alpha changes only in the first half, then holds. At t = 0.25, A and B get 0.5 and C gets
  // 0.125; by t = 0.5 they near 1.0 and 0.25.
  if (t <= 0.5f) {
    a->SetAlpha(2.0f * t);
    b->SetAlpha(2.0f * t);
    c->SetAlpha(0.5f * t);
  }
  // With size_ 10 at t = 0.5, A and B scale to 10 and turn to 22.5 and 225 degrees, and C scales
  // to 10, shrinking toward 0 as t nears 1.
  SetScaleAngle(a, size_ * (1.5f - t), 45.0f * t);
  SetScaleAngle(b, size_ * (1.5f - t), 270.0f - 90.0f * t);
  c->SetScale(2.0f * size_ * (1.0f - t));
  if (followed_)
    for (CD3DSquare* glow : glows_) SetPosition(glow, followed_[0], followed_[1], followed_[2]);
  UpdateParts();
  return 0;
}

HRESULT CEffect1301::Draw() {
  return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(glows_[0], glows_[1], glows_[2]).Result();
}

// ---- the carried meshes ------------------------------------------------------------------

HRESULT CCarriedMesh::Carry(CManageD3D* environment, int ownerKey, const float* point, int life) {
  // Returns E_POINTER only for a null point, otherwise 0; each subclass makes mesh_ after it.
  if (!point) return E_POINTER;
  Begin(environment, ownerKey, point);
  lifetime = life;
  followed_ = point;
  return 0;
}

// In over the first 5 steps, out over the last 10; unchanged between.
std::optional<float> CCarriedMesh::FollowerFade() const {
  // Frame 0, still on hold, gives 0, and frame 5 gives 1.0. The rise is tested first, so with
  // lifetime 12, frame 3 gives 0.6 rather than 0.9.
  if (frame <= 5) return 0.2f * static_cast<float>(frame);
  // With lifetime 30, frame 21 gives 0.9 and frame 29 gives 0.1; frame 30 never gets here, as Step
  // has already returned 1.
  if (lifetime < frame + 10) return 0.1f * static_cast<float>(lifetime - frame);
  return std::nullopt;
}

// Depth is written and tested; 1306 and 1312 override this with writes off.
HRESULT CCarriedMesh::Draw() { return DrawOrder(g_pEffectD3D).Depth(1, 1).Render(mesh_).Result(); }

// ---- 1302 --------------------------------------------------------------------------------

CEffect1302::CEffect1302() { blendMode = BLEND_ALPHA; }

HRESULT CEffect1302::Create(CManageD3D* environment, int ownerKey, const float* point, const float* direction,
                            int life, int k) {
  if (FAILED(Carry(environment, ownerKey, point, life))) return E_POINTER;
  // k comes from XTruncated in the table: 0 and 1 pick their own models, and any other value picks
  // the third.
  const char* file = k == 0 ? "obj/mod_eff041.nmd" : k == 1 ? "obj/mod_eff042.nmd" : "obj/mod_eff046.nmd";
  mesh_ = MakeMesh("mesh", Mesh(file).Rotation(VectorOrZero(direction)).Blend(BLEND_ALPHA));
  return Created();
}

HRESULT CEffect1302::Update() {
  if (int done = Step()) return done;
  const D3DXVECTOR3 p = Point();
  mesh_->SetPosition(&p);
  if (auto alpha = FollowerFade()) mesh_->SetAlpha(*alpha);
  UpdateParts();
  return 0;
}

// ---- 1304 --------------------------------------------------------------------------------

CEffect1304::CEffect1304() { blendMode = BLEND_ALPHA; }

HRESULT CEffect1304::Create(CManageD3D* environment, int ownerKey, const float* point, const float* direction,
                            int life) {
  if (FAILED(Carry(environment, ownerKey, point, life))) return E_POINTER;
  turn_ = VectorOrZero(direction);
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff043.nmd").Rotation(turn_).Blend(BLEND_ALPHA));
  return Created();
}

HRESULT CEffect1304::Update() {
  if (int done = Step()) return done;
  // The roll grows 50 degrees about z each step, on top of the direction given at creation.
  turn_.z += 50.0f;
  mesh_->SetRotation(&turn_);
  const D3DXVECTOR3 p = Point();
  mesh_->SetPosition(&p);
  // Both tests in turn: for lifetimes under 15 the fall overrides the rise.
  if (frame <= 5) mesh_->SetAlpha(0.2f * static_cast<float>(frame));
  if (lifetime < frame + 10) mesh_->SetAlpha(0.1f * static_cast<float>(lifetime - frame));
  UpdateParts();
  return 0;
}

// ---- 1306 --------------------------------------------------------------------------------

CEffect1306::CEffect1306() { blendMode = BLEND_ADD; }

HRESULT CEffect1306::Create(CManageD3D* environment, int ownerKey, const float* point, const float* direction,
                            int life, float x) {
  if (FAILED(Carry(environment, ownerKey, point, life))) return E_POINTER;
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff044.nmd").Rotation(VectorOrZero(direction)).Scale(x).Blend(BLEND_ADD));
  return Created();
}

HRESULT CEffect1306::Update() {
  if (int done = Step()) return done;
  const D3DXVECTOR3 p = Point();
  mesh_->SetPosition(&p);
  // On the floor it is done, whatever its lifetime.
  if (p.y <= 0.0f) return 1;
  // Reached only while the point is above the floor, so the step that ends there skips the fade
  // and UpdateParts.
  if (auto alpha = FollowerFade()) mesh_->SetAlpha(*alpha);
  UpdateParts();
  return 0;
}

HRESULT CEffect1306::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(mesh_).Result(); }

// ---- 1308 --------------------------------------------------------------------------------

CEffect1308::CEffect1308() {
  lifetime = 18;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1308::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  // Each axis gets its own RandRange(-15, 14) offset, added after Begin, so flashes made at one
  // point scatter.
  position.x += static_cast<float>(RandRange(-15, 14));
  position.y += static_cast<float>(RandRange(-15, 14));
  position.z += static_cast<float>(RandRange(-15, 14));
  line_ = MakePlane("line", Sprite("obj/tex_sys53.bmt").Uv(0.0f, 0.0f, 1.0f, 0.25f).Angle(static_cast<float>(RandMod(360))));
  return Created();
}

HRESULT CEffect1308::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  const float u = 1.0f - t;
  // Width stays 100. Height rises as 100t² and falls as 100(1 − t)², both 25 at t = 0.5, while t =
  // 0.25 and t = 0.75 each give 6.25.
  SetSize(line_, 100.0f, t < 0.5f ? 100.0f * t * t : 100.0f * u * u);
  UpdateParts();
  return 0;
}

// Depth is neither tested nor written, so the line draws over what is already there.
HRESULT CEffect1308::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 0).Render(line_).Result(); }

// ---- 1311 --------------------------------------------------------------------------------

CEffect1311::CEffect1311() { blendMode = BLEND_ALPHA; }

HRESULT CEffect1311::Create(CManageD3D* environment, int ownerKey, const float* point, const float* direction,
                            int life) {
  if (FAILED(Carry(environment, ownerKey, point, life))) return E_POINTER;
  const D3DXVECTOR3 d = VectorOrZero(direction);
  turn_ = D3DXVECTOR3(d.x + static_cast<float>(RandMod(360)), d.y, d.z);
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff046.nmd").Rotation(turn_).Blend(BLEND_ALPHA));
  shell_ = MakeMesh("shell", Mesh("obj/mod_eff047.nmd").Rotation(turn_).Blend(BLEND_ADD));
  return Created();
}

HRESULT CEffect1311::Update() {
  if (int done = Step()) return done;
  const D3DXVECTOR3 p = Point();
  turn_.x += 50.0f;
  for (CD3DModelObj* part : {mesh_, shell_}) {
    part->SetPosition(&p);
    part->SetRotation(&turn_);
  }
  // Unlike 1304, the rise wins here. The shell runs at three quarters of the mesh: frame 4 gives
  // 0.8 and 0.6, and four frames before the end gives 0.4 and 0.3.
  if (frame <= 5) {
    mesh_->SetAlpha(0.2f * static_cast<float>(frame));
    shell_->SetAlpha(0.15f * static_cast<float>(frame));
  } else if (lifetime < frame + 10) {
    mesh_->SetAlpha(0.1f * static_cast<float>(lifetime - frame));
    shell_->SetAlpha(0.075f * static_cast<float>(lifetime - frame));
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect1311::Draw() {
  // The mesh writes and tests depth; ZWrite(0) then keeps the test on but stops the shell writing
  // depth.
  return DrawOrder(g_pEffectD3D).Depth(1, 1).Render(mesh_).ZWrite(0).Render(shell_).Result();
}

// ---- 1312 --------------------------------------------------------------------------------

CEffect1312::CEffect1312() { blendMode = BLEND_ADD; }

HRESULT CEffect1312::Create(CManageD3D* environment, int ownerKey, const float* point, const float* direction,
                            int life) {
  if (FAILED(Carry(environment, ownerKey, point, life))) return E_POINTER;
  const D3DXVECTOR3 d = VectorOrZero(direction);
  // The direction's x and y stay, and the roll about z starts at a random angle and grows 25
  // degrees each step.
  turn_ = D3DXVECTOR3(d.x, d.y, static_cast<float>(RandMod(360)));
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff048.nmd", VERTEXTYPE_V_T).Rotation(turn_).Blend(BLEND_ADD));
  return Created();
}

HRESULT CEffect1312::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  const D3DXVECTOR3 p = Point();
  mesh_->SetPosition(&p);
  turn_.z += 25.0f;
  mesh_->SetRotation(&turn_);
  // Alpha is set only on steps where Edges gives a value.
  if (auto alpha = Edges(t, 0.2f, 5.0f, 0.8f, 5.0f)) mesh_->SetAlpha(*alpha);
  // X and y scale grow with t, from 1 at t = 0 to 1.3 at t = 0.4; z stays 1.
  SetScaleXYZ(mesh_, 0.75f * t + 1.0f, 0.75f * t + 1.0f, 1.0f);
  UpdateParts();
  return 0;
}

HRESULT CEffect1312::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(mesh_).Result(); }

// ---- 1313 --------------------------------------------------------------------------------

CEffect1313::CEffect1313() { blendMode = BLEND_ALPHA; }

HRESULT CEffect1313::Create(CManageD3D* environment, int ownerKey, const float* point, const float* direction,
                            int life, int) {
  // direction_ is reread every Update, so a null one is refused before Carry.
  if (!direction) return E_POINTER;
  if (FAILED(Carry(environment, ownerKey, point, life))) return E_POINTER;
  direction_ = direction;
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff041.nmd").Rotation(VectorOrZero(direction)).Blend(BLEND_ALPHA));
  return Created();
}

HRESULT CEffect1313::Update() {
  if (int done = Step()) return done;
  const D3DXVECTOR3 p = Point();
  const D3DXVECTOR3 turn(direction_[0], direction_[1], direction_[2]);
  mesh_->SetPosition(&p);
  mesh_->SetRotation(&turn);
  if (auto alpha = FollowerFade()) mesh_->SetAlpha(*alpha);
  UpdateParts();
  return 0;
}

}  // namespace vq4
