/*
 * Builds and animates the set-21 effects. Most Create methods start the effect at a point, copy
 * the life into lifetime, build one or two meshes or planes and return Created(); 2101 and 2104
 * pass their arguments to the base helpers MakeSolid and MakeFlash instead. Each Draw here reads
 * progress p from Time(), sets alpha, scale, rotation or scroll from it, and renders through a
 * DrawOrder whose Result or PartResult it returns. Random values drawn in Create stay fixed for
 * the life, while those drawn in Draw change every frame.
 */
#include "virelquand/effect/set21/effect_set21.h"

namespace vq3 {

HRESULT CEffect2101::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation,
                            int life, int) {
  // The last int is ignored, and unlike 2010 no quarter turn is added to the rotation.
  return MakeSolid(environment, ownerKey, followed, life,
                   Mesh("obj/mod_eff201.nmd", VERTEXTYPE_V_T).Rotation(RequiredVector(rotation)));
}

CEffect2102::CEffect2102() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect2102::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  // The pulse sits at the point's x and z, 0.3 x size below y 0. The ring lies flat at y 0 with a
  // scale of 2.5 x size.
  pulse_ = MakeMesh("pulse", Mesh("obj/mod_eff062.nmd").At(position.x, -0.3f * size_, position.z));
  ring_ = MakePlane("ring",
                    FlatQuad("obj/tex_eff064.bmt", 90, 0, 0).At(position.x, 0, position.z).Scale(2.5f * size_));
  return Created();
}

HRESULT CEffect2102::Draw() {
  const float p = Time();
  // Ring alpha rises to 1 at half life and falls back to 0.
  ring_->SetAlpha(p < 0.5f ? 2.0f * p : 2.0f * (1.0f - p));
  DrawOrder draw(*this);
  draw.Render(ring_);
  // Depth testing is switched on only after the ring has been rendered, so it applies to the
  // pulses.
  draw.ZTest(1);
  // Three pulses from frames 0, 6 and 12, each over 13 frames.
  const Stagger pulses{3, 6, 12};
  // A step of 1/12 takes d from 0 to 1 over each pulse's run.
  ForEachCopyStep(pulses, frame, 0.083333336f, [&](long long, float d) {
    pulse_->SetAlpha(Tri(d));
    const float k = 0.1f * size_;
    // Width and depth shrink from 0.2 to 0.1 x size while height grows from 0.3 to 1.5 x size (0.6
    // at d = 0.5). The pulse twists to -30 degrees about y.
    SetScale(pulse_, (2.0f - d) * k, (12.0f * d * d + 3.0f) * k, (2.0f - d) * k);
    SetRotation(pulse_, 0.0f, -30.0f * d, 0.0f);
    draw.Render(pulse_);
  });
  return draw.Result();
}

CEffect2103::CEffect2103() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect2103::Create(CManageD3D* environment, int ownerKey, const float* at, const float* turn, int life,
                            int size) {
  BeginRequired(environment, ownerKey, at);
  turn_ = PointOrOrigin(turn);
  // n x (75 to 124)%, truncated; then the size alike.
  lifetime = WideLifetime(static_cast<long long>(static_cast<double>(life) * (RandMod(50) + 75) * 0.01));
  // This is a separate draw, so size and life vary independently. For the life, 40 gives 30 to 49
  // frames, because 49.6 truncates to 49.
  size_ = static_cast<float>(size) * static_cast<float>(RandMod(50) + 75) * 0.01f;
  flame_ = MakeMesh("flame", Mesh("obj/mod_sys003.nmd").Colour(1, 0.5f, 0.2f, 1));
  return Created();
}

HRESULT CEffect2103::Draw() {
  const float p = Time();
  // Alpha changes only when a helper yields a value; if both yield, the fall, which is set second,
  // wins.
  if (auto a = RiseBelow(p, 0.25f, 4.0f)) flame_->SetAlpha(*a);
  if (auto a = FallEdge(p, 0.75f, 4.0f)) flame_->SetAlpha(*a);
  const float across = (0.5f * p + 1.0f) * size_;
  // The flame is 1 to 1.5 x size across and 1 to 3 x size tall.
  SetScale(flame_, across, (2.0f * p + 1.0f) * size_, across);
  // With z set, x spins 135 degrees over the life and y gets a quarter turn. With z at 0, the spin
  // moves to y and vector2's x and y are not used.
  if (turn_.z != 0.0f)
    SetRotation(flame_, 135.0f * p, turn_.y + 90.0f, turn_.z);
  else
    SetRotation(flame_, 0.0f, 135.0f * p, 0.0f);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(flame_);
  return draw.PartResult();
}

CEffect2104::CEffect2104() : CColourFlashEffect({true, 360.0f}) {}

HRESULT CEffect2104::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size,
                            const float* turn, const float* colour) {
  // vector2 gives the flat quad its tilt, and MakeFlash runs the flash itself.
  return MakeFlash(environment, ownerKey, at, life, size, colour, FlatQuad(kPicture, PointOrOrigin(turn)));
}

CEffect2105::CEffect2105() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect2105::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation,
                            const float* turn, int life, int size) {
  Begin(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  lifetime = life;
  // Size is scaled by 100 to 119 per thousand, so size 10 gives 1.0 to 1.19.
  size_ = static_cast<float>(RandMod(20) + 100) * static_cast<float>(size) * 0.001f;
  MeshDesc smoke = Mesh("obj/mod_eff063.nmd");
  // vector2 when given, else the vector, taken once.
  if (turn)
    smoke.Rotation(PointOrOrigin(turn));
  else if (rotation)
    smoke.Rotation(PointOrOrigin(rotation));
  smoke_ = MakeMesh("smoke", smoke);
  return Created();
}

HRESULT CEffect2105::Draw() {
  const float p = Time();
  SetPosition(smoke_, followed_.Read());
  // Alpha reaches 0.6 at p = 0.1 and keeps it through p = 0.6. Then 1.5 x (1 - p) starts from the
  // same 0.6 and falls to 0.
  if (p <= 0.1f)
    smoke_->SetAlpha(6.0f * p);
  else if (p > 0.6f)
    smoke_->SetAlpha(1.5f * (1.0f - p));
  // The texture scroll in v shrinks from 0.5 to 0.
  Scroll(smoke_, 0.0f, (1.0f - p) * 0.5f);
  const float e = (0.5f * p + 1.0f) * size_;
  // Stretched four times along z, while e grows from 1 to 1.5 x size.
  SetScale(smoke_, e, e, 4.0f * e);
  return DrawOrder(*this).ZTest(1).Render(smoke_).Result();
}

CEffect2106::CEffect2106() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect2106::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation,
                            const float* second, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  // The vector's y gets a quarter turn and its x is replaced by vector2's x; both pointers go
  // through RequiredVector.
  turn_ = RequiredVector(rotation);
  turn_.y += 90.0f;
  // Its x comes from vector2, which its callers always give.
  turn_.x = RequiredVector(second).x;
  blade_ = MakePlane("blade",
                     FlatQuad("obj/tex_eff104.bmt", turn_).Colour(1, 0.5f, 0.15f, 1).Uv(0, 0, 1, 0.5f));
  return Created();
}

HRESULT CEffect2106::Draw() {
  const float p = Time();
  // Alpha reaches 1 at p = 0.2, holds, and from p = 0.75 falls from 1 to 0.
  if (p <= 0.2f)
    blade_->SetAlpha(5.0f * p);
  else if (p >= 0.75f)
    blade_->SetAlpha(4.0f * (1.0f - p));
  // Thickness is 0.75 to 1.20 x size, drawn anew each frame; the length stays fixed at 5 x size.
  const float h = (static_cast<float>(RandMod(10)) * 0.05f + 0.75f) * size_;
  SetExtent(blade_, 0.0f, h, 5.0f * size_, h);
  // Passes turn_ together with its x and the negative of its x for the two sides.
  return DrawOrder(*this).RenderTwoSided(blade_, turn_, turn_.x, -turn_.x).Result();
}

CEffect2107::CEffect2107() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect2107::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size, const float* colour) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  // Size 10 gives a size_ of 1.
  size_ = 0.1f * static_cast<float>(size);
  D3DXVECTOR3 turn = RequiredVector(rotation);
  // Random turns: y by 0 to 359 degrees, and x and z each by -10 to 9 degrees.
  turn.y += static_cast<float>(RandMod(360));
  turn.x += static_cast<float>(RandMod(20) - 10);
  turn.z += static_cast<float>(RandMod(20) - 10);
  flame_ = MakeMesh("flame", Mesh("obj/mod_eff202.nmd").Colour(colour).Rotation(turn));
  return Created();
}

HRESULT CEffect2107::Draw() {
  const float p = Time();
  // Full alpha until p = 0.75, then it falls to 0.
  flame_->SetAlpha(p >= 0.75f ? 4.0f * (1.0f - p) : 1.0f);
  // The u scroll moves from -0.25 to -0.5.
  Scroll(flame_, -0.25f * p - 0.25f, 0.0f);
  // size_ is added, not multiplied: width goes from size_ to size_ + 0.5, while height grows from
  // 0 to size_.
  const float e = 0.5f * p + size_;
  SetScale(flame_, e, p * size_, e);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(flame_);
  return draw.PartResult();
}

}  // namespace vq3
