#pragma once
// The game's application: the frame's four operations (initialisation,
// termination, the logic step and the draw), the one current mode and the
// table that moves from one mode to the next, the play clock, and the
// settings block until the game system manager takes it over.
#include "virelquand4/engine/frame/d3d_app_frame.h"
#include "virelquand4/game/app/mode_factory.h"
#include "virelquand4/game/system/config_file.h"

namespace vq4 {

class CManageSystem;
class CModeBase;
struct ModeOutcome;

// Mode numbers.
enum ModeNumber {
  kModeTitleMenu = 3,
  kModeCharacterSelect = 4,
  kModeBattleReady = 5,
  kModeBattle = 6,
  kModeBattleEnd = 7,
  kModeOption = 8,
  kModeRecord = 9,
  kModeNetBattle = 14,
  kModeClose = 99,  // any number without a mode closes the program
};

class CMainApp : public CD3DAppFrame {
 public:
  static constexpr double kStepMilliseconds = 16.666666;

  CMainApp();
  ~CMainApp() override;

  HRESULT AppInit() override;
  HRESULT AppTerm() override { return S_OK; }
  HRESULT Update() override;
  HRESULT Draw() override;

  // Reads what the finished mode left, moves the game state on and builds
  // the next mode; 0 or E_FAIL.
  HRESULT NextMode(int finished);
  // Builds and initialises mode m (any number without a mode closes the
  // window); 0 or E_FAIL.
  HRESULT ChangeMode(int m);

  // Reads "config.dat". When it cannot be read the game runs on the default
  // settings (keys assigned, volumes set) and the file is left as it is.
  HRESULT LoadConfig();
  HRESULT SaveConfig();

  // The rows the mode changes build from.
  CModeFactory& GetModeFactory() { return factory; }

  CManageSystem* GetSystem() const { return system; }
  CModeBase* GetMode() const { return mode; }
  int GetModeNumber() const { return modeNumber; }
  const ConfigBlock& GetSettings() const { return settings; }
  double GetPlayClock() const { return playClock; }
  const std::string& GetTitle() const { return title; }
  int GetClientWidth() const { return width; }
  int GetClientHeight() const { return height; }
  int GetColourDepth() const { return colourDepth; }

 protected:
  // The play clock's share of one logic step: a second of play time to the
  // records each time it passes 1000 ms.
  void AdvancePlayClock();

  // The transition table: what the finished mode n left moves the game state
  // on and chooses the next mode *m. E_FAIL when the settings cannot be saved.
  HRESULT ChooseNextMode(int n, const ModeOutcome& outcome, int* m);
  // What happens before mode m is built (music, voices, network, sides).
  HRESULT PrepareMode(int m);
  // The sides of the battle to come, before the battle preparation.
  void SetUpSides();
  // A mode this program does not have: back to the title menu.
  HRESULT FallBackToTitle(int m);

  CManageSystem* system;
  CModeBase* mode;
  int logicalWidth;
  int logicalHeight;
  int modeNumber;
  ConfigBlock settings;
  CModeFactory factory;
  // Milliseconds of the current play-time second. Kept in double: summed in
  // float, 60 steps of 16.666666 ms would already pass 1000.
  double playClock;
};

}  // namespace vq4
