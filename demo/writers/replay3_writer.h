#pragma once
// Writes the earlier edition's replay files from their layout: the 67-byte
// header of the later edition's file with edition code 3011, the set-up
// bytes side by side (offset 15 + 2k + side: character, variant, colour,
// computer level, control mode, strength), the life setting at 27 and the
// rounds to win at 28; then the three run lists and, as that edition's
// readers allow, any bytes after them. Every field can be set to anything,
// damaged files included.
#include <array>
#include <cstdint>
#include <vector>

#include "demo/writers/replay_writer.h"

namespace writers {

struct EarlierReplayContent {
  std::array<char, 4> magic{'r', 'e', 'p', '_'};
  std::int32_t edition = 3011;
  std::array<std::uint8_t, 6> date{3, 7, 14, 21, 5, 9};  // year - 2000, month, day, hour, minute, second
  std::uint8_t gameType = 2;
  // [side]
  std::array<std::uint8_t, 2> character{0, 1};
  std::array<std::uint8_t, 2> variant{0, 0};
  std::array<std::uint8_t, 2> colour{0, 0};
  std::array<std::uint8_t, 2> computerLevel{1, 1};
  std::array<std::uint8_t, 2> controlMode{0, 0};
  std::array<std::uint8_t, 2> strength{0, 0};
  std::uint8_t lifeSetting = 0;
  std::uint8_t roundsToWin = 2;
  std::uint8_t field = 0;
  std::uint8_t music = 0;
  std::int32_t winner = -1;
  std::int32_t playTime = 0;
  std::int32_t seed = 1;
  std::int32_t comboReceivedBySide1 = 0;  // offset 43
  std::int32_t comboReceivedBySide0 = 0;  // offset 47
  std::int32_t frameCount = 0;
  std::vector<ReplayInputRun> inputRuns[2];
  std::vector<ReplaySettingsRun> settingsRuns;
  // Header run counts; unset means the length of the run list.
  std::optional<std::int32_t> runCountOverride[3];
  std::vector<std::uint8_t> trailing;  // after the settings runs
};

std::vector<std::uint8_t> EarlierReplayFileBytes(const EarlierReplayContent& content);

}  // namespace writers
