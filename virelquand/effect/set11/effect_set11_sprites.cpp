// The sprites, the mesh piece, the slash flash and the flare of set 11:
// 1103, 1105, 1109, 1106, 1107 and 1108.
#include "virelquand/effect/set11/effect_set11.h"

namespace vq3 {

namespace {

const CRisingSprite::Look k1103{1.0f, false, true};
const CRisingSprite::Look k1105{0.1f, true, false};
const CRisingSprite::Look k1109{0.1f, true, true};

// "rand mod 2 + 2": alpha or additive, chosen when the effect is made.
int AnyOfAlphaOrAdd() { return RandMod(2) + 2; }

}  // namespace

// Makes the single billboard at the given angle. It is called last in each Create, after the
// lifetime and size_ are set.
HRESULT CRisingSprite::MakeSprite(float angle) {
  sprite_ = MakePlane("sprite", Billboard("obj/tex_eff006.bmt").Angle(angle));
  return Created();
}

// The fade-in over the first fifth happens only when the look asks for it. The fade-out runs over
// the second half; for example, p 0.75 gives alpha 0.5. The sprite rises rise × frame above
// position and grows from size_ to twice size_. The look also chooses which result is returned.
HRESULT CRisingSprite::Draw() {
  const float p = Time();
  if (look_.fadeIn && p <= 0.2f) sprite_->SetAlpha(5.0f * p);
  if (p > 0.5f) sprite_->SetAlpha(2.0f * (1.0f - p));
  SetPosition(sprite_, position + D3DXVECTOR3(0.0f, look_.rise * static_cast<float>(frame), 0.0f));
  sprite_->SetScale((p + 1.0f) * size_);
  DrawOrder draw(*this);
  draw.ZTest(1).Render(sprite_);
  return look_.passesResult ? draw.PartResult() : draw.Result();
}

// The blend mode is drawn once per instance, when the effect is constructed.
CEffect1103::CEffect1103() : CRisingSprite(k1103) {
  lifetime = 0;
  blendMode = AnyOfAlphaOrAdd();
}

HRESULT CEffect1103::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  // The angle is a random whole number of degrees from −15 to 14.
  return MakeSprite(static_cast<float>(RandMod(30) - 15));
}

CEffect1105::CEffect1105() : CRisingSprite(k1105) {
  lifetime = 0;
  blendMode = AnyOfAlphaOrAdd();
}

HRESULT CEffect1105::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  // (n + rand mod n) / 2: a life of n of 0 or less has no range (logged) and
  // is taken as it is.
  lifetime = WideLifetime((static_cast<long long>(life) + RandBelow(life)) / 2);
  // A size of 0 becomes 0.5. Otherwise the size is half of size plus a random value; for example,
  // size 4 gives 2 to 3.5.
  size_ = size != 0 ? static_cast<float>(static_cast<long long>(size) + RandBelow(size)) * 0.5f : 0.5f;
  return MakeSprite(static_cast<float>(RandMod(30) - 15));
}

CEffect1109::CEffect1109() : CRisingSprite(k1109) {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1109::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  // Unlike 1103 and 1105, the angle can be any whole degree from 0 to 359.
  return MakeSprite(static_cast<float>(RandMod(360)));
}

CEffect1106::CEffect1106() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1106::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size) {
  BeginRequired(environment, ownerKey, at);
  const D3DXVECTOR3 turn = RequiredVector(rotation);
  lifetime = life;
  // (m + rand mod m) x 0.1; a size of 0 or less has no range (logged).
  const float scale = static_cast<float>(static_cast<long long>(size) + RandBelow(size)) * 0.1f;
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff003.nmd").Rotation(turn).Scale(scale));
  return Created();
}

HRESULT CEffect1106::Draw() {
  const float p = Time();
  // When Edges gives no value, the mesh keeps the alpha it had.
  if (auto a = Edges(p, 0.1f, 10.0f, 0.75f, 4.0f)) mesh_->SetAlpha(*a);
  return DrawOrder(*this).ZTest(1).Render(mesh_).Result();
}

CEffect1107::CEffect1107() {
  lifetime = 20;
  blendMode = BLEND_ADD;
}

// Uses Begin rather than BeginRequired. A and B take the top quarter and the rest of the same
// texture. C's height is a random 0.1 to 0.4. All three angles are random, from −45 to 44 degrees.
HRESULT CEffect1107::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  const float angleA = static_cast<float>(RandMod(90) - 45);
  a_ = MakePlane("A", Billboard("obj/tex_sys53.bmt").Uv(0, 0, 1, 0.25f).Angle(angleA));
  const float angleB = static_cast<float>(RandMod(90) - 45);
  b_ = MakePlane("B", Billboard("obj/tex_sys53.bmt").Uv(0, 0.25f, 1, 1).Angle(angleB));
  const float width = static_cast<float>(RandMod(4) + 1) * 0.1f;
  const float angleC = static_cast<float>(RandMod(90) - 45);
  c_ = MakePlane("C", Billboard("obj/tex_sys13.bmt").Colour(1, 0.8f, 0.6f, 1).Size(1, width).Angle(angleC));
  return Created();
}

// A and B show only for the first 15 frames, with c = frame / 15. A stretches to 150 × 20 and
// fades over its last third. B grows from 7.5 to 21.5 at frame 14. C grows to 100 over the whole
// life and fades over the second half.
HRESULT CEffect1107::Draw() {
  DrawOrder draw(*this);
  if (frame < 15) {
    const float c = static_cast<float>(frame) * 0.06666667f;
    if (c > 0.666f) a_->SetAlpha(3.0f * (1.0f - c));
    SetSize(a_, 150.0f * c, 20.0f);
    draw.Render(a_);
    b_->SetScale((c + 0.5f) * 15.0f);
    draw.Render(b_);
  }
  const float p = Time();
  if (p > 0.5f) c_->SetAlpha(2.0f * (1.0f - p));
  c_->SetScale(100.0f * p);
  return draw.Render(c_).Result();
}

CEffect1108::CEffect1108() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1108::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  // The flare starts at a random angle and turns 120 degrees over its life.
  startAngle_ = static_cast<float>(RandMod(360));
  flare_ = MakePlane("flare",
                     Billboard("obj/tex_eff008.bmt").Colour(1, 0.8f, 0.6f, 1).Scale(static_cast<float>(size)));
  return Created();
}

HRESULT CEffect1108::Draw() {
  const float p = Time();
  if (auto a = Edges(p, 0.2f, 5.0f, 0.8f, 5.0f)) flare_->SetAlpha(*a);
  flare_->SetAngle(120.0f * p + startAngle_);
  return DrawOrder(*this).Render(flare_).Result();
}

}  // namespace vq3
