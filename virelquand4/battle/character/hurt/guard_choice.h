#pragma once
// How a fighter answers an attack that touched it: guard, just guard, spirit
// guard, or nothing (the hit stands), by player input, training settings or
// the computer's random-table draws. A pure decision over the fighter's
// situation; the hurt judgement applies what it returns.
#include "platform/core/win32_types.h"

namespace vq4 {

// Outcome codes of the hurt judgement (also the hit marks attacks record).
enum HurtOutcome {
  kOutcomeHit = 1,
  kOutcomeGuardBreak = 2,
  kOutcomeGuard = 3,
  kOutcomeJustGuard = 4,
  kOutcomeSpiritGuard = 5,
};

// Attribute bits of an attack that the guards read.
constexpr DWORD kAttackHitsGround = 0x1;
constexpr DWORD kAttackHitsAir = 0x2;
constexpr DWORD kAttackHitsReeling = 0x4;
constexpr DWORD kAttackThrow = 0x8;
constexpr DWORD kAttackNoStandingGuard = 0x10;
constexpr DWORD kAttackNoCrouchingGuard = 0x20;
constexpr DWORD kAttackNoAirGuard = 0x40;
constexpr DWORD kAttackUnguardable = 0x70;
constexpr DWORD kAttackHitsStanceless = 0x800;

inline bool IsUnguardable(DWORD flags) { return (flags & kAttackUnguardable) == kAttackUnguardable; }

// The situation the decision reads; the guard posture it takes changes
// inputWord and actionFlags (a crouching guard holds down and crouches, a
// standing guard lets go of down and stands).
struct GuardSituation {
  int controlType = 0;  // 0 player input, 1 computer play, others neither
  int currentAction = 0;
  float y = 0.0f;
  DWORD actionFlags = 0;
  DWORD attackFlags = 0;
  int level = 0;  // already cut to 0..5
  float guard = 0.0f;
  float spirit = 0.0f;
  int inputWord = 0;
  // Back freshly pressed (two to seven steps) and still held, without button 4.
  int freshBack = 0;
  int guardSetting = 0;  // training: 0 none, 2 spirit guard, 3 just guard
  int standSetting = 0;  // training: guard whichever way the attack allows
  int computerLevel = 0;
  int earlierResult = 0;  // the step result of an earlier attack this step, 0 none
  int result = kOutcomeHit;  // the result so far
};

struct GuardAnswer {
  int result = kOutcomeHit;
  int airGuardFailure = 0;  // a guard in the air against an attack that forbids it
  int inputWord = 0;
  DWORD actionFlags = 0;
  int randomDraws = 0;  // values taken from the random table
};

// True in the actions from which a fighter may guard at all.
bool MayGuardFrom(int action);

// The decision for one attack. The computer draws from the process-wide
// random table (a missing table counts as values of 0).
GuardAnswer ChooseGuard(const GuardSituation& s);

}  // namespace vq4
