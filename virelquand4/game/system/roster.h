#pragma once
// Whether a side's character, variant and colour are ones the roster can
// field. Selections from outside (a replay's set-up, the records' last
// selection) are checked with it before they name a file, a voice or a row.
#include "virelquand4/game/system/manage_system.h"

namespace vq4 {

// The roster the game starts with: the characters offered, each in
// kDefaultColourCount colours.
bool IsDefaultRosterCharacter(int character);
constexpr int kDefaultColourCount = 2;

bool IsRosterSelection(const BattleRules& rules, int character, int variant, int colour);

}  // namespace vq4
