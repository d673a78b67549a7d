/*
 * Builds ten effects: glows, meshes, a beam and a screen mark. Most Creates build their plane or
 * mesh, then Draw sets alpha, scale or rotation before rendering through DrawOrder. The solid ones
 * are built through MakeSolid and drawn through DrawSolid; their Draw overrides only change
 * rotation or position first. Followed effects read the caller's point each frame. 1303, 1305 and
 * 1310 instead point their FollowedPoint at their own position.x after creation, which only works
 * once the base creation has set position.
 */
#include "virelquand/effect/set13/effect_set13.h"

namespace vq3 {

CEffect1301::CEffect1301() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1301::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  lifetime = life;
  size_ = static_cast<float>(size);
  glow_ = MakePlane("glow", Billboard("obj/tex_eff041.bmt"));
  return Created();
}

HRESULT CEffect1303::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  HRESULT made = CEffect1301::Create(environment, ownerKey, at, life, size);
  // Stays where it was made.
  followed_ = FollowedPoint(&position.x);
  return made;
}

HRESULT CEffect1301::Draw() {
  const float p = Time();
  // The alpha rises to 1 over the first half and is not set again afterwards. The scale shrinks
  // from 1.5 to 0.5 of size_.
  if (p <= 0.5f) glow_->SetAlpha(2.0f * p);
  glow_->SetScale((1.5f - p) * size_);
  SetPosition(glow_, followed_.Read());
  return DrawOrder(*this).ZTest(1).Render(glow_).PartResult();
}

HRESULT CEffect1302::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation,
                            int life, int choice) {
  MeshDesc mesh = Mesh(choice == 1 ? "obj/mod_eff041.nmd" : (choice == 2 ? "obj/mod_eff042.nmd" : "obj/mod_eff043.nmd"),
                       VERTEXTYPE_V_T)
                      .Rotation(RequiredVector(rotation));
  // For example, choice 4 gives the third mesh at scale 2.
  if (choice != 1 && choice != 2) mesh.Scale(static_cast<float>(choice) - 2.0f);
  return MakeSolid(environment, ownerKey, followed, life, mesh);
}

HRESULT CEffect1304::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation,
                            int life, int) {
  rotation_ = RequiredVector(rotation);
  return MakeSolid(environment, ownerKey, followed, life,
                   Mesh("obj/mod_eff043.nmd", VERTEXTYPE_V_T).Rotation(rotation_));
}

HRESULT CEffect1304::Draw() {
  // Only z spins; x and y keep the rotation given at creation.
  rotation_.z = 60.0f * static_cast<float>(frame);
  SetRotation(mesh_, rotation_.x, rotation_.y, rotation_.z);
  return DrawSolid();
}

HRESULT CEffect1305::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int) {
  rotation_ = RequiredVector(rotation);
  const HRESULT made =
      MakeSolid(environment, ownerKey, at, life, Mesh("obj/mod_eff043.nmd", VERTEXTYPE_V_T).Rotation(rotation_));
  // Set after MakeSolid so that position already holds the made point.
  followed_ = FollowedPoint(&position.x);
  return made;
}

HRESULT CEffect1305::Draw() {
  rotation_.z = 60.0f * static_cast<float>(frame);
  SetRotation(mesh_, rotation_.x, rotation_.y, rotation_.z);
  // The alpha rises with Time() from 0 to 1. This class renders itself with depth write and depth
  // test on instead of calling DrawSolid.
  mesh_->SetAlpha(Time());
  return DrawOrder(*this).ZWrite(1).ZTest(1).Render(mesh_).Result();
}

CEffect1306::CEffect1306() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1306::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation,
                            int life, int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  lifetime = life;
  mesh_ = MakeMesh("mesh",
                   Mesh("obj/mod_eff044.nmd").Rotation(RequiredVector(rotation)).Scale(static_cast<float>(size)));
  return Created();
}

HRESULT CEffect1306::Draw() {
  const D3DXVECTOR3 at = followed_.Read();
  // The mesh is skipped whenever the followed y is not above 0, which includes NaN, and 0 is
  // returned.
  if (!(at.y > 0.0f)) return 0;
  SetPosition(mesh_, at);
  if (auto a = LastFrames(frame, lifetime)) mesh_->SetAlpha(*a);
  return DrawOrder(*this).ZTest(1).Render(mesh_).Result();
}

CEffect1307::CEffect1307() : CBeamFlashEffect({1, 1, 1, 1}) {}

CEffect1308::CEffect1308() {
  lifetime = 30;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1308::Create(CManageD3D* environment, int ownerKey, const float*) {
  Begin(environment, ownerKey, nullptr);
  // Random angle of 0 to 179 degrees, scale of 30 to 59, and screen position from x 200 to 599 and
  // y 150 to 449.
  const float angle = static_cast<float>(RandMod(180));
  const float scale = static_cast<float>(RandMod(30) + 30);
  const float y = static_cast<float>(RandMod(300) + 150);
  const float x = static_cast<float>(RandMod(400) + 200);
  mark_ = MakePlane("mark", ScreenPicture("obj/tex_sys53.bmt")
                                .Size(40, 6)
                                .At(x, y, 0)
                                .Uv(0, 0, 1, 0.25f)
                                .Angle(angle)
                                .Scale(scale));
  return Created();
}

HRESULT CEffect1308::Draw() {
  const float p = Time();
  // For example, p = 0.95 gives alpha 0.5.
  if (p > 0.9f) mark_->SetAlpha((1.0f - p) * 10.0f);
  return DrawOrder(*this).Render(mark_).PartResult();
}

HRESULT CEffect1309::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* followedRotation,
                            int life) {
  // A missing rotation is logged like a missing point and read as none.
  if (!followedRotation) RequiredVector(nullptr);
  rotation_ = FollowedPoint(followedRotation);
  return MakeSolid(environment, ownerKey, followed, life, Mesh("obj/mod_eff041.nmd").Rotation(rotation_.Read()));
}

HRESULT CEffect1309::Draw() {
  const D3DXVECTOR3 r = rotation_.Read();
  // The caller's rotation is copied onto the mesh every frame before the solid draw.
  SetRotation(mesh_, r.x, r.y, r.z);
  return DrawSolid();
}

HRESULT CEffect1310::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life) {
  D3DXVECTOR3 turn = RequiredVector(rotation);
  // The mesh is tipped 90 degrees back about x from the given rotation.
  turn.x -= 90.0f;
  const HRESULT made =
      MakeSolid(environment, ownerKey, at, life, Mesh("obj/mod_eff043.nmd", VERTEXTYPE_V_T).Rotation(turn).Scale(4));
  // Falls to where it was made, whatever the caller does with its point.
  rest_ = position;
  followed_ = FollowedPoint(&position.x);
  return made;
}

HRESULT CEffect1310::Draw() {
  // position is reset every frame. For the first 20 frames it starts 200 above and drops 10 a
  // frame; frame 5 is 150 above.
  position = rest_;
  if (frame < 20) position.y = rest_.y + 200.0f - 10.0f * static_cast<float>(frame);
  return DrawSolid();
}

}  // namespace vq3
