#pragma once
// Writer of "dat/field.dat": magic "fld_", the stage count, then each stage:
// mesh count, background colour, scroll factor, the meshes (name length,
// name without terminator, vertex type, depth test, depth write, object word,
// alpha test), two ambience kinds, two light colours and the light direction.
// The earlier edition's file has the same layout; its mesh word is the blend
// mode, its ambience kinds are ambient effect numbers and its light colours
// are the light's diffuse and ambient colour.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

struct FieldMesh {
  std::string name;  // relative to "obj/"
  std::int32_t vertexType = 0;
  std::int32_t depthTest = 1;
  std::int32_t depthWrite = 1;
  std::int32_t objectWord = 0;
  std::int32_t alphaTest = 0;
};

struct FieldStage {
  std::array<float, 4> background{0, 0, 0, 1};
  float scrollFactor = 0.0f;
  std::vector<FieldMesh> meshes;
  std::array<std::int32_t, 2> ambience{0, 0};
  std::array<float, 4> light1{1, 1, 1, 1};
  std::array<float, 4> light2{0.3f, 0.3f, 0.3f, 1};
  std::array<float, 3> lightDirection{0, -1, 1};
};

std::vector<std::uint8_t> BuildFieldDat(const std::vector<FieldStage>& stages, const char* magic = "fld_");

}  // namespace writers
