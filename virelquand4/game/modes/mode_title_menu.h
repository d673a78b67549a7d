#pragma once
// The title menu (mode 3): a title picture held until a player presses a
// button, then a wheel of ten items turned with up and down. Deciding ends
// the mode with the item and the side that chose it; 600 idle steps end it
// with the demo result.
#include "platform/d3d9/d3d9.h"
#include "virelquand4/game/modes/mode_base.h"

class CD3DTextFont;

namespace vq4 {

class CD3DSquare;

class CModeTitleMenu : public CModeBase {
 public:
  static constexpr int kItemCount = 10;
  static constexpr int kItemQuit = 9;
  static constexpr int kItemLocked = 8;  // shown, but cannot be decided
  static constexpr int kDemoResult = 9999;
  static constexpr unsigned kIdleSteps = 600;
  static constexpr unsigned kFadeOutLength = 28;

  CModeTitleMenu();
  ~CModeTitleMenu() override;

  HRESULT Init(CManageD3D* environment, CManageSystem* manageSystem) override;
  HRESULT FrameShift() override;
  HRESULT Draw() override;
  void TellOutcome(ModeOutcome* outcome) const override;

  // What the transition table reads once the mode has finished.
  int GetItem() const { return item; }
  int GetResult() const { return result; }
  float GetRoll() const { return roll; }
  float GetLabelAlpha() const;
  float GetHighlightAlpha() const;

 private:
  // Phase 8 with the fade into black.
  HRESULT StartFadeOut();
  // True when `input` was triggered by a side; *side says which (0 first).
  bool AnySide(int input, int* side) const;
  void Consume(int input);
  // Points the label plane at an item's label row.
  void ShowLabel(int labelItem);
  void StepWheel();
  HRESULT DrawWheel();

  CD3DSquare* background;
  CD3DSquare* rowPlane;
  CD3DSquare* highlight;
  CD3DSquare* label;
  int item;
  float roll;
  int result;
  int itemCount;
  CD3DTextFont* font;
  CD3DSquare* versionPlane;
  IDirect3DTexture9* versionTexture;
};

}  // namespace vq4
