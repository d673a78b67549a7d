/*
 * Builds the script of words a fighter runs after an attack reaches it, together with the state it
 * takes along, from one ReactionSituation and nothing else. Builder copies the situation's flags
 * and vertical velocity into the result and then writes the words in a fixed order. Run writes the
 * clearing and alpha words, works out the knock-back, picks the motion and writes the hit-stop
 * pause. Middle, which runs only for a level other than 0, writes the step, the rise and the wait.
 * End always writes the closing words. Middle sets flag 0x4, so every InAir call after it counts
 * the fighter as airborne.
 */
#include "virelquand4/battle/character/hurt/reaction_script.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "virelquand4/battle/character/hurt/guard_choice.h"

namespace vq4 {

namespace {

// Steps of the reaction by level, for each kind of outcome.
constexpr int kHitSteps[6] = {0, 13, 18, 18, 23, 28};
// Indexed by the level clamped to 0..5. Entry 0 is never read, because Middle runs only for a
// level other than 0.
constexpr int kJustGuardSteps[6] = {0, 7, 11, 11, 14, 17};
constexpr int kSpiritGuardSteps[6] = {0, 12, 17, 18, 23, 26};
constexpr int kGuardSteps[6] = {0, 10, 14, 14, 18, 22};

// Opcodes the reaction writes.
enum : std::int16_t {
  // Each opcode is followed in the stream by its operands, as Put lays them out. For example,
  // kStep takes a direction, a distance and a number of steps.
  kGoToNow = 2,
  kGoToOnLanding = 4,
  kMark = 10,
  kRepeat = 11,
  kWait = 12,
  kPause = 14,
  kSetCancel = 20,
  kResetUsed = 23,
  kStunStep = 28,
  kClearStun = 29,
  kStep = 31,
  kRise = 32,
  kRiseCapped = 37,
  kMotion = 41,
  kWeaponAlpha = 45,
  kBodyAlpha = 46,
  kAddColour = 54,
  kClearColour = 55,
  kSetEvade = 57,
  kDeleteAttacks = 100,
  kEnd = 9999,
};

// A float word of the attack as an int, truncated; values no int holds are
// held at the ends of the range.
int ToInt(float f) {
  if (std::isnan(f)) return 0;
  // This is the largest float below 2^31. Any float at or above it becomes this value, so the cast
  // stays within int range.
  if (f >= 2147483520.0f) return 2147483520;
  // -2^31 is written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
  if (f <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(f);
}

// Held within -100..100, except that a knock-back beyond that stays.
int Held(int d, int h) {
  // For example, d=130 with h=150 gives 150, while d=130 with h=40 gives 100.
  if (d > 100) return h > 100 ? h : 100;
  if (d < -100) return h < -100 ? h : -100;
  return d;
}

class Builder {
 public:
  // The flags and the velocity are copied because Middle and End change them while the situation
  // stays const.
  explicit Builder(const ReactionSituation& s) : s_(s) {
    r_.actionFlags = s.actionFlags;
    r_.verticalVelocity = s.verticalVelocity;
  }

  Reaction Run() {
    const int result = s_.result;
    const bool hit = result == kOutcomeHit;
    const bool guardBreak = result == kOutcomeGuardBreak;
    const bool justGuard = result == kOutcomeJustGuard;
    const bool spiritGuard = result == kOutcomeSpiritGuard;
    const int level = std::clamp(s_.level, 0, 5);

    // Only a hit or a guard break removes the attacks.
    if (hit || guardBreak) Put({kDeleteAttacks});
    Put({kResetUsed, kBodyAlpha, 20});
    // Writes one alpha word per weapon with its index, and 25 when its base alpha is exactly 1,
    // otherwise -25.
    for (std::size_t i = 0; i < s_.weaponBaseAlphas.size(); ++i)
      Put({kWeaponAlpha, static_cast<std::int16_t>(i), static_cast<std::int16_t>(s_.weaponBaseAlphas[i] == 1.0f ? 25 : -25)});

    // Knock-back: the air keeps the remainders of huge values, the floor none.
    int h = ToInt(s_.knockBackX);
    int v = ToInt(s_.knockBackY);
    // C++ keeps the sign of the remainder, so h=-2500 in the air becomes -500. An upward v,
    // however large, is left as it is.
    if (h < -1000 || h > 1000) h = InAir() ? h % 1000 : 0;
    if (v < -1000) v = InAir() ? v % 1000 : 0;
    // A launching attack that leaves no vitality lifts the body at least 40.
    if (s_.attackerLaunch != 0 && s_.vitality <= 0 && v >= 0 && v <= 39) v = 40;
    if (guardBreak) v = 0;
    r_.knockBackX = h;
    r_.knockBackY = v;

    // Motion may set heavyLanding or landingDust. It runs before Middle has set flag 0x4, so it
    // sees the fighter's own air state.
    r_.motion = Motion(hit, v);

    // A just guard always gets a fixed pause of 17 and opens the cancel state, whatever
    // hitStopDelay is. Other outcomes pause level*2+5 only when hitStopDelay is not negative: at
    // level 3 that is 11.
    if (justGuard) {
      Put({kPause, 17, kSetCancel, 0});
      StartPause();
      r_.setCancel = 1;
      r_.cancelState = 1;
    } else if (s_.hitStopDelay >= 0) {
      Put({kPause, static_cast<std::int16_t>(level * 2 + 5)});
      StartPause();
    }
    if (hit && v != 0) {
      // A downward hit in the air switches to the fall motion. A standing, unstunned hit with v>60
      // and |h| below |v|/2 switches to the flow motion: v=80 with h=30 gives 900 < 1600. The
      // squares are taken in long long so they do not overflow.
      if (s_.y > 0.0f && v < 0) {
        Put({kMotion, static_cast<std::int16_t>(s_.fallMotion), 5, 0});
      } else if (s_.stunCounter == 0 && v > 60 && static_cast<long long>(h) * h < static_cast<long long>(v) * v / 4) {
        Put({kMotion, static_cast<std::int16_t>(s_.flowMotion), 8, 0});
      }
    }

    // At level 0 there is no step, no rise, no wait and no recovery.
    if (level != 0) Middle(level, h, v, hit, guardBreak, justGuard, spiritGuard);
    End(hit || guardBreak, justGuard, v);
    return r_;
  }

 private:
  bool InAir() const { return s_.y > 0.0f || (r_.actionFlags & 0x4) != 0; }

  // Each value is truncated to int16 as it is stored.
  void Put(std::initializer_list<int> words) {
    for (int w : words) r_.words.push_back(static_cast<std::int16_t>(w));
  }

  void StartPause() {
    r_.setPause = 1;
    r_.prePauseDelay = 5;
    r_.pauseCounter = 1;
  }

  // Returns string literals, so the pointer kept in Reaction stays valid. A guard break passes
  // hit=false, skips the guard motions and reaches the last four lines.
  const char* Motion(bool hit, int v) {
    if (!hit && s_.result != kOutcomeGuardBreak) {
      if (InAir()) return "ag";
      return (r_.actionFlags & 0x2) != 0 ? "cg" : "sg";
    }
    if (hit && v < 0) {
      if (InAir()) {
        r_.heavyLanding = 1;
        return "da";
      }
      r_.landingDust = 1;
      return "df";
    }
    if (hit && v > 0) return "da";
    if (InAir()) return "da";
    if ((r_.actionFlags & 0x2) != 0) return "dc";
    return s_.hitPointKind == 1 ? "du" : "dm";
  }

  void Middle(int level, int h, int v, bool hit, bool guardBreak, bool justGuard, bool spiritGuard) {
    int n = hit ? kHitSteps[level] : justGuard ? kJustGuardSteps[level] : spiritGuard ? kSpiritGuardSteps[level]
                                                                                  : kGuardSteps[level];
    // For example, a level 4 hit in the air takes 23+2=25 steps.
    if (hit && ((r_.actionFlags & 0x2) != 0 || InAir())) n += 2;

    if (InAir()) {
      // The velocity becomes its value plus 5, but at least 40 for a hit or 20 otherwise. A just
      // guard keeps its velocity.
      if (!justGuard) r_.verticalVelocity = std::max(r_.verticalVelocity + 5.0f, hit ? 40.0f : 20.0f);
      r_.actionFlags |= 0x4;
    }
    // Every hit with vertical knock-back rises except a downward one on the floor, and from then
    // on it counts as airborne.
    if (hit && v != 0 && !(v < 0 && !InAir())) {
      Put({s_.attackerLaunch != 0 ? kRiseCapped : kRise, static_cast<std::int16_t>(v), 1});
      r_.actionFlags |= 0x4;
    }
    if (s_.stunQueued != 0) Put({kStunStep});

    int d;
    if (guardBreak) {
      d = 5;
      n = 60;
    } else {
      // Truncated, so 25 becomes 37.
      if (s_.recovery2 > 0) n = static_cast<int>(static_cast<float>(n) * 1.5f);
      if (h != 0) {
        d = h;
      } else {
        d = (s_.result == kOutcomeGuard || spiritGuard) && s_.y > 0.0f ? 34 : 24;
      }
      // A stun pushes further by 12 on the first count and by 24 after, in the sign's direction.
      // For example, d=24 with stunCounter 1 becomes 36, and d=95 with h=95 on a later count gives
      // 119, held to 100.
      if (s_.stunCounter > 0 && s_.attackerLaunch != 0) {
        const int more = s_.stunCounter == 1 ? 12 : 24;
        if (d > 10) {
          d = Held(d + more, h);
        } else if (d < -10) {
          d = Held(d - more, h);
        } else {
          d = Held(d, h);
        }
      }
      if (spiritGuard) d = Held(d + 15, h);
    }
    // Uses s_.y, not InAir: the step runs over 1 step when above the floor, otherwise over n.
    if (h != 1 && !justGuard) Put({kStep, s_.direction, d, s_.y > 0.0f ? 1 : n});

    r_.setRecovery1 = 1;
    r_.recovery1 = v < 0 ? level + 4 : n - 1;

    if (justGuard) {
      // The three waits are 3, n-k-4 and k steps, n-1 in all. For example, n=11 gives k=3 and
      // waits of 3, 4 and 3.
      const int k = n < 10 ? 1 : static_cast<int>(n * 0.3);
      const bool air = InAir();
      Put({kSetCancel, 1, kMark, 3});
      if (air) Put({kGoToOnLanding, 1});
      Put({kRepeat, kSetCancel, 0, kMark, n - k - 4});
      if (air) Put({kGoToOnLanding, 1});
      Put({kRepeat, kClearColour, kAddColour, 1, kSetCancel, 1, kMark, k});
      if (air) Put({kGoToOnLanding, 1});
      Put({kRepeat});
    } else {
      Put({kMark, hit && v != 0 ? level + 4 : n - 1, kRepeat});
    }
    if (!((r_.actionFlags & 0x20) != 0 || (hit && s_.y > 0.0f))) Put({kSetEvade, 15});
    if (spiritGuard) Put({kStep, s_.direction, d - 25, 1});
  }

  // Runs after Middle, so InAir and flag 0x4 here include what Middle set.
  void End(bool struck, bool justGuard, int v) {
    int next;
    if (struck) {
      r_.currentAction = 29;
      r_.actionFlags |= 0x10;
      if (std::strcmp(r_.motion, "df") == 0) {
        // Clears flags 0x1 and 0x2 and marks the fighter airborne for the knocked-flat action.
        r_.actionFlags = (r_.actionFlags & ~0x3u) | 0x4u;
        next = 32;
      } else if (s_.y > 0.0f || v != 0 || (r_.actionFlags & 0x4) != 0) {
        next = 31;
      } else {
        Put({kClearColour, kClearStun});
        next = 1;
      }
    } else if (InAir()) {
      r_.currentAction = justGuard ? 28 : 27;
      next = 42;
    } else {
      const bool crouching = (r_.actionFlags & 0x2) != 0;
      next = crouching ? 2 : 1;
      r_.currentAction = justGuard ? 28 : crouching ? 26 : 25;
    }
    Put({kWait, 1, kSetCancel, 0, kGoToNow, next, kEnd});
  }

  const ReactionSituation& s_;
  Reaction r_;
};

}  // namespace

// Each call uses a new Builder, so nothing carries over between reactions.
Reaction BuildReaction(const ReactionSituation& s) { return Builder(s).Run(); }

}  // namespace vq4
