/*
 * Builds ring, disc, flash and burst effects from textured planes. Each Create calls Begin, makes
 * its planes and ends with Created. Each Draw sets the frame's alpha, scale, angle or rotation and
 * renders through a DrawOrder. Several Draws render one plane more than once and change it between
 * renders, so a plane's state is always set just before the render that uses it. 142 reuses the
 * MakeDisc and Draw of 130 with another picture, and 128 takes its ray sizes from RandomRayShape
 * in the hit sparks.
 */
#include "virelquand/effect/system/effect_rings.h"

#include "virelquand/effect/system/effect_hit_sparks.h"

namespace vq3 {

namespace {

float AnyAngle() { return static_cast<float>(RandMod(360)); }

}  // namespace

CEffect0128::CEffect0128() {
  lifetime = 40;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0128::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  ring_ = MakePlane("ring", Billboard("obj/tex_sys14.bmt").Colour(0.5f, 0.5f, 1, 1));
  const char* names[3] = {"ray1", "ray2", "ray3"};
  for (int i = 0; i < 3; ++i) {
    const RayShape shape = RandomRayShape();
    const float angle = static_cast<float>(60 * (i + 1) + RandMod(60));
    rays_[i] = MakePlane(names[i], Billboard("obj/tex_sys13.bmt")
                                       .Colour(0.5f, 0.5f, 1, 1)
                                       .Size(shape.width, shape.length)
                                       .Angle(angle));
  }
  return Created();
}

HRESULT CEffect0128::Draw() {
  DrawOrder draw(*this);
  if (frame <= 19) {
    // The ring closes from scale 90 at frame 0 to 4.5 at frame 19 while turning from 0 to 85.5
    // degrees. Its alpha is set only when RiseBelow gives a value.
    const float s = static_cast<float>(frame) * 0.05f;
    if (auto a = RiseBelow(s, 0.25f, 4.0f)) ring_->SetAlpha(*a);
    ring_->SetScale(90.0f * (1.0f - s));
    ring_->SetAngle(90.0f * s);
    draw.Render(ring_);
  } else {
    // From frame 20 the ring is no longer drawn and the rays take over on a new clock: s = 0 at
    // frame 20 and 0.95 at frame 39, the last frame of the 40-frame life.
    const float s = static_cast<float>(frame - 20) * 0.05f;
    for (CD3DSquare* ray : rays_) {
      ray->SetAlpha(Fade(s, 0.75f, 4.0f));
      ray->SetScale(60.0f * s);
      draw.Render(ray);
    }
  }
  return draw.Result();
}

CEffect0130::CEffect0130() { blendMode = BLEND_ADD; }

HRESULT CEffect0130::MakeDisc(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                              int size, const PlaneDesc& disc) {
  Begin(environment, ownerKey, at);
  // The lifetime, rotation and size come from the caller, so they are set per instance here and
  // not in the constructor.
  lifetime = life;
  rotation_ = PointOrOrigin(rotation);
  factor_ = static_cast<float>(size);
  PlaneDesc desc = disc;
  desc.Rotation(rotation_).Angle(AnyAngle());
  disc_ = MakePlane("disc", desc);
  return Created();
}

HRESULT CEffect0130::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size) {
  return MakeDisc(environment, ownerKey, at, rotation, life, size, FlatQuad("obj/tex_sys14.bmt", 0, 0, 0));
}

HRESULT CEffect0142::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size) {
  return MakeDisc(environment, ownerKey, at, rotation, life, size,
                  FlatQuad("obj/tex_sys13.bmt", 0, 0, 0).Colour(1, 0.75f, 0.5f, 1));
}

HRESULT CEffect0130::Draw() {
  const float t = Time();
  DrawOrder draw(*this);
  disc_->SetAlpha(Fade(t, 0.5f, 2.0f));
  // With size 10 the disc grows from 2 at t = 0 to 12 at t = 1.
  disc_->SetScale((t + 0.2f) * factor_);
  SetRotation(disc_, rotation_);
  draw.Render(disc_);
  // The same plane is rendered a second time, turned half round x, so the disc also shows from
  // behind. The rotation is set again before each render.
  SetRotation(disc_, rotation_ + D3DXVECTOR3(180, 0, 0));
  draw.Render(disc_);
  return draw.Result();
}

CEffect0138::CEffect0138() {
  lifetime = 20;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0138::Create(CManageD3D* environment, int ownerKey) {
  // The position is null: the flash is a screen picture, sized to the screen and centred at half
  // its width and height.
  Begin(environment, ownerKey, nullptr);
  const float w = environment->GetScreenWidth();
  const float h = environment->GetScreenHeight();
  flash_ = MakePlane("flash", ScreenPicture("obj/tex_sys37.bmt").Size(w, h).At(w / 2.0f, h / 2.0f, 0.0f));
  return Created();
}

HRESULT CEffect0138::Draw() {
  const float t = Time();
  if (auto a = Edges(t, 0.2f, 5.0f, 0.75f, 4.0f)) flash_->SetAlpha(*a);
  // The flash shrinks from 1.5 to 1 times the screen size over its life.
  flash_->SetScale(1.5f - 0.5f * t);
  // Drawn anew every frame, also while the effect is held.
  flash_->SetAngle(180.0f * static_cast<float>(RandMod(2)));
  return DrawOrder(*this).Render(flash_).Result();
}

CEffect0150::CEffect0150() {
  lifetime = 25;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0150::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  a_ = MakePlane("A", Billboard("obj/tex_sys01.bmt"));
  b_ = MakePlane("B", Billboard("obj/tex_sys02.bmt"));
  c_ = MakePlane("C", Billboard("obj/tex_sys04.bmt").Uv(QuarterCell(1, 0)));
  for (int i = 0; i < kStreaks; ++i) {
    const float length = static_cast<float>(50 + RandMod(50)) / 100.0f;
    // The streaks are named D0 to D15. Each length is (50 + RandMod(50)) / 100 of the width;
    // RandMod = 10 gives 0.6.
    streaks_[i] = MakePlane(std::string(1, 'D').append(std::to_string(i)), Billboard("obj/tex_sys56.bmt").Size(1, length).Angle(AnyAngle()));
  }
  return Created();
}

HRESULT CEffect0150::Draw() {
  const float t = Time();
  DrawOrder draw(*this);
  if (frame < 20) {
    const float s = static_cast<float>(frame) / 20.0f;
    if (auto a = FallEdge(s, 0.8f, 5.0f)) a_->SetAlpha(*a);
    a_->SetScale(30.0f * s);
    draw.Render(a_);
    if (auto a = RiseUpTo(s, 0.5f, 2.0f)) b_->SetAlpha(*a);
    b_->SetScale(75.0f * (1.0f - s));
    b_->SetAngle(45.0f * (1.0f - s));
    draw.Render(b_);
  }
  if (t >= 0.35f) {
    if (auto a = FallEdge(t, 0.8f, 5.0f)) c_->SetAlpha(*a);
    // The glow appears at t = 0.35 with zero size and grows to 65 at t = 1.
    c_->SetScale(100.0f * (t - 0.35f));
    draw.Render(c_);
  }
  for (int i = 0; i < kStreaks; ++i) {
    // Integer division delays streaks 0 and 1 by 0 frames, 2 and 3 by 1 frame, and so on up to 14
    // and 15 by 7 frames, so the streaks start in pairs. Each streak runs over 16 frames and is
    // skipped outside its phase.
    auto g = PhaseClosed(static_cast<float>(frame - i / 2) / 16.0f);
    if (!g) continue;
    CD3DSquare* streak = streaks_[i];
    if (auto a = RiseBelow(*g, 0.2f, 5.0f)) streak->SetAlpha(*a);
    if (auto a = FallEdge(*g, 0.8f, 5.0f)) streak->SetAlpha(*a);
    const float q = *g * *g;
    // Because q is g squared, the streak shortens faster toward the end: it is 120 long at g = 0
    // and 20 long at g = 1.
    SetExtent(streak, 0.8f, 100.0f * (1.2f - q), 0.8f, 0.0f);
    // Both branches give the rectangle {0, 0.25, 0.25, 0.5} at q = 0.5, so the texture window
    // shifts without a jump. Below that point the far edge shrinks toward 0.5; above it the near
    // edge moves from 0.25 down to 0.
    if (q >= 0.5f)
      SetUv(streak, {0, 0.25f - (q - 0.5f) / 2.0f, 0.25f, 0.5f});
    else
      SetUv(streak, {0, 0.25f, 0.25f, 1.0f - q});
    draw.Render(streak);
  }
  return draw.Result();
}

CEffect0151::CEffect0151() {
  lifetime = 45;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0151::Create(CManageD3D* environment, int ownerKey, const float* at, const float* colour) {
  Begin(environment, ownerKey, at);
  a_ = MakePlane("A", Billboard("obj/tex_sys01.bmt"));
  b_ = MakePlane("B", Billboard("obj/tex_sys02.bmt"));
  const float angle = AnyAngle();
  c_ = MakePlane("C", FlatQuad("obj/tex_sys02.bmt", 0, 0, 0).Colour(colour).Angle(angle));
  turn_.x = AnyAngle();
  turn_.y = AnyAngle();
  turn_.z = AnyAngle();
  return Created();
}

HRESULT CEffect0151::Draw() {
  const float t = Time();
  DrawOrder draw(*this);
  // The star is timed over 40 frames, although the effect lives 45.
  const float s = static_cast<float>(frame) / 40.0f;
  if (auto a = FallEdge(s, 0.75f, 4.0f)) a_->SetAlpha(*a);
  a_->SetScale(40.0f * s);
  draw.Render(a_);
  for (int k : {0, 10, 20}) {
    // The ring plane b_ is rendered up to three times per frame, for phases that start at frames
    // 0, 10 and 20 and last 20 frames each. Its alpha rises as 2g until g = 0.5 and then holds at
    // 1.
    auto g = PhaseOpenStart(static_cast<float>(frame - k) * 0.05f);
    if (!g) continue;
    b_->SetAlpha(*g <= 0.5f ? 2.0f * *g : 1.0f);
    b_->SetScale(100.0f * (1.0f - *g));
    b_->SetAngle(45.0f * (1.0f - *g));
    draw.Render(b_);
  }
  c_->SetAlpha(Fade(t, 0.5f, 2.0f));
  c_->SetScale(150.0f * (t + 0.2f));
  c_->SetAngle(135.0f * (1.0f - t));
  // All four renders share the disc's alpha, scale and angle. Only the rotation changes: half
  // turns round x and quarter turns round y are added to the random turn_ chosen in Create.
  for (const D3DXVECTOR3& turn : {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(180, 0, 0), D3DXVECTOR3(0, 90, 0),
                                  D3DXVECTOR3(180, 90, 0)}) {
    SetRotation(c_, turn_ + turn);
    draw.Render(c_);
  }
  return draw.Result();
}

}  // namespace vq3
