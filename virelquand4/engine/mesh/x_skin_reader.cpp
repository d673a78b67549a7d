/*
 * Parses a DirectX text (.x) skinned mesh into bones, meshes, weight groups and animations. Read
 * skips templates and walks the top-level Frame and AnimationSet blocks. ReadFrame recurses
 * through the frame tree, appending one bone per frame with its parent's index, and passes Mesh
 * blocks to ReadSkinMesh. ReadSkinMesh reads geometry, normals, UVs, materials and SkinWeights.
 * Every key holds every bone, so keyRecordsLeft_, set from the text's length, caps all keys
 * together. Errors are logged through xmesh::Fail and end the read.
 */
#include "virelquand4/engine/mesh/x_skin_reader.h"

#include <algorithm>

#include "virelquand4/engine/mesh/mesh_file.h"
#include "common/meshfile/x_mesh_reader.h"

namespace vq4 {

namespace {

using xmesh::Fail;

const char kOpenFailed[] = "スキンメッシュクラス：読み込み（.x）：ファイルのオープンに失敗しました。\n";
const char kNotX[] = "スキンメッシュクラス：読み込み（.x）：Ｘファイルではありません。\n";
const char kTooManyFrames[] = "スキンメッシュクラス：読み込み：フレームの数が管理上限を超えました。\n";
const char kTooManyMeshes[] = "スキンメッシュクラス：読み込み：メッシュの数が管理上限を超えました。\n";
const char kFiveCorners[] = "スキンメッシュクラス：読み込み（.x）：五角以上の面が含まれています。\n";
const char kNormalCount[] =
    "スキンメッシュクラス：読み込み（.x）：メッシュの頂点の数と法線データの数が一致していません。\n";
const char kUvCount[] = "スキンメッシュクラス：読み込み（.x）：メッシュの頂点の数とUVデータの数が一致していません。\n";
const char kMaterialListCount[] =
    "スキンメッシュクラス：読み込み（.x）：メッシュの面の数とマテリアルリストのデータの数が一致していません。\n";
const char kBadMaterial[] = "スキンメッシュクラス：読み込み（.x）：マテリアルデータが不正です。\n";
const char kNoMeshYet[] = "スキンメッシュクラス：アニメーション読み込み（.x）：メッシュデータがまだ存在しません。\n";
const char kNoKeyFrame[] =
    "スキンメッシュクラス：アニメーション読み込み（.x）：アニメーションキーに指定されたフレームが存在しません。\n";
// Our own texts for damage the format leaves open.
const char kUnsupported[] = "スキンメッシュクラス：読み込み（.x）：残念ながら、対応していない形式です。\n";
const char kNoMesh[] = "スキンメッシュクラス：読み込み（.x）：メッシュデータが存在しません。\n";
const char kTooManyGroups[] = "スキンメッシュクラス：読み込み：ウェイトの数が管理上限を超えました。\n";
const char kTooManyAnimations[] = "スキンメッシュクラス：読み込み：アニメーションの数が管理上限を超えました。\n";
const char kBadWeights[] = "スキンメッシュクラス：読み込み（.x）：ウェイトデータが不正です。\n";

// Sixteen comma-separated floats closed by ";;", stored row by row from _11; true only when all
// sixteen were read.
bool ReadMatrix(TextScanner& in, D3DXMATRIX* m) {
  float* f = &m->_11;
  return in.Scan(" %f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f;;", f, f + 1, f + 2, f + 3, f + 4, f + 5,
                 f + 6, f + 7, f + 8, f + 9, f + 10, f + 11, f + 12, f + 13, f + 14, f + 15) == 16;
}

}  // namespace

// A linear search: the first bone of that name wins, and -1 is returned when none matches.
int XSkinReader::FindBone(const std::string& name) const {
  for (std::size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

HRESULT XSkinReader::Read(const char* fileName) {
  TextScanner in("");
  if (FAILED(xmesh::OpenXFile(fileName, &in, kOpenFailed, kNotX))) return E_FAIL;
  // The most key records the remaining text could hold, one per kMinKeyText characters; every key
  // made later is charged against it.
  keyRecordsLeft_ = in.Remaining() / xmesh::kMinKeyText;
  std::string w1, w2;
  do {
    // Template blocks carry no data and are skipped whole; the first other word starts the body.
    if (in.Scan("%s %s", &w1, &w2) == TextScanner::kEnd) return Fail(kNoMesh);
    if (w1 == "template") in.SkipPast('}');
  } while (w1 == "template");

  std::string word = w1;
  do {
    if (word == "Frame") {
      if (FAILED(ReadFrame(in, 0))) return E_FAIL;
    } else if (word == "AnimationSet") {
      if (FAILED(LoadAnimation(in))) return E_FAIL;
    }
  } while (in.Word(&word));

  // The skinning step works on the first mesh and indexes bones and vertices.
  if (meshes.empty()) return Fail(kNoMesh);
  // Frames read after an animation set rest in its keys.
  std::size_t resting = 0;
  for (const SkinAnimation& a : animations) {
    // Bones appended after a set's keys were made are missing from those keys; their count is
    // charged to the same budget before padding.
    for (const SkinKey& k : a.keys) resting += bones.size() - std::min(k.bones.size(), bones.size());
  }
  if (resting > keyRecordsLeft_) return Fail(kUnsupported);
  for (SkinAnimation& a : animations) {
    for (SkinKey& k : a.keys) {
      for (std::size_t b = k.bones.size(); b < bones.size(); ++b) {
        // Padded bones rest with identity rotation, unit scale and zero translation, so index b in
        // a key still names bone b.
        BoneKey rest;
        rest.rotation = D3DXQUATERNION(0, 0, 0, 1);
        rest.scale = D3DXVECTOR3(1, 1, 1);
        rest.matrix = bones[b].local;
        k.bones.push_back(rest);
      }
    }
  }
  return CheckWeights();
}

HRESULT XSkinReader::CheckWeights() const {
  for (const SkinWeightGroup& g : groups) {
    // A bone of -1 is a group whose name matched no frame.
    if (g.bone < 0 || static_cast<std::size_t>(g.bone) >= bones.size()) return Fail(kBadWeights);
    for (DWORD v : g.vertices) {
      // Weights index the first mesh's vertices, the mesh that skinning rewrites.
      if (v >= meshes[0]->VertexCount()) return Fail(kBadWeights);
    }
  }
  return S_OK;
}

HRESULT XSkinReader::ReadFrame(TextScanner& in, int parent) {
  if (bones.size() >= kMaxSkinBones) return Fail(kTooManyFrames);
  // An index rather than a reference, because the recursive call appends bones and may move the
  // vector.
  const int index = static_cast<int>(bones.size());
  bones.emplace_back();
  in.Scan("%s {", &bones[index].name);
  bones[index].parent = parent;

  std::string word;
  while (in.Word(&word)) {
    if (word == "}") return S_OK;
    if (word == "Frame") {
      // The child records this bone as its parent, so parents always come before their children.
      if (FAILED(ReadFrame(in, index))) return E_FAIL;
    } else if (word == "FrameTransformMatrix") {
      in.Scan(" {");
      ReadMatrix(in, &bones[index].local);
      // The offset starts as identity; a weight group for this bone replaces it when its mesh
      // closes.
      bones[index].offset = IdentityMatrix();
      in.SkipPast('}');
    } else if (word == "Mesh") {
      // A mesh that fails has logged; the frame goes on.
      ReadSkinMesh(in);
    }
  }
  // The text ended before the frame's closing brace.
  return E_FAIL;
}

HRESULT XSkinReader::ReadSkinMesh(TextScanner& in) {
  if (meshes.size() >= kMaxMeshes) return Fail(kTooManyMeshes);
  // The mesh stays in meshes even when a later step below fails.
  meshes.push_back(std::make_unique<MeshData>());
  MeshData* mesh = meshes.back().get();
  std::string word;
  in.Scan("%s {", &word);

  std::vector<WORD> triangles;
  std::vector<xmesh::Face> faces;
  switch (xmesh::ReadVerticesAndFaces(in, mesh, &triangles, &faces)) {
    case xmesh::BodyResult::kOk:
      break;
    case xmesh::BodyResult::kShort:
      return Fail(kUnsupported);
    case xmesh::BodyResult::kTooManyCorners:
      return Fail(kFiveCorners);
  }
  // The triangle list as read, set before any material list is applied.
  mesh->indices = triangles;
  const int vertexCount = static_cast<int>(mesh->vertices.size());

  while (in.Word(&word)) {
    if (word == "MeshNormals") {
      int count = 0;
      if (in.Scan(" { %d;", &count) != 1) return Fail(kUnsupported);
      // Normals and UVs come one per vertex; a count that differs is refused, not padded.
      if (count != vertexCount) return Fail(kNormalCount);
      for (MeshVertex& v : mesh->vertices) {
        if (in.Scan(" %f;%f;%f;", &v.nx, &v.ny, &v.nz) != 3) return Fail(kUnsupported);
        // Each entry ends in a comma except the last, which closes the list with a semicolon.
        in.Scan(&v == &mesh->vertices.back() ? ";" : ",");
      }
      in.SkipPast('}');
    } else if (word == "MeshTextureCoords") {
      int count = 0;
      if (in.Scan(" { %d;", &count) != 1) return Fail(kUnsupported);
      if (count != vertexCount) return Fail(kUvCount);
      for (MeshVertex& v : mesh->vertices) {
        if (in.Scan(" %f;%f;", &v.baseU, &v.baseV) != 2) return Fail(kUnsupported);
        // The read UV is kept as the base and copied into the working u and v.
        v.u = v.baseU;
        v.v = v.baseV;
        in.Scan(&v == &mesh->vertices.back() ? ";" : ",");
      }
      in.SkipPast('}');
    } else if (word == "MeshMaterialList") {
      std::vector<int> faceMaterials;
      if (FAILED(ReadMaterialList(in, mesh, faces.size(), &faceMaterials))) return E_FAIL;
      xmesh::GroupByMaterial(triangles, faces, faceMaterials, mesh);
    } else if (word == "XSkinMeshHeader") {
      int a = 0, b = 0, c = 0;
      // The three header counts are read but not used.
      in.Scan(" { %d; %d; %d;", &a, &b, &c);
      in.SkipPast('}');
      // The weight blocks that follow fill the groups from the first.
      groups.clear();
    } else if (word == "SkinWeights") {
      if (FAILED(ReadSkinWeights(in))) return E_FAIL;
    } else if (word == "}") {
      // Names are matched to bones when the mesh closes. A name with no frame keeps -1 and later
      // fails CheckWeights.
      for (SkinWeightGroup& g : groups) {
        g.bone = FindBone(g.boneName);
        if (g.bone >= 0) bones[g.bone].offset = g.offset;
      }
      return S_OK;
    }
  }
  return E_FAIL;
}

HRESULT XSkinReader::ReadMaterialList(TextScanner& in, MeshData* mesh, std::size_t faceCount,
                                      std::vector<int>* faceMaterials) {
  int materialCount = 0, faceIndexCount = 0;
  // A count larger than the remaining text could hold is refused before any material is allocated.
  if (in.Scan(" { %d;", &materialCount) != 1 ||
      !xmesh::PlausibleCount(materialCount, in.Remaining(), xmesh::kMinMaterialText) ||
      in.Scan(" %d;", &faceIndexCount) != 1) {
    return Fail(kUnsupported);
  }
  // Every face needs one material index.
  if (faceIndexCount != static_cast<int>(faceCount)) return Fail(kMaterialListCount);
  if (!xmesh::ReadFaceMaterials(in, faceIndexCount, faceMaterials)) return Fail(kUnsupported);
  mesh->materials.assign(static_cast<std::size_t>(materialCount), MeshMaterial{});
  for (MeshMaterial& m : mesh->materials) {
    const xmesh::MaterialResult read = xmesh::ReadMaterial(in, &m);
    if (read == xmesh::MaterialResult::kNotMaterial) return Fail(kBadMaterial);
    if (read == xmesh::MaterialResult::kShort) return Fail(kUnsupported);
  }
  // The list's own closing brace.
  in.SkipPast('}');
  return S_OK;
}

HRESULT XSkinReader::ReadSkinWeights(TextScanner& in) {
  if (groups.size() >= kMaxWeightGroups) return Fail(kTooManyGroups);
  SkinWeightGroup group;
  std::string name;
  int count = 0;
  // The scanned word is the quoted name with its semicolon; for "arm"; of seven characters,
  // substr(1, 4) leaves arm.
  if (in.Scan(" { %s", &name) != 1 || in.Scan(" %d;", &count) != 1 ||
      !xmesh::PlausibleCount(count, in.Remaining(), xmesh::kMinWeightText)) {
    return Fail(kUnsupported);
  }
  // The word is the quoted name followed by a semicolon.
  group.boneName = name.size() >= 3 ? name.substr(1, name.size() - 3) : std::string();
  group.vertices.resize(static_cast<std::size_t>(count));
  group.weights.resize(static_cast<std::size_t>(count));
  // An empty group still has its index list and its weight list, each closed by a semicolon.
  if (count == 0) {
    in.SkipPast(';');
    in.SkipPast(';');
  }
  for (int i = 0; i < count; ++i) {
    int v = 0;
    if (in.Scan(" %d", &v) != 1 || v < 0) return Fail(kUnsupported);
    group.vertices[i] = static_cast<DWORD>(v);
    in.Scan(i + 1 < count ? "," : ";");
  }
  for (int i = 0; i < count; ++i) {
    if (in.Scan(" %f", &group.weights[i]) != 1) return Fail(kUnsupported);
    in.Scan(i + 1 < count ? "," : ";");
  }
  // The group's bind offset follows the weights.
  if (!ReadMatrix(in, &group.offset)) return Fail(kUnsupported);
  in.SkipPast('}');
  groups.push_back(std::move(group));
  return S_OK;
}

HRESULT XSkinReader::LoadAnimation(TextScanner& in) {
  // A set before any mesh is refused; keys are sized by the bones known at that point.
  if (meshes.empty()) return Fail(kNoMeshYet);
  if (animations.size() >= kMaxSkinAnimations) return Fail(kTooManyAnimations);
  animations.emplace_back();
  // This pointer stays valid because nothing adds to animations until this set ends.
  SkinAnimation* animation = &animations.back();
  in.Scan("%s {", &animation->name);

  std::string word;
  while (in.Word(&word)) {
    if (word == "}") {
      // unused takes the second key's time, or 0 when there are fewer than two keys.
      animation->unused = animation->keys.size() >= 2 ? animation->keys[1].time : 0;
      return S_OK;
    }
    if (word == "Animation") {
      in.Scan(" {");
      if (FAILED(ReadAnimation(in, animation))) return E_FAIL;
    }
  }
  return Fail(kUnsupported);
}

HRESULT XSkinReader::ReadAnimation(TextScanner& in, SkinAnimation* animation) {
  // Stays -1 until the block names its frame; a block that names none stores nothing.
  int target = -1;
  // What this Animation block read, stored into its bone at its end.
  std::vector<BoneKey> read;
  bool hasRotation = false, hasScale = false, hasTranslation = false;

  std::string word;
  while (in.Word(&word)) {
    // A brace block holds the name of the frame that the keys move.
    if (word == "{") {
      std::string frame;
      in.Word(&frame);
      target = FindBone(frame);
      if (target < 0) return Fail(kNoKeyFrame);
      in.SkipPast('}');
    } else if (word == "AnimationKey") {
      int type = 0, count = 0;
      if (in.Scan(" { %d; %d;", &type, &count) != 2) return Fail(kUnsupported);
      // Types 0, 1 and 2 are rotation, scale and translation; any other type is skipped.
      if (type < 0 || type > 2) {
        in.SkipPast('}');  // matrix keys are not read, and make no keys
        continue;
      }
      if (!xmesh::PlausibleCount(count, in.Remaining(), xmesh::kMinKeyText)) return Fail(kUnsupported);
      if (animation->keys.empty()) {
        // The set's first key block makes the keys, every bone at rest. Each
        // key holds every bone: all sets together may hold no more bone keys
        // than the file could write out, so memory follows the file's size.
        const std::size_t records = static_cast<std::size_t>(count) * std::max<std::size_t>(bones.size(), 1);
        // With 30 keys and 20 bones the block takes 600 records, and a skeleton of 0 bones still
        // counts as 1.
        if (records > keyRecordsLeft_) return Fail(kUnsupported);
        keyRecordsLeft_ -= records;
        animation->keys.resize(static_cast<std::size_t>(count));
        for (SkinKey& k : animation->keys) {
          k.bones.resize(bones.size());
          for (std::size_t b = 0; b < bones.size(); ++b) {
            k.bones[b].rotation = D3DXQUATERNION(0, 0, 0, 1);
            k.bones[b].scale = D3DXVECTOR3(1, 1, 1);
            k.bones[b].translation = D3DXVECTOR3(0, 0, 0);
            k.bones[b].matrix = bones[b].local;
          }
        }
      } else if (static_cast<std::size_t>(count) != animation->keys.size()) {
        // Blocks of one set share one key count; another count has no keys to go to.
        return Fail(kUnsupported);
      }
      // Staging for this block only; the shared keys take its values when the block closes.
      read.resize(animation->keys.size());
      for (int k = 0; k < count; ++k) {
        int time = 0, n = 0;
        if (in.Scan(" %d;", &time) != 1) return Fail(kUnsupported);
        // Times go into the shared keys, so each key block of a set rewrites them.
        animation->keys[k].time = static_cast<DWORD>(time);
        BoneKey& key = read[k];
        if (type == 0) {
          float w = 0, x = 0, y = 0, z = 0;
          // n, the value count, is read but not checked.
          if (in.Scan(" %d;%f,%f,%f,%f;;", &n, &w, &x, &y, &z) != 5) return Fail(kUnsupported);
          // The file gives w, x, y, z; the quaternion is built from x, y, z and -w.
          key.rotation = D3DXQUATERNION(x, y, z, -w);
        } else {
          D3DXVECTOR3& v = type == 1 ? key.scale : key.translation;
          if (in.Scan(" %d;%f,%f,%f;;", &n, &v.x, &v.y, &v.z) != 4) return Fail(kUnsupported);
        }
        in.Scan(k + 1 < count ? "," : ";");
      }
      (type == 0 ? hasRotation : type == 1 ? hasScale : hasTranslation) = true;
      in.SkipPast('}');
    } else if (word == "}") {
      if (target < 0) return S_OK;
      // Only the channels this block read are copied, so rotation, scale and translation from
      // separate blocks for one frame combine.
      for (std::size_t k = 0; k < read.size() && k < animation->keys.size(); ++k) {
        // Bones appended after the keys were made have no entry yet; Read pads them later.
        if (static_cast<std::size_t>(target) >= animation->keys[k].bones.size()) break;
        BoneKey& key = animation->keys[k].bones[target];
        if (hasRotation) key.rotation = read[k].rotation;
        if (hasScale) key.scale = read[k].scale;
        if (hasTranslation) key.translation = read[k].translation;
      }
      return S_OK;
    }
  }
  // The text ended inside the Animation block.
  return Fail(kUnsupported);
}

}  // namespace vq4
