#pragma once
// The records of a fighter's data file "dat/skl_chr%02d.dat" and its reader.
// The reader only takes bytes apart: every count is checked against the bytes
// left, so a file shorter than its counts is refused and nothing is read past
// the buffer. What the numbers mean is the character's business.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The name of character c's data file, and of its mesh's texture in colour
// k (in the mesh's folder; colour 0 is the mesh's own).
inline constexpr char kCharacterDataFormat[] = "dat/skl_chr%02d.dat";
inline constexpr char kColourTextureFormat[] = "tex_chrb%02d%1d.bmt";

#include "platform/core/win32_types.h"
#include "virelquand4/engine/mesh/mesh_data.h"

namespace vq4 {

// Used-action flags and the availability codes of a command are one entry
// per action number 0 to 179.
constexpr int kCharacterActions = 180;

struct CharacterWeaponData {
  std::string name;  // file name under "obj/"
  int point = 0;     // the point whose bone carries the weapon
  float rotation[3] = {0, 0, 0};  // degrees
  float alpha = 0;
};

struct CharacterPointData {
  float radius = 0;
  int kind = 0;  // display kind: 0 no sphere, 1 and 2 with that stance bit, others always
  std::string bone;
};

struct CharacterMotion {
  float height = 0;  // the body height the battle's body collision reads
  std::string name;  // the animation of the skinned mesh
};

struct CharacterCommand {
  int action = 0;
  DWORD flagsA = 0;
  DWORD flagsB = 0;
  std::array<BYTE, kCharacterActions> availability{};  // one code per current action
  int window = 0;                                       // steps
  std::vector<WORD> pattern;                            // command elements, newest first
};

// One entry of the computer-play table, as its ten words read.
struct ComputerPlayEntry {
  int action = 0;
  DWORD flagsA = 0;
  DWORD flagsB = 0;
  DWORD opponentFlagsA = 0;
  DWORD opponentFlagsB = 0;
  int minOpenness = 0;
  float minDistance = 0;
  float maxDistance = 0;
  int priority = 0;
  int chance = 0;  // percent; above 100 always
};

struct CharacterFileData {
  float bodyRadius = 0;
  float maxVitality = 0;
  float damageMultipliers[4] = {0, 0, 0, 0};  // above 60 %, 30 %, 10 % of vitality, and the rest
  DWORD headerWord7 = 0;
  int springPoint = 0;  // the spring bone's point; 0 or less: none
  // Read only with a spring point; the bone is filled in by the character.
  SpringBoneParams spring{-1, 0.0f, 0.0f, 1.0f, 0.0f, {0, 0}};
  std::string meshName;
  std::vector<CharacterWeaponData> weapons;
  int sparkPoint1 = 0;
  int sparkPoint2 = 0;
  int centrePoint = 0;
  int point101 = 0;  // the feet
  int point100 = 0;
  std::vector<CharacterPointData> points;
  std::vector<CharacterMotion> motions;
  std::vector<CharacterCommand> commands;
  std::vector<std::vector<WORD>> scripts;  // script n is action n's
  std::vector<ComputerPlayEntry> computerPlay;
};

// Reads the whole file (magic included); false when the magic is not "skl_"
// in any letter case or the data ends before its counts do.
bool ReadCharacterFile(const BYTE* data, std::size_t size, CharacterFileData* out);

}  // namespace vq4
