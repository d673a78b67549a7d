#pragma once
// The fighter's body: a mesh whose first mesh's vertices a skeleton moves every
// frame. Read from SMD (through the archive reader) or from a skinned DirectX
// text file. Drawn by CD3DModel::Render with the reflection strength factor
// 1.0. Bone matrices, bone positions and skinning work without an environment.
#include "virelquand4/engine/mesh/d3d_model.h"
#include "virelquand4/engine/mesh/skin_skeleton.h"

namespace vq4 {

class CD3DSkinModel : public CD3DModel {
 public:
  CD3DSkinModel();
  ~CD3DSkinModel() override;

  // sampleCount: the sub-frame samples kept for trails. 0, E_FAIL or E_INVALIDARG.
  HRESULT Create(CManageD3D* environment, const char* fileName, const char* textureFolder, int vertexType,
                 DWORD sampleCount);

  HRESULT ChangeAnimation(const char* name, DWORD blendLength, int loop) {
    return skeleton.ChangeAnimation(name, blendLength, loop);
  }
  HRESULT SetAnimation(DWORD index, DWORD blendLength, int loop) {
    return skeleton.SetAnimation(index, blendLength, loop);
  }
  // Once per logic frame; step 0 holds the pose. 0 or E_FAIL.
  HRESULT Advance(float step);
  // 0, or 1 when the model has no mesh.
  int UpdateSkin();
  D3DXMATRIX* GetBoneMatrix(D3DXMATRIX* out, DWORD bone) const { return skeleton.GetBoneMatrix(out, bone, world); }
  float* GetBonePosition(DWORD sample, DWORD bone) { return skeleton.GetBonePosition(sample, bone); }
  HRESULT SetSpringBone(const SpringBoneParams* params) { return skeleton.SetSpringBone(params); }

  const SkinSkeleton& GetSkeleton() const { return skeleton; }

 protected:
  HRESULT LoadSMD(const char* fileName);
  HRESULT LoadXSkin(const char* fileName);
  void DeleteSkin();

  SkinSkeleton skeleton;
};

}  // namespace vq4
