#pragma once
// A character's round statistics: what the battle sums over the rounds and
// what the records take the best combos from. The combo counts are kept on
// the character that was hit.
struct RoundStats {
  int summedMaxVitality;
  int summedRemainingVitality;
  int lastMaxVitality;
  int lastRemainingVitality;
  int roundsWon;
  int comboCount;
  int bestComboCount;
  int comboDamage;
  int bestComboDamage;
};
