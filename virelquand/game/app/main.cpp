// The program entry on Linux: hands the game its network battle and the
// controller's code points (GameStartHooks), then its entry routine.
#include "common/pilot/code_points.h"
#include "platform/win/entry.h"
#include "virelquand/game/app/net_battle_link.h"
#include "virelquand/game/app/start_hooks.h"
#include "virelquand/game/app/win_main.h"

int main(int argc, char** argv) {
  vq3::StartHooks& hooks = vq3::GameStartHooks();
  hooks.startNetBattle = vq3::StartTcpNetBattle;
  // The six moments a network-play controller may take over; alone, each
  // does what the game would do.
  hooks.codePoints.settingsLoaded = vq3_pilot_settings_loaded;
  hooks.codePoints.storeFrameRate = vq3_pilot_store_frame_rate;
  hooks.codePoints.recordsLoaded = vq3_pilot_records_loaded;
  hooks.codePoints.inputGathered = vq3_pilot_input_gathered;
  hooks.codePoints.randomAdvance = vq3_pilot_random_advance;
  hooks.codePoints.randomSeed = vq3_pilot_random_seed;
  return platform::RunWinMain(argc, argv, WinMain, SW_SHOWNORMAL);
}
