/*
 * Reads the bone section of a model through a ByteCursor and prepares it for animation.
 * ReadBoneMotions runs first and yields the bone count. ReadBoneHierarchy then needs that count to
 * size the bone records and to check the per-vertex bone indices. AccumulateKeyAngles runs
 * afterwards over both results. Each reader returns null on success or a log message for the first
 * problem, and it fills its outputs as it goes, so after a failure they may hold a partial result.
 */
#include "virelquand/engine/bonefile/bone_file.h"

#include <algorithm>

#include "common/core/wrap_angle.h"

namespace vq3 {

namespace {

// The least one motion can occupy, so the motion count is checked against the remaining bytes
// before the vector is sized from it.
constexpr std::size_t kMinMotionBytes = 1 + 4;
// Per key, before its angles: a 4-byte duration and a 4-byte height.
constexpr std::size_t kKeyHeadBytes = 8;
// One bone's angles in one key: three 4-byte floats.
constexpr std::size_t kBoneAngleBytes = 12;
// One bone record: a 2-byte number, a 4-byte parent and two 12-byte vectors (2 + 4 + 24).
constexpr std::size_t kBoneBytes = 30;

D3DXVECTOR3 ReadVector(ByteCursor& in) {
  D3DXVECTOR3 v;
  v.x = in.F32();
  v.y = in.F32();
  v.z = in.F32();
  return v;
}

}  // namespace

const char* ReadBoneMotions(ByteCursor& in, int* boneCount, std::vector<BoneMotion>* motions) {
  const int bones = in.I32();
  const int motionCount = in.I32();
  if (!in.ok()) return "ボーンデータが途中で終わっています。\n";
  // Motion 0 holds the pose a motion change blends from: there must be one.
  if (motionCount <= 0) return "モーションがありません。\n";
  if (bones < 0) return "ボーンの数が不正です。\n";
  if (!in.Fits(static_cast<DWORD>(motionCount), kMinMotionBytes)) return "ボーンデータが途中で終わっています。\n";
  // Bytes per key; with 20 bones, 8 + 20 × 12 = 248.
  const std::size_t keyBytes = kKeyHeadBytes + static_cast<std::size_t>(bones) * kBoneAngleBytes;
  motions->assign(static_cast<std::size_t>(motionCount), BoneMotion{});
  for (BoneMotion& m : *motions) {
    in.ShortName(&m.name);
    const int keyCount = in.I32();
    if (!in.ok()) return "ボーンデータが途中で終わっています。\n";
    // The animation always stands on some key of the motion.
    if (keyCount <= 0) return "キーのないモーションがあります。\n";
    // Keeps a key count read from the file from sizing the key vector beyond what the remaining
    // bytes could fill.
    if (!in.Fits(static_cast<DWORD>(keyCount), keyBytes)) return "ボーンデータが途中で終わっています。\n";
    m.keys.resize(static_cast<std::size_t>(keyCount));
    for (BoneMotionKey& k : m.keys) {
      k.duration = in.I32();
      k.height = in.F32();
      // A negative duration would run the key search backwards for ever.
      if (k.duration < 0) return "キーの時間が不正です。\n";
      k.angles.resize(static_cast<std::size_t>(bones));
      for (BoneKeyAngles& a : k.angles) a.local = ReadVector(in);
    }
  }
  // The angle reads are not checked one by one, so this catches a cursor that ran out during them.
  if (!in.ok()) return "ボーンデータが途中で終わっています。\n";
  *boneCount = bones;
  return nullptr;
}

const char* ReadBoneHierarchy(ByteCursor& in, int boneCount, DWORD vertexCount, std::vector<BoneRecord>* bones,
                              std::vector<int>* vertexBones) {
  // A negative count is refused before the cast to DWORD could turn it into a huge one.
  if (boneCount < 0 || !in.Fits(static_cast<DWORD>(boneCount), kBoneBytes)) return "ボーンデータが途中で終わっています。\n";
  bones->assign(static_cast<std::size_t>(boneCount), BoneRecord{});
  for (int i = 0; i < boneCount; ++i) {
    BoneRecord& b = (*bones)[static_cast<std::size_t>(i)];
    b.number = in.U16();
    b.parent = in.I32();
    b.joint = ReadVector(in);
    b.end = ReadVector(in);
    b.vector = b.end - b.joint;
    // The pose is built parents first: a parent is a bone of lower index.
    if (b.parent < -1 || b.parent >= i) return "親ボーンの番号が不正です。\n";
  }
  if (!in.Fits(vertexCount, 4)) return "ボーンデータが途中で終わっています。\n";
  vertexBones->assign(vertexCount, 0);
  for (int& v : *vertexBones) {
    v = in.I32();
    // With no bones every index fails, so a non-empty vertex list needs at least one bone.
    if (v < 0 || v >= boneCount) return "頂点のボーン番号が不正です。\n";
  }
  if (!in.ok()) return "ボーンデータが途中で終わっています。\n";
  return nullptr;
}

void AccumulateKeyAngles(const std::vector<BoneRecord>& bones, std::vector<BoneMotion>* motions) {
  for (BoneMotion& m : *motions) {
    for (BoneMotionKey& k : m.keys) {
      // Only bones present both in the hierarchy and in the key are summed; any others keep their
      // default absolute angles.
      const std::size_t count = std::min(bones.size(), k.angles.size());
      for (std::size_t b = 0; b < count; ++b) {
        BoneKeyAngles& a = k.angles[b];
        // Roots copy their local angles as they are, without wrapping.
        if (bones[b].parent < 0) {
          a.absolute = a.local;
          continue;
        }
        // The parent has a lower index, so its absolute angles for this same key were already
        // computed earlier in this loop.
        a.absolute = a.local + k.angles[static_cast<std::size_t>(bones[b].parent)].absolute;
        WrapAngle(&a.absolute.x);
        WrapAngle(&a.absolute.y);
        WrapAngle(&a.absolute.z);
      }
    }
  }
}

}  // namespace vq3
