/*
 * Turns triangle faces into per-vertex normals: unit face normals are summed at each corner,
 * optionally merged across vertices sharing a position, then normalized into the vertex records.
 */
#include "common/meshfile/mesh_normals.h"

#include <algorithm>
#include <vector>

void ComputeMeshNormals(MeshGeometry* mesh, bool shareSplitVertices) {
  const std::size_t count = mesh->vertices.size();
  std::vector<D3DXVECTOR3> sums(count, D3DXVECTOR3(0, 0, 0));
  auto position = [&](std::size_t i) {
    const MeshVertex& v = mesh->vertices[i];
    return D3DXVECTOR3(v.x, v.y, v.z);
  };

  // Caps the count at what the index list holds, so no index past its end is read.
  const std::size_t triangles = std::min<std::size_t>(mesh->triangleCount, mesh->indices.size() / 3);
  for (std::size_t t = 0; t < triangles; ++t) {
    const WORD* corner = &mesh->indices[t * 3];
    if (corner[0] >= count || corner[1] >= count || corner[2] >= count) continue;
    const D3DXVECTOR3 a = position(corner[0]), b = position(corner[1]), c = position(corner[2]);
    const D3DXVECTOR3 ab = b - a, bc = c - b;
    D3DXVECTOR3 n;
    D3DXVec3Cross(&n, &ab, &bc);
    D3DXVec3Normalize(&n, &n);
    for (int k = 0; k < 3; ++k) sums[corner[k]] += n;
  }

  // Split vertices at one position share a normal unless they face apart.
  for (std::size_t a = 0; shareSplitVertices && a < count; ++a) {
    const D3DXVECTOR3 pa = position(a);
    for (std::size_t b = 0; b < count; ++b) {
      // Positions must match exactly; sums[a] changes as b advances, so later matches average with
      // the already merged value.
      if (position(b) != pa || D3DXVec3Dot(&sums[a], &sums[b]) < 0.0f) continue;
      const D3DXVECTOR3 average = (sums[a] + sums[b]) * 0.5f;
      sums[a] = average;
      sums[b] = average;
    }
  }

  for (std::size_t i = 0; i < count; ++i) {
    D3DXVECTOR3 n = sums[i];
    // Unused vertices and those whose faces cancel keep a short sum and take (0, 0, 1).
    if (D3DXVec3Length(&n) < 0.1f) n = D3DXVECTOR3(0, 0, 1);
    D3DXVec3Normalize(&n, &n);
    MeshVertex& v = mesh->vertices[i];
    v.nx = n.x;
    v.ny = n.y;
    v.nz = n.z;
  }
}
