#pragma once
// Character select (mode 4): each side played here moves a cursor over the
// icons, decides a character, then its colour and variant; a computer side is
// chosen by the other player or left to chance; then a stage (or random) and
// the battle music. Ends with a fade to white when everything is chosen, to
// black when a player cancels.
#include "virelquand4/game/modes/mode_base.h"
#include "virelquand4/game/system/manage_system.h"

namespace vq4 {

class CD3DSquare;

class CModeCharacterSelect : public CModeBase {
 public:
  enum SideState {
    kWaiting = 0,   // a computer side the other player will choose
    kChoosing = 1,  // the character
    kDressing = 2,  // colour and variant
    kDone = 3,
    kAutomatic = 4,  // a computer side not chosen here
    kStage = 5,      // choosing the stage and the music
  };
  static constexpr int kColumns = 2;
  static constexpr unsigned kFadeOutLength = 28;
  static constexpr int kSlideSteps = 20;
  static constexpr int kMusicChoices = 3;

  struct Side {
    int cursor;
    int colour;
    int state;
    int variant;
    CD3DSquare* portrait;
    CD3DSquare* name;
    float x, y;
    int slideTimer;
    int rouletteTimer;
  };

  CModeCharacterSelect();
  ~CModeCharacterSelect() override;

  HRESULT Init(CManageD3D* environment, CManageSystem* manageSystem) override;
  HRESULT FrameShift() override;
  HRESULT Draw() override;
  void TellOutcome(ModeOutcome* outcome) const override;

  // Moves side s's cursor to character c and shows its portrait.
  HRESULT Decide(int s, int c);

  const Side& GetSide(int s) const { return sides[s]; }
  int GetStageCursor() const { return stageCursor; }
  int GetMusicSetting() const { return musicSetting; }
  float GetStageRoll() const { return stageRoll; }
  int IsRandom(int s) const { return randomMode[s]; }
  const CD3DSquare* GetIcon(int c) const { return icons[c]; }

 private:
  int Other(int s) const { return 1 - s; }
  int Controller(int s) const { return system->sides[s].controller; }
  bool Selectable(int c) const;
  int CharacterCount() const;
  // The player whose inputs move side s.
  int PlayerOf(int s) const { return Controller(s) == 1 ? Other(s) : s; }
  bool Pressed(int s, int input) const;
  void Consume(int input) const;
  void Highlight(int c, bool on);
  HRESULT StepSide(int s);
  HRESULT StepChoosing(int s);
  HRESULT StepDressing(int s);
  HRESULT StepStage(int s);
  HRESULT FinishDressing(int s);
  HRESULT FadeOut(const float* colour);
  // A selectable character drawn from the random table.
  int RandomSelectable();
  HRESULT CreatePlanes();
  void StepBackground();
  void StepPortraits();
  HRESULT DrawStageScreen();

  CD3DSquare* icons[kCharacterCount];
  CD3DSquare* stagePlane;
  CD3DSquare* musicPlane;
  CD3DSquare* topBand;
  CD3DSquare* bottomBand;
  CD3DSquare* layers[2];
  CD3DSquare* stageWindow;
  CD3DSquare* cursorFrame;
  float timeCycle;
  float layerPhase[2];
  float layerAngle[2];
  int columns;
  Side sides[2];
  int stageCursor;
  int musicSetting;
  float stageRoll;
  int stageItems;
  int randomMode[2];
};

}  // namespace vq4
