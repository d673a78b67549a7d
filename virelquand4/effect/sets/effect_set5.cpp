#include "virelquand4/effect/sets/effect_set5.h"

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/engine/base/vector_helpers.h"
#include "virelquand4/engine/mesh/d3d_model.h"

namespace vq4 {

using namespace vq;

namespace {
// Solid meshes write and test depth like the stage.
HRESULT DrawSolid(CD3DModelObj* mesh) { return DrawOrder(g_pEffectD3D).Depth(1, 1).Render(mesh).Result(); }
}  // namespace

// ---- 1501 --------------------------------------------------------------------------

CEffect1501::CEffect1501() { blendMode = BLEND_NONE; }

HRESULT CEffect1501::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation,
                            int life) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  const D3DXVECTOR3 v = VectorOrZero(rotation);
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff082.nmd", VERTEXTYPE_V_T).Rotation(v.x - 90.0f, v.y, v.z - 90.0f));
  return Created();
}

HRESULT CEffect1501::Update() { return Step(); }  // it stands still

HRESULT CEffect1501::Draw() { return DrawSolid(mesh_); }

// ---- 1502 --------------------------------------------------------------------------

CEffect1502::CEffect1502() { blendMode = BLEND_NONE; }

HRESULT CEffect1502::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            float x, const float* launch) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  rotation_ = VectorOrZero(rotation);
  const D3DXVECTOR3 q = VectorOrZero(launch);
  const D3DXVECTOR3 speed(q.x, x, q.z);
  RotateVector(&velocity_, &speed, &rotation_);
  // Thrown from a little above and in front of the position.
  const D3DXVECTOR3 hand(0.0f, 7.0f, -4.0f);
  D3DXVECTOR3 offset;
  RotateVector(&offset, &hand, &rotation_);
  position = D3DVECTOR{position.x + offset.x, position.y + offset.y, position.z + offset.z};
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff081.nmd", VERTEXTYPE_V_T));
  return Created();
}

HRESULT CEffect1502::Update() {
  if (int done = Step()) return done;
  velocity_.y -= 3.3333333f;  // gravity
  position = D3DVECTOR{position.x + velocity_.x / 60.0f, position.y + velocity_.y / 60.0f,
                       position.z + velocity_.z / 60.0f};
  SetPosition(mesh_, position);
  // 690 degrees per second of its frame count.
  SetRotation(mesh_, static_cast<float>(frame) / 60.0f * 690.0f + 45.0f + rotation_.x, rotation_.y, rotation_.z);
  UpdateParts();
  // A second step: it ages two frames per update, also under a hold.
  return Step();
}

HRESULT CEffect1502::Draw() { return DrawSolid(mesh_); }

}  // namespace vq4
