/*
 * Serialises a ReplayFileContent field by field into the replay byte layout; the trailing numbers
 * give each field's byte offset. InputRunsOf and SettingsRunsOf compress frame-by-frame streams
 * into (word, count) runs. A caller stores those runs in inputRuns and settingsRuns before calling
 * ReplayFileBytes.
 */
#include "demo/writers/replay_writer.h"

#include "demo/writers/byte_io.h"

namespace writers {
namespace {

// Run-length encoding: a value equal to the last run's word extends that run, and any other value
// opens a run with count 1. For example, {5,5,7,5} gives {5,2},{7,1},{5,1}, and an empty stream
// gives no runs. Run must be an aggregate of word then count.
template <typename Run, typename T>
std::vector<Run> RunsOf(const std::vector<T>& stream) {
  std::vector<Run> runs;
  for (T v : stream) {
    if (!runs.empty() && runs.back().word == v)
      ++runs.back().count;
    else
      runs.push_back(Run{v, 1});
  }
  return runs;
}

}  // namespace

std::vector<std::uint8_t> ReplayFileBytes(const ReplayFileContent& c) {
  std::vector<std::uint8_t> out;
  for (char m : c.magic) out.push_back(static_cast<std::uint8_t>(m));  // 0
  PutI32(out, c.edition);                                               // 4
  out.insert(out.end(), c.date.begin(), c.date.end());                  // 8
  out.push_back(c.gameType);                                            // 14
  out.insert(out.end(), c.setup.begin(), c.setup.end());                // 15
  out.push_back(c.winsNeeded);                                          // 27
  out.push_back(c.roundTime);                                           // 28
  out.push_back(c.stage);                                               // 29
  out.push_back(c.music);                                               // 30
  PutI32(out, c.winner);                                                // 31
  PutI32(out, c.battleTime);                                            // 35
  PutI32(out, c.seed);                                                  // 39
  PutI32(out, c.bestComboOfPlayer2);                                    // 43
  PutI32(out, c.bestComboOfPlayer1);                                    // 47
  PutI32(out, c.frameCount);                                            // 51
  // The real list lengths are used unless an override is set, which lets the header counts
  // disagree with the lists that follow.
  const std::size_t sizes[3] = {c.inputRuns[0].size(), c.inputRuns[1].size(), c.settingsRuns.size()};
  for (int i = 0; i < 3; ++i)                                           // 55, 59, 63
    PutI32(out, c.runCountOverride[i].value_or(static_cast<std::int32_t>(sizes[i])));
  // Each input run takes 6 bytes (a 16-bit word and an int32 count), and player 1's list comes
  // first.
  for (const auto& runs : c.inputRuns) {                                // 67
    for (const ReplayInputRun& r : runs) {
      PutU16(out, r.word);
      PutI32(out, r.count);
    }
  }
  // Settings runs take 8 bytes each and follow the input lists directly. For example, 2 + 1 input
  // runs and 1 settings run give 67 + 18 + 8 = 93 bytes.
  for (const ReplaySettingsRun& r : c.settingsRuns) {
    PutI32(out, r.word);
    PutI32(out, r.count);
  }
  return out;
}

std::vector<ReplayInputRun> InputRunsOf(const std::vector<std::uint16_t>& stream) {
  return RunsOf<ReplayInputRun>(stream);
}

std::vector<ReplaySettingsRun> SettingsRunsOf(const std::vector<std::int32_t>& stream) {
  return RunsOf<ReplaySettingsRun>(stream);
}

}  // namespace writers
