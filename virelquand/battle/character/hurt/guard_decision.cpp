// The guard decision: the player's rules by input and practice settings,
// the computer's by its level and the random table, and what neither may
// keep.
#include "virelquand/battle/character/hurt/guard_decision.h"

#include "common/files/manage_random.h"
#include "virelquand/battle/character/hurt/reaction_script.h"

namespace vq3 {

namespace {

constexpr int kParryOnlyKind = 10;    // no guard, only a parry
constexpr int kNoParryKind = 14;      // neither parry nor gauge guard
constexpr int kLowKind = 2;           // a crouching guard fails
constexpr int kOverheadKind = 3;      // a standing guard fails
constexpr int kAirBreakerKind = 7;    // with 3: no guard in the air
constexpr int kNoGaugeGuardAction = 56;

class Decision {
 public:
  explicit Decision(const GuardSituation& s) : s_(s) {
    a_.state = s.state;
    a_.lastInput = s.lastInput;
  }

  GuardAnswer Run() {
    if (!IsGuardableAction(s_.action)) return a_;
    if (s_.controlMode == 0) {
      Player();
    } else if (s_.controlMode == 1 && s_.forcedState == 0) {
      if (s_.guardValue > 0) Computer();
    } else {
      Refuse();
    }
    return a_;
  }

 private:
  bool AirBreaker() const { return s_.kind == kOverheadKind || s_.kind == kAirBreakerKind; }
  bool GuardAll() const { return s_.guardAll != 0 && s_.guardMode >= 1; }

  // The height rule on the ground: standing guards all but overheads,
  // crouching all but lows.
  bool HeightAllows() {
    if (s_.guardAll != 0 && s_.kind == kOverheadKind) a_.lastInput = 0x2;
    if (GuardAll()) return true;
    const bool crouching = (s_.attributes & kAttrCrouching) != 0 || (a_.lastInput & 0x2) != 0;
    return crouching ? s_.kind != kLowKind : s_.kind != kOverheadKind;
  }

  int Roll() {
    ++a_.draws;
    return g_pManageRandom != nullptr ? g_pManageRandom->Next() & 0xFFFF : 0;
  }

  void Player() {
    const bool parryTried = s_.action != kNoGaugeGuardAction && s_.kind != kNoParryKind &&
                            ((s_.shortHold != 0 && (s_.previousInput & 0x4) != 0) || s_.guardMode == 3);
    if (parryTried) {
      if (s_.kind == kParryOnlyKind || s_.airborne || GuardAll() || HeightAllows()) a_.state = kHurtParry;
      return;
    }
    if (s_.kind == kParryOnlyKind || s_.guardValue <= 0) return;
    if ((s_.lastInput & 0x4) == 0 && s_.guardMode <= 0) return;
    const bool gauge = s_.action != kNoGaugeGuardAction && s_.kind != kNoParryKind &&
                       (((s_.lastInput & 0x80) != 0 && s_.gaugeB > 0) || s_.guardMode == 2);
    if (gauge) {
      if (s_.airborne || HeightAllows()) a_.state = kHurtGaugeGuard;
    } else if (s_.airborne) {
      if (AirBreaker()) {
        a_.state = kHurtHit;
        a_.counter = 1;
      } else {
        a_.state = kHurtGuard;
      }
    } else if (HeightAllows()) {
      a_.state = kHurtGuard;
    }
  }

  void Computer() {
    const int level = s_.computerLevel;
    const bool guards = (s_.action >= 17 && s_.action <= 19) || Roll() % 100 < level * 50;
    if (!guards) return;
    if (!(s_.kind == kParryOnlyKind || (s_.airborne && AirBreaker()))) a_.state = kHurtGuard;
    if (s_.action != kNoGaugeGuardAction && s_.kind != kParryOnlyKind && s_.kind != kNoParryKind && s_.gaugeB > 0) {
      if (!s_.airborne) {
        if (s_.level > 2 && Roll() % 100 < level * 10) a_.state = kHurtGaugeGuard;
      } else if (AirBreaker()) {
        if (Roll() % 100 < level * 25)
          a_.state = kHurtGaugeGuard;
        else
          a_.counter = 1;
      }
    }
    if (s_.action != kNoGaugeGuardAction && s_.kind != kNoParryKind) {
      const bool parry = Roll() % 100 + 50 < level * 45 && (s_.level != 2 || (Roll() & 3) == 0);
      if (parry) {
        if (s_.kind == kParryOnlyKind)
          a_.state = kHurtParry;
        else if (s_.airborne)
          a_.state = AirBreaker() ? a_.state : kHurtParry;
        else if (HeightAllows())
          a_.state = kHurtParry;
      }
    }
  }

  // Script control, or the computer after an earlier attack this frame: a
  // guard it could not have made is a hit.
  void Refuse() {
    if (a_.state == kHurtGuard && (s_.guardValue <= 0 || s_.kind == kParryOnlyKind || (s_.airborne && AirBreaker())))
      a_.state = kHurtHit;
  }

  const GuardSituation& s_;
  GuardAnswer a_;
};

}  // namespace

bool IsGuardableAction(int action) {
  return (action >= 1 && action <= 4) || (action >= 9 && action <= 20) || action == 24 || action == 25 ||
         action == 28 || (action >= 43 && action <= 45) || action == 56;
}

GuardAnswer DecideGuard(const GuardSituation& s) { return Decision(s).Run(); }

}  // namespace vq3
