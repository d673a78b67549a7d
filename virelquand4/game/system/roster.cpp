/*
 * Checks a side's selection against the battle rules, or a character against the built-in starting
 * roster.
 */
#include "virelquand4/game/system/roster.h"

namespace vq4 {

bool IsRosterSelection(const BattleRules& rules, int character, int variant, int colour) {
  // A character count outside 1..10 falls back to all ten, which keeps the selectable index in
  // bounds.
  const int count =
      rules.characterCount > 0 && rules.characterCount <= kCharacterCount ? rules.characterCount : kCharacterCount;
  if (character < 0 || character >= count || !rules.selectable[character]) return false;
  if (variant != 0 && variant != 1) return false;
  // With a colour count of 2, only colours 0 and 1 pass.
  return colour >= 0 && colour < rules.colourCount[character];
}

bool IsDefaultRosterCharacter(int character) {
  static const bool kSelectable[kCharacterCount] = {true, true, false, false, true, true, false, false, false, false};
  return character >= 0 && character < kCharacterCount && kSelectable[character];
}

}  // namespace vq4
