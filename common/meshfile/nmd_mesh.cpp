/*
 * Implements the bounded little-endian cursor and the NMD mesh reader: every read goes through
 * Take, which fails for good once the buffer runs short, and the reader checks each count against
 * the remaining bytes before resizing a vector, then validates triangle ranges against the
 * indices. It also resolves texture aliases regardless of letter case.
 */
#include "common/meshfile/nmd_mesh.h"

#include <strings.h>

#include <cstring>

namespace {

// Six floats of position and normal, one skipped word and two of uv: 9 × 4 = 36 bytes.
constexpr std::size_t kVertexRecordBytes = 36;
// The smallest material record: two empty names, 12 floats and three words.
constexpr std::size_t kMinMaterialBytes = 1 + 48 + 4 + 1 + 8;

D3DXCOLOR ReadColour(ByteCursor& in) {
  D3DXCOLOR c;
  c.r = in.F32();
  c.g = in.F32();
  c.b = in.F32();
  c.a = in.F32();
  return c;
}

}  // namespace

bool ByteCursor::Take(std::size_t n) {
  // Comparing n with size_ - pos_ instead of pos_ + n with size_ cannot wrap; once ok_ is false
  // every later read returns zero.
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

WORD ByteCursor::U16() {
  if (!Take(2)) return 0;
  const WORD v = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

void ByteCursor::Text(std::size_t n, std::string* out) {
  out->clear();
  if (!Take(n)) return;
  out->assign(reinterpret_cast<const char*>(data_ + pos_), n);
  pos_ += n;
}

void ByteCursor::ShortName(std::string* out) {
  Text(U8(), out);
  if (out->size() > 99) out->resize(99);
}

bool ByteCursor::Fits(DWORD count, std::size_t recordBytes) const {
  // The product is taken in 64 bits, so a count of 0xFFFFFFFF times 36 cannot wrap to a small
  // number that would pass.
  return ok_ && static_cast<unsigned long long>(count) * recordBytes <= size_ - pos_;
}

bool ReadNmdMesh(ByteCursor& in, std::string* name, MeshGeometry* mesh) {
  in.ShortName(name);
  const DWORD materialCount = in.U32();
  const DWORD vertexCount = in.U32();
  const DWORD indexCount = in.U32();
  const DWORD triangleCount = in.U32();
  // Checked before allocating, so that a damaged count cannot ask for gigabytes.
  if (!in.Fits(materialCount, kMinMaterialBytes)) return false;
  mesh->materials.resize(materialCount);
  for (MeshMaterial& m : mesh->materials) {
    in.ShortName(&m.name);
    m.diffuse = ReadColour(in);
    m.shine = ReadColour(in);
    m.emissive = ReadColour(in);
    m.drawnDiffuse = m.diffuse;
    in.U32();
    in.ShortName(&m.textureName);
    m.firstTriangle = in.U32();
    m.triangleCount = in.U32();
    // The material minimum only bounds the allocation; names longer than empty can still run out,
    // so the flag is checked per record.
    if (!in.ok()) return false;
  }
  if (!in.Fits(vertexCount, kVertexRecordBytes)) return false;
  mesh->vertices.resize(vertexCount);
  // No per-vertex check is needed: Fits has already proved all vertexCount records are present.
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
  for (WORD& i : mesh->indices) i = in.U16();
  if (!in.ok()) return false;
  // Triangles are drawn from the indices, three each, and each material draws
  // a run of the triangles: a count beyond them would size the index buffer
  // and the draws by the count instead of by what the file holds.
  if (triangleCount > indexCount / 3) return false;
  for (const MeshMaterial& m : mesh->materials) {
    // Written as a subtraction so that firstTriangle + triangleCount cannot overflow a DWORD; e.g.
    // 10 triangles, first 8 and count 3 fails as 3 > 2.
    if (m.triangleCount > 0 && (m.firstTriangle > triangleCount || m.triangleCount > triangleCount - m.firstTriangle))
      return false;
  }
  mesh->triangleCount = triangleCount;
  return true;
}

const std::string& ApplyTextureAlias(const std::string& name, const std::string* sources,
                                     const std::string* replacements, int count) {
  for (int i = 0; i < count; ++i) {
    if (!replacements[i].empty() && strcasecmp(sources[i].c_str(), name.c_str()) == 0) return replacements[i];
  }
  return name;
}
