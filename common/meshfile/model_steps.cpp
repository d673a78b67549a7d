/*
 * Implements the shared model steps that need no template: adding texture aliases, reading an NMD
 * file into a mesh, logging with a vertex type name, filling index buffers, tinting materials and
 * building the world matrix.
 */
#include "common/meshfile/model_steps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/files/ext_file.h"
#include "common/meshfile/mesh_vertices.h"

HRESULT TextureAliases::Add(const char* source, const char* replacement) {
  // Nothing is stored when full; 1 still passes SUCCEEDED, so only a check for S_OK sees it.
  if (count >= kMax) return 1;
  sources[count] = source != nullptr ? source : "";
  replacements[count] = replacement != nullptr ? replacement : "";
  ++count;
  return S_OK;
}

bool ReadNmdFile(const char* fileName, const char* otherMagic, std::string* name, MeshGeometry* mesh) {
  ExtFileData file;
  if (!file.Load(fileName)) {
    WriteLog(1, 1, model_text::kNmdOpenFailed);
    return false;
  }
  if (!file.HasMagic("nmd_") && !file.HasMagic(otherMagic)) {
    WriteLog(1, 1, model_text::kNmdNotMesh);
    return false;
  }
  ByteCursor in(file.data + 4, file.size - 4);
  if (!ReadNmdMesh(in, name, mesh)) {
    // A file shorter than its counts (a damaged install).
    *mesh = MeshGeometry{};
    WriteLog(1, 1, model_text::kNmdNotMesh);
    return false;
  }
  return true;
}

void LogWithVertexType(const char* format, int vertexType) {
  char text[256];
  std::snprintf(text, sizeof text, format, VertexTypeName(vertexType));
  WriteLog(1, 1, text);
}

void CopyMeshIndices(void* out, DWORD bytes, const MeshGeometry& mesh) {
  const std::size_t held = std::min<std::size_t>(bytes, mesh.indices.size() * sizeof(WORD));
  // Zeroing the whole buffer first leaves any tail zero: 12 bytes against 4 indices copies 8 and
  // leaves 4 zero.
  std::memset(out, 0, bytes);
  if (held > 0) std::memcpy(out, mesh.indices.data(), held);
}

void TintMaterials(std::vector<MeshMaterial>* materials, const D3DXCOLOR& color) {
  for (MeshMaterial& m : *materials) {
    m.drawnDiffuse =
        D3DXCOLOR(m.diffuse.r * color.r, m.diffuse.g * color.g, m.diffuse.b * color.b, m.diffuse.a * color.a);
  }
}

void PlaceModelMatrix(D3DXMATRIX* world, const D3DXVECTOR3& position, const D3DXVECTOR3& rotation,
                      const D3DXVECTOR3& scale, ModelRotationFn makeRotation, ModelProductFn multiply) {
  makeRotation(world, &rotation);
  // Scaling is multiplied in ahead of the rotation, s × rotation, and skipped for unit scale; the
  // translation row _41 to _43 is then written over directly.
  if (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f) {
    D3DXMATRIX s;
    D3DXMatrixScaling(&s, scale.x, scale.y, scale.z);
    *world = multiply(s, *world);
  }
  world->_41 = position.x;
  world->_42 = position.y;
  world->_43 = position.z;
}
