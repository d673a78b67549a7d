/*
 * Tests the readers for the mesh and skeleton file formats, away from any device. Each test builds
 * a file with the demo writers, drops its four-byte magic, and reads the rest through a ByteCursor
 * over a buffer of exactly that size. The skeleton reader continues on the same cursor after the
 * mesh reader and is given the mesh's vertex count, so a mesh failure also stops the skeleton. The
 * cases check how fields map onto MeshData and SmdSkeleton, that every cut-short file is refused,
 * and that counts, runs, bone indices and key times are kept within range.
 */
#include "virelquand4/engine/mesh/mesh_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "demo/writers/mesh_writers.h"

using namespace vq4;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Vertex i sits at (i & 1, i >> 1, 0.5) with u = 0.25i and v = 1 - 0.25i, so vertex 3 is (1, 1,
// 0.5) with uv (0.75, 0.25). The two materials take one triangle each.
writers::NmdMesh TwoMaterialQuad() {
  writers::NmdMesh m;
  m.name = "quad";
  writers::NmdMaterial red;
  red.name = "red";
  red.diffuse = {1, 0, 0, 0.5f};
  red.specular = {0.25f, 0, 0, 0};
  red.emissive = {0, 0, 0.125f, 1};
  red.texture = "tex_a.bmt";
  red.firstTriangle = 0;
  red.triangleCount = 1;
  writers::NmdMaterial plain;
  plain.firstTriangle = 1;
  plain.triangleCount = 1;
  m.materials = {red, plain};
  for (int i = 0; i < 4; ++i) {
    writers::NmdVertex v;
    v.position = {float(i & 1), float(i >> 1), 0.5f};
    v.normal = {0, 0, -1};
    v.skipped = 0xDEADBEEF;
    v.u = 0.25f * i;
    v.v = 1.0f - 0.25f * i;
    m.vertices.push_back(v);
  }
  m.indices = {0, 1, 2, 2, 1, 3};
  return m;
}

bool Read(const Bytes& bytes, std::string* name, MeshData* mesh) {
  // An exact-size copy, so that a read past the end is caught.
  std::vector<BYTE> exact(bytes.begin() + 4, bytes.end());
  ByteCursor in(exact.data(), exact.size());
  return ReadNmdMesh(in, name, mesh);
}

// On load, drawnDiffuse starts equal to the file's diffuse and the base uv equals the uv. Specular
// goes into shine, and no texture handle exists without a device.
TEST(NmdReaderTest, ReadsNameMaterialsVerticesAndIndices) {
  std::string name;
  MeshData mesh;
  ASSERT_TRUE(Read(writers::BuildNmd(TwoMaterialQuad()), &name, &mesh));
  EXPECT_EQ(name, "quad");
  ASSERT_EQ(mesh.materials.size(), 2u);
  const MeshMaterial& red = mesh.materials[0];
  EXPECT_EQ(red.textureName, "tex_a.bmt");
  EXPECT_EQ(red.diffuse.a, 0.5f);
  EXPECT_EQ(red.drawnDiffuse.r, 1.0f);
  EXPECT_EQ(red.drawnDiffuse.a, 0.5f);
  EXPECT_EQ(red.shine.r, 0.25f);
  EXPECT_EQ(red.name, "red");
  EXPECT_EQ(red.emissive.b, 0.125f);
  EXPECT_EQ(red.texture, 0);
  EXPECT_EQ(mesh.materials[1].textureName, "");
  EXPECT_EQ(mesh.materials[1].firstTriangle, 1u);
  EXPECT_EQ(mesh.materials[1].triangleCount, 1u);
  ASSERT_EQ(mesh.VertexCount(), 4u);
  const MeshVertex& v3 = mesh.vertices[3];
  EXPECT_EQ(v3.x, 1.0f);
  EXPECT_EQ(v3.y, 1.0f);
  EXPECT_EQ(v3.z, 0.5f);
  EXPECT_EQ(v3.nz, -1.0f);
  // The word after the normal is passed over.
  EXPECT_EQ(v3.u, 0.75f);
  EXPECT_EQ(v3.v, 0.25f);
  EXPECT_EQ(v3.baseU, 0.75f);
  EXPECT_EQ(v3.baseV, 0.25f);
  EXPECT_EQ(mesh.indices, (std::vector<WORD>{0, 1, 2, 2, 1, 3}));
  EXPECT_EQ(mesh.triangleCount, 2u);
}

TEST(NmdReaderTest, EveryShortenedFileIsRefused) {
  const Bytes full = writers::BuildNmd(TwoMaterialQuad());
  // Every length from the bare magic up to one byte short must fail, so no field may be read
  // partly.
  for (std::size_t size = 4; size < full.size(); ++size) {
    std::string name;
    MeshData mesh;
    EXPECT_FALSE(Read(Bytes(full.begin(), full.begin() + size), &name, &mesh)) << "size " << size;
  }
}

TEST(NmdReaderTest, HugeCountsAreRefusedBeforeAllocating) {
  Bytes bytes = writers::BuildNmd(TwoMaterialQuad());
  // Thirteen bytes: the magic, the name's length byte and its four characters, and the material
  // count.
  const std::size_t vertexCountAt = 4 + 1 + 4 + 4;  // magic, name "quad", material count
  // Raising the count's fourth byte to 0x7F asks for billions of vertices from a file of a few
  // hundred bytes.
  bytes[vertexCountAt + 3] = 0x7F;
  std::string name;
  MeshData mesh;
  EXPECT_FALSE(Read(bytes, &name, &mesh));
}

// Every triangle is drawn from three indices and every material from a run
// of the triangles; counts beyond them are refused, an empty material
// anywhere is not.
struct TriangleCountCase {
  const char* name;
  int triangles;            // of the mesh (the quad has six indices)
  int first, count;         // of its first material
  bool ok;
};

void PrintTo(const TriangleCountCase& c, std::ostream* os) { *os << c.name; }

class NmdTriangleCountTest : public ::testing::TestWithParam<TriangleCountCase> {};

// The second material is emptied so that only the first material's run is checked.
TEST_P(NmdTriangleCountTest, TrianglesLieWithinTheIndices) {
  const TriangleCountCase& c = GetParam();
  writers::NmdMesh m = TwoMaterialQuad();
  m.triangleCount = c.triangles;
  m.materials[0].firstTriangle = c.first;
  m.materials[0].triangleCount = c.count;
  m.materials[1].triangleCount = 0;
  std::string name;
  MeshData mesh;
  EXPECT_EQ(Read(writers::BuildNmd(m), &name, &mesh), c.ok);
  if (c.ok) {
    EXPECT_EQ(mesh.triangleCount, static_cast<DWORD>(c.triangles));
  }
}

// For example, a run from 1 of length 2 ends at 3, past 2 triangles. A count of -1 from 1 wraps
// round to 0 in 32 bits, yet it must still be refused. A run of length 0 is accepted even when it
// starts at 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, NmdTriangleCountTest,
    ::testing::Values(TriangleCountCase{"AllTriangles", 2, 0, 2, true},
                      TriangleCountCase{"FewerTrianglesThanIndices", 1, 0, 1, true},
                      TriangleCountCase{"ThirdTriangleWithoutIndices", 3, 0, 2, false},
                      TriangleCountCase{"HugeCount", 0x7FFFFFFF, 0, 0, false},
                      TriangleCountCase{"MaterialPastTheEnd", 2, 1, 2, false},
                      TriangleCountCase{"MaterialStartingPastTheEnd", 2, 3, 1, false},
                      TriangleCountCase{"MaterialRunWrappingAround", 2, 1, -1, false},
                      TriangleCountCase{"EmptyMaterialAnywhere", 2, 9, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Three bones; a "bust" whose bind turns 30 degrees about x; keys at equal times.
writers::SmdModel Skeleton() {
  writers::SmdModel m;
  m.mesh = TwoMaterialQuad();
  // Elements 5, 6, 9 and 10 hold the turn about x, on top of the lift of 2 in y.
  writers::Matrix16 bust = writers::TranslationMatrix16(0, 2, 0);
  const float c = std::cos(D3DXToRadian(30)), s = std::sin(D3DXToRadian(30));
  bust[5] = c;
  bust[6] = s;
  bust[9] = -s;
  bust[10] = c;
  m.bones = {{"root", writers::IdentityMatrix16(), -1},
             {"spine", writers::TranslationMatrix16(0, 1, 0), 0},
             {"bust", bust, 1}};
  // The group ties vertices 0 and 3 to the bust, with weights 1 and 0.5.
  writers::SmdWeightGroup g;
  g.bone = 2;
  g.vertices = {0, 3};
  g.weights = {1, 0.5f};
  g.offset = writers::TranslationMatrix16(0, -3, 0);
  m.groups = {g};
  writers::SmdKey key;
  key.bones.resize(3);
  key.bones[2].rotation = {0.5f, 0.5f, 0.5f, 0.5f};  // whatever the file stores
  // The second and third keys share time 10, and 77 fills the field that is read back unchanged.
  writers::SmdAnimation a{"idle", 77, {key, key, key, key}};
  a.keys[0].time = 0;
  a.keys[1].time = 10;
  a.keys[2].time = 10;
  a.keys[3].time = 30;
  m.animations = {a};
  return m;
}

// The && stops after a failed mesh read. The vertex count bounds the vertex indices that the
// groups may use.
bool ReadSkeleton(const Bytes& bytes, SmdSkeleton* out) {
  std::vector<BYTE> exact(bytes.begin() + 4, bytes.end());
  ByteCursor in(exact.data(), exact.size());
  std::string name;
  MeshData mesh;
  return ReadNmdMesh(in, &name, &mesh) && ReadSmdSkeleton(in, mesh.VertexCount(), out);
}

// A bone that no group names keeps an identity offset. Key entries for such bones read back as no
// turn and unit scale.
TEST(SmdReaderTest, ReadsBonesGroupsAndAnimations) {
  SmdSkeleton sk;
  ASSERT_TRUE(ReadSkeleton(writers::BuildSmd(Skeleton()), &sk));
  ASSERT_EQ(sk.bones.size(), 3u);
  EXPECT_EQ(sk.bones[1].name, "spine");
  EXPECT_EQ(sk.bones[1].parent, 0);
  EXPECT_EQ(sk.bones[1].local._42, 1.0f);
  EXPECT_EQ(sk.bones[1].offset, IdentityMatrix());
  // The group's offset is copied into its bone.
  EXPECT_EQ(sk.bones[2].offset._42, -3.0f);
  ASSERT_EQ(sk.groups.size(), 1u);
  EXPECT_EQ(sk.groups[0].vertices, (std::vector<DWORD>{0, 3}));
  EXPECT_EQ(sk.groups[0].weights[1], 0.5f);
  ASSERT_EQ(sk.animations.size(), 1u);
  EXPECT_EQ(sk.animations[0].name, "idle");
  EXPECT_EQ(sk.animations[0].unused, 77u);
  ASSERT_EQ(sk.animations[0].keys.size(), 4u);
  EXPECT_EQ(sk.animations[0].keys[0].bones[1].rotation, D3DXQUATERNION(0, 0, 0, 1));
  EXPECT_EQ(sk.animations[0].keys[0].bones[1].scale, D3DXVECTOR3(1, 1, 1));
}

// A 30-degree turn about x has |x| = sin 15° and |w| = cos 15°. fabs allows for q and -q, which
// are the same turn.
TEST(SmdReaderTest, BustKeepsItsBindRotationInEveryKey) {
  SmdSkeleton sk;
  ASSERT_TRUE(ReadSkeleton(writers::BuildSmd(Skeleton()), &sk));
  const float h = D3DXToRadian(15);
  for (const SkinKey& k : sk.animations[0].keys) {
    const D3DXQUATERNION& q = k.bones[2].rotation;
    EXPECT_NEAR(std::fabs(q.x), std::sin(h), 1e-5f);
    EXPECT_NEAR(std::fabs(q.w), std::cos(h), 1e-5f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
  }
}

// The repeated time 10 becomes 11; the later key at 30 is left as it is.
TEST(SmdReaderTest, KeyAtThePreviousKeysTimeMovesOneFrameLater) {
  SmdSkeleton sk;
  ASSERT_TRUE(ReadSkeleton(writers::BuildSmd(Skeleton()), &sk));
  std::vector<DWORD> times;
  for (const SkinKey& k : sk.animations[0].keys) times.push_back(k.time);
  EXPECT_EQ(times, (std::vector<DWORD>{0, 10, 11, 30}));
}

TEST(SmdReaderTest, EveryShortenedFileIsRefused) {
  const Bytes full = writers::BuildSmd(Skeleton());
  // Since an .smd file starts with its mesh, these cuts test the mesh part as well as the
  // skeleton.
  for (std::size_t size = 4; size < full.size(); ++size) {
    SmdSkeleton sk;
    EXPECT_FALSE(ReadSkeleton(Bytes(full.begin(), full.begin() + size), &sk)) << "size " << size;
  }
}

struct BadSkeletonCase {
  const char* name;  // test name
  const char* what;
  void (*damage)(writers::SmdModel*);
};

void PrintTo(const BadSkeletonCase& c, std::ostream* os) { *os << c.what; }

// With three bones and four vertices, bone 3, bone -1, vertex 4 and parent 7 all point outside.
const BadSkeletonCase kBadSkeletons[] = {
    {"GroupBoneBeyond", "group bone beyond the bones", [](writers::SmdModel* m) { m->groups[0].bone = 3; }},
    {"NegativeGroupBone", "negative group bone", [](writers::SmdModel* m) { m->groups[0].bone = -1; }},
    {"VertexBeyondMesh", "weight on a vertex beyond the mesh", [](writers::SmdModel* m) { m->groups[0].vertices[1] = 4; }},
    {"ParentBeyond", "parent beyond the bones", [](writers::SmdModel* m) { m->bones[2].parent = 7; }},
    {"TooManyBones", "more than 100 bones",
     [](writers::SmdModel* m) {
       // 101 copies of the spine go past the limit of 100. Clearing the animations leaves no key
       // sized for three bones that could cause the refusal instead.
       m->bones.resize(101, m->bones[1]);
       m->animations.clear();
     }},
};

class SmdBadSkeletonTest : public ::testing::TestWithParam<BadSkeletonCase> {};

TEST_P(SmdBadSkeletonTest, IsRefused) {
  writers::SmdModel model = Skeleton();
  GetParam().damage(&model);
  SmdSkeleton sk;
  EXPECT_FALSE(ReadSkeleton(writers::BuildSmd(model), &sk)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, SmdBadSkeletonTest, ::testing::ValuesIn(kBadSkeletons),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
