#pragma once
// "dat/field.dat": the stages of the battle. A magic "fld_", the stage count,
// then the stages one after the other, each with its meshes, ambience kinds
// and light. The reader walks the bytes with bounds checks: a count or a
// length that reaches past the file refuses the file. Both editions' files
// have this layout; they read one word of a mesh differently (objectWord).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vq {

struct FieldMeshEntry {
  std::string name;  // relative to "obj/"
  int vertexType = 0;
  int depthTest = 0;
  int depthWrite = 0;
  // The later edition hands it to the mesh object; the earlier edition draws
  // the mesh with it as blend mode and translucency level.
  int objectWord = 0;
  int alphaTest = 0;
};

struct FieldEntry {
  float background[4] = {0, 0, 0, 0};
  float scrollFactor = 0.0f;
  std::vector<FieldMeshEntry> meshes;
  int ambience[2] = {0, 0};
  float light1[4] = {0, 0, 0, 0};
  float light2[4] = {0, 0, 0, 0};
  float lightDirection[3] = {0, 0, 0};
};

enum class FieldParse {
  kOk,
  kBadData,   // wrong magic, or a count or length past the end of the file
  kNotFound,  // index not below the stage count
};

// Names longer than this do not fit a stage's mesh record.
constexpr std::size_t kFieldMeshNameMax = 99;

// Reads stage `index` of the file's bytes into *entry (untouched unless kOk).
FieldParse ParseFieldEntry(const std::uint8_t* data, std::size_t size, std::uint32_t index, FieldEntry* entry);

// A stage's background (red, green, blue, alpha from 0 to 1) as an A8R8G8B8
// clear colour: each component rounded to a byte, 1 and above 255, and below
// 0, or no number at all, 0.
std::uint32_t FieldClearColour(const float rgba[4]);

}  // namespace vq
