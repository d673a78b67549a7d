/*
 * Builds the set 22 effects on shared bases: each numbered Create calls BeginRequired, sets its
 * own fields, then hands off to its base's Make step, which stores the life, builds one mesh or
 * plane and returns Created(). Each Draw reads Time() or frame, sets alpha, scale, rotation, uv or
 * position on that one object and renders it through a DrawOrder. CCycleMesh and COpacityMesh hold
 * a float pointer that SetTarget stores after creation, so Draw sees whatever the caller last
 * wrote there. Flags set in constructors (stretches_, takesTarget_) choose the 2201 branches of
 * the shared CCycleMesh code.
 */
#include "virelquand/effect/set22/effect_set22.h"

#include "virelquand/engine/base/vector_helpers.h"

namespace vq3 {

CCycleMesh::CCycleMesh() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CCycleMesh::MakeCycle(int life, int size, const float* turn, bool randomTurn) {
  lifetime = life;
  size_ = static_cast<float>(size);
  if (randomTurn) {
    // The z, y, x order fixes which RandMod draw lands on which axis; reordering changes the turns
    // a given random sequence produces.
    turn_.z = static_cast<float>(RandMod(360));
    turn_.y = static_cast<float>(RandMod(360));
    turn_.x = static_cast<float>(RandMod(360));
  } else {
    turn_ = RequiredVector(turn);
  }
  const float m = size_;
  // Non-stretching meshes keep this build scale (m, 2m, m); stretching ones replace it in every
  // Draw with a y of (2t + 1)m, which equals this 2m only at t = 0.5.
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_sys003.nmd").Rotation(turn_).Scale(m, 2.0f * m, m));
  return Created();
}

HRESULT CCycleMesh::Draw() {
  const float t = Time();
  const Colour4 c = ColourCycleB(t);
  float alpha;
  if (stretches_) {
    const float v = opacity_ ? *opacity_ : 1.0f;
    // Ramps up to half the caller's value: at t = 0.1 alpha is 0.25 v, it holds 0.5 v from 0.2 to
    // 0.8, then falls by 2.5 v per unit of t to 0 at t = 1. With no target, v is 1.
    alpha = t < 0.2f ? 2.5f * t * v : (t < 0.8f ? 0.5f * v : (0.5f - (t - 0.8f) * 2.5f) * v);
    SetScale(mesh_, size_, (2.0f * t + 1.0f) * size_, size_);
  } else {
    // Full opacity between t = 0.2 and 0.8, with linear ramps on each side: t = 0.9 gives 1 - 5 ×
    // 0.1 = 0.5.
    alpha = t < 0.2f ? 5.0f * t : (t < 0.8f ? 1.0f : 1.0f - 5.0f * (t - 0.8f));
  }
  SetColour(mesh_, c.r, c.g, c.b, alpha);
  // x and y each gain 90 degrees per unit of t, while z stays at its base turn.
  SetRotation(mesh_, turn_.x + 90.0f * t, turn_.y + 90.0f * t, turn_.z);
  // Only a non-null followed point moves the mesh; otherwise no SetPosition happens here.
  if (followed_.Pointer()) SetPosition(mesh_, followed_.Read());
  DrawOrder draw(*this);
  draw.ZTest(1).Render(mesh_);
  return draw.PartResult();
}

HRESULT CCycleMesh::SetTarget(void* pointer) {
  // A null pointer, or a class without takesTarget_, leaves opacity_ as it was. The pointer itself
  // is stored, so Draw reads the caller's current value each frame.
  if (takesTarget_ && pointer) opacity_ = static_cast<const float*>(pointer);
  return 0;
}

CEffect2201::CEffect2201() {
  stretches_ = true;
  takesTarget_ = true;
}

HRESULT CEffect2201::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* turn, int life,
                            int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  // 2201 passes its turn through, so MakeCycle uses RequiredVector(turn) instead of random angles.
  return MakeCycle(life, size, turn, false);
}

HRESULT CEffect2202::Create(CManageD3D* environment, int ownerKey, const float* followed, const float*, int life,
                            int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  return MakeCycle(life, size, nullptr, true);
}

HRESULT CEffect2205::Create(CManageD3D* environment, int ownerKey, const float* at, const float*, int life,
                            int size) {
  BeginRequired(environment, ownerKey, at);
  // followed_ is left at its default here, so Draw never repositions a 2205 mesh.
  return MakeCycle(life, size, nullptr, true);
}

CCrossedSparks::CCrossedSparks() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CCrossedSparks::MakeSparks(int life, int size, const float* colour) {
  lifetime = life;
  spark_ = MakePlane("spark", FlatQuad("obj/tex_eff221.bmt", turn_)
                                  .Colour(colour)
                                  .Uv(QuarterCell(0, 0))
                                  .Scale(static_cast<float>(size)));
  return Created();
}

HRESULT CCrossedSparks::Draw() {
  const float t = Time();
  // Cells A, B and C: the top two quarters, then the bottom left one.
  static const vq::UvRect kCells[3] = {QuarterCell(0, 0), QuarterCell(1, 0), QuarterCell(0, 1)};
  DrawOrder draw(*this);
  draw.ZTest(1);
  // side draws one face: it sets the plane's rotation, then renders one cell or crossfades two.
  // order maps steps 0 to 2 onto cells, so kBack plays them in reverse. At t = 0.4, s = 0.6, so
  // step 0 shows at 0.4 and step 1 at 0.6.
  auto side = [&](const D3DXVECTOR3& turn, const int (&order)[3]) {
    SetRotation(spark_, turn);
    auto show = [&](int cell, float alpha) {
      // The single plane is retargeted before each render, so uv and alpha must be set before
      // every Render call.
      SetUv(spark_, kCells[order[cell]]);
      spark_->SetAlpha(alpha);
      draw.Render(spark_);
    };
    if (t < 0.25f) {
      show(0, 4.0f * t);
    } else if (t < 0.5f) {
      const float s = 4.0f * (t - 0.25f);
      show(0, 1.0f - s);
      show(1, s);
    } else if (t < 0.75f) {
      const float s = 4.0f * (t - 0.5f);
      show(1, 1.0f - s);
      show(2, s);
    } else {
      show(2, 1.0f - 4.0f * (t - 0.75f));
    }
  };
  static const int kFront[3] = {0, 1, 2};
  static const int kBack[3] = {2, 1, 0};
  side(turn_, kFront);
  // The extra 180 degrees on x flips the same plane so that it shows its back.
  side(turn_ + D3DXVECTOR3(180.0f, 0.0f, 0.0f), kBack);
  return draw.PartResult();
}

HRESULT CEffect2203::Create(CManageD3D* environment, int ownerKey, const float* at, const float* turn, int life,
                            int size, const float* colour) {
  BeginRequired(environment, ownerKey, at);
  // turn_ must be set before MakeSparks, which reads it to build the plane.
  turn_ = PointOrOrigin(turn);
  return MakeSparks(life, size, colour);
}

COpacityMesh::COpacityMesh() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT COpacityMesh::MakeOpacityMesh(const float* followed, int life, int size, const float* colour) {
  followed_ = FollowedPoint(followed);
  lifetime = life;
  // Stored at a tenth: size 30 gives a size_ of 3, which is the width at t = 0 in Draw.
  size_ = 0.1f * static_cast<float>(size);
  // turn_ is read here, so derived Creates set it before calling this.
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff221.nmd").Colour(colour).Rotation(turn_));
  return Created();
}

HRESULT COpacityMesh::Draw() {
  const float t = Time();
  const float v = *source_;
  // Holds 0.75 v until t = 0.75, then 3 v (1 - t), which meets 0.75 v at that point and reaches 0
  // at t = 1.
  mesh_->SetAlpha(t < 0.75f ? 0.75f * v : 3.0f * v * (1.0f - t));
  Scroll(mesh_, -0.25f * t - 0.25f, 0.0f);
  // Width grows by 0.5 per unit of t from size_, and height from 0: with size_ 3 at t = 0.5 the
  // scale is (3.25, 1.5, 3.25).
  SetScale(mesh_, 0.5f * t + size_, t * size_, 0.5f * t + size_);
  SetPosition(mesh_, followed_.Read());
  DrawOrder draw(*this);
  draw.ZTest(1).Render(mesh_);
  return draw.PartResult();
}

HRESULT COpacityMesh::SetTarget(void* pointer) {
  if (pointer) source_ = static_cast<const float*>(pointer);
  return 0;
}

HRESULT CEffect2204::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* turn, int life,
                            int size, const float* colour) {
  BeginRequired(environment, ownerKey, followed);
  turn_ = RequiredVector(turn);
  // y gets a random whole turn added to the given one, while x and z get a small tilt of
  // RandMod(20) - 10 degrees.
  turn_.y += static_cast<float>(RandMod(360));
  turn_.x += static_cast<float>(RandMod(20) - 10);
  turn_.z += static_cast<float>(RandMod(20) - 10);
  return MakeOpacityMesh(followed, life, size, colour);
}

CEffect2206::CEffect2206() {
  lifetime = 0;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect2206::Create(CManageD3D* environment, int ownerKey, const float* at, const float*, int life,
                            int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  position.y += static_cast<float>(RandMod(13) - 6);
  turn_.y = static_cast<float>(RandMod(360));
  turn_.x = static_cast<float>(RandMod(60) - 30);
  // A little to the side, turned by the heading.
  const D3DXVECTOR3 side(2.5f, 0.0f, 0.0f), heading(0.0f, turn_.y, 0.0f);
  D3DXVECTOR3 offset;
  // Only the heading about y turns the 2.5 sideways step, so the x tilt does not lift the offset.
  RotateVector(&offset, &side, &heading);
  position += offset;
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff222.nmd").Scale(static_cast<float>(size)).Rotation(turn_));
  return Created();
}

HRESULT CEffect2206::Draw() {
  // Fades in over the first 20 frames (frame 10 gives 0.5) and out over the last 20; in between,
  // alpha keeps its last value. If lifetime is under 40, the fade-in branch is tested first and
  // wins where the two overlap.
  if (frame <= 20)
    mesh_->SetAlpha(0.05f * static_cast<float>(frame));
  else if (static_cast<long long>(frame) + 20 >= lifetime)
    mesh_->SetAlpha(0.05f * static_cast<float>(static_cast<long long>(lifetime) - frame));
  // z spins 6 degrees a frame, which is one full turn every 60 frames.
  turn_.z = 6.0f * frame;
  SetRotation(mesh_, turn_.x, turn_.y, turn_.z);
  Scroll(mesh_, 0.0f, 0.4f * static_cast<float>(frame));
  DrawOrder draw(*this);
  draw.ZTest(1).Render(mesh_);
  return draw.PartResult();
}

}  // namespace vq3
