#pragma once
// The script a fighter runs after an attack reached it: it clears what was
// running, turns the weapons' alpha, pauses for the hit stop, plays the
// reaction motion, knocks the body back and up, waits, and ends in the
// action that follows (standing, crouching, falling, down, or landing). The
// builder is pure: it takes the situation and gives the words and the state
// the fighter takes with them.
#include <cstdint>
#include <vector>

#include "platform/core/win32_types.h"

namespace vq4 {

struct ReactionSituation {
  int result = 1;  // outcome code; a guard that left no vitality counts as a hit
  int level = 0;   // 0..5
  float y = 0.0f;
  DWORD actionFlags = 0;
  float verticalVelocity = 0.0f;
  float knockBackX = 0.0f;  // attack words 17 and 18
  float knockBackY = 0.0f;
  int direction = 0;  // of the knock-back, degrees off the facing
  int hitStopDelay = 0;
  int vitality = 0;
  int stunCounter = 0;
  int stunQueued = 0;  // the hit queued a stun step
  int recovery2 = 0;
  int attackerLaunch = 0;
  int hitPointKind = 0;  // display kind of the point the attack hit
  std::vector<float> weaponBaseAlphas;
  int fallMotion = 0;  // indices of "fall_b" and "flow_u"
  int flowMotion = 0;
};

struct Reaction {
  std::vector<std::int16_t> words;
  const char* motion = "";  // the reaction motion's name
  int knockBackX = 0;       // h and v after the rules of the air and the floor
  int knockBackY = 0;
  int currentAction = 0;
  DWORD actionFlags = 0;
  float verticalVelocity = 0.0f;
  int heavyLanding = 0;  // set: a landing that shakes the stage
  int landingDust = 0;   // knocked flat: dust at the feet
  int setPause = 0;      // the hit stop starts at once: the three below
  int prePauseDelay = 0;
  int pauseCounter = 0;
  int setCancel = 0;  // a just guard: the cancel state becomes cancelState
  int cancelState = 0;
  int setRecovery1 = 0;
  int recovery1 = 0;
};

Reaction BuildReaction(const ReactionSituation& s);

}  // namespace vq4
