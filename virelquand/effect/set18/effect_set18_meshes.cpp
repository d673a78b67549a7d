// The mesh effects of set 18: 1803, 1806, 1808, 1811, 1812 and 1815.
#include <bit>
#include <cmath>

#include "virelquand/effect/set18/effect_set18.h"

namespace vq3 {

namespace {

// One full cosine period, used so that the ring sizes cycle over the life.
constexpr float kTwoPi = 6.28318530718f;

}  // namespace

CEffect1803::CEffect1803() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1803::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  // The orange tint is set once here; Draw changes only alpha.
  flame_ = MakeMesh("flame", Mesh("obj/mod_sys003.nmd").Colour(1, 0.25f, 0, 1));
  return Created();
}

HRESULT CEffect1803::Draw() {
  const float p = Time();
  if (auto a = RiseBelow(p, 0.25f, 4.0f)) flame_->SetAlpha(*a);
  // Each call changes alpha only when it yields a value. If both yield one, FallEdge's value wins
  // because it runs second.
  if (auto a = FallEdge(p, 0.75f, 4.0f)) flame_->SetAlpha(*a);
  flame_->SetScale((0.5f * p + 1.0f) * size_);
  SetRotation(flame_, 0.0f, 180.0f * p, 0.0f);
  // The flame rises from position to 2 × size above it, recomputed each frame so there is no
  // drift.
  SetPosition(flame_, position + D3DXVECTOR3(0.0f, 2.0f * p * size_, 0.0f));
  DrawOrder draw(*this);
  draw.ZTest(1).Render(flame_);
  return draw.PartResult();
}

HRESULT CGroundFlame::MakeFlame(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  // The sum is formed in long long, so a life near the int maximum does not overflow before
  // WideLifetime receives it.
  lifetime = WideLifetime(static_cast<long long>(life) + 40);
  size_ = static_cast<float>(size);
  // The ring sits at height 0 under the effect's x and z.
  ring_ = MakeMesh("ring", Mesh("obj/mod_eff141.nmd").At(position.x, 0.0f, position.z));
  return Created();
}

CEffect1806::CEffect1806() {
  lifetime = 40;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect1806::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  return MakeFlame(environment, ownerKey, at, life, size);
}

HRESULT CEffect1806::Draw() {
  const float p = Time();
  if (auto a = Edges(p, 0.2f, 5.0f, 0.8f, 5.0f)) ring_->SetAlpha(*a);
  // The scale is 0.5 × size at p = 0 and p = 1 and peaks at 1.0 × size at p = 0.5. The second
  // layer uses twice the frequency, for two swells per life.
  const float k = (3.0f - std::cos(kTwoPi * p)) * size_ * 0.25f;
  SetScale(ring_, k, 8.0f, k);
  // The layers spin at 20 and 16 degrees a frame, so they drift apart.
  SetRotation(ring_, 0.0f, 20.0f * frame, 0.0f);
  DrawOrder draw(*this);
  // Both layers share ring_. Each Render must follow its own scale and rotation, or one layer's
  // settings would be lost.
  draw.ZTest(1).Render(ring_);
  const float k2 = (3.0f - std::cos(2.0f * kTwoPi * p)) * size_ * 0.28f;
  SetScale(ring_, k2, 7.0f, k2);
  SetRotation(ring_, 0.0f, 16.0f * frame, 0.0f);
  return draw.Render(ring_).Result();
}

CEffect1808::CEffect1808() {
  lifetime = 40;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1808::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  return MakeFlame(environment, ownerKey, at, life, size);
}

HRESULT CEffect1808::Draw() {
  const float p = Time();
  // Outside the edges alpha is 1, because each SetColour below writes alpha anew.
  const float a = Edges(p, 0.2f, 5.0f, 0.8f, 5.0f).value_or(1.0f);
  const float k = (3.0f - std::cos(kTwoPi * p)) * size_ * 0.25f;
  SetColour(ring_, 1.0f, 0.7f, 0.4f, a);
  SetScale(ring_, k, 8.0f, k);
  SetRotation(ring_, 0.0f, 16.0f * frame, 0.0f);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(ring_);
  const float k2 = (3.0f - std::cos(kTwoPi * p)) * size_ * 0.28f;
  SetColour(ring_, 1.0f, 0.3f, 0.0f, a);
  SetScale(ring_, k2, 9.0f, k2);
  SetRotation(ring_, 0.0f, 20.0f * frame, 0.0f);
  return draw.Render(ring_).Result();
}

CSlashArc::CSlashArc() {
  lifetime = 40;
  blendMode = BLEND_ADD;
}

HRESULT CSlashArc::MakeArc(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = WideLifetime(static_cast<long long>(life) + 40);
  size_ = static_cast<float>(size);
  arc_ = MakeMesh("arc", Mesh("obj/mod_eff144.nmd"));
  // The mesh binds its own textures: the effect keeps none.
  textureIndex = 0;
  return Created();
}

HRESULT CSlashArc::Draw() {
  if (followed_.Pointer()) SetPosition(arc_, followed_.Read());
  const float p = Time();
  // Alpha fades in over the first fifth and out over the last 10 frames. Nine frames before the
  // end it is 0.9, and at lifetime it is 0. In between it is left as it was.
  if (p <= 0.2f)
    arc_->SetAlpha(5.0f * p);
  else if (frame > static_cast<long long>(lifetime) - 10)
    arc_->SetAlpha(static_cast<float>(static_cast<long long>(lifetime) - frame) * 0.1f);
  // Each layer gets a fresh random scale every frame: 0.80 to 0.99 × size here and 1.00 to 1.19 ×
  // size below, so the arcs jitter.
  arc_->SetScale(static_cast<float>(RandMod(20) + 80) * size_ * 0.01f);
  // The first copy spins about x and the second about y, in opposite senses.
  SetRotation(arc_, 8.0f * frame, 0.0f, 0.0f);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(arc_);
  arc_->SetScale(static_cast<float>(RandMod(20) + 100) * size_ * 0.01f);
  SetRotation(arc_, 0.0f, -8.0f * frame, 0.0f);
  return draw.Render(arc_).Result();
}

HRESULT CSlashArc::SetDuration(int value) {
  // This ends the arc value frames after the current one, summed wide like the lifetime in
  // MakeArc.
  lifetime = WideLifetime(static_cast<long long>(frame) + value);
  return 0;
}

HRESULT CSlashArc::SetValue(int value) {
  // The int's bits are read as a float, so the caller must pack a float's bits. A plain integer
  // such as 100 would read as a tiny value, not 100.
  size_ = std::bit_cast<float>(value);
  return 0;
}

HRESULT CEffect1811::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size) {
  // followed_ is set before MakeArc, and the same point also gives the starting position.
  followed_ = FollowedPoint(followed);
  return MakeArc(environment, ownerKey, followed, life, size);
}

HRESULT CEffect1812::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  return MakeArc(environment, ownerKey, at, life, size);
}

CEffect1815::CEffect1815() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1815::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size,
                            const float* colour) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  // The random yaw, 0 to 359 degrees, is fixed for the whole life.
  const float turn = static_cast<float>(RandMod(360));
  smoke_ = MakeMesh("smoke",
                    Mesh("obj/mod_eff145.nmd").Scale(static_cast<float>(size)).Colour(colour).Rotation(0, turn, 0));
  textureIndex = 0;
  return Created();
}

HRESULT CEffect1815::Draw() {
  // The fade is counted in frames: frame 10 gives 0.5, as does the tenth frame before the end.
  // With a lifetime under 40 the ramps overlap, and the fade-in wins up to frame 20.
  if (frame <= 20)
    smoke_->SetAlpha(0.05f * static_cast<float>(frame));
  else if (frame > static_cast<long long>(lifetime) - 20)
    smoke_->SetAlpha(static_cast<float>(static_cast<long long>(lifetime) - frame) * 0.05f);
  // The scroll grows by 0.15 per frame with no wrap, so a longer life scrolls further.
  Scroll(smoke_, 0.0f, 0.15f * static_cast<float>(frame));
  return DrawOrder(*this).Render(smoke_).Result();
}

}  // namespace vq3
