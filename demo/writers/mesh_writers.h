#pragma once
// Writers of the mesh formats: NMD (binary mesh), SMD (binary mesh followed by
// a skeleton, weight groups and animations) and DirectX text files, plain and
// skinned, made from their layouts for tests and demo data.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

using Matrix16 = std::array<float, 16>;  // row by row
Matrix16 IdentityMatrix16();
Matrix16 TranslationMatrix16(float x, float y, float z);

// ---- NMD / SMD ----

struct NmdMaterial {
  std::string name = "mat";
  std::array<float, 4> diffuse{1, 1, 1, 1};
  std::array<float, 4> specular{0, 0, 0, 0};
  std::array<float, 4> emissive{0, 0, 0, 0};
  std::uint32_t reserved = 0;
  std::string texture;  // empty: no texture
  std::int32_t firstTriangle = 0;
  std::int32_t triangleCount = 0;
};

struct NmdVertex {
  std::array<float, 3> position{0, 0, 0};
  std::array<float, 3> normal{0, 0, 1};
  std::uint32_t skipped = 0;
  float u = 0, v = 0;
};

struct NmdMesh {
  std::string name = "mesh";
  std::vector<NmdMaterial> materials;
  std::vector<NmdVertex> vertices;
  std::vector<std::uint16_t> indices;
  std::int32_t triangleCount = -1;  // -1: indices / 3
};

// Magic, name length (8-bit) and name, material, vertex, index and triangle
// counts (int32), the materials, the 36-byte vertices and the 16-bit indices.
std::vector<std::uint8_t> BuildNmd(const NmdMesh& mesh, const char* magic = "nmd_");

struct SmdBone {
  std::string name;
  Matrix16 local = IdentityMatrix16();
  std::int32_t parent = 0;
};

struct SmdWeightGroup {
  std::int32_t bone = 0;
  std::vector<std::uint32_t> vertices;
  std::vector<float> weights;
  Matrix16 offset = IdentityMatrix16();
};

struct SmdBoneKey {
  std::array<float, 4> rotation{0, 0, 0, 1};  // x, y, z, w
  std::array<float, 3> scale{1, 1, 1};
  std::array<float, 3> translation{0, 0, 0};
};

struct SmdKey {
  std::int32_t time = 0;
  std::vector<SmdBoneKey> bones;  // one per bone, in bone order
};

struct SmdAnimation {
  std::string name;
  std::int32_t reserved = 0;
  std::vector<SmdKey> keys;
};

struct SmdModel {
  NmdMesh mesh;
  std::vector<SmdBone> bones;
  std::vector<SmdWeightGroup> groups;
  std::vector<SmdAnimation> animations;
};

// The NMD layout under the magic "smd_", then the bone count and bones, the
// weight group count and groups, the animation count and animations.
std::vector<std::uint8_t> BuildSmd(const SmdModel& model, const char* magic = "smd_");

// ---- BMD (the earlier edition's bone mesh) ----

struct BmdKey {
  std::int32_t duration = 1;  // frames from the key before
  float height = 0;           // 0: stand on the ground
  std::vector<std::array<float, 3>> angles;  // local Euler degrees, one per bone
};

struct BmdMotion {
  std::string name;
  std::vector<BmdKey> keys;
};

struct BmdBone {
  std::uint16_t number = 0;
  std::int32_t parent = -1;
  std::array<float, 3> joint{0, 0, 0};
  std::array<float, 3> end{0, 0, 0};
};

struct BmdModel {
  NmdMesh mesh;
  std::vector<BmdBone> bones;
  std::vector<BmdMotion> motions;
  std::vector<std::int32_t> vertexBones;  // one per vertex
  // Written as the counts when not -1 (files that lie about their counts).
  std::int32_t boneCountField = -1;
  std::int32_t motionCountField = -1;
};

// The mesh part (magic "bmd_"), then bone count, motion count, the motions
// (name, key count, keys of duration, height and three angles per bone), the
// 30-byte bones and the bone of each vertex.
std::vector<std::uint8_t> BuildBmd(const BmdModel& model, const char* magic = "bmd_");

// ---- DirectX text ----

struct XMaterial {
  std::array<float, 4> face{1, 1, 1, 1};
  float power = 0;
  std::array<float, 3> specular{0, 0, 0};
  std::array<float, 3> emissive{0, 0, 0};
  std::string texture;  // empty: no TextureFilename block
};

struct XSkinWeights {
  std::string bone;
  std::vector<std::uint32_t> vertices;
  std::vector<float> weights;
  Matrix16 offset = IdentityMatrix16();
};

struct XMesh {
  std::string name = "mesh";
  std::vector<std::array<float, 3>> positions;
  std::vector<std::vector<int>> faces;  // corner indices
  bool materialList = true;
  std::vector<int> faceMaterials;       // one material index per face
  std::vector<XMaterial> materials;
  std::vector<std::array<float, 3>> normals;  // a MeshNormals block when not empty
  std::vector<std::array<float, 2>> uvs;      // a MeshTextureCoords block when not empty
  bool normalsFirst = false;                  // order of those two blocks after the material list
  std::vector<XSkinWeights> weights;          // an XSkinMeshHeader and SkinWeights blocks when not empty
};

struct XFrame {
  std::string name;
  Matrix16 matrix = IdentityMatrix16();
  std::vector<XFrame> children;  // written before the mesh
  bool hasMesh = false;
  XMesh mesh;
};

// One AnimationKey block: type 0 rotation (w, x, y, z), 1 scale, 2 translation.
struct XAnimationKeys {
  int type = 0;
  std::vector<int> times;
  std::vector<std::vector<float>> values;  // 4 floats for rotations, 3 otherwise
};

struct XAnimation {
  std::string frame;
  std::vector<XAnimationKeys> keys;
};

struct XAnimationSet {
  std::string name;
  std::vector<XAnimation> animations;
};

// "xof 0303txt 0032", a template and a Header block, then the Mesh.
std::string BuildXMesh(const XMesh& mesh);
// The same header, then the frame tree and the animation sets.
std::string BuildXSkin(const XFrame& root, const std::vector<XAnimationSet>& sets);

bool WriteText(const std::string& path, const std::string& text);

}  // namespace writers
