#pragma once
// A solid mesh on a point its caller moves (a thrown blade, a summoned
// figure's weapon): it writes depth, draws with the depth test and blend 2
// in pass 2, is placed at the followed point on every frame and fades over
// its last ten frames ((L - f) x 0.1). A class makes its mesh with
// MakeSolid and draws with DrawSolid, turning the mesh first where its row
// says so:
//
//   HRESULT CEffect1304::Draw() {
//     rotation_.z = 60.0f * frame;
//     SetRotation(mesh_, rotation_);
//     return DrawSolid();
//   }
#include "virelquand/effect/kit/effect_inputs.h"
#include "virelquand/effect/kit/part_effect.h"

namespace vq3 {

class CSolidMeshEffect : public CPartEffect {
 public:
  CSolidMeshEffect();  // lifetime 0, blend 2
  HRESULT Draw() override { return DrawSolid(); }

 protected:
  // The mesh at the followed point, living `life` frames (a null point is
  // logged and read as the origin).
  HRESULT MakeSolid(CManageD3D* environment, int ownerKey, const float* followed, int life, const MeshDesc& mesh);
  HRESULT DrawSolid();

  FollowedPoint followed_;
  CD3DModel* mesh_ = nullptr;
};

}  // namespace vq3
