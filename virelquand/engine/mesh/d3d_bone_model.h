#pragma once
// The animated mesh of this edition ("ボーン付きメッシュクラス"): a BMD file's
// mesh with its bone hierarchy, named motions of keyed Euler angles and the
// one bone each vertex hangs on. Advance moves through the keys by elapsed
// frames, blends neighbouring keys along the shorter way round the circle,
// rebuilds every bone down the hierarchy, moves the vertices with their bones
// and keeps the model on the ground y = 0 unless a key gives a height. A
// motion change blends from the pose held at that moment: motion 0's first
// key is the buffer that pose is copied into.
#include <string>
#include <vector>

#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/bonefile/bone_file.h"
#include "virelquand/engine/mesh/d3d_model.h"

namespace vq3 {

class CD3DBoneModel : public CD3DModel {
 public:
  // A bone's pose: joint and end position and its rotation.
  struct BoneState {
    D3DXVECTOR3 joint{0, 0, 0};
    D3DXVECTOR3 end{0, 0, 0};
    Matrix3x3 rotation{};
  };

  CD3DBoneModel() = default;

  // 0 or E_FAIL (logged).
  HRESULT Load(CManageD3D* environment, const char* fileName, const char* textureFolder, int vertexType);
  // Replaces the motions by those of another BMD file of this model.
  HRESULT LoadMotion(const char* fileName);
  // Blended change; 1 when no motion has the name.
  int SetMotion(const char* name);
  void SetMotionIndex(int index);
  // Immediate change; 1 when no motion has the name.
  int SetSubMotion(const char* name);
  void SetSubMotionIndex(int index);
  // elapsed += frames, then UpdatePose; the update counter.
  int Advance(int frames);

  int IsLoaded() const { return loaded; }
  int GetBoneCount() const { return boneCount; }
  int GetMotionCount() const { return static_cast<int>(motions.size()); }
  int GetCurrentMotion() const { return currentMotion; }
  int GetCurrentKey() const { return currentKey; }
  int GetNextMotion() const { return nextMotion; }
  int IsPlaying() const { return playing; }
  int GetElapsed() const { return elapsed; }
  int GetUpdateCount() const { return updateCounter; }
  float GetGroundOffset() const { return groundOffset; }
  const BoneState& GetBoneState(int bone) const { return boneStates[static_cast<std::size_t>(bone)]; }
  // The current absolute angles of a bone.
  const D3DXVECTOR3& GetPoseAngles(int bone) const { return pose[static_cast<std::size_t>(bone)]; }
  const std::vector<BoneMotion>& GetMotions() const { return motions; }

 protected:
  int UpdatePose();

 private:
  void ClearBones();
  void ClearAnimation();
  int FindMotion(const char* name) const;

  int boneCount = 0;
  int loaded = 0;
  int currentMotion = 0;
  int currentKey = 0;
  int elapsed = 0;
  int nextMotion = 0;
  int playing = 0;
  int ticksPerKey = 1;
  int updateCounter = 0;
  std::vector<int> vertexBones;
  std::vector<MeshVertex> restVertices;
  std::vector<D3DXVECTOR3> restOffsets;
  std::vector<BoneRecord> bones;
  std::vector<BoneState> boneStates;
  std::vector<BoneMotion> motions;
  float groundOffset = 0.0f;
  std::vector<D3DXVECTOR3> pose;
};

}  // namespace vq3
