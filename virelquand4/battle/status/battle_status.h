#pragma once
// The battle's status display: character icons and names, the vitality bars
// with the damage of the running combo, the power and spirit gauges, the
// power-up display, the round marks, the timer, the combo counts and hit
// labels, the round result panel, the stage number of the intro, the network
// marker and the frame rate, on the 800 x 600 logical screen.
//
// The battle owns one, and calls:
//   CreateIcons  once the characters exist (their numbers name the icons);
//   CreateGauges at the end of its initialisation;
//   Update       once per logic step, after its battle frames;
//   Draw         once per drawn frame, after the system effects (not in the
//                battle-over phase), before the pause menu.
// What it shows comes in a BattleStatusFrame that the battle fills every
// time; the display keeps no pointer into the battle.
#include <memory>

#include "platform/core/win32_types.h"

namespace vq4 {

class CCharacter;
class CD3DSquare;
class CDrawNumber;
class CManageD3D;
class CManageSystem;

// Fixed at creation.
struct BattleStatusSetup {
  int variants[2] = {0, 0};  // the sides' `variant` words (0 or 1)
  int network = 0;           // the network manager exists and its battle is active
  int timeLeft = 0;          // the battle's time left; -1 (no time limit) makes that picture
};

// What one update or draw shows.
struct BattleStatusFrame {
  CCharacter* characters[2] = {nullptr, nullptr};
  // From the battle.
  float pulsePhase = 0.0f;  // 0 to 1
  float pulseValue = 0.0f;  // 0 to 1
  int timeLeft = 0;         // frames, or -1 for no time limit
  int winsNeeded = 2;
  int phase = 1;            // battle phase 1 to 7
  int phaseFrame = 0;       // frames in the phase
  int training = 0;         // game type 4
  // From the game system manager.
  int winner = 0;                // battleResult.winner
  int winnerLastVitality = 0;    // statistics word s3
  int loserComboCount = 0;       // s5
  int loserComboDamage = 0;      // s7
  int courseStage = 0;
  // From the network manager: its battle-active flag, link state (1 or 2) and input delay.
  int netActive = 0;
  int linkState = 0;
  int inputDelay = 0;
  // From the application: the measured frame rate.
  int frameRate = 0;
};

// Copies the system manager's values of the frame (winner, statistics,
// course stage, the network manager's flags); the battle's own values and
// the characters are the battle's to fill.
void FillFromSystem(const CManageSystem* system, BattleStatusFrame* frame);
// The setup from the system manager (the sides' variants, whether a network
// battle runs) and the battle's time left.
BattleStatusSetup SetupFromSystem(const CManageSystem* system, int timeLeft);

class CBattleStatus {
 public:
  CBattleStatus();
  ~CBattleStatus();
  CBattleStatus(const CBattleStatus&) = delete;
  CBattleStatus& operator=(const CBattleStatus&) = delete;

  // The icon and name planes of both players' pictures "obj/tex_ic%02d.bmt"
  // (the character numbers). 0 or E_FAIL (logged).
  HRESULT CreateIcons(CManageD3D* environment, const int characterNumbers[2]);
  // The gauge, frame, mark, power-up, network and no-time-limit planes with
  // their fixed layout; `numbers` is the battle's number drawer (not owned).
  // 0 or E_FAIL (logged).
  HRESULT CreateGauges(CManageD3D* environment, const BattleStatusSetup& setup, CDrawNumber* numbers);
  // The per-step sizes, positions, texture rectangles and colours. 0.
  HRESULT Update(const BattleStatusFrame& frame);
  // Everything, in the display's fixed order. 0, or E_FAIL when a
  // character's gauge or gauge-frame slot fails.
  HRESULT Draw(const BattleStatusFrame& frame);
  void Release();

  // For tests: the planes as they stand.
  enum PlayerPlane {
    kIcon, kName, kVitalityBack, kPowerBack, kVitality, kComboDamage, kSpirit, kSpiritLoss, kPower, kPowerLoss,
    kPowerFlash, kPowerUpA, kPowerUpB, kPowerUpC, kVariantLabel, kEmptyMark, kFilledMark, kPlayerPlanes
  };
  enum SharedPlane { kFrameTop, kFrameBottom, kSpiritBack, kNetwork, kNoTimeLimit, kSharedPlanes };
  CD3DSquare* GetPlane(int player, PlayerPlane which) const { return planes_[player][which].get(); }
  CD3DSquare* GetShared(SharedPlane which) const { return shared_[which].get(); }

 private:
  HRESULT DrawNumbers(const BattleStatusFrame& frame);
  void DrawPlayerNumbers(const BattleStatusFrame& frame, int player);

  CManageD3D* environment_ = nullptr;
  CDrawNumber* numbers_ = nullptr;
  std::unique_ptr<CD3DSquare> planes_[2][kPlayerPlanes];
  std::unique_ptr<CD3DSquare> shared_[kSharedPlanes];
};

}  // namespace vq4
