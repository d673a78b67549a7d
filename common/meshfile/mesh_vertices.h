#pragma once
// The four mesh vertex types (0 to 3: position + normal, + uv, position only,
// position + uv) as both editions pack them for their vertex buffers, and the
// texture scrolling of a material's vertices.
#include "common/meshfile/mesh_geometry.h"

// Bytes of one vertex of a mesh vertex type (0 to 3; 0 for others), its FVF
// and its name as the log lines give it.
DWORD MeshVertexSize(int vertexType);
DWORD MeshVertexFvf(int vertexType);
const char* VertexTypeName(int vertexType);

// Packs every vertex in the layout of the type into `out` (vertex count ×
// MeshVertexSize bytes).
void PackMeshVertices(const MeshGeometry& mesh, int vertexType, BYTE* out);

// Every vertex the material's triangles use gets current uv = base uv +
// offset; triangles and indices beyond the mesh are passed over.
void ScrollMaterialUv(MeshGeometry* mesh, const MeshMaterial& material, const float* offset);
