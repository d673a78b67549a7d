// The reaction script's words, rule after rule in the order the fighter runs
// them.
#include "virelquand/battle/character/hurt/reaction_script.h"

#include <cmath>
#include <cstdlib>

namespace vq3 {

namespace {

// Multiplying an angle in radians by this gives half that angle in degrees: pi radians becomes 90.
// The knock effect's turn is measured in these units.
constexpr float kDegreesPerHalfRadian = 90.0f / 3.14159265358979f;

// Reaction lengths by hit level.
constexpr int kHitLength[6] = {0, 13, 18, 18, 23, 28};
constexpr int kParryLength[6] = {0, 7, 11, 11, 14, 17};
// The gauge guard adds L + 1 frames to these lengths in step 6.
constexpr int kGuardLength[6] = {0, 10, 14, 14, 18, 22};

// Opcodes the script is made of.
constexpr int kOpLand = 4;
constexpr int kOpMark = 10;
constexpr int kOpRepeat = 11;
constexpr int kOpWait = 12;
constexpr int kOpStop = 14;
constexpr int kOpCommandMode = 20;
constexpr int kOpUnmark = 23;
constexpr int kOpStepBy = 31;
constexpr int kOpRise = 32;
constexpr int kOpRiseCapped = 37;  // as 32, held at 40 while a stagger runs
constexpr int kOpStagger = 28;
constexpr int kOpClearStagger = 29;
constexpr int kOpExpression = 44;
constexpr int kOpWeaponFade = 45;
constexpr int kOpBodyFade = 46;
constexpr int kOpStatus = 54;
constexpr int kOpClearStatus = 55;
constexpr int kOpInvulnerable = 57;
constexpr int kOpDropKey = 100;
constexpr int kOpGoTo = 2;
constexpr int kOpEnd = 9999;

// Narrows a value to the 16-bit word the script stores. A value outside -32768..32767 wraps modulo
// 65536.
std::int16_t Word(int v) { return static_cast<std::int16_t>(v); }

// A knock beyond its range counts in the air as its remainder and on the ground as 0.
int Folded(int v, bool outside, bool air) {
  // For example, a knock of -1250 becomes -250 in the air, because % keeps the sign of the
  // dividend, and 0 on the ground.
  if (!outside) return v;
  return air ? v % 1000 : 0;
}

// c pushed `by` further from 0, within +-100 unless the knock itself is beyond.
int PushedFurther(int c, int by, int h) {
  // Values from -10 to 10 are left as they are. For example, c 24 with by 12 gives 36, and c 95
  // with by 24 gives 119, which is held at 100 unless h is above 100.
  if (c > 10) {
    c += by;
    if (c > 100 && h <= 100) c = 100;
  } else if (c < -10) {
    c -= by;
    if (c < -100 && h >= -100) c = -100;
  }
  return c;
}

}  // namespace

int TruncatedInt(float v) {
  // Only NaN compares unequal to itself, so NaN gives 0 before the casts below could misbehave.
  if (!(v == v)) return 0;
  // 2147483520 is the largest float below 2^31, so anything from there up saturates to INT_MAX
  // instead of overflowing the cast.
  if (v >= 2147483520.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(v);
}

Reaction BuildReaction(const ReactionSituation& s) {
  Reaction r;
  std::vector<std::int16_t>& w = r.words;
  // The level is clamped to 0..5 so that every kHitLength, kParryLength and kGuardLength lookup
  // stays in range.
  const int L = s.level < 0 ? 0 : (s.level > 5 ? 5 : s.level);
  const bool air = s.height > 0.0f;
  r.attributes = s.attributes;
  r.verticalSpeed = s.verticalSpeed;

  // 1. A knock-out leaves no guard.
  int state = s.state;
  // A knock-out turns a guard or guard break into a plain hit. A parry and a gauge guard keep
  // their state.
  if (s.life <= 0 && (state == kHurtGuardBreak || state == kHurtGuard)) state = kHurtHit;
  r.state = state;
  const bool hitOrBreak = state == kHurtHit || state == kHurtGuardBreak;
  if (hitOrBreak) {
    w.push_back(kOpDropKey);
    w.push_back(kOpUnmark);
  }

  // 2. The knock.
  int h = TruncatedInt(s.knockHorizontal);
  int v = TruncatedInt(s.knockVertical);
  // The vertical knock folds only below -1000. The horizontal one folds on both sides.
  v = Folded(v, v < -1000, air);
  h = Folded(h, h < -1000 || h > 1000, air);
  // A knock-out from an attacker with hit reactions lifts a vertical knock in 0..39 to at least
  // 40.
  if (s.opponentReacts && s.life <= 0 && v >= 0 && v < 40) v = 40;
  if (state == kHurtGuardBreak && s.guardValue == 9999) v = 0;

  // 3. The reaction motion.
  if (state == kHurtHit && v < 0) {
    if (r.attributes & kAttrAirborne) {
      r.motion = "down_b";
      r.landingShake = 1;
    } else {
      r.motion = "down_f";
    }
  } else if (hitOrBreak) {
    // The crouching hit motion needs no vertical speed and no vertical knock, except that a guard
    // break ignores the knock.
    if ((r.attributes & kAttrCrouching) && s.verticalSpeed == 0.0f && (v == 0 || state == kHurtGuardBreak))
      r.motion = "dc";
    else if ((state == kHurtHit && v > 0) || air)
      r.motion = "da";
    else
      r.motion = s.rangeKind != 0 ? "dm" : "du";
  } else {
    bool crouch;
    if (r.attributes & kAttrAirborne) {
      r.motion = "ag";
    } else {
      // Under control mode 1, a crouching guard follows attack kind 3. Otherwise it follows bit
      // 0x2 of the last input. Each guard clears the other stance's attribute bit.
      crouch = s.controlMode == 1 ? s.attackKind == 3 : (s.lastInput & 0x2) != 0;
      r.motion = crouch ? "cg" : "sg";
      if (crouch)
        r.attributes &= ~kAttrCrouching;
      else
        r.attributes &= ~kAttrGuardStance;
    }
  }

  // 4. The body and the weapons fade in (a weapon towards its second alpha).
  w.push_back(kOpBodyFade);
  w.push_back(20);
  // Whatever follows takes at most 60 words: the weapons take what is left of the ring.
  const std::size_t weaponRoom = (kReactionWordLimit - 60 - w.size()) / 3;
  for (std::size_t i = 0; i < s.weaponSecondAlphas.size() && i < weaponRoom; ++i) {
    w.push_back(kOpWeaponFade);
    w.push_back(Word(static_cast<int>(i)));
    // Only an alpha of exactly 1.0 fades by 25. Every other alpha fades by -25.
    w.push_back(s.weaponSecondAlphas[i] == 1.0f ? 25 : -25);
  }

  // 5. The stop.
  if (state == kHurtParry) {
    // A parry always stops for 17 frames and returns to command mode 0, whatever the hit stop.
    for (int word : {kOpStop, 17, kOpCommandMode, 0}) w.push_back(Word(word));
  } else if (s.hitStop >= 0) {
    w.push_back(kOpStop);
    // For example, level 3 stops for 3 * 2 + 5 = 11 frames. A negative hit stop pushes no stop at
    // all.
    w.push_back(Word(L * 2 + 5));
  }

  // 6. The reaction's length.
  int b;
  // For example, a level 2 hit on a crouching body lasts 18 + 2 = 20 frames. A level 4 gauge guard
  // lasts 18 + 5 = 23 frames.
  if (state == kHurtHit)
    b = kHitLength[L] + (((r.attributes & kAttrCrouching) || air) ? 2 : 0);
  else if (state == kHurtParry)
    b = kParryLength[L];
  else
    b = kGuardLength[L] + (state == kHurtGaugeGuard ? L + 1 : 0);

  // 7. Knocked off and up.
  if (L > 0 && (r.attributes & kAttrAirborne)) {
    // An airborne body hit at level 1 or above gains 5 vertical speed. The result is at least 40
    // for a hit and at least 20 for a guard, guard break or gauge guard. A parry keeps its speed.
    const float raised = r.verticalSpeed + 5.0f;
    if (state == kHurtHit)
      r.verticalSpeed = raised < 40.0f ? 40.0f : raised;
    else if (state != kHurtParry)
      r.verticalSpeed = raised < 20.0f ? 20.0f : raised;
  }
  // Setting the airborne bit here makes the step below last 1 frame and the ending below pick an
  // airborne action.
  if (state == kHurtHit && v != 0 && (v > 0 || air)) {
    // Only an attacker with hit reactions caps the launch under a stagger.
    w.push_back(s.opponentReacts ? kOpRiseCapped : kOpRise);
    w.push_back(Word(v));
    w.push_back(1);
    r.attributes |= kAttrAirborne;
  }
  if (s.knockdown) w.push_back(kOpStagger);
  // A horizontal knock of exactly -10 becomes 10 on a combo's first hit and 0 otherwise.
  if (h == -10) h = s.firstHitOfCombo ? 10 : 0;
  int c;
  if (state == kHurtGuardBreak) {
    // A guard break always steps at speed 5. It lasts 32 frames from a guard damage percent of
    // 1000 and 60 frames below that.
    c = 5;
    b = s.guardDamagePercent >= 1000 ? 32 : 60;
  } else {
    // For example, a length of 18 becomes 27 while block A runs.
    if (s.blockARunning) b = TruncatedInt(static_cast<float>(b) * 1.5f);
    c = h != 0 ? h : ((air && (state == kHurtGuard || state == kHurtGaugeGuard)) ? 34 : 24);
    // Setting h to 1 is what leaves the parry without a step below. Any other knock of exactly 1
    // skips the step as well.
    if (state == kHurtParry) h = 1;
  }
  if (s.stagger > 0 && s.opponentReacts) c = PushedFurther(c, s.stagger == 1 ? 12 : 24, h);
  if (state == kHurtGaugeGuard) {
    // The gauge guard slides 15 faster, held at 100 unless the knock itself is beyond 100.
    c += 15;
    if (c > 100 && h <= 100) c = 100;
  }
  const std::int16_t direction = Word(TruncatedInt(s.knockDirection));
  if (h != 1) {
    w.push_back(kOpStepBy);
    w.push_back(direction);
    w.push_back(Word(c));
    w.push_back(Word((r.attributes & kAttrAirborne) ? 1 : b));
  }
  // blockB matches the mark that a non-parry wait pushes below.
  r.blockB = v < 0 ? L + 4 : b - 1;
  r.horizontal = h;
  r.vertical = v;
  r.speed = c;
  r.length = b;

  // 8. The wait.
  auto landInTheAir = [&] {
    if (air) {
      w.push_back(kOpLand);
      w.push_back(1);
    }
  };
  if (state == kHurtParry) {
    // For example, b 14 gives p 4, so the parry marks 3, then 6, then 4 frames. b 7 gives p 1 and
    // a middle mark of 2.
    const int p = b < 10 ? 1 : TruncatedInt(static_cast<float>(b) * 0.3f);
    for (int word : {kOpCommandMode, 1, kOpMark, 3}) w.push_back(Word(word));
    landInTheAir();
    for (int word : {kOpRepeat, kOpCommandMode, 0, kOpMark, b - p - 4}) w.push_back(Word(word));
    landInTheAir();
    for (int word : {kOpRepeat, kOpClearStatus, kOpStatus, 1, kOpCommandMode, 1, kOpMark, p}) w.push_back(Word(word));
    landInTheAir();
  } else {
    w.push_back(kOpMark);
    w.push_back(Word(state == kHurtHit && v != 0 ? L + 4 : b - 1));
  }
  w.push_back(kOpRepeat);
  // A 15-frame invulnerability follows unless the body has the no-juggle bit or it is a hit taken
  // in the air.
  if (!((r.attributes & kAttrNoJuggle) || (air && state == kHurtHit))) {
    w.push_back(kOpInvulnerable);
    w.push_back(15);
  }

  // 9. The gauge guard slides on; a strong knock shows its streak.
  if (state == kHurtGaugeGuard) {
    // A second step of 1 frame at speed c - 25 follows the first step in the same direction.
    for (int word : {kOpStepBy, static_cast<int>(direction), c - 25, 1}) w.push_back(Word(word));
  }
  // A strong hit turns its effect by the knock direction minus half the degree angle of (h, v).
  if (state == kHurtHit && (std::abs(h) >= 50 || std::abs(v) >= 50)) {
    r.knockEffect = 1;
    r.knockEffectTurn =
        s.knockDirection - std::atan2(static_cast<float>(v), static_cast<float>(h)) * kDegreesPerHalfRadian;
  }

  // 10. The ending.
  const bool airborne = (r.attributes & kAttrAirborne) != 0;
  if (hitOrBreak) {
    // The forward down motion ends in 23, and any other airborne reaction ends in 22. A grounded
    // hit first clears status, stagger and expression, then ends in 1.
    if (r.motion == "down_f") {
      r.finalAction = 23;
    } else if (airborne) {
      r.finalAction = 22;
    } else {
      for (int word : {kOpClearStatus, kOpClearStagger, kOpExpression, 0}) w.push_back(Word(word));
      r.finalAction = 1;
    }
    r.action = 21;
    r.attributes |= kAttrInCombo;
    r.expression = 1;
  } else if (airborne) {
    // An airborne guard or parry ends in 28. On the ground the ending follows the crouching bit.
    r.finalAction = 28;
    r.action = state == kHurtParry ? 20 : 19;
  } else {
    const bool crouching = (r.attributes & kAttrCrouching) != 0;
    r.finalAction = crouching ? 2 : 1;
    r.action = state == kHurtParry ? 20 : (crouching ? 18 : 17);
  }

  // 11.
  for (int word : {kOpWait, 1, kOpCommandMode, 0, kOpGoTo, r.finalAction, kOpEnd}) w.push_back(Word(word));
  return r;
}

}  // namespace vq3
