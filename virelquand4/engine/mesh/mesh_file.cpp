/*
 * Reads an SMD file's skeleton from a byte cursor into an SmdSkeleton: bones, then weight groups,
 * then animations. Each count is checked against its limit and against the bytes left before any
 * vector is sized. After the reads it holds every "bust" bone at its bind rotation in all keys and
 * moves apart keys that share a time.
 */
#include "virelquand4/engine/mesh/mesh_file.h"

namespace vq4 {

namespace {

// The fewest bytes one record of each kind can take; a count times this size must fit in what is
// left, so a huge count fails before any memory is taken.
constexpr std::size_t kMinBoneBytes = 1 + 64 + 4;
constexpr std::size_t kMinGroupBytes = 8 + 64;
constexpr std::size_t kMinAnimationBytes = 1 + 8;
// Ten floats of four bytes each: rotation, scale and translation.
constexpr std::size_t kBoneKeyBytes = 40;

void ReadMatrix(ByteCursor& in, D3DXMATRIX* m) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m->m[r][c] = in.F32();
  }
}

}  // namespace

bool ReadSmdSkeleton(ByteCursor& in, DWORD vertexCount, SmdSkeleton* out) {
  const DWORD boneCount = in.U32();
  if (boneCount > kMaxSkinBones || !in.Fits(boneCount, kMinBoneBytes)) return false;
  out->bones.resize(boneCount);
  for (SkinBone& b : out->bones) {
    in.ShortName(&b.name);
    ReadMatrix(in, &b.local);
    b.parent = in.I32();
  }
  // Bone 0 is the root and its parent is never read, so only the other bones are checked.
  for (DWORD i = 1; i < boneCount; ++i) {
    if (out->bones[i].parent < 0 || static_cast<DWORD>(out->bones[i].parent) >= boneCount) return false;
  }

  const DWORD groupCount = in.U32();
  if (groupCount > kMaxWeightGroups || !in.Fits(groupCount, kMinGroupBytes)) return false;
  out->groups.resize(groupCount);
  for (SkinWeightGroup& g : out->groups) {
    g.bone = in.I32();
    const DWORD n = in.U32();
    // Each vertex takes a four-byte index and a four-byte weight.
    if (!in.Fits(n, 8)) return false;
    g.vertices.resize(n);
    g.weights.resize(n);
    for (DWORD& v : g.vertices) v = in.U32();
    for (float& w : g.weights) w = in.F32();
    ReadMatrix(in, &g.offset);
    if (g.bone < 0 || static_cast<DWORD>(g.bone) >= boneCount) return false;
    for (DWORD v : g.vertices) {
      if (v >= vertexCount) return false;
    }
    // A later group for the same bone overwrites this offset.
    out->bones[g.bone].offset = g.offset;
  }

  const DWORD animationCount = in.U32();
  if (animationCount > kMaxSkinAnimations || !in.Fits(animationCount, kMinAnimationBytes)) return false;
  out->animations.resize(animationCount);
  for (SkinAnimation& a : out->animations) {
    in.ShortName(&a.name);
    a.unused = in.U32();
    const DWORD keyCount = in.U32();
    // Each key is a four-byte time plus 40 bytes per bone, so with 20 bones a key takes 804 bytes.
    if (!in.Fits(keyCount, 4 + boneCount * kBoneKeyBytes)) return false;
    a.keys.resize(keyCount);
    for (SkinKey& k : a.keys) {
      k.time = in.U32();
      k.bones.resize(boneCount);
      for (BoneKey& b : k.bones) {
        // One read per statement: argument order is unspecified.
        float f[10];
        for (float& x : f) x = in.F32();
        b.rotation = D3DXQUATERNION(f[0], f[1], f[2], f[3]);
        b.scale = D3DXVECTOR3(f[4], f[5], f[6]);
        b.translation = D3DXVECTOR3(f[7], f[8], f[9]);
      }
    }
  }
  if (!in.ok()) return false;

  // The bust sways by the spring bone only: animations never turn it.
  for (DWORD b = 0; b < boneCount; ++b) {
    if (out->bones[b].name != "bust") continue;
    D3DXVECTOR3 scale, translation;
    D3DXQUATERNION bind;
    D3DXMatrixDecompose(&scale, &bind, &translation, &out->bones[b].local);
    for (SkinAnimation& a : out->animations) {
      for (SkinKey& k : a.keys) k.bones[b].rotation = bind;
    }
  }
  // Two keys at one time would make a segment of no length.
  for (SkinAnimation& a : out->animations) {
    for (std::size_t k = 1; k < a.keys.size(); ++k) {
      // Each time is compared with the already adjusted previous time, so times of 0, 5, 5 become
      // 0, 5, 6.
      if (a.keys[k].time == a.keys[k - 1].time) a.keys[k].time += 1;
    }
  }
  return true;
}

}  // namespace vq4
