/*
 * Builds and animates the first fighter's move effects on the part-effect base. Create starts with
 * Begin, sets the lifetime and makes meshes or planes, and most versions end with Created. Update
 * returns through Step once the effect is finished, takes t from TimeFraction, sets each part's
 * alpha, scale, rotation and position, and then calls UpdateParts. Draw sends the parts through
 * DrawOrder in a fixed order. Effects that follow a point copy it into their parts on each step.
 * 1114 and 1113 reuse 1101's and 1106's Update and Draw, and change only creation, the depth curve
 * and the fade. Parts that need detail are made only when g_effectDetail is set.
 */
#include "virelquand4/effect/chara/effect_set1.h"

#include <cmath>
#include <string>

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/mesh/d3d_model.h"

namespace vq4 {

using namespace vq;

namespace {

// The ball mesh shared by 1101 and 1114.
const char kBall[] = "obj/mod_eff001.nmd";

D3DVECTOR PointOf(const float* p) { return D3DVECTOR{p[0], p[1], p[2]}; }

// The five-step pulse every ball adds to its size.
float Pulse(int frame) { return static_cast<float>(frame % 5) * 0.2f; }

}  // namespace

// ---- 1101 ------------------------------------------------------------------------------

CEffect1101::CEffect1101() { blendMode = BLEND_ALPHA; }

HRESULT CEffect1101::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, float x) {
  // A null point is refused before Begin, so nothing is set up.
  if (!followed) return E_POINTER;
  Begin(environment, ownerKey, followed);
  lifetime = life;
  followed_ = followed;
  base_ = x;
  growth_ = 0.0f;
  inner_ = MakeMesh("inner", Mesh(kBall).Colour(1.0f, 0.2f, 0.2f, 1.0f).Blend(BLEND_ADD));
  outer_ = MakeMesh("outer", Mesh(kBall).Colour(0.0f, 0.0f, 0.0f, 1.0f).Blend(BLEND_ALPHA));
  return Created();
}

HRESULT CEffect1101::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  const float f = static_cast<float>(frame);
  SetPosition(inner_, PointOf(followed_));
  SetPosition(outer_, PointOf(followed_));
  // Without growth, the envelope d rises as 10t over the first tenth of the life and falls as 5(1
  // - t) over the last fifth; while growing, d stays 1 and the alpha fades instead.
  float d = 1.0f;
  if (growth_ != 0.0f) {
    // A growing ball fades out instead of shrinking.
    if (auto alpha = FallEdge(t, 0.8f, 5.0f)) {
      inner_->SetAlpha(*alpha);
      outer_->SetAlpha(*alpha);
    }
  } else if (t < 0.1f) {
    d = 10.0f * t;
  } else if (t > 0.8f) {
    d = 5.0f * (1.0f - t);
  }
  // For base 2, no growth and t 0.05, d is 0.5, so the size is 1.0 x 2 x 0.7 = 1.4, plus 0 to 0.8
  // from Pulse.
  const float size = (d + 0.5f) * (growth_ * f + base_) * 0.7f + Pulse(frame);
  inner_->SetScale(size);
  // The two balls turn about different axes, so they turn against each other.
  SetRotation(inner_, 5.0f * f, 20.0f * f, 0.0f);
  outer_->SetScale(outerScale_ * size);
  SetRotation(outer_, 0.0f, -5.0f * f, 20.0f * f);
  UpdateParts();
  return 0;
}

HRESULT CEffect1101::Draw() { return DrawOrder(g_pEffectD3D).Depth(1, 1).Render(inner_, outer_).Result(); }

HRESULT CEffect1101::SetDuration(int n) {
  // The lifetime is counted from the current frame; at frame 30, n 20 gives 65.
  lifetime = frame + n + 15;
  return 0;
}

HRESULT CEffect1101::SetValue(std::int32_t value) {
  const float v = BitsFloat(value);
  growth_ = 2.0f * v;
  // base + growth x frame goes on from where it stands.
  base_ -= 2.0f * v * static_cast<float>(frame);
  return 0;
}

// ---- 1114 ------------------------------------------------------------------------------

HRESULT CEffect1114::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, float x) {
  if (!followed) return E_POINTER;
  Begin(environment, ownerKey, followed);
  lifetime = life;
  followed_ = followed;
  base_ = x;
  // Because SetValue is a no-op here, growth_ stays 0 and 1101's Update always uses the grow-in
  // and shrink-out envelope.
  outerScale_ = 1.1f;
  inner_ = MakeMesh("inner", Mesh(kBall, VERTEXTYPE_LV).Colour(0.0f, 0.0f, 0.0f, 1.0f).Blend(BLEND_ALPHA));
  outer_ = MakeMesh("outer", Mesh(kBall, VERTEXTYPE_LV).Colour(0.0f, 0.0f, 0.0f, 0.5f).Blend(BLEND_ALPHA));
  return Created();
}

// The black ball neither stretches nor grows.
HRESULT CEffect1114::SetDuration(int) { return 0; }
HRESULT CEffect1114::SetValue(std::int32_t) { return 0; }

// ---- 1102 ------------------------------------------------------------------------------

CEffect1102::CEffect1102() { blendMode = BLEND_ALPHA; }

HRESULT CEffect1102::Create(CManageD3D* environment, int ownerKey, const float* at, int life, float s) {
  Begin(environment, ownerKey, at);
  // Zeroing y puts the whirl on the ground under the given point.
  position.y = 0.0f;
  lifetime = life;
  size_ = s;
  dark_ = MakeMesh("dark", Mesh("obj/mod_eff002.nmd").Colour(0.2f, 0.2f, 0.2f, 1.0f).Blend(BLEND_ALPHA));
  light_ = MakeMesh("light", Mesh("obj/mod_eff002.nmd").Blend(BLEND_ADD));
  floor_ = MakePlane("floor",
                     Disc("obj/tex_eff005.bmt", 90.0f, 0.0f, 0.0f).Colour(0.0f, 0.0f, 0.0f, 1.0f).Blend(BLEND_ALPHA));
  // Without detail the planes stay null, and Update and Draw skip them through DetailLive.
  if (g_effectDetail) {
    for (int i = 0; i < kPlanes; ++i)
      planes_[i] = MakePlane("plane" + std::to_string(i), Sprite("obj/tex_eff004.bmt").Blend(BLEND_DARKEN));
  }
  return Created();
}

HRESULT CEffect1102::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  const float f = static_cast<float>(frame);
  const float s = size_;
  float e = 1.0f;
  // The floor disc fades in over the first tenth and out over the last tenth.
  if (t <= 0.1f) e = 10.0f * t;
  if (t > 0.9f) e = 10.0f * (1.0f - t);
  floor_->SetAlpha(e);
  SetScaleAngle(floor_, 5.0f * s * (t + 1.0f), -5.0f * f);
  // Where Edges gives no value, h is 1 and the meshes are fully shown.
  const float h = Edges(t, 0.2f, 5.0f, 0.8f, 5.0f).value_or(1.0f);
  dark_->SetAlpha(0.8f * h);
  light_->SetAlpha(h);
  // With h 1 and s 2, k is 1.8, and the light mesh is 1.2 times wider.
  const float k = (h + 1.0f) * s * 0.45f;
  SetScaleXYZ(dark_, k, 0.4f * s, k);
  SetScaleXYZ(light_, 1.2f * k, 0.4f * s, 1.2f * k);
  SetRotation(dark_, 0.0f, 30.0f * f, 0.0f);
  SetRotation(light_, 0.0f, 30.0f * f, 0.0f);
  for (int i = 0; i < kPlanes; ++i) {
    if (!DetailLive(planes_[i])) continue;
    const std::optional<float> v = StaggerPhase(frame, i, 5, lifetime - 50);
    // A step without a phase hides the plane and leaves it untouched.
    Show(planes_[i], v.has_value());
    if (!v) continue;
    // The width follows sin(180v degrees): 0 at v 0 and 1, and s at v 0.5.
    const float w = s * std::sin(180.0f * *v * (D3DX_PI / 180.0f));
    SetExtents(planes_[i], w, 12.5f * s, w, 0.0f);
    // The texture repeats 3 to 6 times up the plane.
    const int repeats = RandMod(4);
    planes_[i]->SetUV(UvRect{0.0f, 0.0f, 1.0f, 3.0f + static_cast<float>(repeats)}, 0);
    // Circling the centre on a radius 2s with a small shake.
    const float around = static_cast<float>(i) - 5.0f * *v;  // radians
    const int shakeX = RandMod(9);
    const int shakeZ = RandMod(9);
    SetPosition(planes_[i], position.x + 0.2f * static_cast<float>(shakeX - 4) + 2.0f * s * std::cos(around),
                position.y, position.z + 0.2f * static_cast<float>(shakeZ - 4) + 2.0f * s * std::sin(around));
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect1102::Draw() {
  DrawOrder draw(g_pEffectD3D);
  // The floor draws first, then the dark mesh with z writes on, then the light mesh and the planes
  // with z writes off.
  draw.Depth(0, 1).Render(floor_).ZWrite(1).Render(dark_).ZWrite(0).Render(light_);
  for (CD3DSquare* plane : planes_)
    if (DetailLive(plane)) draw.Render(plane);
  return draw.Result();
}

// ---- 1103 ------------------------------------------------------------------------------

CEffect1103::CEffect1103() {
  blendMode = BLEND_ALPHA;
  rise_ = 2.0f;
}

HRESULT CEffect1103::Create(CManageD3D* environment, int ownerKey, const float* at, int life, float x) {
  Begin(environment, ownerKey, at);
  lifetime = life + 1;
  size_ = x;
  // Dark or bright, chosen first.
  const bool dark = RandMod(2) == 0;
  blendMode = dark ? BLEND_ALPHA : BLEND_ADD;
  const Colour4 black{0.0f, 0.0f, 0.0f, 1.0f};
  return MakePuff("obj/tex_eff006.bmt", 0, 359, dark ? static_cast<const float*>(black) : nullptr);
}

// ---- 1106, 1113 ------------------------------------------------------------------------

CEffect1106::CEffect1106() { blendMode = BLEND_ADD; }

HRESULT CEffect1106::MakeBurst(CManageD3D* environment, int ownerKey, const float* followed, const float* direction,
                               int life, float x, const char* file, float pitch, const Colour4& colour, int blend) {
  if (!followed) return E_POINTER;
  Begin(environment, ownerKey, followed);
  lifetime = life;
  followed_ = followed;
  // For example, x 2 with a draw of 110 gives size 2.2.
  size_ = static_cast<float>(RandRange(100, 124)) * x * 0.01f;
  const D3DXVECTOR3 d = VectorOrZero(direction);
  // The roll adds a random 0 to 359 degrees to the direction's z, and the burst's pitch is added
  // to its x.
  const float roll = d.z + static_cast<float>(RandMod(360));
  mesh_ = MakeMesh("mesh", Mesh(file).Rotation(d.x + pitch, d.y, roll).Colour(colour).Blend(blend).Scale(size_));
  return Created();
}

HRESULT CEffect1106::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* direction,
                            int life, float x) {
  return MakeBurst(environment, ownerKey, followed, direction, life, x, "obj/mod_eff003.nmd", 0.0f,
                   Colour4{1.0f, 0.6f, 0.4f, 1.0f}, BLEND_ADD);
}

void CEffect1106::Fade(float t) {
  // The alpha is set only when FallEdge returns a value; otherwise the mesh keeps its alpha.
  if (auto alpha = FallEdge(t, 0.75f, 4.0f)) mesh_->SetAlpha(*alpha);
}

HRESULT CEffect1106::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  Fade(t);
  // As t goes from 0 to 1, the v scroll moves from 0.25 to -0.25 and x and y shrink to half; with
  // size 2 at t 0.5, x and y are 1.5 and z is 2 x 0.325 = 0.65 under 1106's Depth.
  const float c = 0.5f * t;
  Scroll(mesh_, 0.0f, 0.25f - c);
  SetScaleXYZ(mesh_, (1.0f - c) * size_, (1.0f - c) * size_, size_ * Depth(t));
  SetPosition(mesh_, PointOf(followed_));
  UpdateParts();
  return 0;
}

HRESULT CEffect1106::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(mesh_).PartResult(); }

CEffect1113::CEffect1113() { blendMode = BLEND_ALPHA; }

HRESULT CEffect1113::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* direction,
                            int life, float x) {
  return MakeBurst(environment, ownerKey, followed, direction, life, x, "obj/mod_eff007.nmd", -45.0f,
                   Colour4{0.0f, 0.0f, 0.0f, 1.0f}, BLEND_ALPHA);
}

void CEffect1113::Fade(float t) {
  if (auto alpha = FallEdge(t, 0.8f, 5.0f)) mesh_->SetAlpha(*alpha);
}

// ---- 1112 ------------------------------------------------------------------------------

CEffect1112::CEffect1112() { blendMode = BLEND_ALPHA; }

HRESULT CEffect1112::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, float x,
                            const float* colour) {
  if (!followed) return E_POINTER;
  Begin(environment, ownerKey, followed);
  lifetime = life;
  followed_ = followed;
  // The factor is 1.3 to 1.75; x -2 with a draw of 4 gives -3, so the mesh stays put at base 3.
  float size = (static_cast<float>(RandMod(10)) * 0.05f + 1.3f) * x;
  // A negative x asks for a mesh that stays where it was made.
  following_ = size > 0.0f;
  if (!following_) size = -size;
  base_ = size;
  growth_ = 0.0f;
  // Without detail this returns before Created and with mesh_ null; Update and Draw check
  // DetailLive(mesh_) before touching it.
  if (!g_effectDetail) return 0;
  const float pitch = static_cast<float>(RandRange(-45, 44));
  const float yaw = static_cast<float>(RandMod(360));
  Colour4 c;
  if (colour) {
    c = ColourOrWhite(colour);
  } else {
    // With no colour given, a coin flip picks black or a warm white.
    c = RandMod(2) == 0 ? Colour4{0.0f, 0.0f, 0.0f, 1.0f} : Colour4{1.0f, 0.9f, 0.8f, 1.0f};
  }
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff005.nmd").Rotation(pitch, yaw, 0.0f).Scale(size).Colour(c));
  return Created();
}

HRESULT CEffect1112::Update() {
  if (int done = Step()) return done;
  if (!DetailLive(mesh_)) return 0;
  const float t = TimeFraction(*this);
  // A mesh that does not follow keeps the position Begin gave it.
  if (following_) SetPosition(mesh_, PointOf(followed_));
  if (auto alpha = Edges(t, 0.25f, 4.0f, 0.8f, 5.0f)) mesh_->SetAlpha(*alpha);
  mesh_->SetScale(growth_ * static_cast<float>(frame) + base_);
  // u scrolls from 0.5 to 1 over the life.
  Scroll(mesh_, (t + 1.0f) / 2.0f, 0.0f);
  UpdateParts();
  return 0;
}

HRESULT CEffect1112::Draw() {
  if (!DetailLive(mesh_)) return 0;
  return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(mesh_).Result();
}

HRESULT CEffect1112::SetValue(std::int32_t value) {
  const float v = BitsFloat(value);
  // This matches 1101's SetValue: from growth 0, the size carries on from its value at the current
  // frame.
  growth_ = 2.0f * v;
  base_ -= 2.0f * v * static_cast<float>(frame);
  return 0;
}

}  // namespace vq4
