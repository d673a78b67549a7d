/*
 * Builds four hit effects from shared sprite textures and meshes. 113 and 120 pair a shock mesh
 * with burst, star and spike planes, 131 is a blue flash with flickering rays, and 145 is a dust
 * puff that carries an owner key. Parts meant for detail are built only when g_effectDetail is set
 * and stay null otherwise, so Update checks them before use. In 113 and 120 some parts run on
 * fixed 24- and 18-frame windows inside the effect's life, and Draw renders them only within those
 * windows.
 */
#include "virelquand4/effect/spark/effect_burst.h"

#include <string>

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/effect/spark/effect_hit_spark.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/mesh/d3d_model.h"

namespace vq4 {

using namespace vq;

namespace {
const char kStar[] = "obj/tex_sys54.bmt";
const char kGlow[] = "obj/tex_sys63.bmt";
const char kSpike[] = "obj/tex_sys64.bmt";
const char kRing[] = "obj/tex_sys13.bmt";
const char kShockMesh[] = "obj/mod_sys001.nmd";
const char kSwirlMesh[] = "obj/mod_sys013.nmd";

// A spike spark of random length: size (1, 0.5 to 0.99), then its angle.
PlaneDesc Spike() {
  const float length = static_cast<float>(RandMod(50) + 50) * 0.01f;
  return Sprite(kSpike).Size(1.0f, length).Angle(RandMod(360));
}

// The late warm colour of the spikes: (1, 1.75 - t, 4(1 - t), 4(1 - t)).
Colour4 LateWarm(float t) { return WarmFade(t, 1.75f, 4.0f); }
// The fading colour of the flat rings: (1, 1.25 - t, 1 - t, 1 - t).
Colour4 RingFade(float t) { return Colour4{1.0f, 1.25f - t, 1.0f - t, 1.0f - t}; }
}  // namespace

// ---- 113 ---------------------------------------------------------------------------

CEffect0113::CEffect0113() {
  // Create takes no life, so 113 always lasts 36 steps. Its shock and spike stop at frame 24 and
  // its burst and star at frame 18.
  lifetime = 36;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0113::Create(CManageD3D* environment, const float* at, const float* vector) {
  Begin(environment, -1, at);
  const D3DXVECTOR3 v = VectorOrZero(vector);
  // Both meshes face the vector turned 180 degrees about y.
  const D3DXVECTOR3 turn(v.x, v.y + 180.0f, v.z);
  if (g_effectDetail) {
    shock_ = MakeMesh("M1", Mesh(kShockMesh).Blend(BLEND_ADD).Colour(1.0f, 0.8f, 0.5f, 1.0f).Rotation(turn));
    swirl_ = MakeMesh("M2", Mesh(kSwirlMesh).Blend(BLEND_ALPHA).Colour(1.0f, 0.9f, 0.8f, 1.0f).Rotation(turn));
  }
  burst_ = MakePlane("A", Sprite(kSparkSheet).Uv(kSparkBurst).Angle(RandMod(360)));
  if (g_effectDetail) star_ = MakePlane("B", Sprite(kStar).Angle(RandMod(360)));
  spark_ = MakePlane("C", Spike());
  return Created();
}

HRESULT CEffect0113::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  if (swirl_) {
    // The swirl grows from 2.5 to 3.75 only while t <= 0.25, then keeps that size, and fades over
    // the last fifth.
    if (t <= 0.25f) swirl_->SetScale((t + 0.5f) * 5.0f);
    Scroll(swirl_, -0.5f * t, 0.0f);
    if (t > 0.8f) swirl_->SetAlpha(5.0f * (1.0f - t));
  }
  // Shock and spike run on b = frame / 24 whatever the lifetime. After frame 24 they keep their
  // last state, and Draw skips them.
  if (frame <= 24) {
    const float b = static_cast<float>(frame) / 24.0f;
    if (shock_) {
      shock_->SetScale((b + 0.2f) * 2.0f);
      if (b > 0.5f) shock_->SetAlpha(2.0f * (1.0f - b));
    }
    // The spike warms after b = 0.75 and reaches a scale of 50 at b = 1.
    if (b > 0.75f) spark_->SetDiffuse(LateWarm(b));
    spark_->SetScale(50.0f * b);
  }
  // The burst grows from 12.5 to 37.5 over its 18-frame window and fades after the midpoint.
  if (frame <= 18) {
    const float c = static_cast<float>(frame) / 18.0f;
    if (c > 0.5f) burst_->SetAlpha(2.0f * (1.0f - c));
    burst_->SetScale((c + 0.5f) * 25.0f);
    if (star_) {
      if (c > 0.5f) star_->SetDiffuse(WarmFade(c, 1.5f, 2.0f));
      star_->SetScale(EaseOut(c) * 50.0f);
    }
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0113::Draw() {
  DrawOrder draw(g_pEffectD3D);
  draw.Depth(0, 1).Render(swirl_);
  // The depth-test change comes after the shock mesh, so the shock itself keeps Depth(0, 1).
  if (frame <= 24) draw.Render(shock_).ZTest(0).Render(spark_);
  if (frame <= 18) draw.Render(burst_, star_);
  return draw.Result();
}

// ---- 120 ---------------------------------------------------------------------------

CEffect0120::CEffect0120() {
  // Create takes no life, so 120 always lasts 24 steps.
  lifetime = 24;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0120::Create(CManageD3D* environment, const float* at, const float* vector) {
  Begin(environment, -1, at);
  const D3DXVECTOR3 v = VectorOrZero(vector);
  shock_ = MakeMesh("M", Mesh(kShockMesh).Blend(BLEND_ADD).Rotation(v.x, v.y + 180.0f, v.z));
  burst_ = MakePlane("A", Sprite(kSparkSheet).Uv(kSparkBurst).Angle(RandMod(360)));
  if (g_effectDetail) {
    star1_ = MakePlane("B", Sprite(kStar).Angle(RandMod(360)));
    star2_ = MakePlane("C", Sprite(kStar).Angle(RandMod(360)));
  }
  spark_ = MakePlane("D", Spike());
  if (g_effectDetail) {
    ring_ = MakePlane("E", Disc(kRing, v).Colour(1.0f, 0.75f, 0.5f, 0.5f));
    glow_ = MakePlane("F", Sprite(kGlow).Angle(RandMod(360)));
  }
  return Created();
}

HRESULT CEffect0120::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  // The shock grows from 0.7 to 4.2 over the whole life and fades after the half.
  shock_->SetScale((t + 0.2f) * 3.5f);
  if (t > 0.5f) shock_->SetAlpha(2.0f * (1.0f - t));
  if (t > 0.75f) spark_->SetDiffuse(LateWarm(t));
  spark_->SetScale(65.0f * t);
  if (ring_) {
    if (t > 0.5f) ring_->SetDiffuse(RingFade(t));
    ring_->SetScale(80.0f * t);
  }
  if (glow_) {
    if (t > 0.5f) glow_->SetDiffuse(LateWarm(t));
    glow_->SetScale(EaseOut(t) * 20.0f);
  }
  // The bursts run over the first 18 frames.
  const float c = static_cast<float>(frame) / 18.0f;
  // After frame 18, c exceeds 1 and the burst and stars keep their last state for the remaining
  // six frames.
  if (c <= 1.0f) {
    if (c > 0.5f) burst_->SetAlpha(2.0f * (1.0f - c));
    burst_->SetScale((c + 0.5f) * 35.0f);
    // Both stars must exist; if either is null, neither is animated.
    if (star1_ && star2_) {
      if (c > 0.5f) {
        star1_->SetDiffuse(WarmFade(c, 1.5f, 2.0f));
        star2_->SetDiffuse(WarmFade(c, 1.5f, 2.0f));
      }
      star1_->SetScale(EaseOut(c) * 45.0f);
      // The two stars share one curve but end at scales of 45 and 60.
      star2_->SetScale(EaseOut(c) * 60.0f);
    }
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0120::Draw() {
  DrawOrder draw(g_pEffectD3D);
  draw.Depth(0, 1).Render(shock_).ZTest(0).Render(spark_, ring_, glow_);
  if (frame <= 18) draw.Render(burst_, star1_, star2_);
  return draw.Result();
}

// ---- 131 ---------------------------------------------------------------------------

CEffect0131::CEffect0131() {
  lifetime = 18;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0131::Create(CManageD3D* environment, const float* at, float x) {
  Begin(environment, -1, at);
  // x = 0 gives a size of 15, and x = 1 gives 30.
  size_ = (x + 1.0f) * 15.0f;
  const Colour4 blue{0.75f, 0.75f, 1.0f, 1.0f};
  glow_ = MakePlane("A", Sprite("obj/tex_sys70.bmt").Colour(blue));
  ring_ = MakePlane("B", Sprite("obj/tex_sys56.bmt").Uv(0.25f, 0.0f, 1.0f, 1.0f).Colour(blue));
  core_ = MakePlane("C", Sprite(kGlow).Colour(blue));
  if (g_effectDetail) {
    for (int i = 0; i < kRays; ++i) {
      // Each ray reaches from the position to one corner of its plane.
      const float e = static_cast<float>(RandMod(50) + 50) * size_ * 0.015f;
      // With a roll from RandMod(50), e ranges from 0.75 to about 1.49 times size_.
      rays_[i] = MakePlane("ray" + std::to_string(i),
                           Sprite("obj/tex_sys71.bmt").Extent(0.0f, 0.0f, e, e).Angle(RandMod(360)).Colour(blue));
    }
  }
  return Created();
}

HRESULT CEffect0131::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  const float c = EaseOut(t);
  // Glow, core and rays share FadeAfterHalf, while the ring fades only in its last quarter.
  glow_->SetAlpha(FadeAfterHalf(t));
  glow_->SetScale(c * size_);
  if (t > 0.75f) ring_->SetAlpha(4.0f * (1.0f - t));
  ring_->SetScale(0.5f * c * size_);
  core_->SetAlpha(FadeAfterHalf(t));
  core_->SetScale(0.3f * c * size_);
  // Rays stay null without detail, and DetailLive passes over them.
  for (CD3DSquare* ray : rays_) {
    if (!DetailLive(ray)) continue;
    ray->SetAlpha(FadeAfterHalf(t));
    // The rays flicker: a new size every update, height drawn first.
    const float h = static_cast<float>(RandMod(30) + 70) * 0.01f;
    const float w = static_cast<float>(RandMod(30) + 70) * 0.01f;
    SetSize(ray, w, h);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0131::Draw() {
  DrawOrder draw(g_pEffectD3D);
  draw.Depth(0, 0).Render(glow_, ring_, core_);
  if (g_effectDetail)
    for (CD3DSquare* ray : rays_) draw.Render(ray);
  return draw.Result();
}

// ---- 145 ---------------------------------------------------------------------------

CEffect0145::CEffect0145() { blendMode = BLEND_ALPHA; }

HRESULT CEffect0145::Create(CManageD3D* environment, int ownerKey, const float* at, int life, float x, int field,
                            int depthTest) {
  // Unlike the other three, 145 takes its owner key and life from the caller.
  Begin(environment, ownerKey, at);
  lifetime = life;
  size_ = x;
  depthTest_ = depthTest;
  // Begin's height is replaced, so the dust always lies at y = 2.
  position.y = 2.0f;  // just above the ground
  // field 2 gets a default-constructed Colour4; any other value gets the warm tint.
  const Colour4 colour = field == 2 ? Colour4{} : Colour4{1.0f, 0.9f, 0.8f, 1.0f};
  dust_ = MakePlane("A", Sprite("obj/tex_sys06.bmt").Colour(colour).Size(1.0f, 0.75f).Angle(RandMod(60) - 30));
  return Created();
}

HRESULT CEffect0145::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  // The dust fades over the last third and grows from 0.25 to 1.25 times size_.
  if (t > 0.667f) dust_->SetAlpha(3.0f * (1.0f - t));
  dust_->SetScale((t + 0.25f) * size_);
  UpdateParts();
  return 0;
}

HRESULT CEffect0145::Draw() {
  // depthTest_ sets the depth test, and PartResult is returned in place of Result.
  return DrawOrder(g_pEffectD3D).Depth(0, static_cast<DWORD>(depthTest_)).Render(dust_).PartResult();
}

}  // namespace vq4
