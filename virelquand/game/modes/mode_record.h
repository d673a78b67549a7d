#pragma once
// The record viewer (mode 9): the records of "record2.dat" on two pages (each
// character's record, the versus table) and the replay files below the
// folder "replay" on a third. From the list a replay can be deleted or
// chosen: a chosen replay is loaded into the replay manager before the mode
// ends, the battle plays it back, and the viewer opens again at that file.
#include <string>

#include "virelquand/game/modes/mode_base.h"
#include "virelquand/game/modes/rules/record_pages.h"
#include "common/replay/replay_file.h"
#include "common/modes/replay_list.h"

class CManageReplay;

namespace vq3 {

class CD3DSquare;
class CD3DTextureFont;
class CDrawNumber;
struct RecordFile;

class CModeRecord : public CModeBase {
 public:
  enum Page { kPageVersus = 0, kPageRecord = 1, kPageReplays = 2 };
  enum Question { kQuestionClosed = 0, kQuestionYes = 1, kQuestionNo = 2 };
  static constexpr unsigned kFadeInLength = 50;
  static constexpr unsigned kLeaveLength = 58;
  static constexpr unsigned kPlaybackLength = 28;
  static constexpr int kSlideSteps = 20;
  static constexpr char kReplayFolder[] = "replay";

  CModeRecord() = default;
  ~CModeRecord() override;

  HRESULT Init(CManageD3D* environment, CManageGameSystem* gameSystem, RecordFile* records, CManageReplay* replay);
  HRESULT FrameShift(CManageInput* input) override;
  HRESULT Draw() override;
  void TellOutcome(ModeOutcome* outcome) const override;

  HRESULT LoadCharacterImages(int character);
  // Lists the replay folder afresh.
  HRESULT FindReplays();
  // Fits the place to the list and fills the page's lines and summaries.
  HRESULT MakeFileList();

  int GetPage() const { return page; }
  int GetCharacter() const { return character; }
  int GetQuestion() const { return question; }
  ListPlace GetPlace() const { return place; }
  int GetLinesOnPage() const { return linesOnPage; }
  int GetTotalPlays() const { return totalPlays; }
  int IsReplayChosen() const { return replayChosen; }
  int GetRecordSlide() const { return recordSlide; }
  const vq::ReplayList& GetReplays() const { return replays; }
  const ReplaySummary& GetSummary(int line) const { return summaries[line]; }
  const CD3DSquare* GetPortrait() const { return portrait; }
  // The file name of line i of the shown page as its font holds it.
  const std::string& GetLineText(int line) const { return lineTexts[line]; }

 private:
  int SelectableCount() const;
  std::string ReplayPath(int index) const;
  HRESULT Leave();
  HRESULT StepRecordPage(CManageInput* input);
  HRESULT StepVersusPage(CManageInput* input);
  HRESULT StepReplayPage(CManageInput* input);
  // Button 1, button 2, left and right over an open question; *confirmed
  // when button 1 answered yes.
  HRESULT StepQuestion(CManageInput* input, bool* confirmed);
  HRESULT ChooseReplay();
  HRESULT DeleteReplay();
  HRESULT OpenReplayPage();
  void PlacePortrait();

  HRESULT DrawItem(int item, float x, float y, float alpha);
  HRESULT BindNumbers();
  HRESULT DrawNumber(int value, int digits, float x, float y, float alpha, float scale = 1.0f, int style = 1);
  HRESULT DrawTwoDigits(int value, float x, float y, float alpha);
  HRESULT DrawGlyph(int kind, float x, float y, float alpha, float scale = 1.0f);
  HRESULT DrawName(int c, float x, float y, float w, float h, float angle, float alpha);
  HRESULT DrawRecordPage();
  HRESULT DrawVersusPage();
  HRESULT DrawReplayPage();
  HRESULT DrawQuestion(int item, float y);

  CDrawNumber* numbers = nullptr;
  CManageReplay* replay = nullptr;
  CD3DSquare* portrait = nullptr;
  CD3DSquare* namePlate = nullptr;
  CD3DSquare* background = nullptr;
  CD3DSquare* nameList = nullptr;
  CD3DSquare* items = nullptr;
  CD3DSquare* gameTypes = nullptr;
  RecordFile* records = nullptr;
  int page = kPageRecord;
  int character = 0;
  int totalPlays = 1;
  int recordSlide = 0;
  int versusSlide = 0;
  int listSlide = 0;
  ReplaySummary summaries[kListLines] = {};
  CD3DTextureFont* fonts[kListLines] = {};
  std::string lineTexts[kListLines];
  vq::ReplayList replays;
  int linesOnPage = 0;
  ListPlace place;
  int question = kQuestionClosed;
  int replayChosen = 0;
};

}  // namespace vq3
