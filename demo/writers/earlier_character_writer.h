#pragma once
// Writer of the earlier edition's fighter data file "dat/skl_chr%02d.dat",
// made from its layout: the header (friction, a stored word, radius, maximum
// life, four damage factors), the mesh name, weapons, the four attack and
// grab bones, hurt ranges, motions, commands, scripts and the computer
// table. Words are little-endian 32-bit, texts a u32 length and the bytes
// without terminator, script and pattern words 16-bit.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

struct EarlierSklWeapon {
  std::string name;  // the mesh under "obj/"
  std::int32_t bone = 0;
  float alpha = 1.0f;
};

struct EarlierSklHurtRange {
  std::int32_t bone = 0;
  float radius = 0.0f;
  std::int32_t kind = 2;
};

struct EarlierSklMotion {
  std::int32_t height = 0;  // the body height of the motion
  std::string name;
};

struct EarlierSklCommand {
  std::int32_t action = 0;
  std::uint32_t flags = 0;
  std::array<std::uint8_t, 170> cancel{};  // cancel class per current action
  std::int32_t window = 0;
  std::vector<std::uint16_t> pattern;  // newest element first
};

struct EarlierSklComputer {
  std::int32_t action = 0;
  std::uint32_t flags = 0;
  std::uint32_t opponentFlags = 0;
  std::int32_t minIdle = 0;
  float minDistance = 0.0f;
  float maxDistance = 0.0f;
  std::int32_t priority = 0;
  std::int32_t chance = 0;
};

// Counts written in place of the tables' sizes when not -1 (files that lie
// about their counts).
struct EarlierSklCounts {
  std::int64_t weapons = -1;
  std::int64_t hurtRanges = -1;
  std::int64_t motions = -1;
  std::int64_t commands = -1;
  std::int64_t scripts = -1;
  std::int64_t computer = -1;
};

struct EarlierSklCharacter {
  std::string magic = "skl_";
  float friction = 2.0f;
  std::uint32_t storedWord = 0;
  float radius = 6.0f;
  float maxLife = 10000.0f;
  std::array<float, 4> damageFactors{1.0f, 1.0f, 1.0f, 1.0f};
  std::string mesh;
  std::vector<EarlierSklWeapon> weapons;
  std::int32_t attackPointA = 0;
  std::int32_t attackPointB = 0;
  std::int32_t grabPointA = 0;
  std::int32_t grabPointB = 0;
  std::vector<EarlierSklHurtRange> hurtRanges;
  std::vector<EarlierSklMotion> motions;
  std::vector<EarlierSklCommand> commands;
  std::vector<std::vector<std::int16_t>> scripts;  // script k is action k's
  std::vector<EarlierSklComputer> computer;
  EarlierSklCounts counts;
};

std::vector<std::uint8_t> BuildEarlierSkl(const EarlierSklCharacter& character);

}  // namespace writers
