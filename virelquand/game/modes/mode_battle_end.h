#pragma once
// The battle end (mode 7): after a battle with a winner, the winner's
// portrait slides in under a window with a victory message from the winner's
// "dat/msg_chr%02d.dat" (chosen by the loser and by how much life the winner
// kept), and the battle's figures. After a lost arcade battle it asks
// whether to continue; any player can ask for the battle's replay to be saved.
#include <string>

#include "platform/d3d8/d3d8.h"
#include "virelquand/game/modes/battle_info.h"
#include "virelquand/game/modes/mode_base.h"
#include "virelquand/game/modes/rules/battle_end_layout.h"

class CD3DTextFont;

namespace vq3 {

class CD3DSquare;
class CDrawNumber;

class CModeBattleEnd : public CModeBase {
 public:
  static constexpr unsigned kFadeInLength = 50;
  static constexpr unsigned kSlideFrom = 15;
  static constexpr unsigned kMessageStep = 49;
  static constexpr float kSlideStep = 26.0f;
  static constexpr unsigned kFadeOutLength = 58;
  static constexpr int kEndTrack = 12;
  static constexpr int kTextTextureSize = 1024;
  static constexpr char kMessageFormat[] = "dat/msg_chr%02d.dat";

  CModeBattleEnd() = default;
  ~CModeBattleEnd() override;

  HRESULT Init(CManageD3D* environment, CManageGameSystem* gameSystem, BattleInfo* battleInfo);
  HRESULT FrameShift(CManageInput* input) override;
  HRESULT Draw() override;
  void TellOutcome(ModeOutcome* outcome) const override;

  // Chooses the message and writes it into the message texture.
  HRESULT LoadMessage();

  // -1 no question, 0 continue, 1 no.
  int GetContinueChoice() const { return choice; }
  int GetSaveRequest() const { return saveRequest; }
  int GetWinner() const { return winner; }
  int GetGrade() const;
  const std::string& GetFirstLine() const { return firstLine; }
  const std::string& GetSecondLine() const { return secondLine; }
  const CD3DSquare* GetPortrait() const { return portrait; }
  float GetPortraitX() const { return portraitX; }
  // Where the figures' column starts and where the save hint sits.
  float StatisticsX() const { return EndStatisticsX(winner); }
  float HintX() const { return EndSaveHintX(winner); }
  IDirect3DTexture8* GetMessageTexture() const { return messageTexture; }

 private:
  HRESULT WriteLine(const std::string& line, float y);
  HRESULT Leave();
  HRESULT DrawStatistics();
  HRESULT DrawQuestion();
  HRESULT DrawSheetPiece(const float* texels, float x, float y, float w, float h, float alpha);

  BattleInfo info = {};
  int winner = 0;
  CDrawNumber* numbers = nullptr;
  CD3DSquare* portrait = nullptr;
  CD3DSquare* background = nullptr;
  CD3DSquare* continueSheet = nullptr;
  CD3DSquare* window = nullptr;
  CD3DSquare* textPlanes[2] = {};  // the shadow, then the text
  CD3DTextFont* font = nullptr;
  IDirect3DTexture8* messageTexture = nullptr;
  float portraitX = 0.0f;
  int choice = -1;
  int saveRequest = 0;
  std::string firstLine;
  std::string secondLine;
};

}  // namespace vq3
