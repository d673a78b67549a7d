/*
 * Converts between the replay header and the battle's set-up, and brings header, summary and
 * training-settings values into the menus' ranges. ReplaySetupOf and StoreReplaySetup copy the
 * same fields in opposite directions. Each clamp replaces an out-of-range value with a fallback
 * and returns how many it replaced, so a caller can tell a damaged file.
 */
#include "virelquand/battle/replay/replay_setup.h"

#include "virelquand/battle/replay/replay_format.h"

namespace vq3 {

namespace {

// A value out of [low, high] becomes `fallback`; counts it.
int InRange(int value, int low, int high, int fallback, int* outside) {
  if (value >= low && value <= high) return value;
  ++*outside;
  return fallback;
}

// The low bound is 0 because a BYTE is never negative, so only `high` can reject the value.
BYTE ByteInRange(BYTE value, int high, int fallback, int* outside) {
  return static_cast<BYTE>(InRange(value, 0, high, fallback, outside));
}

// Game types 0 to 4 and 7 are accepted; 5, 6 and anything above 7 are not.
bool KnownGameType(int type) { return (type >= 0 && type <= 4) || type == 7; }

constexpr std::uint32_t kSwitchBits = 0xF0000u;  // bits 16-19

}  // namespace

ReplaySetup ReplaySetupOf(const ReplayHeader& header) {
  ReplaySetup s;
  s.gameType = header.gameType;
  for (int p = 0; p < 2; ++p) {
    s.character[p] = header.setup[kReplayCharacter][p];
    s.variant[p] = header.setup[kReplayVariant][p];
    s.colour[p] = header.setup[kReplayColour][p];
    s.computerLevel[p] = header.setup[kReplayComputerLevel][p];
    s.controlMode[p] = header.setup[kReplayControl][p];
    s.strength[p] = header.setup[kReplayStrength][p];
  }
  s.lifeSetting = header.battleSettings[kReplayLifeSetting];
  s.roundsToWin = header.battleSettings[kReplayRoundsToWin];
  s.field = header.stage;
  s.music = header.music;
  s.seed = header.randomSeed;
  return s;
}

// Values are narrowed to bytes, so any value above 255 wraps; the seed is stored whole.
void StoreReplaySetup(const ReplaySetup& s, ReplayHeader* header) {
  header->gameType = static_cast<BYTE>(s.gameType);
  for (int p = 0; p < 2; ++p) {
    header->setup[kReplayCharacter][p] = static_cast<BYTE>(s.character[p]);
    header->setup[kReplayVariant][p] = static_cast<BYTE>(s.variant[p]);
    header->setup[kReplayColour][p] = static_cast<BYTE>(s.colour[p]);
    header->setup[kReplayComputerLevel][p] = static_cast<BYTE>(s.computerLevel[p]);
    header->setup[kReplayControl][p] = static_cast<BYTE>(s.controlMode[p]);
    header->setup[kReplayStrength][p] = static_cast<BYTE>(s.strength[p]);
  }
  header->battleSettings[kReplayLifeSetting] = static_cast<BYTE>(s.lifeSetting);
  header->battleSettings[kReplayRoundsToWin] = static_cast<BYTE>(s.roundsToWin);
  header->stage = static_cast<BYTE>(s.field);
  header->music = static_cast<BYTE>(s.music);
  header->randomSeed = s.seed;
}

int ClampReplayHeader(ReplayHeader* h) {
  int outside = 0;
  if (!KnownGameType(h->gameType)) {
    h->gameType = 0;
    ++outside;
  }
  for (int p = 0; p < 2; ++p) {
    // A reference into the header's 6×2 set-up, so every clamp writes back into the header.
    BYTE(&row)[6][2] = h->setup;
    row[kReplayCharacter][p] = ByteInRange(row[kReplayCharacter][p], kReplayHighestCharacter, 0, &outside);
    row[kReplayVariant][p] = ByteInRange(row[kReplayVariant][p], 1, 0, &outside);
    row[kReplayColour][p] = ByteInRange(row[kReplayColour][p], kReplayHighestColour, 0, &outside);
    // An out-of-range computer level falls back to 1, the default header's level, not 0.
    row[kReplayComputerLevel][p] =
        ByteInRange(row[kReplayComputerLevel][p], kReplayHighestComputerLevel, 1, &outside);
    row[kReplayControl][p] = ByteInRange(row[kReplayControl][p], 1, 0, &outside);
    row[kReplayStrength][p] = ByteInRange(row[kReplayStrength][p], kReplayHighestStrength, 0, &outside);
  }
  BYTE* rules = h->battleSettings;
  rules[kReplayLifeSetting] = ByteInRange(rules[kReplayLifeSetting], kReplayHighestLifeSetting, 0, &outside);
  // A rounds-to-win value of 0 or above the highest becomes 2, as in the default header.
  if (rules[kReplayRoundsToWin] < 1 || rules[kReplayRoundsToWin] > kReplayHighestRoundsToWin) {
    rules[kReplayRoundsToWin] = 2;
    ++outside;
  }
  h->stage = ByteInRange(h->stage, kReplayHighestField, 0, &outside);
  // Music above the highest theme resets to 0 unless it is the final theme, which sits outside
  // that range.
  if (h->music > kReplayHighestTheme && h->music != kReplayFinalTheme) {
    h->music = 0;
    ++outside;
  }
  return outside;
}

int ClampReplaySummary(ReplaySummary* s) {
  // A summary of a foreign game type is left untouched and counts nothing.
  if (s->gameType == kReplayForeignGameType) return 0;
  int outside = 0;
  if (!KnownGameType(s->gameType)) {
    s->gameType = 0;
    ++outside;
  }
  for (int p = 0; p < 2; ++p) {
    s->character[p] = ByteInRange(s->character[p], kReplayHighestCharacter, 0, &outside);
    s->computerLevel[p] = ByteInRange(s->computerLevel[p], kReplayHighestComputerLevel, 1, &outside);
  }
  // A winner outside -1..1 becomes -1.
  s->winner = InRange(s->winner, -1, 1, -1, &outside);
  // Negative battle times and combo damages become 0; large values are kept.
  for (std::int32_t* v : {&s->battleTime, &s->bestComboOfPlayer2, &s->bestComboOfPlayer1}) {
    if (*v < 0) {
      *v = 0;
      ++outside;
    }
  }
  return outside;
}

// Keeps each nibble field only when it is in range. Word 0x12345 keeps 5, 3 and 2, drops 4 (above
// 3) and keeps switch bits 0x10000, giving 0x12305. Bits above 19 are always dropped, so -1
// becomes 0xF0000.
std::int32_t ClampTrainingSettingsWord(std::int32_t word) {
  const std::uint32_t w = static_cast<std::uint32_t>(word);
  // Each 4-bit field at its shift with its highest value.
  struct Field {
    int shift;
    std::uint32_t highest;
  };
  static constexpr Field kFields[4] = {{0, 7}, {4, 3}, {8, 3}, {12, 3}};
  std::uint32_t out = w & kSwitchBits;
  for (const Field& f : kFields) {
    const std::uint32_t v = (w >> f.shift) & 0xFu;
    // An out-of-range field becomes 0, not its highest value.
    if (v <= f.highest) out |= v << f.shift;
  }
  return static_cast<std::int32_t>(out);
}

}  // namespace vq3
