#pragma once
// Character select (mode 4): each side's player (or the other player, for a
// computer side chosen here) moves a cursor over the icons, decides a
// character, then its colour and variant; with both sides decided, a stage
// and the battle music. It ends with a fade to white when everything is
// chosen, to black when a player backs out (the side then stays choosing,
// which sends the game back to the title menu).
#include "virelquand/game/modes/mode_base.h"
#include "virelquand/game/modes/rules/select_rules.h"
#include "virelquand/game/system/record_file.h"

namespace vq3 {

class CD3DSquare;
struct BattleInfo;

class CModeCharacterSelect : public CModeBase {
 public:
  static constexpr unsigned kFadeInLength = 30;
  static constexpr unsigned kFadeOutLength = 28;

  struct Side {
    int character = 0;
    int colour = 0;
    int state = kSelectWaiting;
    int variant = 0;
    CD3DSquare* portrait = nullptr;
    CD3DSquare* name = nullptr;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int slideIn = 0;
    int roulette = 0;  // steps until the next random pick
    int stronger = 0;  // button 3 was held when the character was confirmed
    int rouletteOn = 0;
  };

  CModeCharacterSelect() = default;
  ~CModeCharacterSelect() override;

  HRESULT Init(CManageD3D* environment, CManageGameSystem* gameSystem, BattleInfo* battleInfo);
  HRESULT FrameShift(CManageInput* input) override;
  HRESULT Draw() override;
  void TellOutcome(ModeOutcome* outcome) const override;

  // Moves side s's cursor to character c and brings its portrait in.
  HRESULT Decide(int s, int c);

  const Side& GetSide(int s) const { return sides[s]; }
  int GetStageCursor() const { return stageCursor; }
  int GetMusicCursor() const { return musicCursor; }
  float GetListSlide() const { return listSlide; }
  int GetSelectableCount() const { return count; }
  // Whether character c's icon shows its highlighted look.
  bool IsIconHighlighted(int c) const { return c >= 0 && c < count && highlighted[c] != 0; }

 private:
  int Kind(int s) const;
  // The player whose inputs move side s.
  int PlayerOf(int s) const { return Kind(s) == 1 ? 1 - s : s; }
  bool Pressed(CManageInput* input, int s, int which) const;
  void Look(int c, bool on);
  HRESULT StepSide(CManageInput* input, int s);
  HRESULT StepChoosing(CManageInput* input, int s);
  HRESULT StepDressing(CManageInput* input, int s);
  HRESULT StepStage(CManageInput* input, int s);
  // Decide during a step: a portrait that cannot be loaded fails the step with its line.
  HRESULT DecideInStep(int s, int c);
  HRESULT FadeOut(int colour);
  HRESULT LoadPortrait(int s, int c);
  void StepDecoration();
  void StepPortraits();
  HRESULT DrawSide(int s);
  HRESULT DrawLists();

  BattleInfo* info = nullptr;
  int count = 0;  // selectable characters
  CD3DSquare* icons[kCharacterCount] = {};
  int highlighted[kCharacterCount] = {};
  CD3DSquare* bars = nullptr;
  CD3DSquare* layers[2] = {};  // the black and the additive turning layers
  CD3DSquare* items = nullptr;
  CD3DSquare* frames = nullptr;
  CD3DSquare* stageList = nullptr;
  CD3DSquare* musicList = nullptr;
  Side sides[2];
  int stageCursor = -1;
  int musicCursor = 0;
  float listSlide = 0.0f;
  float clock = 0.0f;
  float turn[2] = {0.0f, 0.0f};
  float angle[2] = {0.0f, 0.0f};
};

}  // namespace vq3
