/*
 * Keeps one mesh on a point its caller moves. MakeSolid must run first to set the point, lifetime
 * and mesh; each DrawSolid then places, fades and renders that mesh with depth write and test on.
 */
#include "virelquand/effect/kit/solid_mesh.h"

#include "common/core/vertex_types.h"
#include "virelquand/effect/kit/draw_order.h"
#include "virelquand/effect/kit/timeline.h"
#include "virelquand/engine/mesh/d3d_model.h"

namespace vq3 {

CSolidMeshEffect::CSolidMeshEffect() {
  lifetime = 0;
  blendMode = BLEND_ALPHA;
}

HRESULT CSolidMeshEffect::MakeSolid(CManageD3D* environment, int ownerKey, const float* followed, int life,
                                    const MeshDesc& mesh) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  lifetime = life;
  mesh_ = MakeMesh("mesh", mesh);
  return Created();
}

HRESULT CSolidMeshEffect::DrawSolid() {
  SetPosition(mesh_, followed_.Read());
  // Lifetime 30 at frame 25 leaves 5 frames, so the alpha is 0.5.
  if (auto a = LastFrames(frame, lifetime)) mesh_->SetAlpha(*a);
  return DrawOrder(*this).ZWrite(1).ZTest(1).Render(mesh_).Result();
}

}  // namespace vq3
