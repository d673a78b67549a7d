/*
 * Builds ten effects: puffs, meshes, flames, ground rings and a beam. CSet14Effect's constructor
 * gives a lifetime of 0 and additive blending. Each Create begins at a required point, sets the
 * lifetime and size, and builds planes or meshes. Draw derives alpha, scale, UV or position from
 * Time() or the frame and renders through DrawOrder. 1404 and 1405 time their parts against a
 * fixed 60-frame timeline instead of their lifetime.
 */
#include "virelquand/effect/set14/effect_set14.h"

namespace vq3 {

namespace {

// The 60-frame timeline of 1404 and 1405.
constexpr int kTimeline = 60;

}  // namespace

CSet14Effect::CSet14Effect() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1401::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  // (n + rand mod n) / 2, none for n = 0; ((2 rand) mod m + m) / 2, 1 for m = 0.
  lifetime = WideLifetime((static_cast<long long>(life) + RandBelowSettled(life)) / 2);
  if (size > 0)
    size_ = static_cast<float>((2LL * vq::Rand()) % size + size) * 0.5f;
  else if (size < 0)
    size_ = static_cast<float>(static_cast<long long>(RandBelow(size)) + size) * 0.5f;
  else
    size_ = 1.0f;
  puff_ = MakePlane("puff", Billboard("obj/tex_eff061.bmt").Angle(static_cast<float>(RandMod(46) - 23)));
  return Created();
}

HRESULT CEffect1401::Draw() {
  const float t = Time();
  // The puff rises size_ × t² above its start, so it speeds up. It fades in over the first tenth
  // and out over the second half, and grows from size_ to twice size_.
  SetPosition(puff_, position + D3DXVECTOR3(0.0f, size_ * t * t, 0.0f));
  if (t <= 0.1f) puff_->SetAlpha(10.0f * t);
  if (t > 0.5f) puff_->SetAlpha(2.0f * (1.0f - t));
  puff_->SetScale((1.0f + t) * size_);
  return DrawOrder(*this).ZTest(1).Render(puff_).Result();
}

HRESULT CEffect1402::Create(CManageD3D* environment, int ownerKey, const float* followed,
                            const float* followedRotation, int life, int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  if (!followedRotation) RequiredVector(nullptr);
  rotation_ = FollowedPoint(followedRotation);
  lifetime = life;
  // The scale is a random 80 to 99 percent of size. The rotation is read from the caller at
  // creation and again on every draw.
  const float scale = static_cast<float>(RandMod(20) + 80) * static_cast<float>(size) * 0.01f;
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff061.nmd").Rotation(rotation_.Read()).Scale(scale));
  return Created();
}

HRESULT CEffect1402::Draw() {
  const float t = Time();
  SetPosition(mesh_, followed_.Read());
  const D3DXVECTOR3 r = rotation_.Read();
  SetRotation(mesh_, r.x, r.y, r.z);
  if (auto a = Edges(t, 0.2f, 5.0f, 0.6f, 2.5f)) mesh_->SetAlpha(*a);
  Scroll(mesh_, 0.0f, 0.5f * t);
  return DrawOrder(*this).ZTest(1).Render(mesh_).Result();
}

HRESULT CEffect1403::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  lifetime = life;
  // Random 150 to 249 percent of size.
  size_ = static_cast<float>(RandMod(100) + 150) * static_cast<float>(size) * 0.01f;
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff062.nmd"));
  return Created();
}

HRESULT CEffect1403::Draw() {
  const float t = Time();
  SetPosition(mesh_, followed_.Read() + D3DXVECTOR3(0.0f, -5.0f, 0.0f));
  // The alpha peaks at 0.8 at t = 0.4; both branches give about 0.8 there. The height grows to 6
  // times size_ (5t³ + 1) while the width stays fixed.
  mesh_->SetAlpha(t <= 0.4f ? 2.0f * t : 1.333f * (1.0f - t));
  SetScale(mesh_, size_, (5.0f * t * t * t + 1.0f) * size_, size_);
  SetRotation(mesh_, 0.0f, -120.0f * t, 0.0f);
  return DrawOrder(*this).ZTest(1).Render(mesh_).Result();
}

HRESULT CEffect1404::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  flash_ = MakePlane("flash", Billboard("obj/tex_eff063.bmt"));
  glow_ = MakePlane("glow", Billboard("obj/tex_eff064.bmt"));
  return Created();
}

HRESULT CEffect1404::Draw() {
  DrawOrder draw(*this);
  // c runs on the 60-frame timeline whatever the lifetime is.
  const float c = static_cast<float>(frame) / kTimeline;
  glow_->SetAlpha(Tri(c));
  glow_->SetScale((c + 0.25f) * size_);
  draw.Render(glow_);
  // A second glow at double size, with g running from 0.04 to 0.96 over frames 26 to 49.
  if (frame > 25 && frame < 50) {
    const float g = static_cast<float>(frame - 25) * 0.04f;
    glow_->SetAlpha(Tri(g));
    glow_->SetScale(2.0f * size_ * (g + 0.25f));
    draw.Render(glow_);
  }
  // Four flashes start 10 frames apart. Each is turned 80 × i degrees and shrinks from 2.5 to 0.5
  // times size_.
  ForEachCopyStep(Stagger{4, 10, 20}, frame, 0.05f, [&](long long i, float g) {
    flash_->SetAlpha(Tri(g));
    flash_->SetScale(2.0f * size_ * (1.25f - g));
    flash_->SetAngle(80.0f * static_cast<float>(i));
    draw.Render(flash_);
  });
  return draw.Result();
}

HRESULT CEffect1405::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  // Pinned to the ground; the caller's height is dropped.
  position.y = 0.0f;
  lifetime = life;
  ring_ = MakeMesh("ring", Mesh("obj/mod_eff062.nmd"));
  glow_ = MakePlane("glow", FlatQuad("obj/tex_eff064.bmt", 90, 0, 0).Scale(2.0f * static_cast<float>(size)));
  return Created();
}

HRESULT CEffect1405::Draw() {
  DrawOrder draw(*this);
  glow_->SetAlpha(Tri(static_cast<float>(frame) / kTimeline));
  draw.Render(glow_);
  draw.ZTest(1);
  // Four rings start 10 frames apart. Each narrows from 4 to 2 in width and rises from 4 to 14 in
  // height.
  ForEachCopy(Stagger{4, 10, 30}, frame, [&](long long, float g) {
    ring_->SetAlpha(Tri(g));
    SetScale(ring_, (2.0f - g) * 2.0f, 10.0f * g * g + 4.0f, (2.0f - g) * 2.0f);
    SetRotation(ring_, 0.0f, -120.0f * g, 0.0f);
    draw.Render(ring_);
  });
  return draw.Result();
}

HRESULT CEffect1406::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  lifetime = life;
  size_ = static_cast<float>(size);
  flame_ = MakePlane("flame", Billboard("obj/tex_eff065.bmt"));
  return Created();
}

HRESULT CEffect1406::Draw() {
  const float t = Time();
  const D3DXVECTOR3 at = followed_.Read();
  // The flame stands 1 unit up, below the followed point.
  SetPosition(flame_, at.x, 1.0f, at.z);
  if (auto a = FallEdge(t, 0.75f, 4.0f)) flame_->SetAlpha(*a);
  // frame % 4 picks a quarter column in the lower half of the texture; frame 6 gives u 0.5 to
  // 0.75.
  const float g = 0.25f * static_cast<float>(frame % 4);
  SetUv(flame_, {g, 0.5f, g + 0.25f, 1.0f});
  // A new size every frame: the flame flickers.
  flame_->SetScale(static_cast<float>(10 + RandMod(10)) * (2.0f - t) * size_ * 0.2f);
  return DrawOrder(*this).ZTest(1).Render(flame_).Result();
}

HRESULT CEffect1407::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  position.y = 0.0f;
  lifetime = life;
  size_ = static_cast<float>(size);
  ring_ = MakeMesh("ring", Mesh("obj/mod_eff062.nmd"));
  ground_ = MakePlane("ground", FlatQuad("obj/tex_eff064.bmt", 90, 0, 0).Scale(8.0f * size_));
  // glow_ exists only when ExtraLayers() holds, so Draw checks it before use.
  if (ExtraLayers())
    glow_ = MakePlane("glow", FlatQuad("obj/tex_sys13.bmt", 90, 0, 0)
                                  .Colour(1, 0.75f, 0.5f, 1)
                                  .At(position + D3DXVECTOR3(0.0f, 7.0f, 0.0f)));
  return Created();
}

HRESULT CEffect1407::Draw() {
  const float t = Time();
  DrawOrder draw(*this);
  ground_->SetAlpha(Tri(t));
  draw.Render(ground_);
  draw.ZTest(1);
  const float k = 0.1f * size_;
  // Three rings start 5 frames apart. Each widens from 3k to 6k and rises from 5k to 20k, with k =
  // 0.1 size_.
  ForEachCopyStep(Stagger{3, 5, 20}, frame, 0.05f, [&](long long, float g) {
    ring_->SetAlpha(Tri(g));
    SetScale(ring_, (g + 1.0f) * 3.0f * k, (15.0f * g * g + 5.0f) * k, (g + 1.0f) * 3.0f * k);
    SetRotation(ring_, 0.0f, -120.0f * g, 0.0f);
    draw.Render(ring_);
  });
  if (glow_ && ExtraLayers() && frame < 20) {
    // The glow runs over the first 20 frames and fades after its half.
    const float c = 0.05f * static_cast<float>(frame);
    if (c > 0.5f) glow_->SetAlpha(2.0f * (1.0f - c));
    glow_->SetScale(10.0f * size_ * (c + 0.5f));
    draw.Render(glow_);
  }
  return draw.Result();
}

HRESULT CEffect1408::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation,
                            const float* turn, int life, int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  lifetime = life;
  size_ = static_cast<float>(RandMod(20) + 100) * static_cast<float>(size) * 0.01f;
  // A given turn takes the place of the required rotation.
  const D3DXVECTOR3 r = turn ? PointOrOrigin(turn) : RequiredVector(rotation);
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff063.nmd").Rotation(r));
  return Created();
}

HRESULT CEffect1408::Draw() {
  const float t = Time();
  SetPosition(mesh_, followed_.Read());
  // The texture scroll runs from 0.5 back to 0. The scale grows from size_ to 2.5 size_.
  if (auto a = Edges(t, 0.1f, 6.0f, 0.6f, 1.5f)) mesh_->SetAlpha(*a);
  Scroll(mesh_, 0.0f, 0.5f * (1.0f - t));
  mesh_->SetScale((1.5f * t + 1.0f) * size_);
  return DrawOrder(*this).ZTest(1).Render(mesh_).Result();
}

CEffect1409::CEffect1409() : CBeamFlashEffect({1, 0.7f, 0.3f, 1}) {}

HRESULT CEffect1410::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation,
                            int life, int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  lifetime = life;
  size_ = static_cast<float>(size);
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff064.nmd").Rotation(RequiredVector(rotation)));
  return Created();
}

HRESULT CEffect1410::Draw() {
  const float t = Time();
  SetPosition(mesh_, followed_.Read());
  if (t <= 0.2f) {
    mesh_->SetAlpha(5.0f * t);
    // The scale is set only in the first fifth, reaching 0.1 size_ at t = 0.2, and keeps that
    // value after.
    mesh_->SetScale(0.5f * t * size_);
  }
  if (t > 0.8f) mesh_->SetAlpha(5.0f * (1.0f - t));
  Scroll(mesh_, 0.0f, 3.0f * t);
  return DrawOrder(*this).ZTest(1).Render(mesh_).Result();
}

}  // namespace vq3
