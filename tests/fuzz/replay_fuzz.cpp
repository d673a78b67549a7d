// Replay files: the record viewer's header read and the whole file loaded
// for playback, then played for a while.
#include "common/replay/manage_replay.h"
#include "common/replay/replay_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput("battle.rep", data, size);
  // Runs expand: the streams of a day's battle are what a small file may ask for.
  fuzz::Run run(size, 8, 3 * (kReplayMaxFrames + 1) * (2 * sizeof(WORD) + sizeof(std::int32_t)));
  CManageReplay replay;
  ReplaySummary summary{};
  const HRESULT header = replay.ReadHeader(&summary, path.c_str());
  fuzz::Expect(header != 1 || summary.gameType == kReplayForeignGameType, "a foreign file is marked");
  if (FAILED(replay.Load(path.c_str()))) return 0;
  fuzz::Expect(replay.GetFrameCount() >= 1 && replay.GetFrameCount() <= kReplayMaxFrames + 1,
               "a loaded replay holds its frames and the one it rests on");
  if (FAILED(replay.PreparePlayback())) return 0;
  for (int step = 0; step < 2000; ++step) {
    replay.GetInput(0);
    replay.GetInput(1);
    replay.GetSettings();
    if (replay.NextFrame() == 1) break;
  }
  fuzz::Expect(replay.GetFrameIndex() < replay.GetFrameCount(), "playback rests inside the streams");
  return 0;
}
