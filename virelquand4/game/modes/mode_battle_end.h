#pragma once
// Battle end (mode 7): after a battle with a winner, the winner's portrait
// slides in, a window shows one of the winner's lines from its msg_chr file,
// the battle's statistics are shown and the replay can be saved. An arcade
// battle the player lost asks whether to continue.
#include <string>

#include "platform/d3d9/d3d9.h"
#include "virelquand4/game/modes/mode_base.h"

class CD3DTextFont;

namespace vq4 {

class CD3DSquare;
class CDrawNumber;

class CModeBattleEnd : public CModeBase {
 public:
  static constexpr unsigned kFadeInLength = 50;
  static constexpr unsigned kFadeOutLength = 58;
  static constexpr unsigned kMessageStep = 49;

  CModeBattleEnd();
  ~CModeBattleEnd() override;

  HRESULT Init(CManageD3D* environment, CManageSystem* manageSystem) override;
  HRESULT FrameShift() override;
  HRESULT Draw() override;
  void TellOutcome(ModeOutcome* outcome) const override;

  // Chooses the win message and writes it into the text texture.
  HRESULT LoadMessage();

  int GetContinueAnswer() const { return continueAnswer; }
  int IsReplaySaved() const { return replaySaved; }
  const CD3DSquare* GetPortrait() const { return portrait; }
  const CD3DSquare* GetWindow() const { return window; }
  // The lines shown (Shift-JIS), empty when the file had none for the battle.
  const std::string& GetFirstLine() const { return firstLine; }
  const std::string& GetSecondLine() const { return secondLine; }
  IDirect3DTexture9* GetTextTexture() const { return textTexture; }

 private:
  HRESULT StartLeaving();
  HRESULT WriteLine(const std::string& line, float y);
  HRESULT DrawStatistics();
  HRESULT DrawQuestion();
  HRESULT DrawPrompt(float x0, float y0, float x1, float y1, float width, float height, float x, float y, float alpha);

  CDrawNumber* numbers;
  CD3DSquare* portrait;
  CD3DSquare* background;
  CD3DSquare* prompt;
  CD3DSquare* window;
  CD3DSquare* textPlanes[2];
  float portraitPosition[3];
  int continueAnswer;
  int replaySaved;
  CD3DTextFont* font;
  IDirect3DTexture9* textTexture;
  int textSize;
  int winner;
  std::string firstLine;
  std::string secondLine;
};

}  // namespace vq4
