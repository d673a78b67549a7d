#pragma once
// Reader of the skeleton that follows the mesh part in an SMD file (the mesh
// part is read by the shared NMD reader). A file shorter than its counts is
// refused, never read past its end.
#include <cstddef>
#include <string>
#include <vector>

#include "virelquand4/engine/mesh/mesh_data.h"
#include "common/meshfile/nmd_mesh.h"

namespace vq4 {

// The skeleton of an SMD file, read after the mesh part.
struct SmdSkeleton {
  std::vector<SkinBone> bones;
  std::vector<SkinWeightGroup> groups;
  std::vector<SkinAnimation> animations;
};

// Reads bones, weight groups and animations, copies each group's offset into
// its bone, keeps a "bust" bone at its bind rotation in every key and moves a
// key whose time equals the previous one a frame later. False when the data
// is short or names a bone, parent or vertex that does not exist (vertexCount:
// the first mesh's), or exceeds the limits of 100 bones and groups and 200
// animations.
bool ReadSmdSkeleton(ByteCursor& in, DWORD vertexCount, SmdSkeleton* out);

constexpr DWORD kMaxSkinBones = 100;
constexpr DWORD kMaxWeightGroups = 100;
constexpr DWORD kMaxSkinAnimations = 200;
constexpr DWORD kMaxMeshes = 5;

}  // namespace vq4
