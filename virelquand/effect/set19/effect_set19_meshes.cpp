// The mesh effects of set 19: 1901, 1902, 1904, 1905, 1906, 1912, 1917,
// 1919 and 1921.
#include <cmath>
#include <cstdlib>

#include "virelquand/effect/set19/effect_set19.h"

namespace vq3 {

// The blend is written on both paths. A negative size is negated as a long long, so INT_MIN still
// gives a positive magnitude. For example, -12 gives 12 with the darkening blend, and 5 gives 5
// with the additive one.
float Set19Size(int size, int* blend) {
  if (size < 0) {
    *blend = BLEND_DARKEN;
    return static_cast<float>(-static_cast<long long>(size));
  }
  *blend = BLEND_ADD;
  return static_cast<float>(size);
}

CEffect1901::CEffect1901() {
  lifetime = 0;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect1901::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int,
                            const float* colour) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  // The sum is formed as a long long before WideLifetime, so life + 1000 cannot overflow an int.
  lifetime = WideLifetime(static_cast<long long>(life) + 1000);
  body_ = MakeMesh("body", Mesh("obj/mod_eff161.nmd", VERTEXTYPE_V).Colour(colour));
  // The shadow is a 1.5-wide darkening quad turned 90 on x. When it is made, its texture index
  // becomes this effect's textureIndex.
  shadow_ = MakePlane("shadow", FlatQuad("obj/tex_sys10.bmt", 90, 0, 0).Size(1.5f, 1.5f).Blend(BLEND_DARKEN));
  if (shadow_) textureIndex = shadow_->GetTextureIndex();
  return Created();
}

HRESULT CEffect1901::Draw() {
  // Lives until its key is deleted.
  lifetime = WideLifetime(static_cast<long long>(frame) + 1000);
  const D3DXVECTOR3 at = followed_.Read();
  SetPosition(body_, at);
  // The body turns 6 degrees per frame and completes a full turn every 60 frames; frame 75 gives
  // 90.
  const float a = 6.0f * static_cast<float>(frame % 60);
  SetRotation(body_, 0.0f, a, a);
  // A short white pulse about every 31 frames.
  const float s = std::sin(0.1f * static_cast<float>(frame));
  // An even power keeps both halves of the sine positive and near zero away from the peaks; s =
  // 0.5 gives about 0.004. The fourth channel is 0.
  const float s8 = std::pow(s, 8.0f);
  const float pulse[4] = {s8, s8, s8, 0.0f};
  body_->SetAddColor(pulse);
  DrawOrder draw(*this);
  // The body writes and tests depth in the alpha pass. The shadow is then put at y 0 under the
  // followed point and drawn with depth writes off in the darkening blend.
  draw.ZWrite(1).ZTest(1).Blend(BLEND_ALPHA).Render(body_);
  SetPosition(shadow_, at.x, 0.0f, at.z);
  draw.ZWrite(0).Blend(BLEND_DARKEN).Render(shadow_);
  return draw.PartResult();
}

CEffect1902::CEffect1902() {
  lifetime = 0;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect1902::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  // Twenty frames are added to the life, widened in the same way as in 1901.
  lifetime = WideLifetime(static_cast<long long>(life) + 20);
  size_ = static_cast<float>(size);
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff162.nmd"));
  return Created();
}

HRESULT CEffect1902::Draw() {
  const float t = Time();
  // In the first quarter the alpha reaches only 0.375 and the scale goes from 1.3 to 1.55 x size_.
  // The last quarter starts at 1.55 x size_ and ends at 1.3, so the held middle is continuous.
  if (t <= 0.25f) {
    mesh_->SetAlpha(1.5f * t);
    mesh_->SetScale((t + 1.3f) * size_);
  } else if (t > 0.75f) {
    mesh_->SetAlpha(1.5f * (1.0f - t));
    mesh_->SetScale((2.3f - t) * size_);
  }
  // The mesh turns 5 degrees per frame about y.
  SetRotation(mesh_, 0.0f, 5.0f * frame, 0.0f);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(mesh_);
  return draw.PartResult();
}

CEffect1904::CEffect1904() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1904::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  D3DXVECTOR3 turn = PointOrOrigin(rotation);
  // The rotation's x and y are kept, but z is always 30.
  turn.z = 30.0f;
  // The mesh is scaled by a tenth of the size, so size 20 gives 2.
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff165.nmd").Rotation(turn).Scale(0.1f * static_cast<float>(size)));
  if (mesh_) mesh_->SetAlpha(0.5f);
  return Created();
}

HRESULT CEffect1904::Draw() {
  // s swings through both signs with a period of about 31 frames (2 pi / 0.2); alpha stays 1.
  const float s = std::sin(0.2f * static_cast<float>(frame));
  const float pulse[4] = {s, s, s, 1.0f};
  mesh_->SetAddColor(pulse);
  // The texture runs along v by -0.03 per frame.
  Scroll(mesh_, 0.0f, -0.03f * static_cast<float>(frame));
  DrawOrder draw(*this);
  draw.ZWrite(1).ZTest(1).Render(mesh_);
  return draw.PartResult();
}

CEffect1905::CEffect1905() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1905::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation,
                            int life, int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  lifetime = life;
  turn_ = PointOrOrigin(rotation);
  // The rotation's z is replaced by a random RandMod(360) draw.
  turn_.z = static_cast<float>(RandMod(360));
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff163.nmd").Rotation(turn_).Scale(0.1f * static_cast<float>(size)));
  if (mesh_) mesh_->SetAlpha(0.5f);
  return Created();
}

HRESULT CEffect1905::Draw() {
  Scroll(mesh_, 0.0f, -0.03f * static_cast<float>(frame));
  SetPosition(mesh_, followed_.Read());
  // Turns for 30 frames, then keeps its last angle.
  if (frame <= 30) SetRotation(mesh_, turn_.x, turn_.y + 15.0f * frame, turn_.z);
  DrawOrder draw(*this);
  draw.ZWrite(1).ZTest(1).Render(mesh_);
  return draw.PartResult();
}

CEffect1906::CEffect1906() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1906::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  // The mesh is placed at y 0 under the point where it was made, tinted green.
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff164.nmd").At(position.x, 0.0f, position.z).Colour(0.2f, 1, 0.2f, 1));
  return Created();
}

HRESULT CEffect1906::Draw() {
  const float t = Time();
  if (auto a = Edges(t, 0.2f, 3.0f, 0.8f, 3.0f)) mesh_->SetAlpha(*a);
  // The mesh rises 10 units over a unit of t; t = 0.5 puts it at 5.
  SetPosition(mesh_, D3DXVECTOR3(position.x, 10.0f * t, position.z));
  const float k = 0.1f * size_;
  // Height stretches to (8t + 1) times the width; for size 10, k is 1, so at t = 1 the mesh is 1
  // wide and 9 high.
  SetScale(mesh_, k, (8.0f * t + 1.0f) * k, k);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(mesh_);
  return draw.PartResult();
}

CPulseMesh19::CPulseMesh19() {
  // A lifetime of 10 holds only until MakePulse writes the caller's life.
  lifetime = 10;
  blendMode = BLEND_ADD;
}

HRESULT CPulseMesh19::MakePulse(int life, int size, bool tiltWhenLarge) {
  lifetime = life;
  size_ = Set19Size(size, &blendMode);
  D3DXVECTOR3 turn(0, 0, 0);
  // The followed variant is always turned at random. The tilted variant is turned only when its
  // magnitude is 9 or more; size -12 (magnitude 12) tilts, and size 5 stays unturned.
  bool turned = !tiltWhenLarge;
  if (tiltWhenLarge) {
    if (size_ >= 9.0f) {
      turn.z = static_cast<float>(RandMod(90) - 45);
      turn.x = static_cast<float>(RandMod(90) - 45);
      turned = true;
    }
  } else {
    turn.z = static_cast<float>(RandMod(360));
    turn.x = static_cast<float>(RandMod(360));
  }
  MeshDesc desc = Mesh("obj/mod_eff166.nmd");
  // Without a turn the descriptor's rotation is left as Mesh made it.
  if (turned) desc.Rotation(turn);
  mesh_ = MakeMesh("mesh", desc);
  return Created();
}

HRESULT CPulseMesh19::Draw() {
  // 1912 never sets followed_, so its mesh stays where it was made.
  if (followed_.Pointer()) SetPosition(mesh_, followed_.Read());
  const float t = Time();
  float e = 1.0f;
  // e is 5t in the first fifth, 5(1 - t) in the last fifth and 1 between. The scale goes from 0.5
  // x size_ up to 1.5 x size_; t = 0.1 gives e = 0.5 and a scale of 1.0 x size_.
  if (t < 0.2f) {
    e = 5.0f * t;
    mesh_->SetAlpha(e);
  } else if (t > 0.8f) {
    e = 5.0f * (1.0f - t);
    mesh_->SetAlpha(e);
  }
  mesh_->SetScale((e + 0.5f) * size_);
  // The texture runs along u by half a unit over a unit of t.
  Scroll(mesh_, 0.5f * t, 0.0f);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(mesh_);
  return draw.PartResult();
}

HRESULT CEffect1912::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  // 1912 uses Begin and not BeginRequired, and it never follows.
  Begin(environment, ownerKey, at);
  return MakePulse(life, size, true);
}

HRESULT CEffect1917::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  return MakePulse(life, size, false);
}

CEffect1919::CEffect1919() {
  lifetime = 10;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1919::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  // The mesh is scaled by the size itself, not by a tenth as in 1904 and 1905.
  MeshDesc desc = Mesh("obj/mod_eff166.nmd").Scale(static_cast<float>(size));
  // Without a rotation the mesh is not turned at all.
  if (rotation) desc.Rotation(PointOrOrigin(rotation) + D3DXVECTOR3(90, 0, 0));
  mesh_ = MakeMesh("mesh", desc);
  return Created();
}

HRESULT CEffect1919::Draw() {
  const float t = Time();
  if (auto a = RiseBelow(t, 0.2f, 5.0f)) mesh_->SetAlpha(*a);
  if (auto a = FallEdge(t, 0.8f, 5.0f)) mesh_->SetAlpha(*a);
  // The texture runs along u by 0.01 per frame.
  Scroll(mesh_, 0.01f * static_cast<float>(frame), 0.0f);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(mesh_);
  return draw.PartResult();
}

CEffect1921::CEffect1921() {
  lifetime = 10;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1921::Create(CManageD3D* environment, int ownerKey, const float* at, const float* turn, int life,
                            int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff167.nmd").Rotation(PointOrOrigin(turn)));
  return Created();
}

HRESULT CEffect1921::Draw() {
  const float t = Time();
  // For t below 0.2 the scale goes from 0.02 to 0.1 x size_; size 50 at t = 0.1 gives 3. After
  // that the last value is kept while only the alpha changes.
  if (t < 0.2f) {
    mesh_->SetAlpha(5.0f * t);
    mesh_->SetScale((4.0f * t + 0.2f) * 0.1f * size_);
  }
  if (auto a = FallEdge(t, 0.8f, 5.0f)) mesh_->SetAlpha(*a);
  // The texture runs along v by t.
  Scroll(mesh_, 0.0f, t);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(mesh_);
  return draw.PartResult();
}

}  // namespace vq3
