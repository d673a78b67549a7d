#pragma once
// Where the battle meets the pieces it does not make itself: the class of
// each fighter, the status display and the pause menu. Each is one function
// here with a plain default, so the battle runs before those pieces land and
// each lands by replacing its function in battle_hooks.cpp.
#include <memory>

#include "platform/core/win32_types.h"
#include "virelquand/game/modes/battle_info.h"

class CManageInput;

namespace vq3 {

class CCharacter;
class CManageD3D;
class CModeBattle;

// A new fighter of the class its character number chooses (not yet created),
// or null when memory runs out. The default makes a plain CCharacter.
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

// Opens the pause menu on the battle's TrainingState; null when it cannot be
// made (the battle then logs its failure). The default menu draws nothing
// and closes, leaving the words as they were, when the pause button is
// pressed again.
std::unique_ptr<BattlePauseMenu> OpenPauseMenu(CManageD3D* environment, const TrainingState& words);

// The 2D status display (icons, bars, gauges, counters, round result):
// CModeBattle::DrawStatus calls it. The default draws nothing.
HRESULT DrawBattleStatus(CModeBattle& battle);

}  // namespace vq3
