#pragma once
// The skeleton of a skinned mesh and its playing state: key stepping,
// interpolation, cross-fade, the spring (sway) bone, bone matrices, sub-frame
// samples for trails, and the blending of the first mesh's vertices from its
// bind pose. Everything runs on the CPU, with or without a device.
#include <vector>

#include "virelquand4/engine/mesh/mesh_data.h"

namespace vq4 {

class SkinSkeleton {
 public:
  SkinSkeleton();

  std::vector<SkinBone> bones;
  std::vector<SkinWeightGroup> groups;
  std::vector<SkinAnimation> animations;

  // After loading: the playing state at animation 0 (when there are
  // animations) and room for sampleCount sub-frame samples.
  void Prepare(DWORD sampleCount);
  // Frees everything loaded and the playing state.
  void Clear();

  // One frame: key step, bone matrices, samples and vertex blending of mesh
  // (the first mesh) from its bind pose. world is the model's world matrix.
  // Returns 0, or 1 when there is no mesh.
  int UpdateSkin(MeshData* mesh, const D3DXMATRIX& world);

  HRESULT ChangeAnimation(const char* name, DWORD blendLength, int loop);
  HRESULT SetAnimation(DWORD index, DWORD blendLength, int loop);
  // The bone's combined matrix × world; null when the index is out of range.
  D3DXMATRIX* GetBoneMatrix(D3DXMATRIX* out, DWORD bone, const D3DXMATRIX& world) const;
  // The bone's world position at a sub-frame sample (0 = now); null out of range.
  float* GetBonePosition(DWORD sample, DWORD bone);
  HRESULT SetSpringBone(const SpringBoneParams* params);

  // True when steps play animations (and so rewrite the first mesh's vertices).
  bool Animates() const { return animationPresent_ && !animations.empty(); }
  DWORD currentAnimation() const { return currentAnimation_; }
  DWORD currentKey() const { return currentKey_; }
  DWORD frameCounter() const { return frameCounter_; }
  DWORD blendCounter() const { return blendCounter_; }
  DWORD blendLength() const { return blendLength_; }
  DWORD sampleCount() const { return sampleCount_; }
  const std::vector<BoneKey>& pose() const { return pose_; }

 private:
  // The segment the current frame lies in.
  struct Segment {
    const SkinKey* previous;  // the key current before this frame's step
    const SkinKey* a;
    const SkinKey* b;
    float t;
    float length;
    float previousLength;
  };

  void CombineBindPose();
  void BlendVertices(MeshData* mesh) const;
  // The spring bone's change to its local matrix m (translation kept at p).
  void MoveSpringBone(D3DXMATRIX* m, const D3DXMATRIX& parentCombined, const D3DXMATRIX& world,
                      const D3DXVECTOR3& p);
  void UpdateSamples(const Segment& seg, bool blending, float u, const D3DXMATRIX& world);

  std::vector<BoneKey> pose_;
  DWORD currentAnimation_ = 0;
  DWORD currentKey_ = 0;
  DWORD frameCounter_ = 0;
  int loop_ = 0;
  int animationPresent_ = 0;
  DWORD blendCounter_ = 0;
  DWORD blendLength_ = 0;

  DWORD sampleCount_ = 1;
  std::vector<D3DXMATRIX> sampleMatrices_;  // sampleCount × bone count
  std::vector<float> samplePositions_;      // sampleCount × bone count × 3
  D3DXVECTOR3 previousWorldPosition_{0, 0, 0};

  SpringBoneParams spring_{};
  D3DXVECTOR3 springBase_{0, 0, 0};
  D3DXVECTOR3 springTip_{0, 0, 0};
  D3DXVECTOR3 springVelocity_{0, 0, 0};
  int springReset_ = 1;
};

}  // namespace vq4
