#pragma once
// The title menu (mode 3): the title picture until a player presses a
// button, then a wheel of nine items turned with up and down; the options
// item slides into a page of settings inside the same mode, which edits a
// copy of the settings. The menu ends with the chosen item and the side that
// chose it, or after 600 idle steps with the time-out (the attract demo).
#include "virelquand/game/modes/mode_base.h"
#include "virelquand/game/modes/rules/title_layout.h"
#include "virelquand/game/system/config_file.h"

namespace vq3 {

class CD3DSquare;
class CD3DTextureFont;
struct BattleInfo;

class CModeTitleMenu : public CModeBase {
 public:
  // Phases of the mode (the base's 1, 2 and 8, and its own 3 to 5).
  static constexpr int kPhaseTitle = 1;
  static constexpr int kPhaseMenu = 2;
  static constexpr int kPhaseIntoOptions = 3;
  static constexpr int kPhaseOptions = 4;
  static constexpr int kPhaseOutOfOptions = 5;
  static constexpr unsigned kIdleSteps = 600;
  static constexpr unsigned kFadeInLength = 30;
  static constexpr unsigned kSlideLength = 28;
  static constexpr unsigned kFadeOutLength = 28;
  static constexpr int kTimedOut = 9999;

  CModeTitleMenu() = default;
  ~CModeTitleMenu() override;

  HRESULT Init(CManageD3D* environment, CManageGameSystem* gameSystem, BattleInfo* battleInfo,
               ConfigBlock* settings);
  HRESULT FrameShift(CManageInput* input) override;
  HRESULT Draw() override;
  void TellOutcome(ModeOutcome* outcome) const override;

  int GetMenuCursor() const { return menuCursor; }
  int GetOptionsCursor() const { return optionsCursor; }
  float GetSlide() const { return slide; }
  int GetChoosingSide() const { return choosingSide; }
  int GetItemCount() const { return itemCount; }
  int IsSettingsOpened() const { return settingsOpened; }
  const ConfigBlock& GetSettings() const { return settings; }

 private:
  HRESULT StepTitle(CManageInput* input);
  HRESULT StepMenu(CManageInput* input);
  HRESULT StepOptions(CManageInput* input);
  // Up and down over `count` entries of *cursor: sound 2, the slide.
  HRESULT MoveCursor(CManageInput* input, int* cursor, int count, bool* moved);
  // Phase 8 with the fade to black, after `side` chose.
  HRESULT Finish(int side);
  HRESULT Quit(CManageInput* input);
  HRESULT TimeOut();
  // The atlas piece at the centre (x, y) in w x h, at the alpha.
  HRESULT DrawPiece(const float* texels, float x, float y, float w, float h, float alpha);
  HRESULT DrawMenu(float m);
  HRESULT DrawOptions(float f);
  float Fraction() const;

  CD3DSquare* picture = nullptr;
  CD3DTextureFont* version = nullptr;
  ConfigBlock settings = {};
  int menuCursor = 0;
  int optionsCursor = 0;
  float slide = 0.0f;
  int choosingSide = 0;
  int itemCount = kTitleItemCount;
  int settingsOpened = 0;
};

}  // namespace vq3
