#pragma once
// How a fighter of this edition takes an attack that touched it while it may
// guard: a parry, a gauge guard, a guard, a counter hit or nothing, by the
// player's input and the practice settings, or by the computer's draws of
// the random table. A pure decision over the situation; the hurt judgement
// applies the answer.
#include <cstdint>

namespace vq3 {

struct GuardSituation {
  int controlMode = 0;  // 0 player, 1 computer, 2 the script alone
  int action = 0;
  int airborne = 0;     // height above 0 or attribute bit 1
  std::int32_t attributes = 0;
  int lastInput = 0;
  int previousInput = 0;
  int shortHold = 0;    // the input history's short hold of back
  int guardMode = 0;    // practice: 0 none, 1 guard, 2 gauge guard, 3 parry
  int guardAll = 0;     // practice: guard whatever the height
  int guardValue = 0;
  int gaugeB = 0;
  int kind = 0;         // the attack's kind
  int level = 0;        // hit level 0 to 5
  int computerLevel = 0;
  int forcedState = 0;  // the state of an earlier attack this frame, 0 none
  int state = 1;        // the state so far
};

struct GuardAnswer {
  int state = 1;
  int counter = 0;    // a counter hit: the guard was tried in the air against kind 3 or 7
  int lastInput = 0;  // guard-all against kind 3 holds down
  int draws = 0;      // values taken from the random table
};

// The actions from which a fighter may guard at all.
bool IsGuardableAction(int action);

// The decision for one attack (only in a guardable action; elsewhere the
// state stays). The computer draws from the process-wide random table (a
// missing table counts as draws of 0).
GuardAnswer DecideGuard(const GuardSituation& s);

}  // namespace vq3
