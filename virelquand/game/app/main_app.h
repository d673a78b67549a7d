#pragma once
// The application of this edition: the frame's hooks (device check, device
// objects, the logic step, the draw, restoration and tear-down), the
// managers it carries (input, sound bank, music, Direct3D environment, game
// system, replays), the one current mode and the transition table, the
// settings, the records, BattleInfo and TrainingState, and the play clock.
#include "common/files/ext_file.h"
#include "virelquand/engine/frame/d3d_app_frame.h"
#include "virelquand/game/app/app_step.h"
#include "virelquand/game/app/mode_factory.h"
#include "virelquand/game/modes/battle_info.h"
#include "virelquand/game/system/code_point_hooks.h"
#include "virelquand/game/system/config_file.h"
#include "virelquand/game/system/record_file.h"

class CManageInput;
class CManageReplay;
class CSoundBank;

namespace vq3 {

class CManageD3D;
class CManageGameSystem;
class CManageMusic;
class CModeBase;
struct ModeOutcome;

// Adds the story's archives "nvdac.dat" and "nvobj.dat" unless the reader
// already holds the story definitions; 0 or E_FAIL after the first's log.
HRESULT AddStoryArchives(CExtFile* files);

class CMainApp : public CD3DAppFrame {
 public:
  static constexpr int kStepMs = 16;

  CMainApp();
  ~CMainApp() override;

  HRESULT ConfirmDevice(const D3DCAPS8* caps, DWORD behavior, D3DFORMAT format) override;
  HRESULT AppInit() override { return S_OK; }
  HRESULT InitDeviceObjects() override;
  HRESULT RestoreDeviceObjects() override;
  HRESULT Update() override;
  HRESULT Draw() override;
  HRESULT InvalidateDeviceObjects() override { return S_OK; }
  HRESULT DeleteDeviceObjects() override;
  HRESULT AppTerm() override;

  // (Re)makes the music manager and the sound bank from the settings.
  HRESULT CreateSound();

  // "config.dat": fills the settings and the frame's size, depth and rate
  // (the frame always opens windowed). A file too short to be settings is
  // refused with a box and the defaults are used.
  HRESULT LoadConfig();
  HRESULT SaveConfig();
  // The frame's drawing rate from settings word 4 (1 to 60), after the
  // network battle's set-up may have changed it.
  void ApplyFrameRate() { drawRate = DrawRateOf(settings); }
  // "record2.dat" (with the take-over of "record.dat") and the roster limits.
  // A file too short to be records is refused with a box, the new records
  // are used and the file is never written over in this run.
  HRESULT LoadRecord();
  HRESULT SaveRecord();
  // Counts the finished battle (BattleInfo and the battle's combo figures) and
  // saves; 0, 1 when not counted, E_FAIL when the save failed.
  HRESULT UpdateRecord(const BattleComboStats& combo);
  HRESULT LoadNovelRecord();

  // Sets the current mode number, prepares BattleInfo for the mode and builds
  // it from its factory row; 0 also for numbers without a mode.
  HRESULT ChangeMode(int m);
  // Words 59 to 84: the human character's opponents and stages, the first
  // nine shuffled by 20 swaps drawn from the random table.
  HRESULT MakeArcadeOrder(int character);
  // The transition after mode n finished: reads what it left, deletes it and
  // changes to the next mode.
  HRESULT NextMode(int n);
  // The table itself: from what mode n left, moves the game state on and
  // chooses the next mode *m; E_FAIL when a save or the sound re-creation fails.
  HRESULT ChooseNextMode(int n, const ModeOutcome& outcome, int* m);

  // The code points the application calls (set before LoadConfig).
  void SetCodePoints(const CodePointHooks& hooks) { codePoints = hooks; }
  CModeFactory& GetModeFactory() { return factory; }
  CModeBase* GetMode() const { return mode; }
  int GetModeNumber() const { return modeNumber; }
  BattleInfo& GetBattleInfo() { return battleInfo; }
  TrainingState& GetTrainingState() { return training; }
  ConfigBlock& GetSettings() { return settings; }
  RecordFile& GetRecords() { return records; }
  CManageInput* GetInput() const { return input; }
  CManageD3D* GetEnvironment() const { return environment; }
  CManageGameSystem* GetGameSystem() const { return gameSystem; }
  CManageReplay* GetReplay() const { return replay; }
  const PlayClock& GetPlayClock() const { return playClock; }
  unsigned GetDrawRate() const { return drawRate; }
  int IsWindowed() const { return windowed; }
  const char* GetTitle() const { return title; }
  int GetClientWidth() const { return width; }
  int GetClientHeight() const { return height; }
  int GetColourDepth() const { return colourDepth; }
  bool RecordsWritable() const { return recordsWritable; }

 protected:
  // Input and the network exchange, on the first logic step of a drawn frame.
  HRESULT FrameInput();
  // The settings the title menu's options page changed take effect.
  HRESULT ApplyChangedSettings(const ConfigBlock& changed);
  // What mode m needs before it is built (music, voices, BattleInfo words).
  HRESULT PrepareMode(int m);
  // A mode not built yet: back to the title menu, or no mode (a black screen).
  HRESULT FallBack(int m);
  void DeleteMode();
  // BattleInfo from the records and the settings, at start.
  void FillBattleInfo();
  // The texture filter of stage 0 and the texture manager's flags from settings word 6.
  void ApplyFilter(bool change);
  int RandomNext();

  CManageInput* input = nullptr;
  CSoundBank* soundBank = nullptr;
  CManageMusic* music = nullptr;
  CManageD3D* environment = nullptr;
  CManageGameSystem* gameSystem = nullptr;
  CModeBase* mode = nullptr;
  CManageReplay* replay = nullptr;
  BattleInfo battleInfo = {};
  ConfigBlock settings = {};
  RecordFile records = {};
  TrainingState training = {};
  int modeNumber = 0;
  PlayClock playClock;
  // Drawn frames exchanged with the network peer (the same count on both sides).
  DWORD netFrames = 0;
  KeyPress f4;
  CodePointHooks codePoints;
  CModeFactory factory;
  bool recordsWritable = true;
};

}  // namespace vq3
