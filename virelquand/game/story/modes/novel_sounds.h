#pragma once
// The story's sounds through the game system manager, and its volumes: a
// volume of 0 to 100 is the level -((105 - v)^2 / 2) in hundredths of a
// decibel (70 gives -612, 0 gives -5512); the menu makes 0 silence (-10000).
#include "virelquand/game/story/script/novel_services.h"

namespace vq3 {

class CManageGameSystem;

int NovelVolumeLevel(int volume);
int NovelMenuVolumeLevel(int volume);

class CNovelSounds : public NovelSounds {
 public:
  void SetGameSystem(CManageGameSystem* gameSystem) { this->gameSystem = gameSystem; }
  HRESULT PlayBgm(int track, int repeats) override;
  HRESULT StopBgm() override;
  HRESULT PlaySe(int sound) override;
  // The levels go to the sound bank (every sound effect plays at it) and to
  // the music manager.
  void ApplyLevels(int seLevel, int musicLevel);

 private:
  CManageGameSystem* gameSystem = nullptr;
};

}  // namespace vq3
