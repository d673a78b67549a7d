// The plane effects of set 18: 1801, 1802, 1804, 1805, 1807, 1809, 1810,
// 1813 and 1816.
#include "virelquand/effect/set18/effect_set18.h"

namespace vq3 {

CEffect1801::CEffect1801() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

// Begin comes first and takes the environment, owner key and position. The life, size and one
// RandMod(360) turn per axis are then stored. turn_ is kept so that Draw can render the disc from
// both sides at that same turn. The disc uses the top-left quarter of the sheet (uv 0,0 to
// 0.5,0.5).
HRESULT CEffect1801::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  turn_.z = static_cast<float>(RandMod(360));
  turn_.y = static_cast<float>(RandMod(360));
  turn_.x = static_cast<float>(RandMod(360));
  disc_ = MakePlane("disc", FlatQuad(kSet18Sheet, turn_).Uv(0, 0, 0.5f, 0.5f));
  return Created();
}

HRESULT CEffect1801::Draw() {
  const float p = Time();
  // Each helper yields a value only in its own band of p, so between the bands the alpha stays at
  // whatever was last written.
  if (auto a = RiseBelow(p, 0.25f, 4.0f)) disc_->SetAlpha(*a);
  if (auto a = FallEdge(p, 0.75f, 4.0f)) disc_->SetAlpha(*a);
  // Scale grows linearly from size_ at p = 0 by half of size_ per unit of p; for size 10 at p =
  // 0.5 it is 12.5.
  disc_->SetScale((0.5f * p + 1.0f) * size_);
  disc_->SetAngle(360.0f * p);
  return DrawOrder(*this).ZTest(1).RenderTwoSided(disc_, turn_).Result();
}

CEffect1802::CEffect1802() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1802::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  // The spark is a billboard from the lower-left quarter of the sheet (u 0 to 0.5, v 0.5 to 1).
  spark_ = MakePlane("spark", Billboard(kSet18Sheet).Uv(0, 0.5f, 0.5f, 1));
  return Created();
}

HRESULT CEffect1802::Draw() {
  const float p = Time();
  // g ramps in over p < 0.3 (3.33 x 0.3 is about 1), holds at 1, then ramps out after 0.7; p =
  // 0.15 and p = 0.85 both give about 0.5.
  const float g = p < 0.3f ? 3.33f * p : (p > 0.7f ? 3.33f * (1.0f - p) : 1.0f);
  // Red and blue stay at 1 while green and alpha follow g, so the spark is faint magenta at its
  // ends and white in its middle.
  SetColour(spark_, 1.0f, g, 1.0f, g);
  spark_->SetScale(size_ * (0.5f * p + 1.0f));
  spark_->SetAngle(360.0f * p);
  // Large sparks are drawn over everything.
  return DrawOrder(*this).ZTest(size_ < 20.0f ? 1 : 0).Render(spark_).Result();
}

CEffect1804::CEffect1804() : CColourFlashEffect({true, -180.0f}) {}

HRESULT CEffect1804::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size,
                            const float* turn, const float* colour) {
  // The given rotation with a quarter turn added on x is used for the picture quad; all the rest
  // is left to MakeFlash.
  const D3DXVECTOR3 lie = PointOrOrigin(turn) + D3DXVECTOR3(90, 0, 0);
  return MakeFlash(environment, ownerKey, at, life, size, colour, FlatQuad(kPicture, lie));
}

CEffect1810::CEffect1810() : CColourFlashEffect({false, -180.0f}) {}

HRESULT CEffect1810::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size,
                            const float* colour) {
  // Unlike 1804, the quad takes a fixed turn of 90 on x with Billboard(1), and no caller rotation.
  return MakeFlash(environment, ownerKey, at, life, size, colour, FlatQuad(kPicture, 90, 0, 0).Billboard(1));
}

CEffect1805::CEffect1805() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1805::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  const float m = static_cast<float>(size);
  // The column is a billboard from the right-hand quarter strip of the sheet (u 0.75 to 1, all of
  // v).
  column_ = MakePlane("column", Billboard(kSet18Sheet).Uv(0.75f, 0, 1, 1));
  // Height is (RandMod(10) + 10) times the size; for size 2 and a draw of 3 it is 26. The angle is
  // RandMod(30) - 15, so it is centred on zero.
  const float height = static_cast<float>(RandMod(10) + 10) * m;
  const float angle = static_cast<float>(RandMod(30) - 15);
  // Extent and angle are set once, here; Draw only changes the colour.
  if (column_) {
    SetExtent(column_, m, height, m, 0.0f);
    column_->SetAngle(angle);
  }
  return Created();
}

HRESULT CEffect1805::Draw() {
  const float p = Time();
  // g stays 1 up to p = 0.25, then falls as (1 - p) x 1.33: about 1.0 just after 0.25, 0.5 at p =
  // 0.625, 0 at p = 1.
  const float g = p <= 0.25f ? 1.0f : (1.0f - p) * 1.33f;
  // Red, green and alpha follow g while blue stays 1, so the column turns bluer as it fades.
  SetColour(column_, g, g, 1.0f, g);
  return DrawOrder(*this).ZTest(1).Render(column_).Result();
}

CEffect1807::CEffect1807() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1807::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size) {
  Begin(environment, ownerKey, followed);
  // The pointer is kept so that Draw reads the followed point again on every frame.
  followed_ = FollowedPoint(followed);
  lifetime = life;
  size_ = static_cast<float>(size);
  glow_ = MakePlane("glow", Billboard(kSet18Sheet).Uv(0.5f, 0, 0.75f, 0.25f));
  return Created();
}

HRESULT CEffect1807::Draw() {
  // The ramp is by frame and not by Time, so it does not depend on the life: 0.05 per frame, e.g.
  // 0.4 at frame 8, and 1 from frame 20 on.
  const float x = frame >= 20 ? 1.0f : 0.05f * static_cast<float>(frame);
  SetPosition(glow_, followed_.Read());
  SetColour(glow_, 1.0f, 0.3f, 0.0f, x);
  // A random step from RandMod(10) x 0.1 is added to x on every frame. At frame 20 with a draw of
  // 5, the scale is 1.5 x size_.
  glow_->SetScale((static_cast<float>(RandMod(10)) * 0.1f + x) * size_);
  DrawOrder draw(*this);
  // The same glow is rendered twice in one draw order.
  draw.ZTest(1).Render(glow_).Render(glow_);
  return draw.Result();
}

CEffect1809::CEffect1809() : CBeamFlashEffect({1.0f, 1.0f, 0.5f, 1.0f}) {}

CEffect1813::CEffect1813() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1813::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  // The ring uses its own texture on a quad turned 90 on x with Billboard(1).
  ring_ = MakePlane("ring", FlatQuad("obj/tex_eff147.bmt", 90, 0, 0).Billboard(1));
  return Created();
}

HRESULT CEffect1813::Draw() {
  const float p = Time();
  // The ring grows and fades in over the first quarter and shrinks and fades out over the last. In
  // between it keeps its first-quarter values: scale near 0.25 x size_, which matches the start of
  // the last quarter. At p = 0.2 the alpha is 0.8 and the scale 0.2 x size_.
  if (p <= 0.25f) {
    ring_->SetAlpha(4.0f * p);
    ring_->SetScale(p * size_);
  } else if (p > 0.75f) {
    ring_->SetAlpha(4.0f * (1.0f - p));
    ring_->SetScale((1.0f - p) * size_);
  }
  ring_->SetAngle(180.0f * p);
  // Unlike 1801, no z test is set for the ring.
  return DrawOrder(*this).Render(ring_).Result();
}

CEffect1816::CEffect1816() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1816::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  inner_ = MakePlane("A", Billboard("obj/tex_sys10.bmt"));
  outer_ = MakePlane("B", Billboard("obj/tex_sys13.bmt"));
  return Created();
}

HRESULT CEffect1816::Draw() {
  const float p = Time();
  // Both planes fade together over the second half.
  if (auto a = FallEdge(p, 0.5f, 2.0f)) {
    inner_->SetAlpha(*a);
    outer_->SetAlpha(*a);
  }
  // The inner plane is always half the outer one's scale; for size 8 at p = 0.5 they are 2 and 4.
  inner_->SetScale(0.5f * p * size_);
  outer_->SetScale(p * size_);
  DrawOrder draw(*this);
  draw.Render(inner_).Render(outer_);
  return draw.Result();
}

}  // namespace vq3
