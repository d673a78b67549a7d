#pragma once
// The story defeat mode (CModeNovelDefeat, mode 13): after a lost story
// battle, a still picture asks whether to retry the battle or give up; left
// and right toggle the answer, button 1 confirms. Giving up releases the kept
// textures and the voices on the first frame of the fade-out.
#include "platform/d3d8/d3d8.h"
#include "virelquand/game/modes/mode_base.h"
#include "virelquand/game/story/modes/novel_inputs.h"

namespace vq3 {

class CD3DSquare;

class CModeNovelDefeat : public CModeBase {
 public:
  static constexpr unsigned kFadeInLength = 50;
  static constexpr unsigned kFadeOutLength = 58;
  enum Choice { kRetry = 0, kGiveUp = 1 };

  CModeNovelDefeat() = default;
  ~CModeNovelDefeat() override;

  HRESULT Init(CManageD3D* environment, CManageGameSystem* gameSystem);
  HRESULT FrameShift(CManageInput* input) override;
  HRESULT Draw() override;
  void TellOutcome(ModeOutcome* outcome) const override;

  // One frame on inputs already gathered.
  HRESULT Step(NovelInputs& in);
  int GetChoice() const { return choice; }
  // What the last Draw gave the sheet: texture rectangle, size, centre and alpha.
  struct SheetPart {
    float rect[4];
    float w, h, cx, cy, alpha;
  };
  int DrawnParts() const { return drawnParts; }
  const SheetPart& Part(int i) const { return parts[i]; }

 private:
  CD3DSquare* background = nullptr;
  CD3DSquare* sheet = nullptr;
  int choice = kRetry;
  SheetPart parts[4] = {};
  int drawnParts = 0;
};

}  // namespace vq3
