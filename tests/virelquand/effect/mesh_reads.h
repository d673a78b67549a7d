#pragma once
// What the tests of the later character sets and the field objects read off
// a mesh besides its render record: how far its texture is scrolled (the
// first vertex's coordinates less their loaded values) and the colour added
// to its materials. A scroll case runs a number to a frame as a frame case
// does and reads one of its meshes by name.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "virelquand/engine/mesh/d3d_model.h"

namespace vq3::test {

inline std::vector<float> ScrollOffset(const CD3DModel& mesh) {
  const auto& v = mesh.GetMesh().vertices.front();
  return {v.u - v.baseU, v.v - v.baseV};
}

inline std::vector<float> AddedColour(const CD3DModel& mesh) {
  const D3DXCOLOR c = mesh.GetMaterialStates().front().drawnAdd;
  return {c.r, c.g, c.b, c.a};
}

struct ScrollCase {
  const char* name;
  int number;
  std::vector<int> rand;
  AddCall add;
  int frame;
  const char* mesh;
  std::vector<float> offset;
};

class MeshReadTest : public EffectTest {
 protected:
  void CheckScrollTable(std::span<const ScrollCase> rows) {
    for (const ScrollCase& c : rows) {
      SCOPED_TRACE(c.name);
      std::vector<RenderRecord> records;
      RunCase(c.number, true, c.rand, c.add, c.frame, &records);
      const CD3DModel* mesh = Newest()->FindMesh(c.mesh);
      ASSERT_NE(mesh, nullptr);
      const std::vector<float> got = ScrollOffset(*mesh);
      for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(got[i], c.offset[i], 1e-4f) << i;
    }
  }
};

}  // namespace vq3::test
