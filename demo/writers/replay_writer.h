#pragma once
// Writes replay files from their layout: a 67-byte little-endian header, then
// the run lists of player 1's inputs, player 2's inputs and the settings word.
// Every field can be set to anything, damaged files included.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace writers {

struct ReplayInputRun {
  std::uint16_t word;
  std::int32_t count;
};

struct ReplaySettingsRun {
  std::int32_t word;
  std::int32_t count;
};

struct ReplayFileContent {
  std::array<char, 4> magic{'r', 'e', 'p', '_'};
  std::int32_t edition = 3904;
  std::array<std::uint8_t, 6> date{9, 9, 5, 7, 8, 9};  // year - 2000, month, day, hour, minute, second
  std::uint8_t gameType = 2;
  // Offsets 15..26 as stored; in this edition player 1's six bytes, then player 2's
  // (character, variant, colour, computer level, control flag, spare).
  std::array<std::uint8_t, 12> setup{};
  std::uint8_t winsNeeded = 2;
  std::uint8_t roundTime = 0;
  std::uint8_t stage = 0;
  std::uint8_t music = 0;
  std::int32_t winner = -1;
  std::int32_t battleTime = 0;
  std::int32_t seed = 1;
  std::int32_t bestComboOfPlayer2 = 0;
  std::int32_t bestComboOfPlayer1 = 0;
  std::int32_t frameCount = 0;
  std::vector<ReplayInputRun> inputRuns[2];
  std::vector<ReplaySettingsRun> settingsRuns;
  // Header run counts; unset means the length of the run list.
  std::optional<std::int32_t> runCountOverride[3];
};

std::vector<std::uint8_t> ReplayFileBytes(const ReplayFileContent& content);

// Runs of equal consecutive entries, for building content from whole streams.
std::vector<ReplayInputRun> InputRunsOf(const std::vector<std::uint16_t>& stream);
std::vector<ReplaySettingsRun> SettingsRunsOf(const std::vector<std::int32_t>& stream);

}  // namespace writers
