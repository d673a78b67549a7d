/*
 * Builds the effects of set 17 on the kit's part-effect base. Each Create places the effect
 * through a Begin variant, stores the caller's size and life, and makes planes or meshes from the
 * set's files. Each Draw reads the normalized time, reshapes those parts through alpha, scale,
 * rotation, colour or texture scroll, and hands them to a DrawOrder whose result it returns. Draw
 * dereferences the parts that Create made, so Create must come first. Random turns, tilts, offsets
 * and spin rates come from RandMod during Create.
 */
#include "virelquand/effect/set17/effect_set17.h"

#include <cmath>

namespace vq3 {

// Subclasses overwrite these values: each Create that takes a life sets lifetime from it, and 1712
// switches to alpha blending.
CSet17Effect::CSet17Effect() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

// The order z, then y, then x fixes which random draw lands on which axis, so reordering these
// lines changes every random turn.
D3DXVECTOR3 CSet17Effect::AnyTurn() {
  D3DXVECTOR3 turn;
  turn.z = static_cast<float>(RandMod(360));
  turn.y = static_cast<float>(RandMod(360));
  turn.x = static_cast<float>(RandMod(360));
  return turn;
}

HRESULT CEffect1701::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  // turn_ is stored so that Draw can pass the same orientation to RenderTwoSided that the quad was
  // built with.
  turn_ = AnyTurn();
  size_ = static_cast<float>(size);
  lifetime = life;
  ring_ = MakePlane("ring", FlatQuad("obj/tex_sys14.bmt", turn_));
  return Created();
}

HRESULT CEffect1701::Draw() {
  const float t = Time();
  SetColour(ring_, ColourCycleA(t));
  // Half a turn over the whole life. The scale runs from 1.1 × size down to 0.1 × size, so the
  // ring never vanishes.
  ring_->SetAngle(180.0f * t);
  ring_->SetScale((1.1f - t) * size_);
  return DrawOrder(*this).RenderTwoSided(ring_, turn_).Result();
}

// Create replaces this 20 with the caller's life.
CEffect1702::CEffect1702() { lifetime = 20; }

HRESULT CEffect1702::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  star_ = MakePlane("star", Billboard("obj/tex_sys01.bmt"));
  return Created();
}

HRESULT CEffect1702::Draw() {
  const float t = Time();
  star_->SetAlpha(Tri(t));
  star_->SetAngle(180.0f * t);
  // The scale starts at zero and grows to size by the end.
  star_->SetScale(t * size_);
  return DrawOrder(*this).Render(star_).Result();
}

HRESULT CEffect1703::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  turn_ = AnyTurn();
  size_ = static_cast<float>(size);
  lifetime = life;
  flare_ = MakePlane("flare", FlatQuad("obj/tex_sys13.bmt", turn_));
  return Created();
}

HRESULT CEffect1703::Draw() {
  const float t = Time();
  // Alpha changes only when FallEdge yields a value. Otherwise the flare keeps the alpha it had
  // last.
  if (auto a = FallEdge(t, 0.5f, 2.0f)) flare_->SetAlpha(*a);
  flare_->SetScale(t * size_);
  return DrawOrder(*this).RenderTwoSided(flare_, turn_).Result();
}

HRESULT CEffect1704::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  size_ = static_cast<float>(size);
  lifetime = life;
  wave_ = MakeMesh("wave", Mesh("obj/mod_sys002.nmd").Scale(size_));
  // The ground plane sits at height 0 under the effect, using the x and z that BeginRequired has
  // just set.
  ground_ = MakePlane("ground", FlatQuad("obj/tex_sys20.bmt", 90, 0, 0).At(position.x, 0.0f, position.z));
  return Created();
}

HRESULT CEffect1704::Draw() {
  const float t = Time();
  // Both parts share the fade: up to 1 by t = 0.25, unchanged until t = 0.75, then down to 0.
  if (t < 0.25f) {
    wave_->SetAlpha(4.0f * t);
    ground_->SetAlpha(4.0f * t);
  } else if (t > 0.75f) {
    wave_->SetAlpha(4.0f * (1.0f - t));
    ground_->SetAlpha(4.0f * (1.0f - t));
  }
  const float m = size_;
  // After the midpoint the growth slows but stays continuous. At t = 0.5 the ground factor is 1.2
  // both ways, the inner width is 1.0 m, and the outer width is 1.3 m.
  const bool late = t >= 0.5f;
  DrawOrder draw(*this);
  draw.ZTest(1);
  // The ground plane and the inner wave are drawn only when ExtraLayers() is true. The outer wave
  // below is always drawn.
  if (ExtraLayers()) {
    ground_->SetScale(6.0f * m * (late ? t + 0.7f : 2.0f * t + 0.2f));
    ground_->SetAngle(-90.0f * t);
    draw.Render(ground_);
    const float k = late ? (t + 0.5f) * m : 2.0f * t * m;
    SetScale(wave_, k, 0.4f * m, k);
    // The inner layer turns a quarter turn ahead of the outer one.
    SetRotation(wave_, 0.0f, 90.0f * (t + 1.0f), 0.0f);
    draw.Render(wave_);
  }
  const float k = late ? 1.3f * (t + 0.5f) * m : 2.6f * t * m;
  const float e = late ? 0.4f : 0.3f;
  // The one mesh is re-scaled after its inner render, so each Render must come right after its own
  // settings. The height factor steps from 0.3 to 0.4 at the midpoint.
  SetScale(wave_, k, e * m, k);
  SetRotation(wave_, 0.0f, 90.0f * t, 0.0f);
  return draw.Render(wave_).Result();
}

HRESULT CEffect1705::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size,
                            const float* growth) {
  BeginRequired(environment, ownerKey, at);
  size_ = static_cast<float>(size);
  lifetime = life;
  const D3DXVECTOR3 p = PointOrOrigin(growth);
  // Example: a growth of (2, any, -5) gives growth_ = (2, 5, 2) and flip_ = 180.
  growth_ = D3DXVECTOR3(p.x, std::fabs(p.z), p.x);
  flip_ = p.z < 0.0f ? 180.0f : 0.0f;
  column_ = MakeMesh("column", Mesh("obj/mod_eff121.nmd").Scale(growth_.x, growth_.y, growth_.z));
  return Created();
}

HRESULT CEffect1705::Draw() {
  const float t = Time();
  const float m = size_;
  // This exact float comparison picks the mode. Rising applies only when the effect was placed at
  // precisely y = 1.
  if (position.y == 1.0f) {
    column_->SetAlpha(Tri(t));
    SetScale(column_, t * growth_.x + m, m, t * growth_.x + m);
    // The offset is recomputed from position on every draw, so it does not build up. With
    // growth_.y = 5 and m = 10 at t = 0.5, the column is 15 above its start.
    SetPosition(column_, position + D3DXVECTOR3(0.0f, 2.0f * t * (growth_.y + m), 0.0f));
  } else {
    SetColour(column_, ColourCycleA(t));
    SetScale(column_, m + t * growth_.x, m + t * growth_.y, m + t * growth_.z);
  }
  SetRotation(column_, flip_, 90.0f * t, 0.0f);
  return DrawOrder(*this).ZTest(1).Render(column_).Result();
}

HRESULT CEffect1706::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size, const float* angles) {
  BeginRequired(environment, ownerKey, at);
  D3DXVECTOR3 turn = RequiredVector(rotation);
  // A null angles sets x to 0 but keeps the y that rotation gave.
  turn.x = angles ? angles[0] : 0.0f;
  if (angles) turn.y = angles[1];
  size_ = static_cast<float>(size);
  lifetime = life;
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff122.nmd").Rotation(turn));
  return Created();
}

HRESULT CEffect1706::Draw() {
  const float t = Time();
  const float m = size_;
  SetColour(mesh_, ColourCycleB(t));
  // The scroll runs from 0.25 to 0.5 over the life.
  Scroll(mesh_, 0.0f, (t + 1.0f) * 0.25f);
  // With m = -10, the negative branch gives x and y scales from 15 down to 5, and z from 10 up to
  // 30.
  if (m >= 0.0f)
    SetScale(mesh_, (t + 1.0f) * m, (t + 1.0f) * m, (t + 1.0f) * m / 2.0f);
  else
    SetScale(mesh_, (t - 1.5f) * m, (t - 1.5f) * m, (-1.0f - 2.0f * t) * m);
  return DrawOrder(*this).ZTest(1).Render(mesh_).PartResult();
}

HRESULT CEffect1707::Create(CManageD3D* environment, int ownerKey, const float* followed,
                            const float* followedRotation, int life, int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  if (!followedRotation) RequiredVector(nullptr);
  rotation_ = FollowedPoint(followedRotation);
  size_ = static_cast<float>(size);
  lifetime = life;
  // The rotation is read once here to build the mesh, then read again on every Draw so the mesh
  // follows it.
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff122.nmd").Rotation(rotation_.Read()));
  return Created();
}

HRESULT CEffect1707::Draw() {
  const float t = Time();
  const float m = size_;
  SetPosition(mesh_, followed_.Read());
  const D3DXVECTOR3 r = rotation_.Read();
  SetRotation(mesh_, r.x, r.y, r.z);
  SetColour(mesh_, ColourCycleB(t));
  Scroll(mesh_, 0.0f, (t + 1.0f) * 0.25f);
  // The cross-section narrows from 1.5 m to 1.0 m while z stretches from 4 m to 6 m.
  const float k = (1.5f - 0.5f * t) * m;
  SetScale(mesh_, k, k, 2.0f * m * (t + 2.0f));
  return DrawOrder(*this).ZTest(1).Render(mesh_).PartResult();
}

HRESULT CEffect1708::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  size_ = static_cast<float>(size);
  lifetime = life;
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff123.nmd"));
  return Created();
}

HRESULT CEffect1708::Draw() {
  const float t = Time();
  if (auto a = FallEdge(t, 0.75f, 4.0f)) mesh_->SetAlpha(*a);
  // The scroll runs from 0.25 to 0.75, and the scale grows from 0.5 × size to 1.5 × size.
  Scroll(mesh_, 0.0f, 0.5f * t + 0.25f);
  mesh_->SetScale((t + 0.5f) * size_);
  return DrawOrder(*this).ZTest(1).Render(mesh_).PartResult();
}

HRESULT CEffect1709::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  // The raise is added to the position that BeginRequired set, so it must come after that call.
  position.y += static_cast<float>(RandMod(10));
  D3DXVECTOR3 tilt(0.0f, 0.0f, 0.0f);
  // Each tilt is -20 to 19 degrees, drawn z first, then x.
  tilt.z = static_cast<float>(RandMod(40) - 20);
  tilt.x = static_cast<float>(RandMod(40) - 20);
  size_ = static_cast<float>(size);
  lifetime = life;
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff124.nmd").Rotation(tilt));
  return Created();
}

HRESULT CEffect1709::Draw() {
  const float t = Time();
  SetColour(mesh_, ColourCycleC(t));
  Scroll(mesh_, t, 0.0f);
  mesh_->SetScale((1.0f - 0.5f * t) * size_);
  return DrawOrder(*this).ZTest(1).Render(mesh_).PartResult();
}

CEffect1710::CEffect1710() { lifetime = 25; }

// No life or size is taken, so lifetime stays at the constructor's 25 and scale_ at its default of
// 100.
HRESULT CEffect1710::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  turn_ = AnyTurn();
  ring_ = MakePlane("ring", FlatQuad("obj/tex_sys14.bmt", turn_).Colour(1, 0, 0, 1));
  const float angle = static_cast<float>(RandMod(90) - 45);
  streak_ = MakePlane("streak", Billboard("obj/tex_sys53.bmt").Colour(1, 0, 0, 1).Uv(0, 0, 1, 0.25f).Angle(angle));
  return Created();
}

HRESULT CEffect1710::Draw() {
  const float t = Time();
  DrawOrder draw(*this);
  if (auto a = FallEdge(t, 0.75f, 4.0f)) ring_->SetAlpha(*a);
  // The ring grows from 0 to 100 and is rendered before the streak in the same DrawOrder.
  ring_->SetScale(scale_ * t);
  draw.RenderTwoSided(ring_, turn_);
  if (auto a = FallEdge(t, 0.75f, 4.0f)) streak_->SetAlpha(*a);
  // The streak length runs from 20 to 120, with a fixed width of 15.
  SetSize(streak_, 100.0f * (t + 0.2f), 15.0f);
  return draw.Render(streak_).Result();
}

HRESULT CEffect1711::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  size_ = static_cast<float>(size);
  lifetime = life;
  // The rate is a whole number from -4 to 4.
  spinRate_ = static_cast<float>(RandMod(9) - 4);
  flare_ = MakePlane("flare", Billboard("obj/tex_eff123.bmt"));
  return Created();
}

HRESULT CEffect1711::Draw() {
  const float t = Time();
  float factor = 1.0f;
  if (t <= 0.25f) {
    flare_->SetAlpha(4.0f * t);
    // The swell is continuous: 0.5 at t = 0, 1 from t = 0.25 to 0.75, and back to 0.5 at t = 1.
    factor = 2.0f * t + 0.5f;
  } else if (t > 0.75f) {
    flare_->SetAlpha(4.0f * (1.0f - t));
    factor = 2.0f * (1.0f - t) + 0.5f;
  }
  flare_->SetScale(factor * size_);
  // The angle grows with the frame count rather than with t, so a longer life spins further.
  flare_->SetAngle(static_cast<float>(frame) * spinRate_);
  return DrawOrder(*this).Render(flare_).PartResult();
}

CEffect1712::CEffect1712() {
  lifetime = 40;
  // Alpha blending lets the black silhouette darken the scene. Under additive blending, black
  // would add nothing.
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect1712::Create(CManageD3D* environment, int ownerKey, int life, int size) {
  Begin(environment, ownerKey, nullptr);
  lifetime = life;
  // A horizontal start, drawn and then replaced by the middle of the screen.
  RandMod(800);
  // The scale is 15 to 29 × size × 0.001; a size of 100 gives 1.5 to 2.9.
  scale_ = static_cast<float>(RandMod(15) + 15) * static_cast<float>(size) * 0.001f;
  const float tilt = static_cast<float>(RandMod(60) - 30);
  // The tilt is -30 to 29 degrees, plus a half turn for one of the two RandMod(2) results.
  const float angle = tilt + 180.0f * static_cast<float>(RandMod(2));
  silhouette_ = MakePlane("silhouette", ScreenPicture("obj/tex_eff084.bmt")
                                            .Size(640, 480)
                                            .At(400, 0, 0)
                                            .Colour(0, 0, 0, 1)
                                            .Angle(angle)
                                            .Scale(scale_));
  return Created();
}

HRESULT CEffect1712::Draw() {
  const float t = Time();
  // y falls from 700 × scale_ to 250 × scale_. With a scale of 2, that is 1400 down to 500, while
  // x stays at 400.
  SetPosition(silhouette_, 400.0f, (700.0f - 450.0f * t) * scale_, 0.0f);
  silhouette_->SetAlpha(t <= 0.2f ? 5.0f * t : (t > 0.8f ? 5.0f * (1.0f - t) : 1.0f));
  return DrawOrder(*this).Render(silhouette_).PartResult();
}

}  // namespace vq3
