/*
 * Builds the hit sprays: each Create calls Begin, fills its planes from Billboard descriptions and
 * ends with Created, and each Draw sets alpha, scale or extent from the frame and renders through
 * a DrawOrder. The blood drops share CBloodDrop's Scatter and DropRed. CEffect0121 keeps
 * CEffect0120's Draw, so it differs only in reach, lifetime, quarter and angle.
 */
#include "virelquand/effect/system/effect_sprays.h"

namespace vq3 {

namespace {

const char kDrops[] = "obj/tex_sys36.bmt";

}  // namespace

CEffect0118::CEffect0118() {
  lifetime = 30;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0118::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  spark_ = MakePlane("spark", Billboard("obj/tex_eff065.bmt").Uv(QuarterCell(0, 0)).Angle(static_cast<float>(RandMod(360))));
  // With RandMod(5) giving 0 to 4, the ray is 0.25 to 0.45 wide against a length of 1.
  const float width = static_cast<float>(5 + RandMod(5)) * 0.05f;
  ray_ = MakePlane("ray", Billboard("obj/tex_sys13.bmt").Colour(1, 0.75f, 0.5f, 1).Size(width, 1).Angle(static_cast<float>(RandMod(360))));
  return Created();
}

HRESULT CEffect0118::Draw() {
  DrawOrder draw(*this);
  // The spark lives 15 frames: its scale runs from 20 at frame 0 to about 57 at frame 14.
  if (frame < 15) {
    const float s = static_cast<float>(frame) / 15.0f;
    // When FallEdge gives no value, the spark keeps the alpha it already had.
    if (auto a = FallEdge(s, 0.666f, 3.0f)) spark_->SetAlpha(*a);
    spark_->SetScale((s + 0.5f) * 40.0f);
    draw.Render(spark_);
  }
  if (frame < 20) {
    const float s = static_cast<float>(frame) * 0.05f;
    ray_->SetAlpha(Fade(s, 0.5f, 2.0f));
    ray_->SetScale(80.0f * s);
    draw.Render(ray_);
  }
  return draw.Result();
}

CBloodDrop::CBloodDrop() {
  lifetime = 20;
  blendMode = BLEND_ALPHA;
}

// Called after Begin in each drop's Create; y is not moved.
void CBloodDrop::Scatter() {
  position.x += static_cast<float>(RandMod(3) - 1);
  position.z += static_cast<float>(RandMod(3) - 1);
}

float CBloodDrop::DropRed() { return 0.75f + static_cast<float>(RandMod(10)) * 0.01f; }

HRESULT CEffect0120::Create(CManageD3D* environment, int ownerKey, const float* at, int reach, int side) {
  Begin(environment, ownerKey, at);
  Scatter();
  // The reach is widened before 1 is added, so INT_MAX cannot overflow; a reach of 10 gives R from
  // 20 to 30.
  reach_ = static_cast<float>(20 + RandBelow(static_cast<long long>(reach) + 1));
  lifetime = 15 + RandMod(5);
  const float red = DropRed();
  // Side 0 gives 15 to 74; side 1 adds 180, so the drop leans the other way.
  const float angle = static_cast<float>(15 + RandMod(60)) + 180.0f * static_cast<float>(side);
  drop_ = MakePlane("drop", Billboard(kDrops).Colour(red, 0, 0, 1).Uv(0.5f, 0, 1, 0.5f).Angle(angle));
  return Created();
}

HRESULT CEffect0120::Draw() {
  const float t = Time();
  drop_->SetAlpha(Fade(t, 0.75f, 4.0f));
  // The drop grows from its centre towards one corner.
  SetExtent(drop_, 0, 0, t * reach_, t * reach_);
  return DrawOrder(*this).Render(drop_).Result();
}

HRESULT CEffect0121::Create(CManageD3D* environment, int ownerKey, const float* at, int reach, int side) {
  Begin(environment, ownerKey, at);
  Scatter();
  reach_ = static_cast<float>(15 + RandBelow(static_cast<long long>(reach) + 1));
  lifetime = 15 + RandMod(10);
  const float red = DropRed();
  PlaneDesc desc = Billboard(kDrops).Colour(red, 0, 0, 1);
  // Side 0 takes one quarter at 15 to 74; any other side takes another quarter at -105 to -164.
  if (side == 0)
    desc.Uv(QuarterCell(0, 0)).Angle(static_cast<float>(15 + RandMod(60)));
  else
    desc.Uv(QuarterCell(0, 1)).Angle(static_cast<float>(-105 - RandMod(60)));
  drop_ = MakePlane("drop", desc);
  return Created();
}

HRESULT CEffect0122::Create(CManageD3D* environment, int ownerKey, const float* at, int reach, int side) {
  Begin(environment, ownerKey, at);
  Scatter();
  // start_ keeps the scattered position, because Draw places the plane from it every frame.
  start_ = position;
  reach_ = static_cast<float>(RandBelow(static_cast<long long>(reach) + 5));
  lifetime = 20 + RandMod(10);
  const float red = DropRed();
  const float angle = static_cast<float>(RandMod(40) - 20) + 180.0f * static_cast<float>(side);
  drop_ = MakePlane("drop", Billboard(kDrops).Colour(red, 0, 0, 1).Uv(QuarterCell(1, 1)).Angle(angle));
  return Created();
}

HRESULT CEffect0122::Draw() {
  const float t = Time();
  drop_->SetAlpha(Fade(t, 0.5f, 2.0f));
  SetExtent(drop_, 0, 0, t * reach_ + 5.0f, t * reach_ + 5.0f);
  // The drop sinks 10 t squared below its start, 2.5 at t = 0.5, while its extent starts at 5.
  SetPosition(drop_, start_.x, start_.y - 10.0f * t * t, start_.z);
  return DrawOrder(*this).Render(drop_).Result();
}

}  // namespace vq3
