#pragma once
// Where the battle meets the pieces it does not make itself: the class of
// each fighter, the status display and the pause menu. Each is one function
// here, so the battle runs before a piece lands (with a plain default) and
// each lands by replacing its function in battle_hooks.cpp.
#include <memory>

#include "platform/core/win32_types.h"
#include "virelquand/battle/status/status_layout.h"
#include "virelquand/game/modes/battle_info.h"

class CManageInput;

namespace vq3 {

class CCharacter;
class CManageD3D;
class CModeBattle;

// A new fighter of the class its character number chooses (not yet created),
// or null when memory runs out or the number has no class.
CCharacter* CreateCharacter(int characterNumber);

// The pause menu as the battle drives it.
class BattlePauseMenu {
 public:
  virtual ~BattlePauseMenu() = default;
  // 0 while it is open, 1 once its closing has ended (Words then hold the
  // player's choices), negative on failure.
  virtual HRESULT Update(CManageInput* input) = 0;
  virtual HRESULT Draw() = 0;
  // The 13 TrainingState words the menu edits.
  virtual const TrainingState& Words() const = 0;
};

// Opens the pause menu (CBattleMenu) on the battle's TrainingState; null
// when it cannot be made (the battle then logs its failure).
std::unique_ptr<BattlePauseMenu> OpenPauseMenu(CManageD3D* environment, const TrainingState& words);

// The 2D status display (icons, bars, gauges, counters, round result) on the
// battle's planes: CModeBattle::DrawStatus calls it.
HRESULT DrawBattleStatus(CModeBattle& battle);
// What the status display reads of the battle: its fighters, phase and
// pulse, state, rounds to win, training and playback, step percentage and
// the BattleInfo words of the stage number and the round result.
status_layout::BattleView StatusViewOf(const CModeBattle& battle);

}  // namespace vq3
