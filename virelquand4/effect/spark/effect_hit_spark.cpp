/*
 * Builds the hit-spark effects declared in the header. Each Create calls Begin with owner key -1
 * and the hit position, makes its camera-facing planes with MakePlane, and ends with Created; the
 * detail planes are made only when g_effectDetail is set at that moment. Each Update first lets
 * Step end or hold the effect, then reads the time fraction t and sets every plane's alpha, colour
 * and scale from it before UpdateParts. Draw passes the planes to DrawFlat in a fixed order.
 */
#include "virelquand4/effect/spark/effect_hit_spark.h"

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/engine/draw/d3d_square.h"

namespace vq4 {

using namespace vq;

// Kept outside the unnamed namespace to match the header's extern declarations of the sheet and
// its two rectangles.
const char kSparkSheet[] = "obj/tex_sys53.bmt";
const UvRect kSparkStreak = {0.0f, 0.0f, 1.0f, 0.25f};
const UvRect kSparkBurst = {0.0f, 0.25f, 1.0f, 1.0f};

namespace {

const char kStar[] = "obj/tex_sys54.bmt";
const char kGlow[] = "obj/tex_sys63.bmt";
const char kRing[] = "obj/tex_sys13.bmt";
const char kStars[] = "obj/tex_sys67.bmt";
const char kSpark[] = "obj/tex_sys78.bmt";

// Sparks live 18 frames and add their light.
void SparkDefaults(CEffect& effect) {
  effect.lifetime = 18;
  effect.blendMode = BLEND_ADD;
}

// The "late" streak height factor of 114 to 119: 1, then 4(1 - t) in the last quarter.
float StreakFade(float t) { return FadeTail(t, 0.75f, 4.0f); }

// Sparks draw with depth writing and testing off.
HRESULT DrawFlat(CD3DSquare* first, CD3DSquare* second, CD3DSquare* third = nullptr, CD3DSquare* fourth = nullptr) {
  // Callers pass null in the slots of planes they did not make.
  return DrawOrder(g_pEffectD3D).Depth(0, 0).Render(first, second, third, fourth).Result();
}

}  // namespace

// ---- 111 and 112 -------------------------------------------------------------------

CEffect0111::CEffect0111() { SparkDefaults(*this); }

HRESULT CEffect0111::Create(CManageD3D* environment, const float* at) {
  Begin(environment, -1, at);
  // Each instance takes its own random turn, so repeated hits at one spot do not look the same.
  burst_ = MakePlane("A", Sprite(kSparkSheet).Uv(kSparkBurst).Angle(RandMod(360)));
  // The flag is read only here, so changing it later adds no star to an effect already made.
  if (g_effectDetail) star_ = MakePlane("B", Sprite(kStar).Angle(RandMod(360)));
  return Created();
}

HRESULT CEffect0111::Update() {
  // A nonzero result from Step is returned before any plane is touched.
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  burst_->SetAlpha(FadeAfterHalf(t));
  // Worked: the burst has scale 7.5 at t 0, 15 at t 0.5 and 22.5 at t 1.
  burst_->SetScale((t + 0.5f) * 15.0f);
  if (DetailLive(star_)) {
    star_->SetAlpha(FadeAfterHalf(t));
    star_->SetScale(EaseOut(t) * 8.0f);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0111::Draw() { return DrawFlat(burst_, DetailLive(star_) ? star_ : nullptr); }

// CEffect0112 keeps 111's constructor and Create, so it has the same planes, lifetime and blend;
// only the sizes and the star's colour differ.
HRESULT CEffect0112::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  burst_->SetAlpha(FadeAfterHalf(t));
  burst_->SetScale((t + 0.5f) * 20.0f);
  if (DetailLive(star_)) {
    // The star is never given an alpha here; after the half it fades through WarmFade's colour
    // instead.
    if (t > 0.5f) star_->SetDiffuse(WarmFade(t, 1.5f, 2.0f));
    star_->SetScale(EaseOut(t) * 25.0f);
  }
  UpdateParts();
  return 0;
}

// ---- 114 to 119 -------------------------------------------------------------------------

CEffect0114::CEffect0114() { SparkDefaults(*this); }

HRESULT CEffect0114::Create(CManageD3D* environment, const float* at, float angle) {
  Begin(environment, -1, at);
  // The streak and the burst take separate random turns about the given angle, the burst's from
  // RandMod(90) rather than RandMod(60).
  const int streakTurn = RandMod(60) - 30;
  streak_ = MakePlane("A", Sprite(kSparkSheet).Uv(kSparkStreak).Angle(angle + static_cast<float>(streakTurn)));
  const int burstTurn = RandMod(90) - 45;
  burst_ = MakePlane("B", Sprite(kSparkSheet).Uv(kSparkBurst).Angle(angle + static_cast<float>(burstTurn)));
  return Created();
}

HRESULT CEffect0114::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  burst_->SetAlpha(FadeAfterHalf(t));
  // Worked with the defaults: at t 0.875 the streak is 0.975 × 40 = 39 long and 7 × 4 × 0.125 =
  // 3.5 wide.
  SetSize(streak_, (t + 0.1f) * streakLength_, streakWidth_ * StreakFade(t));
  burst_->SetScale((t + 0.5f) * burstScale_);
  UpdateParts();
  return 0;
}

HRESULT CEffect0114::Draw() { return DrawFlat(streak_, burst_); }

// The base constructor has already run SparkDefaults; this one only replaces the three size
// factors that Update reads.
CEffect0115::CEffect0115() {
  streakLength_ = 70.0f;
  streakWidth_ = 12.0f;
  burstScale_ = 20.0f;
}

CEffect0116::CEffect0116() { SparkDefaults(*this); }

HRESULT CEffect0116::Create(CManageD3D* environment, const float* at, const float* vector, float angle,
                            int side) {
  Begin(environment, -1, at);
  // One random turn r serves the streak, the burst (turned 1.5 r) and, with detail, the rings, so
  // the parts stay lined up.
  const float r = static_cast<float>(RandMod(60) - 30);
  streak_ = MakePlane("A", Sprite(kSparkSheet).Uv(kSparkStreak).Angle(angle + r));
  burst_ = MakePlane("B", Sprite(kSparkSheet).Uv(kSparkBurst).Angle(angle + 1.5f * r));
  if (g_effectDetail) {
    // The rings turn along the streak, mirrored for side 1.
    const float s = side != 0 ? -1.0f : 1.0f;
    const D3DXVECTOR3 v = VectorOrZero(vector);
    // Only the x turn takes the angle and the offset; y and z come straight from the vector.
    const D3DXVECTOR3 turn(v.x + angle - r * s, v.y, v.z);
    const Colour4 colour{1.0f, 0.75f, 0.5f, 0.5f};
    ring_ = MakePlane("C", Disc(kRing, turn).Colour(colour));
    // The second disc is the same ring turned 180 degrees about x, giving the ring its other face.
    back_ = MakePlane("D", Disc(kRing, turn.x + 180.0f, turn.y, turn.z).Colour(colour));
  }
  return Created();
}

HRESULT CEffect0116::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  burst_->SetAlpha(FadeAfterHalf(t));
  SetSize(streak_, (t + 0.2f) * 120.0f, 25.0f * StreakFade(t));
  burst_->SetScale((t + 0.5f) * 30.0f);
  // The rings are null without detail, hence the skip.
  for (CD3DSquare* ring : {ring_, back_}) {
    if (!ring) continue;
    // At t 0.5 this gives {1, 0.75, 0.5, 0.5}, the colour the rings were made with, so the fade
    // starts without a jump and reaches {1, 0.25, 0, 0} at t 1.
    if (t > 0.5f) ring->SetDiffuse(Colour4{1.0f, 1.25f - t, 1.0f - t, 1.0f - t});
    ring->SetScale(60.0f * t);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0116::Draw() { return DrawFlat(streak_, burst_, ring_, back_); }

// ---- 121 and 133 --------------------------------------------------------------------------

CEffect0121::CEffect0121() { SparkDefaults(*this); }

HRESULT CEffect0121::Create(CManageD3D* environment, const float* at) {
  Begin(environment, -1, at);
  // A random height for the spark plane as a fraction of its width; a RandMod result of 20 gives
  // 0.7.
  const float height = static_cast<float>(RandMod(50) + 50) * 0.01f;
  spark_ = MakePlane("A", Sprite(kSpark).Size(1.0f, height).Angle(RandMod(360)));
  const float y = static_cast<float>(RandMod(360));
  const float x = static_cast<float>(RandMod(90) - 45);
  ring_ = MakePlane("B", Disc(kRing, x, y, 0.0f).Colour(1.0f, 0.6f, 0.3f, 1.0f));
  back_ = MakePlane("C", Disc(kRing, x + 180.0f, y, 0.0f).Colour(1.0f, 0.6f, 0.3f, 1.0f));
  return Created();
}

HRESULT CEffect0121::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  spark_->SetAlpha(FadeAfterHalf(t));
  spark_->SetScale((t + 0.2f) * 40.0f);
  // Both rings are always made in Create, so no null check is needed here.
  for (CD3DSquare* ring : {ring_, back_}) {
    ring->SetAlpha(1.0f - t);
    ring->SetScale(EaseOut(t) * 50.0f);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0121::Draw() { return DrawFlat(spark_, ring_, back_); }

CEffect0133::CEffect0133() { SparkDefaults(*this); }

HRESULT CEffect0133::Create(CManageD3D* environment, const float* at) {
  Begin(environment, -1, at);
  first_ = MakePlane("A", Sprite(kStars).Angle(RandMod(360)));
  second_ = MakePlane("B", Sprite(kStars).Angle(RandMod(360)));
  return Created();
}

HRESULT CEffect0133::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  // Before the half the stars keep the alpha they were made with; after it 2(1 - t) runs from 1 at
  // t 0.5 to 0 at t 1.
  if (t > 0.5f) {
    first_->SetAlpha(2.0f * (1.0f - t));
    second_->SetAlpha(2.0f * (1.0f - t));
  }
  const float c = EaseOut(t);
  first_->SetScale(15.0f * c);
  second_->SetScale(18.0f * c);
  UpdateParts();
  return 0;
}

HRESULT CEffect0133::Draw() { return DrawFlat(first_, second_); }

// ---- 171, 172 and 179: sized by x --------------------------------------------------------------

CEffect0171::CEffect0171() { SparkDefaults(*this); }

HRESULT CEffect0171::Create(CManageD3D* environment, const float* at, float x) {
  Begin(environment, -1, at);
  // Worked: x 5 gives s 20, so the glow grows from 2 at t 0 to 22 at t 1, and the star's scale is
  // EaseOut(t) × 40.
  size_ = 4.0f * x;
  glow_ = MakePlane("A", Sprite(kGlow).Angle(RandMod(360)));
  if (g_effectDetail) star_ = MakePlane("B", Sprite(kStar).Angle(RandMod(360)));
  return Created();
}

HRESULT CEffect0171::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  glow_->SetAlpha(FadeAfterHalf(t));
  glow_->SetScale((t + 0.1f) * size_);
  if (star_) {
    if (t > 0.5f) star_->SetDiffuse(WarmFade(t, 1.5f, 2.0f));
    star_->SetScale(EaseOut(t) * 2.0f * size_);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0171::Draw() { return DrawFlat(glow_, star_); }

CEffect0172::CEffect0172() { SparkDefaults(*this); }

HRESULT CEffect0172::Create(CManageD3D* environment, const float* at, float x) {
  Begin(environment, -1, at);
  size_ = 3.0f * x;
  glow_ = MakePlane("A", Sprite(kGlow).Angle(RandMod(360)));
  // This streak's turn is random alone, as the effect takes no angle.
  streak_ = MakePlane("B", Sprite(kSparkSheet).Uv(kSparkStreak).Angle(RandMod(60) - 30));
  return Created();
}

HRESULT CEffect0172::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  glow_->SetAlpha(FadeAfterHalf(t));
  glow_->SetScale((t + 0.1f) * size_);
  // The width falls linearly from 8 to 0 as t reaches 1, while the length keeps growing to 2.2 s.
  SetSize(streak_, (t + 0.1f) * 2.0f * size_, 8.0f * (1.0f - t));
  UpdateParts();
  return 0;
}

HRESULT CEffect0172::Draw() { return DrawFlat(glow_, streak_); }

CEffect0179::CEffect0179() { SparkDefaults(*this); }

HRESULT CEffect0179::Create(CManageD3D* environment, const float* at, float x) {
  Begin(environment, -1, at);
  size_ = 4.0f * x;
  spark_ = MakePlane("A", Sprite(kSpark).Angle(RandMod(360)));
  if (g_effectDetail) star_ = MakePlane("B", Sprite(kStar).Angle(RandMod(360)).Colour(1.0f, 0.5f, 0.25f, 1.0f));
  return Created();
}

HRESULT CEffect0179::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  spark_->SetAlpha(FadeAfterHalf(t));
  spark_->SetScale((t + 0.1f) * size_);
  if (star_) {
    // At t 0.5 this equals the star's creation colour {1, 0.5, 0.25, 1}, so the fade is
    // continuous; at t 1 it is {1, 0, 0, 0}.
    if (t > 0.5f) star_->SetDiffuse(Colour4{1.0f, 1.0f - t, 0.5f * (1.0f - t), 2.0f * (1.0f - t)});
    star_->SetScale(EaseOut(t) * 2.0f * size_);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0179::Draw() { return DrawFlat(spark_, star_); }

}  // namespace vq4
