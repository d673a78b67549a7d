#pragma once
// The battle's set-up as this edition's replay header keeps it, by name, and
// the ranges its values must lie in before a battle or the record viewer use
// them. A replay is outside input: a value beyond what the menus can choose
// (a character 200, a computer level 9, a training behaviour 15) becomes the
// value a new game starts with, and the caller learns how many there were, so
// a damaged replay is played safely or reported, never trusted.
#include <cstdint>

#include "common/replay/replay_file.h"

namespace vq3 {

// The values the battle records at its start (and takes back in playback).
struct ReplaySetup {
  int gameType = 0;
  int character[2] = {0, 0};
  int variant[2] = {0, 0};
  int colour[2] = {0, 0};
  int computerLevel[2] = {1, 1};
  int controlMode[2] = {0, 0};
  int strength[2] = {0, 0};
  int lifeSetting = 0;
  int roundsToWin = 2;
  int field = 0;
  int music = 0;
  std::int32_t seed = 1;
};

// The ranges. Game types 0 to 4 and 7 (a story battle); characters 0 to 12;
// colours up to the highest any character offers; strengths 0 to 3 (3 the
// arcade's final opponents); fields 0 to 8 (the stages the select screen and
// the arcade course use); music 0 to 12 (a character's theme) or 28 (the
// final opponents' theme).
constexpr int kReplayHighestCharacter = 12;
constexpr int kReplayHighestColour = 3;
constexpr int kReplayHighestComputerLevel = 3;
constexpr int kReplayHighestStrength = 3;
constexpr int kReplayHighestLifeSetting = 2;
constexpr int kReplayHighestRoundsToWin = 3;
constexpr int kReplayHighestField = 8;
constexpr int kReplayHighestTheme = 12;
constexpr int kReplayFinalTheme = 28;

// The header's set-up as it stands (no ranges applied).
ReplaySetup ReplaySetupOf(const ReplayHeader& header);
// Writes the set-up into the header (each value as its byte).
void StoreReplaySetup(const ReplaySetup& setup, ReplayHeader* header);

// Brings every set-up value of the header into its range; returns how many
// were out of it (0 for a sound replay).
int ClampReplayHeader(ReplayHeader* header);
// The same for what the record viewer lists: characters, computer levels,
// the winner (0, 1 or -1), the play time and the combo damages (not below 0).
// A summary marked foreign (game type 255) stays as it is.
int ClampReplaySummary(ReplaySummary* summary);

// The training settings word of one replay step: behaviour (bits 0-3) 0 to
// 7, guard mode (4-7), juggle level (8-11) and automatic action level
// (12-15) 0 to 3, the four switches of bits 16-19; a field out of range
// becomes 0 and the bits above 19 are cleared.
std::int32_t ClampTrainingSettingsWord(std::int32_t word);

}  // namespace vq3
