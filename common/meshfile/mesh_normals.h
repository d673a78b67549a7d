#pragma once
// Vertex normals for meshes whose files give none we use (DirectX text).
#include "common/meshfile/mesh_geometry.h"

// Sums the face normals normalize((B - A) × (C - B)) at each corner; with
// shareSplitVertices (the later edition) vertices at exactly one position
// share the average of their sums unless those face apart (negative dot
// product); a sum shorter than 0.1 becomes (0, 0, 1). Triangles naming a
// vertex that does not exist are passed over.
void ComputeMeshNormals(MeshGeometry* mesh, bool shareSplitVertices = true);
