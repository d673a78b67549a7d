#pragma once
// The battle start (mode 5): the two fighters' pictures and the VS emblem
// for a fixed time, while the battle is prepared: every texture the battle
// needs is kept by the environment and both characters' voices are loaded.
// In training the show is skipped and the mode ends after the preparation.
#include "virelquand/game/modes/battle_info.h"
#include "virelquand/game/modes/mode_base.h"

namespace vq3 {

class CD3DSquare;

class CModeBattleReady : public CModeBase {
 public:
  static constexpr unsigned kFadeInLength = 50;
  static constexpr unsigned kPreloadStep = 61;
  static constexpr unsigned kShowSteps = 90;
  static constexpr unsigned kFadeOutLength = 58;
  static constexpr int kExtraBattleTrack = 300;

  CModeBattleReady() = default;
  ~CModeBattleReady() override;

  HRESULT Init(CManageD3D* environment, CManageGameSystem* gameSystem, BattleInfo* battleInfo);
  HRESULT FrameShift(CManageInput* input) override;
  HRESULT Draw() override;

  // Keeps the battle's textures and loads both sides' voices.
  HRESULT PreloadTextures();

  const BattleInfo& GetBattleInfo() const { return info; }
  bool HasCircle() const { return circle != nullptr; }
  int IsPrepared() const { return prepared; }
  // How far the pictures have turned into bands: 0 in the fade-in, counter /
  // 60 in the show up to its 61st step, then 1.
  float Progress() const;

 private:
  HRESULT DrawPicture(int s, float p);
  HRESULT DrawEmblem();
  HRESULT DrawLeaving(int s);

  BattleInfo info = {};
  CD3DSquare* pictures[2] = {};
  CD3DSquare* vs = nullptr;
  CD3DSquare* circle = nullptr;
  int prepared = 0;
};

}  // namespace vq3
