#pragma once
// The records of a fighter's data file "dat/skl_chr%02d.dat" and its reader.
// The reader only takes bytes apart: every count and length is checked
// against the bytes left before anything is allocated for it, so a file
// shorter than its counts is refused with a reason and nothing is read past
// the buffer. What the numbers mean is the character's business.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/win32_types.h"

namespace vq3 {

inline constexpr char kCharacterDataFormat[] = "dat/skl_chr%02d.dat";

// Actions 0 to 169: used flags and the cancel classes of a command are one
// entry per action.
constexpr int kCharacterActions = 170;

struct CharacterWeaponData {
  std::string name;  // the mesh under "obj/"
  int bone = 0;
  float alpha = 0.0f;  // the word as the float's bits
};

struct HurtRangeData {
  int bone = 0;
  float radius = 0.0f;
  int kind = 0;  // 0 and 1 follow the hurt mask's bits; others are always active
};

// A motion of the mesh and the body height the battle's spacing reads.
struct MotionRecord {
  int reserved = 0;  // stays 0
  int height = 0;
  std::string name;
};

struct CommandRecord {
  int action = 0;  // 0: the command matches but starts nothing
  DWORD flags = 0;  // condition flags
  std::array<BYTE, kCharacterActions> cancel{};  // cancel class per current action
  int window = 0;  // entries of the input history
  std::vector<WORD> pattern;  // newest element first
};

struct ComputerRecord {
  int action = 0;
  DWORD flags = 0;          // passed to the command check
  DWORD opponentFlags = 0;  // conditions the opponent must meet
  int minIdle = 0;          // least attack-idle timer of the opponent
  float minDistance = 0.0f;
  float maxDistance = 0.0f;
  int priority = 0;
  int chance = 0;  // percent
};

struct CharacterFileData {
  float friction = 0.0f;
  DWORD storedWord = 0;  // the header word kept as read
  float radius = 0.0f;
  float maxLife = 0.0f;
  float damageFactors[4] = {0, 0, 0, 0};  // life above 0.6, 0.3, 0.1 of the maximum, and the rest
  std::string meshName;
  std::vector<CharacterWeaponData> weapons;
  int attackPointA = 0;
  int attackPointB = 0;
  int grabPointA = 0;
  int grabPointB = 0;
  std::vector<HurtRangeData> hurtRanges;
  std::vector<MotionRecord> motions;
  std::vector<CommandRecord> commands;
  std::vector<std::vector<std::int16_t>> scripts;  // script k is action k's
  std::vector<ComputerRecord> computer;
};

// Reads the whole file from its magic on. Null on success; else why it was
// refused (the tail of a log line): a magic other than "skl_" in any letter
// case, or data that ends before its counts and lengths do.
const char* ReadCharacterFile(const BYTE* data, std::size_t size, CharacterFileData* out);

}  // namespace vq3
