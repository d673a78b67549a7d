#include "virelquand4/battle/character/hurt/guard_choice.h"

#include "common/files/manage_random.h"

namespace vq4 {

namespace {

class Chooser {
 public:
  explicit Chooser(const GuardSituation& s) : s_(s) {
    a_.result = s.result;
    a_.inputWord = s.inputWord;
    a_.actionFlags = s.actionFlags;
  }

  GuardAnswer Run() {
    if (!MayGuardFrom(s_.currentAction)) return a_;
    if (s_.controlType == 0) {
      Player();
    } else if (s_.controlType == 1 && s_.earlierResult == 0 && s_.guard > 0.0f) {
      Computer();
    } else {
      Reconsider();
    }
    return a_;
  }

 private:
  bool Unguardable() const { return IsUnguardable(s_.attackFlags); }
  bool StandAllowed() const { return (s_.attackFlags & kAttackNoStandingGuard) == 0; }
  bool CrouchAllowed() const { return (s_.attackFlags & kAttackNoCrouchingGuard) == 0; }
  bool NoAirGuard() const { return (s_.attackFlags & kAttackNoAirGuard) != 0; }
  // Above the floor by height alone, or by height or the airborne flag.
  bool Raised() const { return s_.y > 0.0f; }
  bool Airborne() const { return s_.y > 0.0f || (s_.actionFlags & 0x4) != 0; }
  bool HoldingDown() const { return (s_.inputWord & 0x2) != 0; }

  void Crouch() {
    a_.inputWord = 2;
    a_.actionFlags = (a_.actionFlags & ~0x1u) | 0x2u;
  }
  void Stand() {
    a_.inputWord &= ~0x2;
    a_.actionFlags = (a_.actionFlags & ~0x2u) | 0x1u;
  }
  // Crouching guard where the attack allows it, then standing guard where
  // that is allowed (so an attack that allows both is guarded standing).
  void EitherWay() {
    if (CrouchAllowed()) Crouch();
    if (StandAllowed()) Stand();
  }
  // The input chooses: standing unless down is held. True when the attack
  // allows the chosen guard (which is then taken).
  bool ByInput() {
    if (!HoldingDown()) {
      if (!StandAllowed()) return false;
      Stand();
      return true;
    }
    if (!CrouchAllowed()) return false;
    Crouch();
    return true;
  }
  // Guard on the floor with the stand setting or the input; the result
  // becomes `result` where the stand setting or the chosen guard allows it.
  void OnTheFloor(int result) {
    if (s_.standSetting != 0) {
      EitherWay();
      a_.result = result;
    } else if (ByInput()) {
      a_.result = result;
    }
  }

  int Draw() {
    ++a_.randomDraws;
    return g_pManageRandom != nullptr ? static_cast<int>(g_pManageRandom->Next()) : 0;
  }

  void Player() {
    const bool notAction7 = s_.currentAction != 7;
    if (notAction7 && ((s_.freshBack != 0) || s_.guardSetting == 3)) {
      if (Unguardable() || Raised()) {
        a_.result = kOutcomeJustGuard;
      } else {
        OnTheFloor(kOutcomeJustGuard);
      }
      return;  // the other guards are not tried
    }
    if (Unguardable() || s_.guard <= 0.0f || ((s_.inputWord & 0x4) == 0 && s_.guardSetting == 0)) return;
    if (notAction7 && (((s_.inputWord & 0x80) != 0 && s_.spirit > 0.0f) || s_.guardSetting == 2)) {
      if (Raised()) {
        a_.result = kOutcomeSpiritGuard;
      } else {
        OnTheFloor(kOutcomeSpiritGuard);
      }
      return;
    }
    if (Airborne()) {
      if (NoAirGuard()) {
        a_.airGuardFailure = 1;
      } else {
        a_.result = kOutcomeGuard;
      }
      return;
    }
    OnTheFloor(kOutcomeGuard);
  }

  void Computer() {
    const int level = s_.computerLevel;
    // 1. Whether it defends at all (always while already guarding).
    if (s_.currentAction < 25 || s_.currentAction > 27) {
      if (Draw() % 100 >= level * 50) return;
    }
    // 2. The guard.
    if (!Unguardable() && !(Raised() && NoAirGuard())) {
      if (!Airborne()) EitherWay();
      a_.result = kOutcomeGuard;
    }
    if (s_.currentAction == 7) return;
    // 3. The spirit guard.
    if (!Unguardable() && s_.spirit > 0.0f) {
      if (Airborne()) {
        if (NoAirGuard()) {
          if (Draw() % 100 < level * 25) {
            a_.result = kOutcomeSpiritGuard;
          } else {
            a_.airGuardFailure = 1;
          }
        }
      } else if (s_.level > 2) {
        if (Draw() % 100 < level * 10) {
          EitherWay();
          a_.result = kOutcomeSpiritGuard;
        }
      }
    }
    // 4. The just guard; the second draw only for a level-2 attack.
    if (Draw() % 100 + 50 >= level * 45) return;
    if (s_.level == 2 && Draw() % 4 != 0) return;
    if (Unguardable()) {
      a_.result = kOutcomeJustGuard;
    } else if (!Airborne()) {
      EitherWay();
      a_.result = kOutcomeJustGuard;
    } else if (!NoAirGuard()) {
      a_.result = kOutcomeJustGuard;
    }
  }

  // Only a guard is looked at again: it does not hold when the gauge is
  // empty, the attack cannot be guarded, or it forbids guarding in the air.
  void Reconsider() {
    if (a_.result != kOutcomeGuard) return;
    if (s_.guard <= 0.0f || Unguardable() || (Airborne() && NoAirGuard())) a_.result = kOutcomeHit;
  }

  const GuardSituation& s_;
  GuardAnswer a_;
};

}  // namespace

bool MayGuardFrom(int a) {
  return (a >= 1 && a <= 4) || a == 7 || a == 9 || (a >= 13 && a <= 16) || (a >= 22 && a <= 28) || a == 36 ||
         (a >= 38 && a <= 42);
}

GuardAnswer ChooseGuard(const GuardSituation& s) { return Chooser(s).Run(); }

}  // namespace vq4
