// The plane effects of set 19: 1903, 1907, 1908, 1909, 1910, 1911, 1913,
// 1914, 1915, 1916, 1918, 1920 and 1922.
#include <cmath>

#include "virelquand/effect/set19/effect_set19.h"

namespace vq3 {

namespace {

// This is degrees per radian (180 / pi).
constexpr float kDegrees = 57.29577951f;
constexpr const char* kSheet = "obj/tex_eff168.bmt";
constexpr const char* kColumn = "obj/tex_eff165.bmt";

// The flickering width factor of the columns and streaks: 6 to 9 by frame.
float Flicker(int frame) { return static_cast<float>(frame % 4 + 6); }

}  // namespace

CEffect1903::CEffect1903() {
  // The life is fixed at 15, since this Create takes no life.
  lifetime = 15;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1903::Create(CManageD3D* environment, int ownerKey, const float* at, int size, const float* colour) {
  Begin(environment, ownerKey, at);
  size_ = static_cast<float>(size);
  // The flare is the top-left quarter of the sys04 texture, tinted by the colour.
  flare_ = MakePlane("flare", Billboard("obj/tex_sys04.bmt").Colour(colour).Uv(0, 0, 0.5f, 0.5f));
  return Created();
}

HRESULT CEffect1903::Draw() {
  const float t = Time();
  if (auto a = FallEdge(t, 0.5f, 2.0f)) flare_->SetAlpha(*a);
  // The scale grows from 0.2 to 1.2 x size_ over a unit of t.
  flare_->SetScale((t + 0.2f) * size_);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(flare_);
  return draw.PartResult();
}

CEffect1907::CEffect1907() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1907::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  // Plane A uses the whole texture. Plane B uses u 0.25 to 1, and the same cut is used by 1908's
  // flare.
  column_ = MakePlane("A", Billboard(kColumn));
  flare_ = MakePlane("B", Billboard(kColumn).Uv(0.25f, 0, 1, 1));
  return Created();
}

HRESULT CEffect1907::Draw() {
  const float t = Time();
  if (auto a = FallEdge(t, 0.75f, 4.0f)) {
    column_->SetAlpha(*a);
    flare_->SetAlpha(*a);
  }
  // For size 10 at frame 5, Flicker gives 7, so w is 7.
  const float w = Flicker(frame) * 0.1f * size_;
  // The column is always 180 high; only its width flickers.
  SetExtent(column_, w, 180.0f, w, 0.0f);
  // Plane A takes the left quarter in u, and its v end steps through 1.5 to 2.25 with the frame.
  SetUv(column_, {0.0f, 0.0f, 0.25f, Flicker(frame) * 0.25f});
  flare_->SetScale(4.0f * w);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(column_).Render(flare_);
  return draw.PartResult();
}

CEffect1908::CEffect1908() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1908::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  lifetime = life;
  size_ = static_cast<float>(size);
  // The anchor is read once from where the effect was made and pinned to height 12.
  anchor_ = D3DXVECTOR3(position.x, 12.0f, position.z);
  beam_ = MakePlane("A", Billboard(kColumn).Billboard(0));
  flare_ = MakePlane("B", Billboard(kColumn).Uv(0.25f, 0, 1, 1));
  return Created();
}

HRESULT CEffect1908::Draw() {
  const float t = Time();
  D3DXVECTOR3 now = followed_.Read();
  // The followed point is pinned to y 1, whatever its real height.
  now.y = 1.0f;
  SetPosition(beam_, now);
  SetPosition(flare_, now);
  if (auto a = FallEdge(t, 0.75f, 4.0f)) {
    beam_->SetAlpha(*a);
    flare_->SetAlpha(*a);
  }
  SetUv(beam_, {0.0f, 0.0f, 0.25f, Flicker(frame) * 0.25f});
  const float w = Flicker(frame) * size_ * 0.1f;
  const D3DXVECTOR3 d = anchor_ - now;
  const float g = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // The beam is twice the distance from the point to the anchor. With the anchor straight above, d
  // is (0, 11, 0) and the extent is 22.
  SetExtent(beam_, w, 2.0f * g, w, 0.0f);
  // Turned so that its local y runs from the point to the anchor.
  const float ground = std::sqrt(d.x * d.x + d.z * d.z);
  // Heading is the ground direction of d, converted by kDegrees. Tilt grows with the ground
  // distance against a fixed 9, so an anchor straight above gives a tilt of 0.
  const float heading = -std::atan2(-d.z, -d.x) * kDegrees;
  const float tilt = std::atan2(ground, 9.0f) * kDegrees;
  DrawOrder draw(*this);
  draw.ZTest(1);
  SetRotation(beam_, D3DXVECTOR3(0.0f, heading, tilt));
  draw.Render(beam_);
  // A second pass turns the beam 180 on y with the opposite tilt, so it shows from both sides.
  SetRotation(beam_, D3DXVECTOR3(0.0f, heading + 180.0f, -tilt));
  draw.Render(beam_);
  // The flare is rendered at the point at angle 0, then moved to the anchor and rendered at 180.
  // The next Draw puts it back at the point before rendering it.
  flare_->SetScale(4.0f * w);
  flare_->SetAngle(0.0f);
  draw.Render(flare_);
  SetPosition(flare_, anchor_);
  flare_->SetAngle(180.0f);
  draw.Render(flare_);
  return draw.PartResult();
}

CEffect1909::CEffect1909() {
  lifetime = 15;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1909::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size) {
  // Begin, not BeginRequired, is used here, and the followed pointer is kept as given.
  Begin(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  lifetime = life;
  size_ = static_cast<float>(size);
  flare_ = MakePlane("flare", Billboard("obj/tex_eff166.bmt").Scale(size_));
  return Created();
}

HRESULT CEffect1909::Draw() {
  const float t = Time();
  if (auto a = RiseBelow(t, 0.25f, 4.0f)) flare_->SetAlpha(*a);
  if (auto a = FallEdge(t, 0.75f, 4.0f)) flare_->SetAlpha(*a);
  // The flare turns -12 degrees per frame.
  flare_->SetAngle(-12.0f * frame);
  // The scale goes from 1 to 2 x size_ along t squared; t = 0.5 gives 1.25.
  flare_->SetScale((t * t + 1.0f) * size_);
  SetPosition(flare_, followed_.Read());
  DrawOrder draw(*this);
  draw.ZTest(1).Render(flare_);
  return draw.PartResult();
}

CEffect1910::CEffect1910() {
  lifetime = 10;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1910::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  // The flash is made at a random RandMod(360) angle.
  flash_ = MakePlane("flash", Billboard("obj/tex_eff167.bmt").Scale(size_).Angle(static_cast<float>(RandMod(360))));
  return Created();
}

HRESULT CEffect1910::Draw() {
  const float t = Time();
  float d = 1.0f;
  // d rises from 0 to 1 over the first quarter, holds to the middle, then falls to 0. The scale
  // therefore runs from 3 to 6 x size_; t = 0.75 gives d = 0.5 and 4.5 x size_.
  if (t < 0.25f) {
    d = 4.0f * t;
    flash_->SetAlpha(d);
  } else if (t > 0.5f) {
    d = 2.0f * (1.0f - t);
    flash_->SetAlpha(d);
  }
  flash_->SetScale(3.0f * size_ * (d + 1.0f));
  DrawOrder draw(*this);
  draw.Render(flash_);
  return draw.PartResult();
}

CEffect1911::CEffect1911() {
  lifetime = 10;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1911::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  const float magnitude = Set19Size(size, &blendMode);
  // n x (100 to 149)%, truncated.
  lifetime = WideLifetime(static_cast<long long>(static_cast<double>(life) * (RandMod(50) + 100) * 0.01));
  // The size is scaled by its own random draw, separate from the one for the life; life 20 with a
  // draw of 30 gives 26 frames.
  size_ = magnitude * static_cast<float>(RandMod(50) + 100) * 0.01f;
  const int parity = RandMod(2);
  // The parity is carried in angle_ as an added 720, which Draw tests against 540 to choose the
  // turning direction.
  angle_ = static_cast<float>(RandMod(360) + 720 * parity);
  spark_ = MakePlane("A", Billboard(kSheet).Uv(0, 0, 0.5f, 0.5f));
  streak_ = MakePlane("B", Billboard(kSheet));
  return Created();
}

HRESULT CEffect1911::Draw() {
  const float t = Time();
  float e = 1.0f;
  if (t < 0.25f) {
    e = 4.0f * t;
    spark_->SetAlpha(e);
  } else if (t > 0.75f) {
    e = 4.0f * (1.0f - t);
    spark_->SetAlpha(e);
  }
  // The spark shrinks from 3 to 1 x size_.
  spark_->SetScale(2.0f * size_ * (1.5f - t));
  DrawOrder draw(*this);
  draw.Render(spark_);
  // e carries over from the spark. Before half-time the streak width uses the spark's e, and only
  // afterwards is e replaced by 2(1 - t) for the streak.
  if (t > 0.5f) {
    e = 2.0f * (1.0f - t);
    streak_->SetAlpha(e);
  }
  // For frame 2, e 1 and size 10: (2 + 4) x 1.1 x 0.1 x 10 = 6.6.
  const float k = static_cast<float>(frame % 4 + 4) * (e + 0.1f) * 0.1f * size_;
  SetExtent(streak_, 270.0f, k, 270.0f, k);
  // The streak takes the v band 0.75 to 0.875, and its u end steps through 3 to 4.5 with the
  // frame.
  SetUv(streak_, {0.0f, 0.75f, Flicker(frame) * 0.5f, 0.875f});
  // The streak turns 90 degrees over a unit of t, one way or the other by the parity.
  streak_->SetAngle(angle_ >= 540.0f ? angle_ - 90.0f * t : angle_ + 90.0f * t);
  draw.Render(streak_);
  return draw.PartResult();
}

CEffect1913::CEffect1913() {
  lifetime = 30;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1913::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  // The constructor's 30 is replaced by the caller's life.
  lifetime = life;
  size_ = static_cast<float>(size);
  spark_ = MakePlane("spark", Billboard(kSheet).Uv(0.5f, 0, 1, 0.5f).Angle(static_cast<float>(RandMod(360))));
  return Created();
}

HRESULT CEffect1913::Draw() {
  const float t = Time();
  if (auto a = FallEdge(t, 0.75f, 4.0f)) spark_->SetAlpha(*a);
  // The scale goes from 0.25 to 1.25 x size_.
  spark_->SetScale((t + 0.25f) * size_);
  DrawOrder draw(*this);
  draw.Render(spark_);
  return draw.PartResult();
}

CEffect1914::CEffect1914() {
  lifetime = 15;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1914::Create(CManageD3D* environment, int ownerKey, const float* at, int size, const float* colour) {
  Begin(environment, ownerKey, at);
  size_ = static_cast<float>(size);
  colour_ = ColourOrWhite(colour);
  flash_ = MakePlane("flash", Billboard("obj/tex_eff147.bmt"));
  return Created();
}

HRESULT CEffect1914::Draw() {
  const float t = Time();
  // g is a tent from 0 to 1 to 0 that peaks at t = 0.5, and h = g cubed. At t = 0.25, g is 0.5 and
  // h is 0.125, so each channel is 0.875 x c + 0.125.
  const float g = t < 0.5f ? 2.0f * t : 2.0f * (1.0f - t);
  const float h = g * g * g;
  // Towards white at the middle; the alpha as the rows write it (above 1
  // saturates).
  SetColour(flash_, colour_.r * (1.0f - h) + h, colour_.g * (1.0f - h) + h, colour_.b * (1.0f - h) + h,
            colour_.a * (1.0f - h) + 1.0f);
  // The scale peaks at 1.2 x size_ in the middle, and the flash makes a quarter turn over a unit
  // of t.
  flash_->SetScale((g + 0.2f) * size_);
  flash_->SetAngle(90.0f * t);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(flash_);
  return draw.PartResult();
}

CEffect1915::CEffect1915() {
  lifetime = 15;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect1915::Create(CManageD3D* environment, int ownerKey, const float* followed, int cell) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  // Cell n of a row of eight, half a texel inside.
  const float u = 0.125f * static_cast<float>(cell);
  marker_ = MakePlane("marker", Billboard(kSheet).Scale(3).Uv(u + 0.00390625f, 0.50390625f, u + 0.12890625f,
                                                                0.62890625f));
  return Created();
}

HRESULT CEffect1915::Draw() {
  // Lives until its key is deleted.
  lifetime = WideLifetime(static_cast<long long>(frame) + 100);
  // At 4 degrees per frame, the alpha is cos squared and repeats every 45 frames; it is opaque on
  // multiples of 45 and near clear halfway between.
  const float s = std::sin(4.0f * static_cast<float>(frame % 360) / kDegrees);
  marker_->SetAlpha(1.0f - s * s);
  // The marker sits 2 above the followed point, read on each frame.
  SetPosition(marker_, followed_.Read() + D3DXVECTOR3(0.0f, 2.0f, 0.0f));
  DrawOrder draw(*this);
  draw.ZTest(1).Render(marker_);
  return draw.PartResult();
}

CEffect1916::CEffect1916() {
  lifetime = 15;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1916::Create(CManageD3D* environment, int ownerKey, const float* at, int, int size) {
  Begin(environment, ownerKey, at);
  size_ = static_cast<float>(size);
  // The spark is tinted cyan (0.5, 1, 1) at a random RandMod(360) angle.
  spark_ = MakePlane("spark", Billboard(kSheet).Colour(0.5f, 1, 1, 1).Uv(0.5f, 0, 1, 0.5f).Angle(
                                  static_cast<float>(RandMod(360))));
  return Created();
}

HRESULT CEffect1916::Draw() {
  const float t = Time();
  if (auto a = FallEdge(t, 0.5f, 2.0f)) spark_->SetAlpha(*a);
  // The scale goes from 0.5 to 1.5 x size_.
  spark_->SetScale((t + 0.5f) * size_);
  DrawOrder draw(*this);
  draw.Render(spark_);
  return draw.PartResult();
}

CFlatStreak::CFlatStreak(float reach) : reach_(reach) {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CFlatStreak::MakeStreak(int life, int size) {
  lifetime = life;
  size_ = static_cast<float>(size);
  // The streak is green, with Billboard(0), on the sheet's v band 0.75 to 0.875.
  streak_ = MakePlane("streak", Billboard(kSheet).Billboard(0).Colour(0.5f, 1, 0.5f, 1).Uv(0, 0.75f, 1, 0.875f));
  return Created();
}

HRESULT CFlatStreak::Draw() {
  const float t = Time();
  // The height goes from 0 to 4 over the first quarter, holds at its last value, then falls from 4
  // at t = 0.5 to 0 at t = 1.
  if (t <= 0.25f)
    SetSize(streak_, 1.0f, 16.0f * t);
  else if (t > 0.5f)
    SetSize(streak_, 1.0f, 8.0f * (1.0f - t));
  SetExtent(streak_, reach_, 1.0f, 0.02f * size_, 1.0f);
  SetPosition(streak_, place_.Read());
  DrawOrder draw(*this);
  draw.ZTest(1);
  if (direction_) {
    // The direction is read through the pointer on every Draw. The two passes are turned y - 90
    // with roll -x and y + 90 with roll x + 180, so the streak shows from both sides.
    const float x = direction_[0], y = direction_[1];
    SetRotation(streak_, D3DXVECTOR3(0.0f, y - 90.0f, -x));
    draw.Render(streak_);
    SetRotation(streak_, D3DXVECTOR3(0.0f, y + 90.0f, x + 180.0f));
    draw.Render(streak_);
  } else {
    // Without a direction, the streak is rendered twice unturned.
    draw.Render(streak_).Render(streak_);
  }
  return draw.PartResult();
}

// 1918 reaches 80 half widths back, and 1922 reaches 400.
CEffect1918::CEffect1918() : CFlatStreak(80.0f) {}

HRESULT CEffect1918::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* direction,
                            int life, int size) {
  Begin(environment, ownerKey, followed);
  place_ = FollowedPoint(followed);
  // The caller's array is read on every Draw, so it must outlive the effect.
  direction_ = direction;
  return MakeStreak(life, size);
}

CEffect1922::CEffect1922() : CFlatStreak(400.0f) {}

HRESULT CEffect1922::Create(CManageD3D* environment, int ownerKey, const float* at, const float* direction, int life,
                            int size) {
  Begin(environment, ownerKey, at);
  fixedDirection_ = RequiredVector(direction);
  // The direction is copied into the effect's own vector, so Draw takes the same pointer path as
  // in 1918.
  direction_ = &fixedDirection_.x;
  // Stays where it was made.
  place_ = FollowedPoint(&position.x);
  return MakeStreak(life, size);
}

CEffect1920::CEffect1920() {
  lifetime = 15;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1920::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  flash_ = MakePlane("flash", Billboard("obj/tex_eff167.bmt"));
  return Created();
}

HRESULT CEffect1920::Draw() {
  // The flash grows from 0.1 x size_ by size_ per unit of t, with no alpha change; t = 0.5 gives
  // 0.6 x size_.
  flash_->SetScale((Time() + 0.1f) * size_);
  DrawOrder draw(*this);
  draw.Render(flash_);
  return draw.PartResult();
}

}  // namespace vq3
