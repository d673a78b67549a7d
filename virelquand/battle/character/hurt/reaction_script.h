#pragma once
// The script a fighter of this edition runs after an attack reached it,
// generated from the outcome: it drops the moves of the running key, fades
// the body and weapons in, holds for the hit stop, knocks the body off and
// up, waits out the reaction and ends in the action that follows (standing,
// crouching, falling, down, or the guard's end). The builder is pure: it
// takes the situation and gives the words, the reaction motion and the state
// the fighter takes with them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/win32_types.h"

namespace vq3 {

// Outcomes of the hurt judgement, also the hit values the attacks record.
enum HurtState {
  kHurtHit = 1,
  kHurtGuardBreak = 2,
  kHurtGuard = 3,
  kHurtParry = 4,
  kHurtGaugeGuard = 5,
};

// Action-attribute bits the reactions read and write.
constexpr std::int32_t kAttrCrouching = 0x1;
constexpr std::int32_t kAttrAirborne = 0x2;
constexpr std::int32_t kAttrInCombo = 0x4;
constexpr std::int32_t kAttrGuardStance = 0x100;
constexpr std::int32_t kAttrNoJuggle = 0x200;

struct ReactionSituation {
  int state = kHurtHit;
  int level = 0;  // hit level, 0 to 5
  float height = 0.0f;
  std::int32_t attributes = 0;
  float verticalSpeed = 0.0f;  // the velocity's y
  int life = 0;
  int guardValue = 0;
  int opponentReacts = 0;  // the attacker's hit-reaction enable
  int rangeKind = 0;       // kind of the hurt range touched
  int controlMode = 0;
  int lastInput = 0;
  int attackKind = 0;
  int hitStop = 0;          // attack word 12
  float knockHorizontal = 0.0f;  // words 14 and 15
  float knockVertical = 0.0f;
  int guardDamagePercent = 100;  // word 10
  float knockDirection = 0.0f;   // degrees off the facing
  int juggle = 0;                // the hit reached a juggle level
  int knockdown = 0;             // the hit's reaction flags knock the body down
  int stagger = 0;
  int blockARunning = 0;
  int firstHitOfCombo = 0;
  std::vector<float> weaponSecondAlphas;
};

struct Reaction {
  std::vector<std::int16_t> words;
  std::string motion;  // the reaction motion's name
  int state = kHurtHit;  // after a knock-out turned a guard into a hit
  int horizontal = 0;    // the knock as the rules of the air and the ground leave it
  int vertical = 0;
  int speed = 0;   // c: the knock's speed in opcode 31
  int length = 0;  // b: the reaction's length in frames
  std::int32_t attributes = 0;
  float verticalSpeed = 0.0f;
  int landingShake = 0;
  int blockB = 0;
  int action = 0;       // the action number the fighter shows while it reacts
  int finalAction = 0;  // where the script ends
  int expression = -1;  // the face to show, -1 none
  int knockEffect = 0;  // a strong knock shows effect 130 along it
  float knockEffectTurn = 0.0f;  // added to the facing for that effect
};

// Words the generated script may take: the action stream's ring.
constexpr std::size_t kReactionWordLimit = 300;

Reaction BuildReaction(const ReactionSituation& s);

// Truncation of a float to an integer that stays inside the int range (NaN 0).
int TruncatedInt(float v);

}  // namespace vq3
