#include "demo/writers/replay3_writer.h"

namespace writers {

std::vector<std::uint8_t> EarlierReplayFileBytes(const EarlierReplayContent& c) {
  // The header fields both editions keep alike go through the shared layout;
  // only the set-up bytes and the two rule bytes sit differently.
  ReplayFileContent shared;
  shared.magic = c.magic;
  shared.edition = c.edition;
  shared.date = c.date;
  shared.gameType = c.gameType;
  const std::array<std::uint8_t, 2>* rows[6] = {&c.character,     &c.variant,     &c.colour,
                                                &c.computerLevel, &c.controlMode, &c.strength};
  for (int k = 0; k < 6; ++k)
    for (int side = 0; side < 2; ++side) shared.setup[static_cast<std::size_t>(2 * k + side)] = (*rows[k])[side];
  shared.winsNeeded = c.lifeSetting;  // offset 27
  shared.roundTime = c.roundsToWin;   // offset 28
  shared.stage = c.field;
  shared.music = c.music;
  shared.winner = c.winner;
  shared.battleTime = c.playTime;
  shared.seed = c.seed;
  shared.bestComboOfPlayer2 = c.comboReceivedBySide1;
  shared.bestComboOfPlayer1 = c.comboReceivedBySide0;
  shared.frameCount = c.frameCount;
  for (int i = 0; i < 2; ++i) shared.inputRuns[i] = c.inputRuns[i];
  shared.settingsRuns = c.settingsRuns;
  for (int i = 0; i < 3; ++i) shared.runCountOverride[i] = c.runCountOverride[i];
  std::vector<std::uint8_t> out = ReplayFileBytes(shared);
  out.insert(out.end(), c.trailing.begin(), c.trailing.end());
  return out;
}

}  // namespace writers
