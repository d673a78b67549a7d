/*
 * Builds the set 23 effects. 2301 to 2303 each build one mesh or plane in Create and animate it in
 * Draw. 2304 and 2305 only set turn_ and a random jitter, then hand off to set 22's MakeSparks and
 * MakeOpacityMesh. 2301 renders its one mesh three times per frame, switching blend, pass, colour
 * and position between renders, so the order of state changes in its Draw matters.
 */
#include "virelquand/effect/set23/effect_set23.h"

namespace vq3 {

CEffect2301::CEffect2301() {
  lifetime = 0;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect2301::Create(CManageD3D* environment, int ownerKey, const float* followed, const float*, int life,
                            int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  lifetime = life;
  spin_ = -static_cast<float>(size);
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff244.nmd"));
  return Created();
}

HRESULT CEffect2301::Draw() {
  // A fade over the last 20 frames.
  const long long left = static_cast<long long>(lifetime) - frame;
  // With 10 frames left, x is 0.5; from 20 frames left upward, x stays 1.
  const float x = left < 20 ? static_cast<float>(left) * 0.05f : 1.0f;
  DrawOrder draw(*this);
  draw.ZTest(1);
  // The glow, where the body stood on the last frame.
  mesh_->SetScale(1.5f);
  SetColour(mesh_, 1.0f, 1.0f, 1.0f, 0.5f * x);
  draw.Blend(BLEND_ADD).Pass(BLEND_ADD).Render(mesh_);
  const D3DXVECTOR3 at = followed_.Read();
  SetPosition(mesh_, at);
  SetRotation(mesh_, 0.0f, 24.0f * spin_ * static_cast<float>(frame), -90.0f);
  // Scale goes back to 1 and alpha to x for the body, but the colour stays white from the glow's
  // SetColour.
  mesh_->SetScale(1.0f);
  mesh_->SetAlpha(x);
  draw.Blend(BLEND_ALPHA).Pass(BLEND_ALPHA).Render(mesh_);
  // The shadow keeps the body's rotation and scale, with y set to 0. It is drawn black at 0.8 x in
  // the alpha blend and pass left by the previous render.
  SetPosition(mesh_, D3DXVECTOR3(at.x, 0.0f, at.z));
  SetColour(mesh_, 0.0f, 0.0f, 0.0f, 0.8f * x);
  draw.Render(mesh_);
  // Restores the body's position so that the next frame's glow, drawn before any SetPosition,
  // appears at the body rather than on the ground.
  SetPosition(mesh_, at);
  return draw.Result();
}

CEffect2302::CEffect2302() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect2302::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  mesh_ = MakeMesh("mesh",
                   Mesh("obj/mod_eff245.nmd").Rotation(RequiredVector(rotation)).Scale(static_cast<float>(size)));
  return Created();
}

HRESULT CEffect2302::Draw() {
  const float t = Time();
  // Alpha is left as built until t = 0.25, where 1.25 - t gives 1; it then falls to 0.25 at t = 1.
  if (t > 0.25f) mesh_->SetAlpha(1.25f - t);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(mesh_);
  return draw.PartResult();
}

CEffect2303::CEffect2303() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect2303::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  // Turns the stroke 90 degrees more about x than the given rotation.
  const D3DXVECTOR3 turn = RequiredVector(rotation) + D3DXVECTOR3(90, 0, 0);
  stroke_ = MakePlane("stroke", FlatQuad("obj/tex_eff243.bmt", turn).Scale(size_));
  return Created();
}

HRESULT CEffect2303::Draw() {
  const float t = Time();
  // When Edges gives no value, the stroke keeps its previous alpha.
  if (auto a = Edges(t, 0.25f, 4.0f, 0.75f, 4.0f)) stroke_->SetAlpha(*a);
  // Only the last extent grows, as 5 t size: size 4 at t = 0.2 gives 4.
  SetExtent(stroke_, size_, 0.0f, size_, 5.0f * t * size_);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(stroke_);
  return draw.PartResult();
}

HRESULT CEffect2304::Create(CManageD3D* environment, int ownerKey, const float* at, const float*, int life, int size,
                            const float* colour) {
  BeginRequired(environment, ownerKey, at);
  // x is 90 plus a tilt of RandMod(60) - 30, and y is a random turn. The vertical jitter moves the
  // position before MakeSparks builds the plane.
  turn_.x = 90.0f + static_cast<float>(RandMod(60) - 30);
  turn_.y = static_cast<float>(RandMod(360));
  position.y += static_cast<float>(RandMod(15) - 7);
  return MakeSparks(life, size, colour);
}

HRESULT CEffect2305::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* turn, int life,
                            int size, const float* colour) {
  BeginRequired(environment, ownerKey, followed);
  // Same as 2204 but without the random y turn, so the given heading about y is kept.
  turn_ = RequiredVector(turn);
  turn_.x += static_cast<float>(RandMod(20) - 10);
  turn_.z += static_cast<float>(RandMod(20) - 10);
  return MakeOpacityMesh(followed, life, size, colour);
}

}  // namespace vq3
