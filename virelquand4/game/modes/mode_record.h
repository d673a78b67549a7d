#pragma once
// Record viewer (mode 9): the records of "record.dat" on three pages (the
// versus table, each character's record, the replay list). A replay can be
// deleted or chosen to watch: choosing one loads it and ends the mode, and
// the game plays it back and comes back here with the list at that file.
#include <string>

#include "platform/d3d9/d3d9.h"
#include "common/replay/replay_file.h"
#include "virelquand4/game/modes/mode_base.h"
#include "common/modes/replay_list.h"

class CD3DTextFont;

namespace vq4 {

class CD3DSquare;
class CDrawNumber;

class CModeRecord : public CModeBase {
 public:
  // The tens and the ones of a date field (0 to 99; the year 2009 gives 0, 9):
  // the number drawer leaves out leading zeros, a date shows them.
  static void TwoDigitsOf(int value, int digits[2]);
  // The replay list's "page / pages": two-digit numbers (small digits, their
  // cells from x + 10 to x + 30) with the separator between them.
  static constexpr float kPageNumberX = 100.0f;
  static constexpr float kPageSeparatorX = 150.0f;
  static constexpr float kPageCountX = 160.0f;
  enum Page { kPageVersus = 0, kPageCharacter = 1, kPageReplays = 2 };
  enum Dialog { kDialogNone = 0, kDialogYes = 1, kDialogNo = 2 };
  static constexpr int kLines = 10;
  static constexpr unsigned kFadeInLength = 50;
  static constexpr unsigned kLeaveLength = 58;
  static constexpr unsigned kPlaybackLength = 28;

  CModeRecord();
  ~CModeRecord() override;

  HRESULT Init(CManageD3D* environment, CManageSystem* manageSystem) override;
  HRESULT FrameShift() override;
  HRESULT Draw() override;
  void TellOutcome(ModeOutcome* outcome) const override;

  HRESULT LoadCharacterImages(int character);
  // Lists the replay folder again.
  HRESULT FindReplays();
  // Fits the line and the list page to the list and reads the page's headers.
  HRESULT MakeFileList();
  // Clears every character's wins against each opponent.
  void ResetVersusRecords();

  int GetPage() const { return page; }
  int GetCharacter() const { return character; }
  int GetDialog() const { return dialog; }
  int GetListPage() const { return listPage; }
  int GetLine() const { return line; }
  int GetLinesOnPage() const { return linesOnPage; }
  int GetPlayedTotal() const { return playedTotal; }
  int GetPortraitSlide() const { return portraitSlide; }
  int IsPlaybackStarted() const { return playbackStarted; }
  const vq::ReplayList& GetReplays() const { return replays; }
  const ReplaySummary& GetSummary(int l) const { return summaries[l]; }
  const CD3DSquare* GetPortrait() const { return portrait; }

 private:
  int CharacterCount() const;
  bool Pressed(int input) const;
  HRESULT StepCharacterPage();
  HRESULT StepVersusPage();
  HRESULT StepReplayPage();
  // Left and right over an open yes/no dialog; true when one of them moved it.
  HRESULT StepDialog(bool* confirmed, bool* closed);
  HRESULT ChooseReplay();
  HRESULT DeleteReplay();
  HRESULT Leave();
  std::string ReplayPath(int index) const;

  HRESULT DrawItem(int item, float x, float y, float alpha);
  HRESULT DrawNumber(int value, int digits, int style, float x, float y, float alpha, float scale = 1.0f);
  // A field of a date in two small digits, with its leading zero.
  HRESULT DrawTwoDigits(int value, float x, float y, float alpha);
  HRESULT DrawGlyph(int kind, float x, float y, float alpha);
  HRESULT DrawIcon(int c, float x, float y, float alpha, float scale);
  HRESULT DrawCharacterPage();
  HRESULT DrawVersusPage();
  HRESULT DrawReplayPage();
  HRESULT DrawDialog(int question);

  CDrawNumber* numbers;
  CD3DSquare* portrait;
  CD3DSquare* nameStrip;
  CD3DSquare* background;
  CD3DSquare* items;
  CD3DSquare* names;
  CD3DSquare* iconPlane;
  CD3DTextFont* font;
  CD3DSquare* linePlanes[kLines];
  IDirect3DTexture9* lineTextures[kLines];
  int page;
  int character;
  int playedTotal;
  int portraitSlide;
  int versusSlide;
  int replaySlide;
  int dialog;
  vq::ReplayList replays;
  int linesOnPage;
  int listPage;
  int line;
  ReplaySummary summaries[kLines];
  int playbackStarted;
};

}  // namespace vq4
