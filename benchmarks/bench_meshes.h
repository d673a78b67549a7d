#pragma once
// The body mesh the skinning benchmarks deform: `vertices` points on a
// rising spiral, drawn as one strip of triangles with one material.
#include <cmath>
#include <cstdint>

#include "demo/writers/mesh_writers.h"

namespace bench {

inline writers::NmdMesh SpiralStrip(int vertices) {
  writers::NmdMesh mesh;
  mesh.name = "body";
  for (int i = 0; i < vertices; ++i) {
    writers::NmdVertex v;
    v.position = {std::sin(i * 0.1f), i * 0.001f, std::cos(i * 0.1f)};
    v.normal = {std::sin(i * 0.1f), 0, std::cos(i * 0.1f)};
    mesh.vertices.push_back(v);
  }
  for (int i = 0; i + 2 < vertices; ++i) {
    for (int c = 0; c < 3; ++c) mesh.indices.push_back(static_cast<std::uint16_t>(i + c));
  }
  writers::NmdMaterial material;
  material.triangleCount = vertices - 2;
  mesh.materials = {material};
  return mesh;
}

}  // namespace bench
