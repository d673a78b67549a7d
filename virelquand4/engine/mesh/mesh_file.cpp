#include "virelquand4/engine/mesh/mesh_file.h"

#include <cstring>

namespace {

constexpr std::size_t kVertexRecordBytes = 36;
// The smallest material record: two empty names, 12 floats and three words.
constexpr std::size_t kMinMaterialBytes = 1 + 48 + 4 + 1 + 8;
constexpr std::size_t kMinBoneBytes = 1 + 64 + 4;
constexpr std::size_t kMinGroupBytes = 8 + 64;
constexpr std::size_t kMinAnimationBytes = 1 + 8;
constexpr std::size_t kBoneKeyBytes = 40;

D3DXCOLOR ReadColour(ByteCursor& in) {
  D3DXCOLOR c;
  c.r = in.F32();
  c.g = in.F32();
  c.b = in.F32();
  c.a = in.F32();
  return c;
}

void ReadMatrix(ByteCursor& in, D3DXMATRIX* m) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m->m[r][c] = in.F32();
  }
}

// Names live in 100-character fields.
void ReadShortName(ByteCursor& in, std::string* out) {
  in.Text(in.U8(), out);
  if (out->size() > 99) out->resize(99);
}

}  // namespace

bool ByteCursor::Take(std::size_t n) {
  if (!ok_ || n > size_ - pos_) {
    ok_ = false;
    return false;
  }
  return true;
}

BYTE ByteCursor::U8() {
  if (!Take(1)) return 0;
  return data_[pos_++];
}

DWORD ByteCursor::U32() {
  if (!Take(4)) return 0;
  DWORD v = static_cast<DWORD>(data_[pos_]) | (static_cast<DWORD>(data_[pos_ + 1]) << 8) |
            (static_cast<DWORD>(data_[pos_ + 2]) << 16) | (static_cast<DWORD>(data_[pos_ + 3]) << 24);
  pos_ += 4;
  return v;
}

float ByteCursor::F32() {
  DWORD bits = U32();
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

void ByteCursor::Text(std::size_t n, std::string* out) {
  out->clear();
  if (!Take(n)) return;
  out->assign(reinterpret_cast<const char*>(data_ + pos_), n);
  pos_ += n;
}

bool ByteCursor::Fits(DWORD count, std::size_t recordBytes) const {
  return ok_ && static_cast<unsigned long long>(count) * recordBytes <= size_ - pos_;
}

bool ReadNmdMesh(ByteCursor& in, std::string* name, MeshData* mesh) {
  ReadShortName(in, name);
  const DWORD materialCount = in.U32();
  const DWORD vertexCount = in.U32();
  const DWORD indexCount = in.U32();
  const DWORD triangleCount = in.U32();
  // Checked before allocating, so that a damaged count cannot ask for gigabytes.
  if (!in.Fits(materialCount, kMinMaterialBytes)) return false;
  mesh->materials.resize(materialCount);
  for (MeshMaterial& m : mesh->materials) {
    std::string ignored;
    in.Text(in.U8(), &ignored);
    m.diffuse = ReadColour(in);
    m.specular = ReadColour(in);
    m.emissive = ReadColour(in);
    m.drawnDiffuse = m.diffuse;
    in.U32();
    ReadShortName(in, &m.textureName);
    m.firstTriangle = in.U32();
    m.triangleCount = in.U32();
    if (!in.ok()) return false;
  }
  if (!in.Fits(vertexCount, kVertexRecordBytes)) return false;
  mesh->vertices.resize(vertexCount);
  for (MeshVertex& v : mesh->vertices) {
    v.x = in.F32();
    v.y = in.F32();
    v.z = in.F32();
    v.nx = in.F32();
    v.ny = in.F32();
    v.nz = in.F32();
    in.U32();
    v.u = v.baseU = in.F32();
    v.v = v.baseV = in.F32();
  }
  if (!in.Fits(indexCount, 2)) return false;
  mesh->indices.resize(indexCount);
  for (WORD& i : mesh->indices) {
    const BYTE low = in.U8();
    i = static_cast<WORD>(low | (in.U8() << 8));
  }
  if (!in.ok()) return false;
  // Triangles are drawn from the indices, three each, and each material draws
  // a run of the triangles: a count beyond them would size the index buffer
  // and the draws by the count instead of by what the file holds.
  if (triangleCount > indexCount / 3) return false;
  for (const MeshMaterial& m : mesh->materials) {
    if (m.triangleCount > 0 && (m.firstTriangle > triangleCount || m.triangleCount > triangleCount - m.firstTriangle))
      return false;
  }
  mesh->triangleCount = triangleCount;
  return true;
}

bool ReadSmdSkeleton(ByteCursor& in, DWORD vertexCount, SmdSkeleton* out) {
  const DWORD boneCount = in.U32();
  if (boneCount > kMaxSkinBones || !in.Fits(boneCount, kMinBoneBytes)) return false;
  out->bones.resize(boneCount);
  for (SkinBone& b : out->bones) {
    ReadShortName(in, &b.name);
    ReadMatrix(in, &b.local);
    b.parent = in.I32();
  }
  for (DWORD i = 1; i < boneCount; ++i) {
    if (out->bones[i].parent < 0 || static_cast<DWORD>(out->bones[i].parent) >= boneCount) return false;
  }

  const DWORD groupCount = in.U32();
  if (groupCount > kMaxWeightGroups || !in.Fits(groupCount, kMinGroupBytes)) return false;
  out->groups.resize(groupCount);
  for (SkinWeightGroup& g : out->groups) {
    g.bone = in.I32();
    const DWORD n = in.U32();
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
    out->bones[g.bone].offset = g.offset;
  }

  const DWORD animationCount = in.U32();
  if (animationCount > kMaxSkinAnimations || !in.Fits(animationCount, kMinAnimationBytes)) return false;
  out->animations.resize(animationCount);
  for (SkinAnimation& a : out->animations) {
    ReadShortName(in, &a.name);
    a.unused = in.U32();
    const DWORD keyCount = in.U32();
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
      if (a.keys[k].time == a.keys[k - 1].time) a.keys[k].time += 1;
    }
  }
  return true;
}
