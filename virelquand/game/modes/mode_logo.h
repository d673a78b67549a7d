#pragma once
// The title logo (mode 11), the first mode of every run: a black screen on
// which the logo effect shows the makers' logo for a fixed time. It reads no
// input: 60 black steps, 180 steps of the logo, then 31 steps of fade-out.
#include "virelquand/game/modes/mode_base.h"

namespace vq3 {

class CModeLogo : public CModeBase {
 public:
  static constexpr unsigned kBlackSteps = 60;
  static constexpr unsigned kLogoSteps = 180;
  static constexpr unsigned kFadeOutLength = 30;

  CModeLogo() = default;
  ~CModeLogo() override = default;

  HRESULT Init(CManageD3D* environment, CManageGameSystem* gameSystem);
  HRESULT FrameShift(CManageInput* input) override;
  HRESULT Draw() override;
};

}  // namespace vq3
