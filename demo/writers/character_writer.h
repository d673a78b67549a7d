#pragma once
// Writer of a fighter's data file "dat/skl_chr%02d.dat", made from its layout:
// header, mesh name, weapons, special points, points, motions, commands,
// scripts and the computer-play table, all little-endian, strings as an
// int32 length and that many bytes without terminator.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

struct SklWeapon {
  std::string name;  // the mesh file under "obj/"
  std::int32_t point = 0;
  std::array<float, 3> rotation{0, 0, 0};  // degrees
  float alpha = 1.0f;
};

struct SklPoint {
  float radius = 0;
  std::int32_t kind = 0;  // display kind
  std::string bone;
  std::int32_t stored = 0;  // the word that stands before the radius
};

struct SklMotion {
  float height = 0;
  std::string name;
};

struct SklCommand {
  std::int32_t action = 0;
  std::uint32_t flagsA = 0;
  std::uint32_t flagsB = 0;
  std::array<std::uint8_t, 180> availability{};  // one code per current action
  std::int32_t window = 0;
  std::vector<std::uint16_t> pattern;  // newest element first
};

struct SklComputerEntry {
  std::int32_t action = 0;
  std::uint32_t flagsA = 0;
  std::uint32_t flagsB = 0;
  std::uint32_t opponentFlagsA = 0;
  std::uint32_t opponentFlagsB = 0;
  std::int32_t minOpenness = 0;
  float minDistance = 0;
  float maxDistance = 0;
  std::int32_t priority = 0;
  std::int32_t chance = 0;
};

// The spring (sway) bone: written only when springPoint is above 0.
struct SklSpring {
  float inertia = 0;
  float pull = 0;
  float carry = 0;
  float limit = 0;
  std::array<std::uint32_t, 2> reserved{0, 0};
};

struct SklCharacter {
  std::string magic = "skl_";
  float bodyRadius = 8.0f;
  float maxVitality = 10000.0f;
  std::array<float, 4> damageMultipliers{1.0f, 1.0f, 1.0f, 1.0f};
  std::uint32_t headerWord7 = 0;
  std::int32_t springPoint = 0;
  SklSpring spring;
  std::string mesh;
  std::vector<SklWeapon> weapons;
  std::int32_t sparkPoint1 = 0;
  std::int32_t sparkPoint2 = 0;
  std::int32_t centrePoint = 0;
  std::int32_t point101 = 0;
  std::int32_t point100 = 0;
  std::vector<SklPoint> points;
  std::vector<SklMotion> motions;
  std::vector<SklCommand> commands;
  std::vector<std::vector<std::int16_t>> scripts;  // script n is action n's
  std::vector<SklComputerEntry> computerPlay;
};

std::vector<std::uint8_t> BuildSkl(const SklCharacter& character);

}  // namespace writers
