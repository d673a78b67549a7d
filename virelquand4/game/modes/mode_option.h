#pragma once
// Options (mode 8): the settings of "config.dat" as twelve rows, changed with
// left and right on a working copy. The volumes and the texture size act at
// once; the rest when the mode ends and the table applies and saves the copy.
#include "virelquand4/game/modes/mode_base.h"
#include "virelquand4/game/system/config_file.h"

namespace vq4 {

class CD3DSquare;

class CModeOption : public CModeBase {
 public:
  enum Row {
    kRowDisplay = 0,
    kRowColourDepth,
    kRowFrameRate,
    kRowEffects,
    kRowTextureSize,
    kRowSeVolume,
    kRowBgmVolume,
    kRowComputerLevel,
    kRowWinsNeeded,
    kRowGameSpeed,
    kRowRoundTime,
    kRowEnd,
  };
  static constexpr int kItemCount = 12;
  static constexpr unsigned kFadeOutLength = 28;

  CModeOption();
  ~CModeOption() override;

  HRESULT Init(CManageD3D* environment, CManageSystem* manageSystem) override;
  HRESULT FrameShift() override;
  HRESULT Draw() override;
  void TellOutcome(ModeOutcome* outcome) const override;

  const ConfigBlock& GetSettings() const { return settings; }
  int GetCursor() const { return cursor; }

  // The value shown as chosen on a row (0 to 3), or -1 when none of its
  // values is chosen (a frame rate read as 45).
  int ChosenValue(int row) const;

 private:
  // Applies the row's rule for right (+1) or left (-1); true when a value changed.
  bool ChangeRow(int row, int direction);
  HRESULT DrawRow(int row);
  HRESULT DrawSheetPiece(float x0, float y0, float x1, float y1, float x, float y, float width, float alpha);
  HRESULT DrawNumber(int value, float x, float y, float alpha);

  CD3DSquare* background;
  CD3DSquare* label;
  ConfigBlock settings;
  int cursor;
  int itemCount;
};

}  // namespace vq4
