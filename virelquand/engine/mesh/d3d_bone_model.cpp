/*
 * Loads the bone part of a BMD file on top of the mesh that CD3DModel::Create reads from the same
 * file, then poses that mesh on each update. Load and LoadMotion both skip the file's mesh section
 * and read the motions; Load also reads the bone hierarchy and the bone of each vertex. It keeps
 * each vertex's rest offset from its bone's joint so UpdatePose can rotate it. UpdatePose walks
 * elapsed frames through the keys, blends angles between the key behind and the key ahead,
 * rebuilds joints and ends in list order, moves vertices and normals, then lifts everything by the
 * ground offset. SetMotionIndex copies the held pose into motion 0's first key so the next update
 * blends from it.
 */
#include "virelquand/engine/mesh/d3d_bone_model.h"

#include <cstring>
#include <string>

#include "common/core/log.h"
#include "common/files/ext_file.h"

namespace vq3 {

namespace {

const char kMeshFailed[] = "ボーン付きメッシュクラス：読み込み：メッシュの読み込みに失敗しました。\n";
const char kOpenFailed[] = "ボーン付きメッシュクラス：読み込み：ファイルのオープンに失敗しました。\n";
const char kLoadPrefix[] = "ボーン付きメッシュクラス：読み込み：";
const char kMotionOpenFailed[] = "ボーン付きメッシュクラス：モーション読み込み：ファイルのオープンに失敗しました。\n";
const char kMotionPrefix[] = "ボーン付きメッシュクラス：モーション読み込み：";
const char kNotBoneMesh[] = "ボーンデータではありません。\n";
const char kOtherBones[] = "ボーンの数がモデルと違います。\n";

// Joins a prefix and a reason into one log line, as both are kept as separate texts above.
void LogReason(const char* prefix, const char* reason) {
  WriteLog(1, 1, (std::string(prefix) + reason).c_str());
}

// Positions the mesh part of a BMD file; false when it is not one.
bool SkipMeshPart(const ExtFileData& file, ByteCursor* in) {
  // Either magic is accepted. The four magic bytes are skipped, and the name and geometry read
  // here are thrown away, because the mesh in use is the one Create loaded.
  if (!file.HasMagic("bmd_") && !file.HasMagic("nmd_")) return false;
  *in = ByteCursor(file.data + 4, file.size - 4);
  std::string name;
  MeshGeometry scratch;
  return ReadNmdMesh(*in, &name, &scratch);
}

// One angle between the key behind (p) and the key ahead (n), going the
// shorter way round when they lie on both sides of ±180.
float BlendAngle(float p, float n, float t) {
  // Worked: p = 170, n = -170, t = 0.5 gives d = 340, so p is taken as -190 and the result is -180
  // rather than 0.
  if ((p >= 0.0f) != (n >= 0.0f)) {
    const float d = p - n;
    if (d >= 180.0f) return t * n + (1.0f - t) * (p >= 0.0f ? p - 360.0f : p + 360.0f);
    if (d <= -180.0f) return (1.0f - t) * p + t * (n >= 0.0f ? n - 360.0f : n + 360.0f);
  }
  return t * n + (1.0f - t) * p;
}

// v as a row vector times m.
D3DXVECTOR3 Rotate(const D3DXVECTOR3& v, const Matrix3x3& m) {
  return D3DXVECTOR3(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                     v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                     v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]);
}

}  // namespace

void CD3DBoneModel::ClearBones() {
  motions.clear();
  bones.clear();
  boneStates.clear();
  pose.clear();
  vertexBones.clear();
  restVertices.clear();
  restOffsets.clear();
  boneCount = 0;
  loaded = 0;
}

void CD3DBoneModel::ClearAnimation() {
  currentMotion = currentKey = elapsed = nextMotion = playing = updateCounter = 0;
}

HRESULT CD3DBoneModel::Load(CManageD3D* env, const char* fileName, const char* folder, int type) {
  ClearBones();
  ReleaseMesh();
  if (FAILED(Create(env, fileName, folder, type))) {
    WriteLog(0, 1, kMeshFailed);
    return E_FAIL;
  }
  ExtFileData file;
  if (!file.Load(fileName)) {
    WriteLog(1, 1, kOpenFailed);
    return E_FAIL;
  }
  ByteCursor in(nullptr, 0);
  if (!SkipMeshPart(file, &in)) {
    LogReason(kLoadPrefix, kNotBoneMesh);
    return E_FAIL;
  }
  int count = 0;
  std::vector<BoneMotion> readMotions;
  const char* reason = ReadBoneMotions(in, &count, &readMotions);
  // Each reader returns null on success or a reason text. The hierarchy is read only once the
  // motions succeed, since it needs the bone count they gave.
  if (reason == nullptr) reason = ReadBoneHierarchy(in, count, mesh.VertexCount(), &bones, &vertexBones);
  if (reason != nullptr) {
    // bones and vertexBones may already be partly filled, so all bone data is cleared and loaded
    // stays 0; the mesh itself stays created.
    ClearBones();
    LogReason(kLoadPrefix, reason);
    return E_FAIL;
  }
  boneCount = count;
  motions = std::move(readMotions);

  loaded = 1;
  ClearAnimation();
  restVertices = mesh.vertices;
  restOffsets.resize(restVertices.size());
  for (std::size_t i = 0; i < restVertices.size(); ++i) {
    const MeshVertex& v = restVertices[i];
    // Each rest vertex is stored relative to its own bone's rest joint; UpdatePose rotates this
    // offset and adds the posed joint.
    restOffsets[i] = D3DXVECTOR3(v.x, v.y, v.z) - bones[static_cast<std::size_t>(vertexBones[i])].joint;
  }
  boneStates.assign(bones.size(), BoneState{});
  pose.assign(bones.size(), D3DXVECTOR3(0, 0, 0));
  AccumulateKeyAngles(bones, &motions);
  return S_OK;
}

HRESULT CD3DBoneModel::LoadMotion(const char* fileName) {
  // Cleared first, so after any failure the model has no motions and UpdatePose leaves the pose
  // untouched.
  motions.clear();
  ClearAnimation();
  ExtFileData file;
  if (!file.Load(fileName)) {
    WriteLog(1, 1, kMotionOpenFailed);
    return E_FAIL;
  }
  ByteCursor in(nullptr, 0);
  if (!SkipMeshPart(file, &in)) {
    LogReason(kMotionPrefix, kNotBoneMesh);
    return E_FAIL;
  }
  int count = 0;
  std::vector<BoneMotion> readMotions;
  if (const char* reason = ReadBoneMotions(in, &count, &readMotions)) {
    LogReason(kMotionPrefix, reason);
    return E_FAIL;
  }
  // Every key holds one angle set per bone of this model.
  if (count != boneCount) {
    LogReason(kMotionPrefix, kOtherBones);
    return E_FAIL;
  }
  motions = std::move(readMotions);
  AccumulateKeyAngles(bones, &motions);
  return S_OK;
}

int CD3DBoneModel::FindMotion(const char* name) const {
  for (std::size_t i = 0; i < motions.size(); ++i) {
    // The first motion with the name wins.
    if (motions[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int CD3DBoneModel::SetMotion(const char* name) {
  const int index = FindMotion(name);
  if (index < 0) return 1;
  SetMotionIndex(index);
  return 0;
}

int CD3DBoneModel::SetSubMotion(const char* name) {
  const int index = FindMotion(name);
  if (index < 0) return 1;
  SetSubMotionIndex(index);
  return 0;
}

void CD3DBoneModel::SetMotionIndex(int index) {
  // A request for the motion already held in nextMotion does nothing, so calling this every frame
  // does not restart it.
  if (index < 0 || index >= GetMotionCount() || index == nextMotion) return;
  currentMotion = 0;
  currentKey = 0;
  BoneMotionKey& buffer = motions[0].keys[0];
  // The held pose and height become the key behind. With playing at 0, the next update blends from
  // them to key 0 of the new motion.
  for (std::size_t b = 0; b < pose.size() && b < buffer.angles.size(); ++b) buffer.angles[b].absolute = pose[b];
  buffer.height = groundOffset;
  playing = 0;
  elapsed = 0;
  nextMotion = index;
}

void CD3DBoneModel::SetSubMotionIndex(int index) {
  // Keeps elapsed and playing and uses no pose buffer, so the pose jumps to the new motion's keys.
  if (index < 0 || index >= GetMotionCount() || index == currentMotion) return;
  currentMotion = index;
  currentKey = 0;
}

int CD3DBoneModel::Advance(int frames) {
  elapsed += frames;
  return UpdatePose();
}

int CD3DBoneModel::UpdatePose() {
  if (!loaded || motions.empty()) return 0;
  // A playing key of duration 0 holds: the pose stays as it is and the counter comes back
  // unchanged.
  if (playing && motions[currentMotion].keys[currentKey].duration == 0) return updateCounter;

  int targetMotion = playing ? currentMotion : nextMotion;
  int targetKey = playing ? (currentKey + 1) % static_cast<int>(motions[targetMotion].keys.size()) : 0;
  float t = 1.0f;
  // Worked, with ticksPerKey 1: keys of duration 10 and elapsed 25 step past two keys, leaving
  // elapsed 5 and t = 5 / 10 = 0.5.
  for (;;) {
    const int g = motions[targetMotion].keys[targetKey].duration;
    if (g == 0) {
      t = 1.0f;
      break;
    }
    if (elapsed < g * ticksPerKey) {
      t = static_cast<float>(elapsed) / static_cast<float>(ticksPerKey * g);
      break;
    }
    elapsed -= g * ticksPerKey;
    if (!playing) {
      playing = 1;
      // Reaching the first key of a pending motion starts that motion playing from key 0.
      currentMotion = nextMotion;
    }
    currentKey = targetKey;
    targetMotion = currentMotion;
    // The key after the last wraps to 0, so motions loop.
    targetKey = (targetKey + 1) % static_cast<int>(motions[currentMotion].keys.size());
  }

  const BoneMotionKey& behind = motions[currentMotion].keys[currentKey];
  const BoneMotionKey& ahead = motions[targetMotion].keys[targetKey];
  for (std::size_t b = 0; b < bones.size(); ++b) {
    const D3DXVECTOR3& p = behind.angles[b].absolute;
    const D3DXVECTOR3& n = ahead.angles[b].absolute;
    pose[b] = D3DXVECTOR3(BlendAngle(p.x, n.x, t), BlendAngle(p.y, n.y, t), BlendAngle(p.z, n.z, t));
    MakeRotationMatrix3(&boneStates[b].rotation, &pose[b]);
  }
  for (std::size_t b = 0; b < bones.size(); ++b) {
    BoneState& s = boneStates[b];
    // Bones are rebuilt in list order. A bone's parent must come earlier in the list, or the end
    // read here is the one from the previous update.
    s.joint = bones[b].parent < 0 ? bones[b].joint : boneStates[static_cast<std::size_t>(bones[b].parent)].end;
    s.end = s.joint + Rotate(bones[b].vector, s.rotation);
  }

  // Normals follow the bones on every second update only.
  const bool normals = updateCounter % 2 == 0;
  float low = 1000.0f;
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const BoneState& s = boneStates[static_cast<std::size_t>(vertexBones[i])];
    MeshVertex& v = mesh.vertices[i];
    const D3DXVECTOR3 p = s.joint + Rotate(restOffsets[i], s.rotation);
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    if (i == 0 || p.y < low) low = p.y;
    if (normals) {
      const MeshVertex& r = restVertices[i];
      const D3DXVECTOR3 n = Rotate(D3DXVECTOR3(r.nx, r.ny, r.nz), s.rotation);
      v.nx = n.x;
      v.ny = n.y;
      v.nz = n.z;
    }
  }

  // Keys of height 0 stand the model with its lowest vertex on the ground.
  const float hp = behind.height != 0.0f ? behind.height : -low;
  const float hn = ahead.height != 0.0f ? ahead.height : -low;
  // Worked: behind has height 0 and the lowest vertex is at y = -2, so hp = 2; ahead has height 5,
  // so at t = 0.25 the offset is 0.25·5 + 0.75·2 = 2.75.
  groundOffset = t * hn + (1.0f - t) * hp;
  for (MeshVertex& v : mesh.vertices) v.y += groundOffset;
  for (BoneState& s : boneStates) {
    s.joint.y += groundOffset;
    s.end.y += groundOffset;
  }

  ++updateCounter;
  // Makes the next Render write the moved vertices into the vertex buffer.
  verticesDirty = 1;
  return updateCounter;
}

}  // namespace vq3
