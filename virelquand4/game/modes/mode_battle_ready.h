#pragma once
// Battle preparation (mode 5): the versus screen between character select and
// the battle. The fighters' pictures slide in, the title grows and settles,
// two light streaks sweep across, and meanwhile the textures and voices of the
// coming battle are loaded. It has no input: after 90 steps it fades out over
// 58. Training skips it on its first step, after loading.
#include <string>
#include <vector>

#include "virelquand4/game/modes/mode_base.h"

namespace vq4 {

class CD3DSquare;

class CModeBattleReady : public CModeBase {
 public:
  static constexpr unsigned kRunSteps = 90;
  static constexpr unsigned kPreloadStep = 61;
  static constexpr unsigned kFadeOutLength = 58;

  CModeBattleReady();
  ~CModeBattleReady() override;

  HRESULT Init(CManageD3D* environment, CManageSystem* manageSystem) override;
  HRESULT FrameShift() override;
  HRESULT Draw() override;

  // Keeps what the coming battle loads: the battle's pictures and the two
  // fighters' effect pictures and voices.
  HRESULT PreloadTextures();
  // The pictures a battle of these two fighters on this stage keeps loaded.
  static std::vector<std::string> BattlePictures(int stage, int fighter0, int fighter1);

  // The planes, for reading their state.
  const CD3DSquare* GetBand(int p) const { return bands[p]; }
  const CD3DSquare* GetPortrait(int p) const { return portraits[p]; }
  const CD3DSquare* GetNameStrip(int p) const { return nameStrips[p]; }
  const CD3DSquare* GetTitleLetters() const { return titleLetters; }
  const CD3DSquare* GetTitleBand() const { return titleBand; }
  const CD3DSquare* GetStreak(int p) const { return streaks[p]; }
  // Steps of the run state so far.
  unsigned GetRunStep() const { return runStep; }

 private:
  void ShowRun(unsigned n);
  void ShowFadeOut(unsigned m);

  CD3DSquare* bands[2];
  CD3DSquare* portraits[2];
  CD3DSquare* nameStrips[2];
  CD3DSquare* titleLetters;
  CD3DSquare* titleBand;
  CD3DSquare* circle;
  CD3DSquare* streaks[2];
  unsigned runStep;
};

}  // namespace vq4
