// The earlier edition's replay files: the record viewer's header read and its
// clamp, the load for playback (another edition's file refused, the header
// clamped), then playback with every step's training settings word clamped.
#include <memory>

#include "common/replay/manage_replay.h"
#include "tests/fuzz/fuzz_support.h"
#include "virelquand/battle/replay/replay_manager.h"
#include "virelquand/battle/replay/replay_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput("battle3.rep", data, size);
  // Runs expand: the streams of a day's battle are what a small file may ask for.
  fuzz::Run run(size, 8, 3 * (kReplayMaxFrames + 1) * (2 * sizeof(WORD) + sizeof(std::int32_t)));
  std::unique_ptr<CManageReplay> replay(vq3::NewReplayManager());
  ReplaySummary summary{};
  const HRESULT header = replay->ReadHeader(&summary, path.c_str());
  fuzz::Expect(header != 1 || summary.gameType == kReplayForeignGameType, "a foreign file is marked");
  vq3::ClampReplaySummary(&summary);
  fuzz::Expect(summary.gameType == kReplayForeignGameType ||
                   (summary.character[0] <= vq3::kReplayHighestCharacter &&
                    summary.character[1] <= vq3::kReplayHighestCharacter && summary.winner >= -1 && summary.winner <= 1),
               "the list shows only characters and winners there are");

  if (FAILED(vq3::LoadReplay(replay.get(), path.c_str()))) {
    fuzz::Expect(!replay->HasStreams() && replay->GetFrameCount() == 0, "a refused file leaves no counts");
    return 0;
  }
  ReplayHeader copy = replay->Header();
  fuzz::Expect(vq3::ClampReplayHeader(&copy) == 0, "a loaded header lies in the menus' ranges");
  fuzz::Expect(replay->GetFrameCount() >= 1 && replay->GetFrameCount() <= kReplayMaxFrames + 1,
               "a loaded replay holds its frames and the one it rests on");
  if (FAILED(replay->PreparePlayback())) return 0;
  for (int step = 0; step < 2000; ++step) {
    replay->GetInput(0);
    replay->GetInput(1);
    const std::uint32_t word = static_cast<std::uint32_t>(vq3::ClampTrainingSettingsWord(replay->GetSettings()));
    fuzz::Expect((word & 0xF) <= 7 && ((word >> 4) & 0xF) <= 3 && ((word >> 8) & 0xF) <= 3 &&
                     ((word >> 12) & 0xF) <= 3 && (word >> 20) == 0,
                 "the training settings the battle applies lie in the menu's ranges");
    if (replay->NextFrame() == 1) break;
  }
  fuzz::Expect(replay->GetFrameIndex() < replay->GetFrameCount(), "playback rests inside the streams");
  return 0;
}
