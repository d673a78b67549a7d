// The summoned figures ("御使い") and their weapons: block figures whose
// hand (bone 41 of set 18's, bone 50 of set 21's) holds the weapon, with a
// blade (42) and its tip (43) beyond the hand, and the motions the summons
// name. Set 18's figure "obj/mod_eff142.bmd" and its weapon
// "obj/mod_eff143.nmd" wear the band pictures of their character's file
// band, "obj/tex_eff146.bmt" and "obj/tex_eff149.bmt" (the battle start
// keeps both for that character); set 21's figure "obj/mod_chr10.bmd" is
// plainly coloured, and its weapon is set 21's ball (effect_set20_23.cpp).
#include <array>
#include <string>
#include <vector>

#include "demo/box_mesh.h"
#include "demo/earlier/earlier_set.h"
#include "demo/writers/mesh_writers.h"

namespace demo::earlier {

namespace {

using Angles = std::array<float, 3>;

// The figure's parts, each a band of its picture (a box shows one texel
// row of it).
enum FigureBand { kRobe, kMask, kGauntlet, kFigureBlade, kFigureBands };
// The weapon's: its haft and its head.
enum WeaponBand { kHaft, kHead, kWeaponBands };

float BandV(int band, int bands) { return (static_cast<float>(band) + 0.5f) / static_cast<float>(bands); }

// A column of colour bands, 16 texels wide, as the fighters' body pictures.
Bytes BandPicture(const std::vector<std::uint32_t>& colours) {
  constexpr int kBandHeight = 16;
  Sheet sheet(16, kBandHeight * static_cast<int>(colours.size()));
  for (std::size_t b = 0; b < colours.size(); ++b)
    sheet.Fill(0, static_cast<int>(b) * kBandHeight, 16, kBandHeight, colours[b]);
  return sheet.Bmt();
}

// Set 18's figure: a pale robe, a gold mask, steel gauntlets and a shining
// blade (drawn see-through at three quarters, alpha tested: every texel is
// whole).
Bytes FigurePicture() { return BandPicture({0xFFC8DCFFu, 0xFFF0D890u, 0xFF8C9CC0u, 0xFFFFF4D0u}); }
// Its weapon: a dark haft and a gold head.
Bytes WeaponPicture() { return BandPicture({0xFF604830u, 0xFFFFE080u}); }

// A column body on bone 0, a head on bone 1, every other bone up to the
// hand a point on the shoulder; the hand reaches forward (-z) from the
// shoulder, the blade and its tip go on from it.
struct FigurePlan {
  int bones;  // the hand is the third bone from the end
  std::uint32_t colour;  // the material's, which tints the picture
  const char* picture = nullptr;  // as a material names it (no folder), or none
};

std::array<float, 4> Diffuse(std::uint32_t colour) {
  return {((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f, 1.0f};
}

writers::BmdModel Figure(const FigurePlan& plan, const std::vector<std::pair<std::string, float>>& motions) {
  const int hand = plan.bones - 3, blade = plan.bones - 2, tip = plan.bones - 1;
  writers::BmdModel m;
  m.mesh.name = "summon";
  std::vector<std::uint32_t> owners;
  auto box = [&](int bone, const Angles& centre, const Angles& half, FigureBand band) {
    AddBox(m.mesh, nullptr, centre, half, BandV(band, kFigureBands));
    owners.resize(m.mesh.vertices.size(), static_cast<std::uint32_t>(bone));
  };
  box(0, {0, 8, 0}, {2.5f, 8, 1.5f}, kRobe);
  box(1, {0, 18, 0}, {1.8f, 2, 1.8f}, kMask);
  box(hand, {3.5f, 14, -3}, {0.8f, 0.8f, 3}, kGauntlet);
  box(blade, {3.5f, 14, -9}, {0.3f, 1.2f, 3}, kFigureBlade);
  writers::NmdMaterial material;
  material.diffuse = Diffuse(plan.colour);
  if (plan.picture) material.texture = plan.picture;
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

// A haft and a head, in the weapon's picture.
writers::NmdMesh Weapon(const char* picture) {
  writers::NmdMesh mesh;
  mesh.name = "weapon";
  AddBox(mesh, nullptr, {0, 0, -3}, {0.4f, 0.4f, 3.5f}, BandV(kHaft, kWeaponBands));
  AddBox(mesh, nullptr, {0, 0, -7}, {1.5f, 1.5f, 0.6f}, BandV(kHead, kWeaponBands));
  writers::NmdMaterial material;
  material.diffuse = {1, 1, 1, 1};
  material.texture = picture;
  material.triangleCount = static_cast<std::int32_t>(mesh.indices.size() / 3);
  mesh.materials = {material};
  return mesh;
}

void AddSummonFigures(DemoSet& set) {
  set.AddToArchive(kObj, "obj/tex_eff146.bmt", FigurePicture());
  set.AddToArchive(kObj, "obj/tex_eff149.bmt", WeaponPicture());
  set.AddToArchive(kObj, "obj/mod_eff142.bmd",
                   writers::BuildBmd(Figure({44, 0xFFFFFF, "tex_eff146.bmt"},
                                            {{"act01", 60},
                                             {"act02", -60},
                                             {"act03", 30},
                                             {"act04", -30},
                                             {"act05", -80},
                                             {"act06", 45},
                                             {"act07", -45},
                                             {"act08", 10}})));
  set.AddToArchive(kObj, "obj/mod_eff143.nmd", writers::BuildNmd(Weapon("tex_eff149.bmt")));
  set.AddToArchive(kObj, "obj/mod_chr10.bmd",
                   writers::BuildBmd(Figure({53, 0xFFC0A0}, {{"act49", 70}, {"act50", -20}, {"lu", 0}})));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("summon_figures", AddSummonFigures);

}  // namespace demo::earlier
