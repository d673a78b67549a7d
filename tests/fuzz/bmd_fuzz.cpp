// BMD bone meshes of the earlier edition: the mesh part and the bone part
// read as the bone mesh reads them, and what a successful read promises the
// animation (every index it follows lies within its array).
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "virelquand/engine/bonefile/bone_file.h"

using namespace vq3;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Run run(size, 16, 64 << 10);
  if (size < 4) return 0;
  ByteCursor in(data + 4, size - 4);
  std::string name;
  MeshGeometry mesh;
  if (!ReadNmdMesh(in, &name, &mesh)) return 0;
  int boneCount = 0;
  std::vector<BoneMotion> motions;
  if (ReadBoneMotions(in, &boneCount, &motions) != nullptr) return 0;
  std::vector<BoneRecord> bones;
  std::vector<int> vertexBones;
  if (ReadBoneHierarchy(in, boneCount, mesh.VertexCount(), &bones, &vertexBones) != nullptr) return 0;
  AccumulateKeyAngles(bones, &motions);

  fuzz::Expect(!motions.empty(), "motion 0 exists to buffer the pose");
  for (const BoneMotion& m : motions) {
    fuzz::Expect(!m.keys.empty(), "every motion has a key");
    for (const BoneMotionKey& k : m.keys) {
      fuzz::Expect(k.duration >= 0, "durations run forwards");
      fuzz::Expect(k.angles.size() == bones.size(), "a key holds every bone");
    }
  }
  for (std::size_t b = 0; b < bones.size(); ++b) {
    fuzz::Expect(bones[b].parent >= -1 && bones[b].parent < static_cast<int>(b), "parents come first");
  }
  fuzz::Expect(vertexBones.size() == mesh.vertices.size(), "a bone for every vertex");
  for (int v : vertexBones) fuzz::Expect(v >= 0 && v < static_cast<int>(bones.size()), "vertices hang on bones");
  return 0;
}
