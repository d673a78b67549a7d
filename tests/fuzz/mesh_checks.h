#pragma once
// What a loaded model promises the drawing, skinning and scrolling code: its
// counts lie within the arrays they index.
#include "tests/fuzz/fuzz_support.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/engine/mesh/d3d_model.h"
#include "virelquand4/engine/mesh/d3d_skin_model.h"

// Test code names the later edition's classes as the game does.
using namespace vq4;

namespace fuzz {

inline void ExpectWholeMeshes(const CD3DModel& model) {
  for (DWORD i = 0; i < model.GetMeshCount(); ++i) {
    const MeshData& mesh = *model.GetMesh(i);
    Expect(static_cast<unsigned long long>(mesh.triangleCount) * 3 <= mesh.indices.size(),
           "three indices for every triangle");
    for (const MeshMaterial& m : mesh.materials) {
      Expect(m.triangleCount == 0 ||
                 static_cast<unsigned long long>(m.firstTriangle) + m.triangleCount <= mesh.triangleCount,
             "a material draws triangles of its mesh");
    }
  }
}

inline void ExpectWholeSkeleton(const CD3DSkinModel& model) {
  const SkinSkeleton& skeleton = model.GetSkeleton();
  const std::size_t bones = skeleton.bones.size();
  for (std::size_t b = 1; b < bones; ++b) {
    Expect(skeleton.bones[b].parent >= 0 && static_cast<std::size_t>(skeleton.bones[b].parent) < bones,
           "a bone's parent is a bone");
  }
  const DWORD vertices = model.GetMeshCount() > 0 ? model.GetMesh(0)->VertexCount() : 0;
  for (const SkinWeightGroup& g : skeleton.groups) {
    Expect(g.bone >= 0 && static_cast<std::size_t>(g.bone) < bones, "a weight group moves a bone");
    Expect(g.vertices.size() == g.weights.size(), "a weight for every vertex");
    for (DWORD v : g.vertices) Expect(v < vertices, "weights move vertices of the first mesh");
  }
  for (const SkinAnimation& a : skeleton.animations) {
    for (const SkinKey& k : a.keys) Expect(k.bones.size() == bones, "a key holds every bone");
  }
}

// Plays the model for a few frames: every animation, a cross-fade, the
// spring bone, and the bones' matrices and positions.
inline void Play(CD3DSkinModel& model) {
  const SkinSkeleton& skeleton = model.GetSkeleton();
  const DWORD bones = static_cast<DWORD>(skeleton.bones.size());
  SpringBoneParams spring{};
  spring.bone = bones > 1 ? 1 : -1;
  spring.inertia = 0.5f;
  spring.pull = 0.2f;
  spring.carry = 0.8f;
  spring.limit = 30.0f;
  model.SetSpringBone(&spring);
  const DWORD animations = static_cast<DWORD>(skeleton.animations.size());
  for (DWORD a = 0; a < animations && a < 4; ++a) {
    model.SetAnimation(a, a % 2 ? 3 : 0, a % 2);
    for (int step = 0; step < 6; ++step) model.Advance(step == 2 ? 0.0f : 1.0f);
  }
  if (animations > 0) model.ChangeAnimation(skeleton.animations[animations - 1].name.c_str(), 2, 1);
  model.Advance(1.0f);
  D3DXMATRIX m;
  for (DWORD b = 0; b <= bones && b < 110; ++b) {
    model.GetBoneMatrix(&m, b);
    model.GetBonePosition(0, b);
    model.GetBonePosition(1, b);
  }
}

// A skinned model read from the input under the given file name, checked
// and played; its memory bounded as Run takes it.
inline void LoadAndPlaySkin(const char* fileName, const std::uint8_t* data, std::size_t size, std::size_t perByte,
                            std::size_t fixed) {
  const std::string path = WriteInput(fileName, data, size);
  Run run(size, perByte, fixed);
  CD3DSkinModel model;
  if (FAILED(model.Create(nullptr, path.c_str(), "obj/", VERTEXTYPE_V_T, 2))) return;
  ExpectWholeMeshes(model);
  ExpectWholeSkeleton(model);
  Play(model);
}

}  // namespace fuzz
