/*
 * Forwards the story's music and sound-effect calls to the game system manager, and answers S_OK
 * without doing anything while no manager is set. It also turns volumes of 0 to 100 into the
 * levels that ApplyLevels hands on.
 */
#include "virelquand/game/story/modes/novel_sounds.h"

#include <algorithm>

#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/engine/sound/manage_music.h"
#include "common/sound/sound_bank.h"

namespace vq3 {

// The volume is clamped before the formula, and the halving is integer division: 100 gives -(25 /
// 2) = -12, and 150 clamps to the same -12.
int NovelVolumeLevel(int volume) {
  const int v = std::clamp(volume, 0, 100);
  return -((105 - v) * (105 - v) / 2);
}

// Zero and negative volumes give -10000 instead of the -5512 that the clamp in NovelVolumeLevel
// would give them.
int NovelMenuVolumeLevel(int volume) { return volume <= 0 ? -10000 : NovelVolumeLevel(volume); }

HRESULT CNovelSounds::PlayBgm(int track, int repeats) {
  return gameSystem ? gameSystem->PlayBgm(track, repeats) : S_OK;
}

HRESULT CNovelSounds::StopBgm() { return gameSystem ? gameSystem->StopBgm() : S_OK; }

HRESULT CNovelSounds::PlaySe(int sound) { return gameSystem ? gameSystem->PlaySe(sound) : S_OK; }

// Without a game system nothing is applied. The manager's own two settings are written first, and
// the sound bank or music manager is skipped when the manager returns none.
void CNovelSounds::ApplyLevels(int seLevel, int musicLevel) {
  if (!gameSystem) return;
  gameSystem->SetSeVolume(seLevel);
  gameSystem->SetMusicWord(musicLevel);
  if (CSoundBank* bank = gameSystem->GetSoundBank()) bank->SetPlayVolume(seLevel);
  if (CManageMusic* music = gameSystem->GetMusic()) music->SetVolume(musicLevel);
}

}  // namespace vq3
