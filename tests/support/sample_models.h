#pragma once
// Small models that tests and the fuzz seeds share, built with the format
// writers: a textured quad, a two-bone walker on it, a strip of faces of
// two materials and the earlier edition's two-bone arm.
#include <string>

#include "demo/writers/mesh_writers.h"

namespace vq::test {

// Two triangles, one material (diffuse 0.5, 1, 1, 0.8) with the texture given.
inline writers::NmdMesh Quad(const std::string& texture = "") {
  writers::NmdMesh m;
  m.name = "quad";
  writers::NmdMaterial mat;
  mat.diffuse = {0.5f, 1, 1, 0.8f};
  mat.texture = texture;
  mat.firstTriangle = 0;
  mat.triangleCount = 2;
  m.materials = {mat};
  for (int i = 0; i < 4; ++i) {
    writers::NmdVertex v;
    v.position = {float(i & 1), float(i >> 1), 0};
    v.u = 0.1f * i;
    v.v = 0.2f * i;
    m.vertices.push_back(v);
  }
  m.indices = {0, 1, 2, 2, 1, 3};
  return m;
}

// The quad moved by an arm bone whose one animation lifts it from 1 to 11.
inline writers::SmdModel Walker() {
  writers::SmdModel m;
  m.mesh = Quad();
  m.bones = {{"root", writers::IdentityMatrix16(), -1}, {"arm", writers::TranslationMatrix16(0, 1, 0), 0}};
  writers::SmdWeightGroup g;
  g.bone = 1;
  g.vertices = {0, 1, 2, 3};
  g.weights = {1, 1, 1, 1};
  g.offset = writers::TranslationMatrix16(0, -1, 0);
  m.groups = {g};
  writers::SmdKey k0, k1;
  k0.time = 0;
  k0.bones.resize(2);
  k0.bones[1].translation = {0, 1, 0};
  k1 = k0;
  k1.time = 10;
  k1.bones[1].translation = {0, 11, 0};
  m.animations = {{"walk", 0, {k0, k1}}};
  return m;
}

// Two quads side by side and a triangle; two materials used alternately.
inline writers::XMesh Strip() {
  writers::XMesh x;
  x.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
  x.faces = {{0, 1, 2, 3}, {1, 4, 5}, {1, 5, 2}};
  x.faceMaterials = {1, 0, 1};
  writers::XMaterial a;
  a.face = {1, 0, 0, 1};
  a.specular = {0.5f, 0.25f, 0};
  a.emissive = {0, 0, 1};
  a.texture = "tex_a.bmp";
  writers::XMaterial b;
  b.face = {0, 1, 0, 0.5f};
  x.materials = {a, b};
  x.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}, {2, 1}};
  return x;
}

// One key of a two-bone model: its duration, both bones' local angles and its height.
inline writers::BmdKey BoneKey(int duration, std::array<float, 3> bone0, std::array<float, 3> bone1 = {0, 0, 0},
                               float height = 0) {
  writers::BmdKey k;
  k.duration = duration;
  k.height = height;
  k.angles = {bone0, bone1};
  return k;
}

// A BMD two-bone arm standing on the origin: the lower bone from (0, 0, 0) to
// (0, 1, 0) carries vertices 0 and 1, the upper one to (0, 2, 0) vertices 2 and 3.
inline writers::BmdModel BoneArm() {
  writers::BmdModel m;
  m.mesh.name = "arm";
  writers::NmdMaterial mat;
  mat.triangleCount = 2;
  m.mesh.materials = {mat};
  const float positions[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}};
  for (const auto& p : positions) {
    writers::NmdVertex v;
    v.position = {p[0], p[1], p[2]};
    v.normal = {0, 0, 1};
    m.mesh.vertices.push_back(v);
  }
  m.mesh.indices = {0, 1, 2, 2, 1, 3};
  m.bones = {{0, -1, {0, 0, 0}, {0, 1, 0}}, {1, 0, {0, 1, 0}, {0, 2, 0}}};
  m.vertexBones = {0, 0, 1, 1};
  m.motions = {
      {"base", {BoneKey(1, {0, 0, 0})}},
      // The upper bone's local 20 on the lower one's 170 makes 190: -170.
      {"turn", {BoneKey(2, {0, 0, 170}, {0, 0, 20}), BoneKey(2, {0, 0, -170})}},
      {"hold", {BoneKey(4, {0, 0, 0}, {0, 0, 90}), BoneKey(0, {0, 0, 0}, {0, 0, -90})}},
      {"lift", {BoneKey(2, {0, 0, 0}, {0, 0, 0}, 5), BoneKey(2, {0, 0, 0}, {0, 0, 0}, 7)}},
      {"nod", {BoneKey(1, {0, 0, 0}), BoneKey(1, {90, 0, 0}), BoneKey(1, {90, 0, 0})}},
      {"still", {BoneKey(0, {0, 0, 45})}},
  };
  return m;
}

}  // namespace vq::test
