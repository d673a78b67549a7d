/*
 * Appends an axis-aligned box to an NMD mesh as six faces. Each face gets its own four vertices,
 * so every face has a flat normal.
 */
#include "demo/box_mesh.h"

namespace demo {

void AddBox(writers::NmdMesh& mesh, std::vector<std::uint32_t>* owned, const std::array<float, 3>& centre,
            const std::array<float, 3>& half, float v) {
  // Each row gives a face's axis and then the two axes across it. Even faces lie on the positive
  // side of their axis, odd faces on the negative side.
  static const int kFaces[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
  for (int face = 0; face < 6; ++face) {
    const int axis = kFaces[face][0];
    const int u = kFaces[face][1];
    const int w = kFaces[face][2];
    const float sign = face % 2 == 0 ? 1.0f : -1.0f;
    // Indices are 16-bit, so the face's first vertex number is the mesh size cast to 16 bits.
    const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      writers::NmdVertex vertex;
      // Example: face 0 with centre (0,0,0) and half (1,2,3) puts its vertices at x = 1, with (y,
      // z) at (-2,-3), (2,-3), (2,3) and (-2,3).
      vertex.position[axis] = centre[axis] + sign * half[axis];
      vertex.position[u] = centre[u] + c[0] * half[u];
      vertex.position[w] = centre[w] + c[1] * half[w];
      vertex.normal = {0, 0, 0};
      vertex.normal[axis] = sign;
      vertex.u = 0.5f;
      vertex.v = v;
      if (owned != nullptr) owned->push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
      mesh.vertices.push_back(vertex);
    }
    // Both windings: the figure is seen from every side without culling worries.
    const std::uint16_t q[6] = {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2),
                                first, static_cast<std::uint16_t>(first + 2), static_cast<std::uint16_t>(first + 3)};
    mesh.indices.insert(mesh.indices.end(), q, q + 6);
    // The same two triangles with reversed winding: first, first+2, first+1 and first, first+3,
    // first+2.
    mesh.indices.insert(mesh.indices.end(), {q[0], q[2], q[1], q[3], q[5], q[4]});
  }
}

}  // namespace demo
