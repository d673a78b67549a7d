#pragma once
// The bone part of a BMD file (no Direct3D: the fuzz target reads it alone),
// which follows the mesh part: the bone and
// motion counts, the motions (named, keyed local Euler angles), the bones
// (parents first) and the bone of each vertex. The reader only reads bytes
// and checks what the animation indexes by: every count, parent and vertex
// bone is refused when it would reach outside its array.
#include <string>
#include <vector>

#include "common/meshfile/nmd_mesh.h"
#include "platform/d3dx/d3dx_math.h"

namespace vq3 {

struct BoneRecord {
  WORD number = 0;  // carried, not used by the animation
  int parent = -1;  // -1: a root; else a bone of lower index
  D3DXVECTOR3 joint{0, 0, 0};
  D3DXVECTOR3 end{0, 0, 0};
  D3DXVECTOR3 vector{0, 0, 0};  // end - joint
};

// One bone at one key: the local angles as loaded and the absolute angles
// (the sum down the hierarchy, wrapped into [-180, 180]).
struct BoneKeyAngles {
  D3DXVECTOR3 local{0, 0, 0};
  D3DXVECTOR3 absolute{0, 0, 0};
};

struct BoneMotionKey {
  int duration = 0;    // frames to reach this key from the one before
  float height = 0.0f; // 0: stand on the ground
  std::vector<BoneKeyAngles> angles;  // one per bone
};

struct BoneMotion {
  std::string name;
  std::vector<BoneMotionKey> keys;
};

// Bone count, motion count and motions. Null on success, else the reason
// (a log text's tail). A motion count or key count of 0, a negative duration
// or data shorter than the counts are refused.
const char* ReadBoneMotions(ByteCursor& in, int* boneCount, std::vector<BoneMotion>* motions);

// The bones and the vertex bones that follow the motions. Null on success,
// else the reason: a parent that is not -1 or a lower bone, a vertex naming
// a bone that does not exist, or data shorter than the counts.
const char* ReadBoneHierarchy(ByteCursor& in, int boneCount, DWORD vertexCount, std::vector<BoneRecord>* bones,
                              std::vector<int>* vertexBones);

// Each key's absolute angles: a root's are its local ones, another bone's
// its local ones plus its parent's absolute ones of the same key, wrapped.
void AccumulateKeyAngles(const std::vector<BoneRecord>& bones, std::vector<BoneMotion>* motions);

}  // namespace vq3
