// The bursts, debris, marker, reticle, wall, smoke and mesh of set 16.
#include "virelquand/effect/set16/effect_set16.h"

#include "virelquand/engine/base/vector_helpers.h"

namespace vq3 {

// Moves the position distance units along -z turned by the rotation; the blade's 90 on y is added
// after the move, so it changes the facing but not the spot, and distance 10 with no turn moves 10
// along -z.
void CDirectedEffect::BeginDirected(CManageD3D* environment, int ownerKey, const float* at, const float* rotation,
                                    int distance, bool blade) {
  BeginRequired(environment, ownerKey, at);
  rotation_ = PointOrOrigin(rotation);
  const D3DXVECTOR3 back(0.0f, 0.0f, -static_cast<float>(distance));
  D3DXVECTOR3 offset;
  RotateVector(&offset, &back, &rotation_);
  position += offset;
  if (blade) rotation_.y += 90.0f;
}

CEffect1601::CEffect1601() {
  lifetime = 0;
  blendMode = BLEND_DARKEN;
}

HRESULT CEffect1601::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  burst_ = MakePlane("burst", Billboard("obj/tex_eff102.bmt"));
  return Created();
}

HRESULT CEffect1601::Draw() {
  // The scale ramps from 0 to 1 over the first fifth, holds at 1, and falls to 0 over the last
  // fifth; both p 0.1 and p 0.9 give half size.
  const float p = Time();
  float k = 1.0f;
  if (p < 0.2f)
    k = 5.0f * p;
  else if (p > 0.8f)
    k = 5.0f * (1.0f - p);
  burst_->SetScale(k * size_);
  return DrawOrder(*this).Render(burst_).Result();
}

CEffect1602::CEffect1602() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1602::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  flash_ = MakePlane("flash", Billboard("obj/tex_sys04.bmt"));
  return Created();
}

HRESULT CEffect1602::Draw() {
  const float p = Time();
  // The same plane is rendered twice with different texture cells, and each render uses the values
  // set just before it, so the order of Set calls and Render matters.
  DrawOrder draw(*this);
  SetUv(flash_, {0.0f, 0.5f, 0.5f, 1.0f});
  flash_->SetScale(size_);
  flash_->SetAngle(720.0f * p);
  // The first layer turns two full rounds over the life; its alpha rises over the first quarter,
  // holds, and falls over the last quarter.
  flash_->SetAlpha(p < 0.25f ? 4.0f * p : (p > 0.75f ? 4.0f * (1.0f - p) : 1.0f));
  draw.Render(flash_);
  SetUv(flash_, {0.5f, 0.0f, 1.0f, 0.5f});
  // The second layer shrinks from 2.5 to 0.5 × size as it fades; at p 0.5 it is 1.5 × size with
  // alpha 0.5.
  flash_->SetScale((1.25f - p) * size_ * 2.0f);
  flash_->SetAlpha(1.0f - p);
  return draw.Render(flash_).Result();
}

CEffect1603::CEffect1603() {
  lifetime = 10;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1603::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation,
                            int distance, int size) {
  BeginDirected(environment, ownerKey, at, rotation, distance, false);
  // size is in tenths: size 20 gives a scale of 2 at the start and 4 at the end.
  size_ = 0.1f * static_cast<float>(size);
  cone_ = MakeMesh("cone", Mesh("obj/mod_sys001.nmd").Rotation(rotation_));
  return Created();
}

HRESULT CEffect1603::Draw() {
  const float p = Time();
  // Alpha is only set after half of the life, falling from 1 to 0; before that the cone keeps its
  // created alpha.
  if (p > 0.5f) cone_->SetAlpha(2.0f * (1.0f - p));
  cone_->SetScale((p + 1.0f) * size_);
  return DrawOrder(*this).ZTest(1).Render(cone_).PartResult();
}

CEffect1604::CEffect1604() {
  lifetime = 10;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect1604::Create(CManageD3D* environment, int ownerKey, const float* at, int kind, int sizeCode) {
  BeginRequired(environment, ownerKey, at);
  // Scatters x and z by -1.2 to 1.2 in steps of 0.3.
  const float z = 0.3f * static_cast<float>(RandMod(9) - 4);
  const float x = 0.3f * static_cast<float>(RandMod(9) - 4);
  position += D3DXVECTOR3(x, 0.0f, z);
  // Kind 1 spins ten times slower than the others, and it is the only kind that starts moving
  // down.
  spin_ = static_cast<float>(RandMod(20) - 10) * (kind == 1 ? 0.5f : 5.0f);
  speed_ = kind == 1 ? -0.3f : (kind == 2 ? 0.5f : 1.3f);
  PlaneDesc piece = Billboard("obj/tex_eff101.bmt").Uv(0, 0.75f, 0.25f, 1);
  // sizeCode 75 scales the piece to 0.75, and 50 instead sets its extents; any other code keeps
  // scale 1.
  piece.Scale(sizeCode == 75 ? 0.75f : 1.0f);
  piece_ = MakePlane("piece", piece);
  if (piece_ && sizeCode == 50) SetExtent(piece_, 0.75f, 0.5f, 0.75f, 0.5f);
  return Created();
}

HRESULT CEffect1604::Draw() {
  // The motion advances once per frame counter value, so a second draw of
  // the same frame (or a held frame) does not move it again.
  if (frame > lastMoved_) {
    position.y += speed_;
    // The speed drops 0.2 per move while it is above -1, so from any start it settles near -1.1.
    if (speed_ > -1.0f) speed_ -= 0.2f;
    // While the piece is above 0, the end is pushed three frames past the current frame; once it
    // is at or below 0, the last end stands.
    if (position.y > 0.0f) lifetime = WideLifetime(static_cast<long long>(frame) + 3);
    lastMoved_ = frame;
  }
  SetPosition(piece_, position);
  piece_->SetAngle(static_cast<float>(frame) * spin_);
  return DrawOrder(*this).ZTest(1).Render(piece_).Result();
}

CEffect1605::CEffect1605() {
  lifetime = 1000;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect1605::Create(CManageD3D* environment, int ownerKey, const float* followed, int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  marker_ = MakePlane("marker",
                      Billboard("obj/tex_eff101.bmt").Uv(0.25f, 0.75f, 0.5f, 1).Scale(static_cast<float>(size)));
  return Created();
}

HRESULT CEffect1605::Draw() {
  SetPosition(marker_, followed_.Read());
  // Turns 6 degrees a frame, a full round every 60 frames; Create never changes the constructor's
  // lifetime of 1000.
  marker_->SetAngle(6.0f * static_cast<float>(frame));
  return DrawOrder(*this).ZTest(1).Render(marker_).Result();
}

CEffect1606::CEffect1606() {
  lifetime = 0;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect1606::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  lifetime = life;
  size_ = static_cast<float>(size);
  arm_ = MakePlane("arm", Billboard("obj/tex_eff103.bmt").Colour(0, 1, 0, 1).Scale(size_).Uv(0, 0, 1, 0.0625f));
  ring_ = MakePlane("ring", Billboard("obj/tex_eff103.bmt").Colour(0, 1, 0, 1).Uv(0.125f, 0.125f, 0.875f, 0.875f));
  // Takes the ring's texture index when the ring was made, and otherwise keeps the current one.
  textureIndex = ring_ ? ring_->GetTextureIndex() : textureIndex;
  return Created();
}

HRESULT CEffect1606::Draw() {
  const float p = Time();
  float a = -90.0f;
  float c = size_;
  // Until three quarters, the arms swing from 45 to -90 degrees and c closes from 4 to 1 × size;
  // at p 0.5 the angle is -45 and c is 2 × size.
  if (p < 0.75f) {
    a = 45.0f - 180.0f * p;
    c = (4.0f - 4.0f * p) * size_;
  }
  if (p < 0.25f) {
    arm_->SetAlpha(4.0f * p);
    ring_->SetAlpha(4.0f * p);
  }
  // Only a lifetime that is a multiple of 4 meets three quarters exactly.
  if (p == 0.75f) {
    SetColour(arm_, 1, 0, 0, 1);
    SetColour(ring_, 1, 0, 0, 1);
  }
  const D3DXVECTOR3 at = followed_.Read();
  DrawOrder draw(*this);
  // All three arm renders share this extent and position, and the turns 0, 120 and 240 differ only
  // in angle.
  SetExtent(arm_, -0.02f * c, 0.125f, 5.0f, 0.125f);
  SetPosition(arm_, at);
  for (float turn : {0.0f, 120.0f, 240.0f}) {
    arm_->SetAngle(a + turn);
    draw.Render(arm_);
  }
  ring_->SetScale(c);
  SetPosition(ring_, at);
  return draw.Render(ring_).Result();
}

CEffect1611::CEffect1611() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1611::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size) {
  BeginRequired(environment, ownerKey, at);
  rotation_ = PointOrOrigin(rotation);
  lifetime = life;
  const float m = static_cast<float>(size);
  blade_ = MakePlane("blade", FlatQuad("obj/tex_eff104.bmt", rotation_).Uv(0.5f, 0, 1, 0.5f));
  // The extents scale with size: size 5 gives 0.5 on three sides and 50 on the third.
  if (blade_) SetExtent(blade_, 0.0f, 0.1f * m, 10.0f * m, 0.1f * m);
  return Created();
}

HRESULT CEffect1611::Draw() {
  const float p = Time();
  DrawOrder draw(*this);
  draw.ZTest(1);
  // Two renders of one plane: one angled -15 turns from 0 to 180 on y, and the other, flipped 180
  // on x and angled 15, turns from 180 back to 0, so both meet at +90 at mid-life.
  blade_->SetAngle(-15.0f);
  SetRotation(blade_, D3DXVECTOR3(rotation_.x, rotation_.y + 180.0f * p, rotation_.z));
  draw.Render(blade_);
  blade_->SetAngle(15.0f);
  SetRotation(blade_, D3DXVECTOR3(rotation_.x + 180.0f, rotation_.y + 180.0f * (1.0f - p), rotation_.z));
  return draw.Render(blade_).Result();
}

CEffect1612::CEffect1612() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1612::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  const D3DXVECTOR3 turn = RequiredVector(rotation) + D3DXVECTOR3(0.0f, 180.0f, 0.0f);
  wall_ = MakePlane("wall", FlatQuad("obj/tex_eff102.bmt", turn).Uv(0, 0, 1, 0.5f));
  return Created();
}

HRESULT CEffect1612::Draw() {
  const float p = Time();
  // Only the second extent changes, growing to full size over the first quarter; at p 0.125 it is
  // half the size.
  const float e = p < 0.25f ? 4.0f * p * size_ : size_;
  SetExtent(wall_, size_, e, size_, 0.0f);
  return DrawOrder(*this).ZTest(1).Render(wall_).Result();
}

CSmokeEffect::CSmokeEffect() {
  lifetime = 0;
  blendMode = BLEND_ALPHA;
}

HRESULT CSmokeEffect::MakeSmoke(CManageD3D* environment, int ownerKey, const float* at, const float* rotation,
                                int life, int size, bool turned) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  const D3DXVECTOR3 turn = RequiredVector(rotation);
  // size_ is 1.00 to 1.24 × size; for example, size 40 gives 40 to 49.6.
  size_ = static_cast<float>(RandMod(25) + 100) * static_cast<float>(size) * 0.01f;
  // The sideways shift is -9 to 9 on x, turned by the rotation and scaled by a quarter of size_,
  // so with size_ 40 it reaches 90.
  const D3DXVECTOR3 side(static_cast<float>(RandMod(19) - 9), 0.0f, 0.0f);
  D3DXVECTOR3 scatter;
  RotateVector(&scatter, &side, &turn);
  position += scatter * size_ * 0.25f;
  PlaneDesc smoke = Billboard("obj/tex_sys06.bmt").Colour(0, 0, 0.5f, 1);
  if (turned) smoke.Angle(static_cast<float>(RandMod(360)));
  smoke_ = MakePlane("smoke", smoke);
  return Created();
}

HRESULT CEffect1613::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size) {
  return MakeSmoke(environment, ownerKey, at, rotation, life, size, true);
}

HRESULT CEffect1613::Draw() {
  const float p = Time();
  // Alpha changes only when FallEdge yields a value; the scale grows from half to 1.5 × size_.
  if (auto a = FallEdge(p, 0.8f, 5.0f)) smoke_->SetAlpha(*a);
  smoke_->SetScale((p + 0.5f) * size_);
  return DrawOrder(*this).Render(smoke_).PartResult();
}

HRESULT CEffect1614::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size) {
  return MakeSmoke(environment, ownerKey, at, rotation, life, size, false);
}

HRESULT CEffect1614::Draw() {
  const float p = Time();
  if (auto a = FallEdge(p, 0.8f, 5.0f)) smoke_->SetAlpha(*a);
  // The column narrows from 1.2 to 0.2 × size_ wide as it grows from 1 to 10 × size_ tall; at p
  // 0.5 it is 0.7 wide and 5.5 tall.
  const float w = (1.2f - p) * size_;
  SetExtent(smoke_, w, (9.0f * p + 1.0f) * size_, w, size_);
  return DrawOrder(*this).Render(smoke_).PartResult();
}

CEffect1615::CEffect1615() {
  lifetime = 0;
  blendMode = BLEND_NONE;
}

HRESULT CEffect1615::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  // Colour, pose and scale (size / 10) are fixed here; Draw only renders.
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff104.nmd")
                               .Colour(0, 0.2f, 1, 1)
                               .Rotation(RequiredVector(rotation))
                               .Scale(0.1f * static_cast<float>(size)));
  return Created();
}

HRESULT CEffect1615::Draw() { return DrawOrder(*this).ZWrite(1).ZTest(1).Render(mesh_).PartResult(); }

}  // namespace vq3
