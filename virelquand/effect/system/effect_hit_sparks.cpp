/*
 * Builds the hit sparks as additive billboards from four textures. Each Create calls Begin, makes
 * its planes through the CHitSpark helpers or MakePlane, and ends with Created. Each Draw sets
 * alpha, scale or colour from the frame or Time() and passes the planes to one DrawOrder, whose
 * Result it returns. Random angles and flare lengths are chosen once at creation and kept in the
 * planes; only fades, scales and colours change from frame to frame. Extra layers are checked
 * twice: by ExtraLayers() at creation, and again at draw together with a null test.
 */
#include "virelquand/effect/system/effect_hit_sparks.h"

namespace vq3 {

namespace {

const char kSheet[] = "obj/tex_sys53.bmt";
const char kFlare[] = "obj/tex_sys54.bmt";
const char kGlow[] = "obj/tex_sys55.bmt";
const char kRay[] = "obj/tex_sys13.bmt";

// Angles the sparks are turned by: any, within +-45 and within +-22.5 degrees.
float AnyAngle() { return static_cast<float>(RandMod(360)); }
// The subtraction happens in int before the cast, so the angle is a whole degree; RandMod(90) = 0
// gives -45.
float Within45() { return static_cast<float>(RandMod(90) - 45); }
// Unlike Within45, the half-degree offset is subtracted in float: RandMod(45) = 0 gives -22.5 and
// RandMod(45) = 44 gives 21.5.
float Within22() { return static_cast<float>(RandMod(45)) - 22.5f; }

// A flare's random length: (base + rand(50)) / 100 of its width.
float FlareLength(int base) { return static_cast<float>(base + RandMod(50)) / 100.0f; }

}  // namespace

// The width x starts at 1 and steps by tenths, and the length multiplies by x twice. With
// RandMod(10) = 5 and RandMod(5) = 2, x = 1.5 and length = 1.5 x 4 x 1.5 / 10 = 0.9. The two
// RandMod calls are separate statements, so they always run in this order.
RayShape RandomRayShape() {
  const float x = 1.0f + static_cast<float>(RandMod(10)) / 10.0f;
  const float length = x * static_cast<float>(2 + RandMod(5)) * x / 10.0f;
  return {x, length};
}

// Every spark uses additive blending; only the lifetime in frames differs, and each subclass
// passes its own.
CHitSpark::CHitSpark(int life) {
  lifetime = life;
  blendMode = BLEND_ADD;
}

CD3DSquare* CHitSpark::MakeRing(float angle) {
  return MakePlane("ring", Billboard(kSheet).Uv(0, 0.25f, 1, 1).Angle(angle));
}

CD3DSquare* CHitSpark::MakeStreak(float angle) {
  return MakePlane("streak", Billboard(kSheet).Uv(0, 0, 1, 0.25f).Angle(angle));
}

CD3DSquare* CHitSpark::MakeFlare(const char* name, float angle) { return MakePlane(name, Billboard(kFlare).Angle(angle)); }

CD3DSquare* CHitSpark::MakeRay(const char* name, float width, float length, float angle) {
  return MakePlane(name, Billboard(kRay).Colour(1, 0.75f, 0.5f, 1).Size(width, length).Angle(angle));
}

HRESULT CEffect0111::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  ring_ = MakeRing(AnyAngle());
  // The flare exists only if the extra-layer bit is set at this moment. Draw tests flare_ for null
  // because the bit may be set later, when no flare was made.
  if (ExtraLayers()) flare_ = MakeFlare("flare", AnyAngle());
  return Created();
}

HRESULT CEffect0111::Draw() {
  const float t = Time();
  DrawOrder draw(*this);
  ring_->SetAlpha(Fade(t, 0.5f, 2.0f));
  // The ring grows linearly from 7.5 at t = 0 to 22.5 at t = 1.
  ring_->SetScale((t + 0.5f) * 15.0f);
  draw.Render(ring_);
  if (ExtraLayers() && flare_) {
    flare_->SetAlpha(Fade(t, 0.5f, 2.0f));
    flare_->SetScale(EaseOut(t) * 7.0f);
    draw.Render(flare_);
  }
  return draw.Result();
}

HRESULT CEffect0112::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  ring_ = MakeRing(AnyAngle());
  flare_ = MakeFlare("flare", AnyAngle());
  return Created();
}

HRESULT CEffect0112::Draw() {
  const float t = Time();
  DrawOrder draw(*this);
  ring_->SetAlpha(Fade(t, 0.5f, 2.0f));
  ring_->SetScale((t + 0.5f) * 20.0f);
  draw.Render(ring_);
  // Until the halfway point the flare keeps the colour it was made with; only after that does
  // WarmFade set its diffuse.
  if (t > 0.5f) flare_->SetDiffuse(WarmFade(t, 1.5f, 2.0f));
  flare_->SetScale(EaseOut(t) * 25.0f);
  draw.Render(flare_);
  return draw.Result();
}

HRESULT CEffect0113::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  ring_ = MakeRing(AnyAngle());
  const float length1 = FlareLength(50);
  flare1_ = MakePlane("flare1", Billboard(kFlare).Size(1, length1).Angle(AnyAngle()));
  const float length2 = FlareLength(25);
  flare2_ = MakePlane("flare2", Billboard(kFlare).Size(1, length2).Angle(AnyAngle()));
  if (ExtraLayers()) glow_ = MakePlane("glow", Billboard(kGlow).Colour(1, 0.5f, 0, 1).Angle(AnyAngle()));
  return Created();
}

HRESULT CEffect0113::Draw() {
  DrawOrder draw(*this);
  // Ring and flares over the first 18 frames.
  if (frame < 18) {
    // The ring and flares run on their own 18-frame clock inside the 30-frame life, so from frame
    // 18 on only the glow is drawn.
    const float s = static_cast<float>(frame) / 18.0f;
    ring_->SetAlpha(Fade(s, 0.75f, 4.0f));
    ring_->SetScale((s + 0.5f) * 25.0f);
    draw.Render(ring_);
    for (CD3DSquare* flare : {flare1_, flare2_}) {
      if (s > 0.5f) flare->SetDiffuse(WarmFade(s, 1.5f, 2.0f));
      flare->SetScale(EaseOut(s) * 50.0f);
      draw.Render(flare);
    }
  }
  if (ExtraLayers() && glow_) {
    const float t = Time();
    // At t = 0.75 this gives green 0.5 and alpha 1, the same colour the glow was made with, so the
    // change has no jump. Both values reach 0 at t = 1.
    if (t > 0.75f) SetColour(glow_, 1, 2.0f * (1.0f - t), 0, 4.0f * (1.0f - t));
    glow_->SetScale(EaseOut(t) * 50.0f);
    draw.Render(glow_);
  }
  return draw.Result();
}

HRESULT CEffectSlash::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  streak_ = MakeStreak(Within45());
  ring_ = MakeRing(Within45());
  return Created();
}

HRESULT CEffectSlash::Draw() {
  // s counts against 18 frames, which is the lifetime every slash passes to CHitSpark.
  const float s = static_cast<float>(frame) / 18.0f;
  // The streak keeps its full width until s = 0.75 and then thins linearly; at s = 0.875, h = 0.5.
  const float h = s > 0.75f ? 4.0f * (1.0f - s) : 1.0f;
  DrawOrder draw(*this);
  ring_->SetAlpha(Fade(s, 0.5f, 2.0f));
  // For 114 the streak starts 4 long and 7 wide and grows to 44 long.
  SetSize(streak_, (s + 0.1f) * length_, width_ * h);
  draw.Render(streak_);
  ring_->SetScale((s + 0.5f) * ringScale_);
  draw.Render(ring_);
  return draw.Result();
}

HRESULT CEffect0116::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  streak_ = MakeStreak(Within45());
  ring_ = MakeRing(Within45());
  const float length = static_cast<float>(20 + RandMod(40)) / 100.0f;
  ray_ = MakeRay("ray", 1, length, Within22());
  return Created();
}

HRESULT CEffect0116::Draw() {
  const float t = Time();
  const float h = t > 0.75f ? 4.0f * (1.0f - t) : 1.0f;
  DrawOrder draw(*this);
  ring_->SetAlpha(Fade(t, 0.5f, 2.0f));
  // The streak grows from 20 to 120 long, and its width of 18 is thinned by h in the same way as
  // in the slashes.
  SetSize(streak_, (t + 0.2f) * 100.0f, 18.0f * h);
  draw.Render(streak_);
  ring_->SetScale((t + 0.5f) * 25.0f);
  draw.Render(ring_);
  ray_->SetAlpha(Fade(t, 0.25f, 1.333f));
  // The ray has zero size at t = 0 and grows to 60 at t = 1.
  ray_->SetScale(60.0f * t);
  draw.Render(ray_);
  return draw.Result();
}

HRESULT CEffect0117::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  ring_ = MakeRing(Within22());
  const RayShape first = RandomRayShape();
  // The base angles of 60 and 120 degrees put the two rays in different bands, which spreads them
  // apart.
  rays_[0] = MakeRay("ray1", first.width, first.length, static_cast<float>(60 + RandMod(60)));
  const RayShape second = RandomRayShape();
  rays_[1] = MakeRay("ray2", second.width, second.length, static_cast<float>(120 + RandMod(60)));
  if (ExtraLayers()) {
    const float length1 = FlareLength(25);
    flares_[0] = MakePlane("flare1", Billboard(kFlare).Size(1, length1).Angle(AnyAngle()));
    const float length2 = FlareLength(25);
    flares_[1] = MakePlane("flare2", Billboard(kFlare).Size(1, length2).Angle(AnyAngle()));
    glow_ = MakePlane("glow", Billboard(kGlow).Colour(1, 0.5f, 0, 1).Angle(AnyAngle()));
  }
  return Created();
}

HRESULT CEffect0117::Draw() {
  DrawOrder draw(*this);
  // The ring, flares, glow and rays each run on their own clock, of 15, 20, 32 and 20 frames.
  if (frame < 15) {
    const float s = static_cast<float>(frame) / 15.0f;
    ring_->SetAlpha(Fade(s, 0.666f, 3.0f));
    ring_->SetScale((s + 0.5f) * 25.0f);
    draw.Render(ring_);
  }
  // Testing glow_ also covers flares_, because Create makes all three in the same branch.
  if (ExtraLayers() && glow_) {
    if (frame < 20) {
      const float s = static_cast<float>(frame) / 20.0f;
      for (CD3DSquare* flare : flares_) {
        if (auto a = FallEdge(s, 0.75f, 4.0f)) flare->SetAlpha(*a);
        flare->SetScale(EaseOut(s) * 60.0f);
        draw.Render(flare);
      }
    }
    // The glow runs over the whole 32-frame life and ends with the same colour fade as in 113.
    const float t = static_cast<float>(frame) / 32.0f;
    if (t > 0.75f) SetColour(glow_, 1, 2.0f * (1.0f - t), 0, 4.0f * (1.0f - t));
    glow_->SetScale(EaseOut(t) * 60.0f);
    draw.Render(glow_);
  }
  if (frame < 20) {
    const float s = static_cast<float>(frame) / 20.0f;
    for (CD3DSquare* ray : rays_) {
      ray->SetAlpha(FadeFrom(s, 0.5f, 2.0f));
      ray->SetScale(50.0f * s);
      draw.Render(ray);
    }
  }
  return draw.Result();
}

}  // namespace vq3
