#pragma once
// A box of the demo figures of both editions: 24 vertices (four per face,
// outward normals, the texture's column sampled at one v) and 12 triangles
// drawn both ways round, so that the block figures are seen from every side.
#include <array>
#include <cstdint>
#include <vector>

#include "demo/writers/mesh_writers.h"

namespace demo {

// Appends the box to the mesh; the indices of its vertices go to *owned
// when given.
void AddBox(writers::NmdMesh& mesh, std::vector<std::uint32_t>* owned, const std::array<float, 3>& centre,
            const std::array<float, 3>& half, float v);

}  // namespace demo
