/*
 * Describes the four vertex layouts by size, FVF and log name, packs vertices into them, and
 * rewrites a material's scrolled uv from the loaded uv.
 */
#include "common/meshfile/mesh_vertices.h"

#include <algorithm>
#include <cstring>

DWORD MeshVertexSize(int vertexType) {
  // Four bytes a float: 6 floats, 8 with uv, 3 for position only, 5 for position and uv.
  static const DWORD kSizes[4] = {24, 32, 12, 20};
  return vertexType >= 0 && vertexType < 4 ? kSizes[vertexType] : 0;
}

DWORD MeshVertexFvf(int vertexType) {
  static const DWORD kFvf[4] = {0x12, 0x112, 0x2, 0x102};
  return vertexType >= 0 && vertexType < 4 ? kFvf[vertexType] : 0;
}

const char* VertexTypeName(int vertexType) {
  static const char* const kNames[4] = {"VERTEXTYPE_V", "VERTEXTYPE_V_T", "VERTEXTYPE_LV", "VERTEXTYPE_LV_T"};
  return vertexType >= 0 && vertexType < 4 ? kNames[vertexType] : "";
}

void PackMeshVertices(const MeshGeometry& mesh, int vertexType, BYTE* out) {
  const DWORD stride = MeshVertexSize(vertexType);
  if (stride == 0) return;
  for (const MeshVertex& v : mesh.vertices) {
    float packed[8];
    int n = 0;
    packed[n++] = v.x;
    packed[n++] = v.y;
    packed[n++] = v.z;
    if (vertexType == 0 || vertexType == 1) {
      packed[n++] = v.nx;
      packed[n++] = v.ny;
      packed[n++] = v.nz;
    }
    if (vertexType == 1 || vertexType == 3) {
      packed[n++] = v.u;
      packed[n++] = v.v;
    }
    // n floats were filled and n × 4 is the stride of each type; type 3, for example, packs x, y,
    // z, u, v into 20 bytes.
    std::memcpy(out, packed, stride);
    out += stride;
  }
}

void ScrollMaterialUv(MeshGeometry* mesh, const MeshMaterial& material, const float* offset) {
  const std::size_t first = static_cast<std::size_t>(material.firstTriangle) * 3;
  const std::size_t end = std::min<std::size_t>(first + static_cast<std::size_t>(material.triangleCount) * 3,
                                                 mesh->indices.size());
  for (std::size_t i = first; i < end; ++i) {
    if (mesh->indices[i] >= mesh->vertices.size()) continue;
    // A vertex shared with another material keeps the offset of whichever material was scrolled
    // last.
    MeshVertex& v = mesh->vertices[mesh->indices[i]];
    v.u = v.baseU + offset[0];
    v.v = v.baseV + offset[1];
  }
}
