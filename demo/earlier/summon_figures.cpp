// The summoned figures ("御使い") and their weapons: block figures whose
// hand (bone 41 of set 18's, bone 50 of set 21's) holds the weapon, with a
// blade (42) and its tip (43) beyond the hand, and the motions the summons
// name. They are stand-ins: the files lie in the effect and character bands,
// whose contributors may make their own.
#include <array>
#include <string>
#include <vector>

#include "demo/box_mesh.h"
#include "demo/earlier/earlier_set.h"
#include "demo/writers/mesh_writers.h"

namespace demo::earlier {

namespace {

using Angles = std::array<float, 3>;

// A column body on bone 0, a head on bone 1, every other bone up to the
// hand a point on the shoulder; the hand reaches forward (-z) from the
// shoulder, the blade and its tip go on from it.
struct FigurePlan {
  int bones;  // the hand is the third bone from the end
  std::uint32_t colour;
};

writers::BmdModel Figure(const FigurePlan& plan, const std::vector<std::pair<std::string, float>>& motions) {
  const int hand = plan.bones - 3, blade = plan.bones - 2, tip = plan.bones - 1;
  writers::BmdModel m;
  m.mesh.name = "summon";
  std::vector<std::uint32_t> owners;
  auto box = [&](int bone, const Angles& centre, const Angles& half) {
    AddBox(m.mesh, nullptr, centre, half, 0.5f);
    owners.resize(m.mesh.vertices.size(), static_cast<std::uint32_t>(bone));
  };
  box(0, {0, 8, 0}, {2.5f, 8, 1.5f});
  box(1, {0, 18, 0}, {1.8f, 2, 1.8f});
  box(hand, {3.5f, 14, -3}, {0.8f, 0.8f, 3});
  box(blade, {3.5f, 14, -9}, {0.3f, 1.2f, 3});
  writers::NmdMaterial material;
  material.diffuse = {((plan.colour >> 16) & 0xFF) / 255.0f, ((plan.colour >> 8) & 0xFF) / 255.0f,
                      (plan.colour & 0xFF) / 255.0f, 1.0f};
  material.emissive = {0.3f, 0.3f, 0.3f, 0};
  material.triangleCount = static_cast<std::int32_t>(m.mesh.indices.size() / 3);
  m.mesh.materials = {material};
  for (std::uint32_t b : owners) m.vertexBones.push_back(static_cast<std::int32_t>(b));

  const Angles shoulder{3.5f, 14, 0};
  for (int b = 0; b < plan.bones; ++b) {
    writers::BmdBone bone;
    bone.number = static_cast<std::uint16_t>(b);
    if (b == 0) {
      bone.end = {0, 16, 0};
    } else if (b == 1) {
      bone.parent = 0;
      bone.joint = {0, 16, 0};
      bone.end = {0, 20, 0};
    } else if (b == hand) {
      bone.parent = 0;
      bone.joint = shoulder;
      bone.end = {3.5f, 14, -6};
    } else if (b == blade) {
      bone.parent = hand;
      bone.joint = {3.5f, 14, -6};
      bone.end = {3.5f, 14, -12};
    } else if (b == tip) {
      bone.parent = blade;
      bone.joint = {3.5f, 14, -12};
      bone.end = {3.5f, 14, -13};
    } else {
      bone.parent = 0;
      bone.joint = shoulder;
      bone.end = shoulder;
    }
    m.bones.push_back(bone);
  }
  // Each motion swings the hand from raised to the given pitch.
  auto key = [&](int duration, float pitch) {
    writers::BmdKey k;
    k.duration = duration;
    k.angles.assign(static_cast<std::size_t>(plan.bones), {0, 0, 0});
    k.angles[static_cast<std::size_t>(hand)] = {pitch, 0, 0};
    return k;
  };
  m.motions.push_back({"base", {key(1, 0)}});
  for (const auto& [name, pitch] : motions) m.motions.push_back({name, {key(1, 60), key(12, pitch), key(20, pitch)}});
  return m;
}

writers::NmdMesh Weapon(std::uint32_t colour) {
  writers::NmdMesh mesh;
  mesh.name = "weapon";
  AddBox(mesh, nullptr, {0, 0, -3}, {0.4f, 0.4f, 3.5f}, 0.5f);
  AddBox(mesh, nullptr, {0, 0, -7}, {1.5f, 1.5f, 0.6f}, 0.5f);
  writers::NmdMaterial material;
  material.diffuse = {((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f,
                      1.0f};
  material.triangleCount = static_cast<std::int32_t>(mesh.indices.size() / 3);
  mesh.materials = {material};
  return mesh;
}

void AddSummonFigures(DemoSet& set) {
  set.AddPlaceholder(kObj, "obj/mod_eff142.bmd",
                     writers::BuildBmd(Figure({44, 0xC0D8FF},
                                              {{"act01", 60},
                                               {"act02", -60},
                                               {"act03", 30},
                                               {"act04", -30},
                                               {"act05", -80},
                                               {"act06", 45},
                                               {"act07", -45},
                                               {"act08", 10}})));
  set.AddPlaceholder(kObj, "obj/mod_eff143.nmd", writers::BuildNmd(Weapon(0xFFE080)));
  set.AddPlaceholder(kObj, "obj/mod_chr10.bmd",
                     writers::BuildBmd(Figure({53, 0xFFC0A0}, {{"act49", 70}, {"act50", -20}, {"lu", 0}})));
  set.AddPlaceholder(kObj, "obj/mod_eff201.nmd", writers::BuildNmd(Weapon(0xFF8040)));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("summon_figures", AddSummonFigures);

}  // namespace demo::earlier
