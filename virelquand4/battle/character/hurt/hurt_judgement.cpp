// Hurt judgement ("喰らい判定", battle step 5): the opponent's active attacks
// against this character's hurt spheres. For each attack that touches, the
// outcome (hit, guard, just guard, spirit guard, guard break, throw), the
// damage and gauge changes, the voice, sound and effects, and the reaction
// script that replaces the running one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/core/crt_rand.h"
#include "virelquand4/battle/attack/manage_attack.h"
#include "virelquand4/battle/character/battle_sounds.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/character/character_links.h"
#include "virelquand4/battle/character/hurt/guard_choice.h"
#include "virelquand4/battle/character/hurt/reaction_script.h"
#include "common/core/hit_levels.h"
#include "virelquand4/engine/draw/manage_camera.h"

namespace vq4 {

namespace {

// Colour arrays for the background effects that Show adds: white for an air guard failure, red and
// orange for counter levels 3 and 2, and a white with a fourth component of 0.75 for every counter
// hit.
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
const float kOrange[4] = {1.0f, 0.5f, 0.0f, 1.0f};
const float kCounterFlash[4] = {1.0f, 1.0f, 1.0f, 0.75f};

// The largest words a throw's victim script may bring: the stream is a ring
// of 500 words and the throw adds seven of its own around them.
constexpr int kMaxVictimWords = CActionStream::kLength - 7;

// Judges one attacker's attacks against one victim for a single step. Run walks the attack list
// and calls Judge for each attack. Judge finds the touched point and picks the outcome through
// ChooseGuard. It then applies the damage, hands off to Show and Shake, and finally replaces the
// running script through Thrown or React. Every effect and sound call goes through Check, so any
// failure is remembered in failed_.
class Judgement {
 public:
  // Holds references to both fighters. JudgeHurt builds it as a temporary for one call, so the
  // fighters only need to outlive that call.
  Judgement(CCharacter& victim, CManageSystem* context, CCharacter& attacker)
      : v_(victim), ctx_(context), att_(attacker) {}

  // E_FAIL right after the attack whose effect, sound, voice or colour failed.
  HRESULT Run() {
    // A null context or a missing attack manager judges nothing and still returns S_OK.
    CManageAttack* attacks = ctx_ ? ctx_->GetAttackManager(att_.playerIndex) : nullptr;
    if (attacks) {
      for (CAttack* a = attacks->GetHead(); a; a = a->next) {
        Judge(*attacks, *a);
        // failed_ is never cleared. The first attack whose calls failed stops the walk, and the
        // remaining attacks go unjudged this step, while everything already applied stays applied.
        if (failed_) return E_FAIL;
      }
    }
    return S_OK;
  }

 private:
  // Only records the failure. The attack being judged still runs to its end, and Run stops only
  // between attacks.
  void Check(HRESULT hr) {
    if (FAILED(hr)) failed_ = true;
  }
  CManageEffect* System() const { return ctx_ ? ctx_->GetSystemEffectManager() : nullptr; }
  CManageEffect* Background() const { return ctx_ ? ctx_->GetBackgroundEffectManager() : nullptr; }
  // centrePoint must be a valid index into points, because it is not checked here.
  const D3DVECTOR* Centre() const { return &v_.points[static_cast<std::size_t>(v_.centrePoint)].world; }
  bool Airborne() const { return v_.position.y > 0.0f || (v_.actionFlags & 0x4) != 0; }

  // The first point the attack reaches, or null.
  CharacterPoint* HitPoint(const CAttack& a) {
    // Clears every point's hit mark first. After Judge, only the point struck this time carries 1,
    // which is set at the end of Judge.
    for (CharacterPoint& p : v_.points) p.hit = 0;
    const DWORD flags = a.params.flags;
    const bool isThrow = (flags & kAttackThrow) != 0;
    // An attack that carries a victim script (a word list) misses while the attacker itself is
    // reeling (action flag 0x10).
    if (a.params.wordList != nullptr && (att_.actionFlags & 0x10) != 0) return nullptr;
    // A throw also misses a victim that is evading, or whose action is 25 to 28, and it misses
    // when the attacker is reeling.
    if (isThrow && (v_.evadeCounter != 0 || (att_.actionFlags & 0x10) != 0 ||
                    (v_.currentAction >= 25 && v_.currentAction <= 28)))
      return nullptr;
    // A height of exactly 0 counts as ground, so the attack needs the ground bit there and the air
    // bit only above it.
    const bool raised = v_.position.y > 0.0f;
    if ((flags & (raised ? kAttackHitsAir : kAttackHitsGround)) == 0) return nullptr;
    if ((flags & kAttackHitsReeling) == 0 && (v_.actionFlags & 0x10) != 0) return nullptr;
    // A throw reaches only the core points 0 to 2 (the loader makes sure they exist).
    const std::size_t count = isThrow ? std::min<std::size_t>(3, v_.points.size()) : v_.points.size();
    for (std::size_t i = 0; i < count; ++i) {
      CharacterPoint& p = v_.points[i];
      if (p.radius == 0.0f) continue;
      // Point kinds 1 and 2 take part only when the stance is 0 or shares their bit. For example,
      // stance 2 skips kind 1 points (2 & 1 is 0) but keeps kind 2 points. All other kinds always
      // take part.
      const bool kindTakesPart =
          v_.stance == 0 || (p.kind != 1 && p.kind != 2) || (v_.stance & p.kind) != 0;
      if (!kindTakesPart) continue;
      const float reach = p.radius + a.params.radius;
      const float dx = p.world.x - a.position.x;
      const float dy = p.world.y - a.position.y;
      const float dz = p.world.z - a.position.z;
      // Compares squared lengths, so no square root is needed, and a bare touch counts. For
      // example, radii 0.5 and 0.3 give a reach of 0.8, and a distance of exactly 0.8 hits. The
      // first point in order wins.
      if (reach * reach >= dx * dx + dy * dy + dz * dz) return &p;
    }
    return nullptr;
  }

  // The guard-gauge damage of a guard: a standing attack (one that follows
  // no point) takes less, a hot body more.
  float GuardDamage(CAttack& a) const {
    // For example, a guardDamage of 1000 from an attack that follows no point becomes 300, and
    // with heat above 4500 it becomes 600.
    float d = a.params.guardDamage;
    if (a.GetValue() == nullptr) d *= 0.3f;
    if (v_.heat > 4500.0f) d *= 2.0f;
    return d;
  }

  // Sets a guard-break timer of 120 steps and lifts the regeneration block. It ends the combo and
  // stun, refills the guard gauge to its full 10000, and takes the attacker's motionSpeed as the
  // slowdown.
  void GuardBreak() {
    v_.stepTimers[CCharacter::kTimerGuardBreak] = 120;
    v_.stepTimers[CCharacter::kTimerRegenerationBlock] = 0;
    v_.comboCount = 0;
    v_.stunCounter = 0;
    v_.comboDamage = 0;
    v_.comboDamage2 = 0;
    v_.slowdown = att_.motionSpeed;
    v_.motionFactor = 1.0f;
    v_.guard = 10000.0f;
    v_.recoveryReady = 0;
  }

  // The chance of a voice, drawn from the runtime's generator only when the
  // level and the vitality allow one.
  void Voice(int level, int taken, int offset) {
    // The order matters for the generator. The draw is taken only at level 1 or more, and only if
    // the vitality exceeds this hit's loss, but it is taken before the cooldown test, so a voice
    // still in cooldown uses up a draw. The chance is level × 5 + 25 percent; for example, level 3
    // gives 40 percent.
    if (level < 1 || v_.vitality <= taken) return;
    if (vq::Rand() % 100 >= level * 5 + 25) return;
    if (v_.voiceCooldown != 0) return;
    // The offset is a battle_voice constant. For a plain guard, Judge passes the level itself as
    // the offset.
    const int number = v_.descriptor.character * battle_voice::kPerCharacter + offset;
    Check(PlayVoice(ctx_, number));
    // The cooldown becomes the length of the voice, and the voice can play again only once the
    // cooldown is back to 0.
    v_.voiceCooldown = VoiceLength(ctx_, number);
  }

  // The share of remaining vitality picks one of four multipliers. For example, 500 of 1000 is 0.5
  // and picks entry 1, and exactly 0.6 also falls to entry 1. maxVitality must not be 0. An
  // attacker with fullDamage set bypasses this and gets 1.
  float DamageMultiplier() const {
    if (att_.fullDamage != 0) return 1.0f;
    const float share = static_cast<float>(v_.vitality) / static_cast<float>(v_.maxVitality);
    if (share > 0.6f) return v_.damageMultipliers[0];
    if (share > 0.3f) return v_.damageMultipliers[1];
    if (share > 0.1f) return v_.damageMultipliers[2];
    return v_.damageMultipliers[3];
  }

  // The chip path passes false, so a guarded chip updates the current combo stats but never the
  // best ones.
  void FollowCombo(bool best) {
    v_.stats.comboCount = v_.comboCount;
    v_.stats.comboDamage = v_.comboDamage;
    if (!best) return;
    v_.stats.bestComboCount = std::max(v_.stats.bestComboCount, v_.comboCount);
    v_.stats.bestComboDamage = std::max(v_.stats.bestComboDamage, v_.comboDamage);
  }

  void Judge(CManageAttack& attacks, CAttack& a) {
    const AttackParams& p = a.params;
    // Skips attacks that are inactive, already marked this step, waiting to hit again, or have no
    // flags.
    if (!a.active || a.hitMark != 0 || a.reHitWait >= 1 || p.flags == 0) return;
    // A victim with stance 0 can be touched only by attacks marked to hit stanceless bodies.
    if (v_.stance == 0 && (p.flags & kAttackHitsStanceless) == 0) return;
    CharacterPoint* point = HitPoint(a);
    if (point == nullptr) return;

    const int key = a.key;
    const bool isThrow = (p.flags & kAttackThrow) != 0;
    const int level = std::clamp(p.level, 0, 5);
    // A later attack in the same step starts from the outcome of the earlier one, so a second blow
    // inherits, for example, a guard.
    int result = v_.stepResult != 0 ? v_.stepResult : kOutcomeHit;
    v_.gravityFlag = 1;
    // A throw links the two fighters: the victim's [1] holds the attacker's index, and the
    // attacker's [0] holds the victim's. Any other attack clears both links.
    if (isThrow) {
      v_.actionFlags |= 0x20;
      v_.throwLink[1] = att_.playerIndex;
      att_.throwLink[0] = v_.playerIndex;
    } else {
      v_.actionFlags &= ~0x20u;
      v_.throwLink[1] = -1;
      att_.throwLink[0] = -1;
    }

    // A guard posture of the script takes what it can.
    if (!isThrow && (v_.stance & 0x4) != 0 && !IsUnguardable(p.flags) && level <= 3) {
      result = kOutcomeGuard;
      // The integer argument is the guard gauge divided by 100; for example, 6500 gives 65.
      Check(AddEffectTo(System(), -1, 147, Centre(), &v_.rotation, static_cast<int>(v_.guard * 0.01f),
                        static_cast<float>(level)));
      Check(PlaySoundEffect(ctx_, battle_sound::kGuard));
      attacks.OnHit(key, kOutcomeGuard);
      v_.updateEnabled = 0;
      v_.pauseCounter = level * 2 + 10;
      v_.guard -= GuardDamage(a) * 2.0f;
      if (v_.guard > 0.0f) return;
      GuardBreak();
      result = kOutcomeGuardBreak;
    }

    GuardSituation s;
    s.controlType = v_.controlType;
    s.currentAction = v_.currentAction;
    s.y = v_.position.y;
    s.actionFlags = v_.actionFlags;
    s.attackFlags = p.flags;
    s.level = level;
    s.guard = v_.guard;
    s.spirit = v_.spirit;
    s.inputWord = v_.inputWord;
    // Reads previousInputWord, which JudgeHurt stores at the end of the previous step.
    s.freshBack = v_.inputs.IsShortHold(0x04, 0x80, 7) != 0 && (v_.previousInputWord & 0x4) != 0;
    s.guardSetting = v_.guardSetting;
    s.standSetting = v_.standSetting;
    s.computerLevel = v_.computerLevel;
    s.earlierResult = v_.stepResult;
    s.result = result;
    // ChooseGuard's posture rewrites inputWord and actionFlags. Both are written back before the
    // damage code below reads actionFlags.
    const GuardAnswer answer = ChooseGuard(s);
    result = answer.result;
    v_.inputWord = answer.inputWord;
    v_.actionFlags = answer.actionFlags;
    const bool airGuardFailure = answer.airGuardFailure != 0;

    // Taken before any loss, so the multiplier reflects the vitality from before this hit.
    const float m = DamageMultiplier();
    // started picks the branch below, while result can still change after it: a chip kill turns it
    // into a hit, and an empty gauge turns it into a guard break.
    const int started = result;
    int taken = 0;
    bool staggered = false;
    bool stunQueued = false;
    bool armour = false;
    int counter = 0;  // the counter level of this hit, 0 for none

    if (started == kOutcomeHit) {
      float damage = static_cast<float>(p.damage);
      // comboCount grows only on hits that have both a level and damage.
      if ((v_.actionFlags & 0x10) != 0) {
        // Already reeling: the combo goes on.
        if (level >= 1 && p.damage >= 1) ++v_.comboCount;
        v_.followUpMark[0] = v_.recoveryReady;
        v_.followUpMark[1] = att_.fullDamage;
      } else {
        // A fresh combo starts at 1, or at 0 for a level 0 or damageless hit, and resets all combo
        // totals.
        v_.comboCount = (level == 0 || p.damage == 0) ? 0 : 1;
        v_.recoveryReady = 0;
        v_.followUpMark[0] = v_.followUpMark[1] = 0;
        v_.comboDamage = 0;
        v_.comboDamage2 = 0;
        v_.slowdown = att_.motionSpeed;
        v_.motionFactor = 1.0f;
        // An air guard failure never counts as a counter. It sets a 120-step timer, sets recovery2
        // to 90, and multiplies the slowdown by 1.3.
        if (airGuardFailure) {
          v_.stepTimers[CCharacter::kTimerAirGuardFailure] = 120;
          v_.recovery2 = 90;
          v_.slowdown *= 1.3f;
        } else {
          if (p.counterValue != 0 && v_.counterSetting == 0) {
            // The counter level comes from c. For example, a counterValue of 4 with a chain of 2
            // gives 6, which is level 2, and with power-up mode it gives 8, which is level 3. A c
            // of exactly 5 gives level 1, and anything below 5 gives none.
            const int c = p.counterValue + v_.chain + (att_.powerUpMode != 0 ? 2 : 0);
            counter = c >= 8 ? 3 : c >= 6 ? 2 : c == 5 ? 1 : 0;
          }
          // A training counterSetting overrides the computed level, and the result is kept inside
          // the juggle tables.
          if (v_.counterSetting != 0) counter = v_.counterSetting;
          counter = std::clamp(counter, 0, vq::kJuggleLevelCount - 1);
          // A counter counts only after a chain, or when training forces it, and only outside a
          // throw (0x20) with positive damage. It then multiplies the damage by 1.25. Otherwise
          // counter is reset to 0, so Show and Shake see no counter.
          if (counter > 0 && (v_.chain != 0 || v_.counterSetting != 0) && (v_.actionFlags & 0x20) == 0 &&
              damage > 0.0f) {
            v_.recovery2 = vq::kJuggleRecovery[counter];
            v_.counterLevel = counter;
            damage *= 1.25f;
            v_.stepTimers[CCharacter::kTimerCounterHit] = 120;
          } else {
            counter = 0;
          }
        }
      }
      v_.slowdown *= att_.attackSlowdown;
      v_.stepTimers[CCharacter::kTimerRegenerationBlock] = 120;
      // What this hit was dealt with, for the status display and the
      // attacker's gauge gain.
      v_.slowdownCopy = v_.slowdown;
      v_.motionFactorCopy = v_.motionFactor;
      // For example, a damage of 100 on a counter becomes 125. With a damageMultiplier of 1 and a
      // slowdown of 0.8, dealt is 100; a multiplier m of 0.9 then makes taken 90. The combo's
      // first total and damageTaken get dealt, while the second total and vitality get taken.
      const int dealt = static_cast<int>(damage * v_.damageMultiplier * v_.slowdown);
      v_.comboDamage += dealt;
      taken = static_cast<int>(static_cast<float>(dealt) * m);
      v_.comboDamage2 += taken;
      v_.damageTaken += dealt;
      FollowCombo(true);
      // The extra first-hit slowdown applies only to the first hit of a combo.
      const float first = (p.firstHitSlowDown > 0.0f && v_.comboCount == 1) ? p.firstHitSlowDown : 0.0f;
      v_.AddSlowdown((-p.slowDown - first) * v_.slowdown, 2.0f);
      v_.AddMotionFactor(vq::kComboGaugeDrop[level] * v_.motionFactor);
      v_.vitality = std::max(0, v_.vitality - taken);

      // Armour: stance 0x20 absorbs levels below 5, 0x8 below 4, and 0x10 levels 0 and 1. An
      // armoured hit still deals its damage but leaves hitState and stun alone.
      armour = ((v_.stance & 0x20) != 0 && level < 5) || ((v_.stance & 0x8) != 0 && level < 4) ||
               ((v_.stance & 0x10) != 0 && level <= 1);
      if (!armour) {
        staggered = true;
        // Bit 0x10 collapses the hit state to 3, and a hit that empties vitality forces the low
        // two bits on.
        int hs = (p.hitState & 0x10) != 0 ? 3 : p.hitState;
        if (v_.vitality == 0) hs |= 0x3;
        v_.hitState = hs;
        // A stun is queued for hit-state bits 0x24, or for state 3 while the victim still has
        // vitality. It also costs more slowdown and motion factor.
        if ((hs & 0x24) != 0 || (hs == 3 && v_.vitality > 0)) {
          stunQueued = true;
          v_.AddSlowdown(-0.25f, 2.0f);
          v_.AddMotionFactor(-0.4f);
        }
        if ((hs & 0x8) != 0) {
          v_.stunCounter = 4;
          v_.hitState = 3;
          v_.stance = 0;
        }
      }
      // The victim gains power only when the attacker is not in power-up mode.
      if (att_.powerUpMode == 0) v_.AddPower(vq::kHitPowerGain[level]);
      Voice(level, taken, battle_voice::kHitBase + level);
      if (v_.heat > 2500.0f) v_.AddHeat(p.gaugeValue * -2.0f);
    } else if (started == kOutcomeGuard || started == kOutcomeSpiritGuard) {
      if (started == kOutcomeGuard && p.chipDamage > 0) {
        float chip = static_cast<float>(p.chipDamage);
        if (att_.descriptor.variant == 0) chip *= 1.2f;
        // For example, a chipDamage of 10 from variant 0 becomes 12. A guard of 6000 gives a
        // factor of 1.5 − 0.3 = 1.2, so 14.4, which truncates to 14. A full guard gives a factor
        // of 1, and an empty one gives 1.5.
        const int chipDealt = static_cast<int>((1.5f - v_.guard * 0.00005f) * chip);
        v_.comboDamage = chipDealt;
        const float scaled = static_cast<float>(chipDealt) * m;
        // A guard does not kill a fighter whose guard gauge is above half.
        if (static_cast<float>(v_.vitality) >= scaled || v_.guard <= 5000.0f) {
          taken = static_cast<int>(scaled);
        } else {
          taken = std::max(0, v_.vitality - 1);
        }
        v_.comboDamage2 = taken;
        v_.vitality -= taken;
        if (v_.vitality < 1) {
          v_.vitality = 0;
          result = kOutcomeHit;
          v_.hitState |= 0x3;
        }
        v_.comboCount = 1;
        FollowCombo(false);
        v_.stepTimers[CCharacter::kTimerRegenerationBlock] = 120;
        Check(PlaySoundEffect(ctx_, battle_sound::kChipGuard));
      }
      // A spirit guard costs no guard gauge but costs 560 spirit. An attack with hit-state bit
      // 0x10 against action flag 0x2 costs 7000.
      float loss = started == kOutcomeSpiritGuard ? 0.0f : GuardDamage(a);
      if ((p.hitState & 0x10) != 0 && (v_.actionFlags & 0x2) != 0) loss = 7000.0f;
      v_.guard -= loss;
      v_.motionFactor = 1.0f;
      v_.motionFactorCopy = 1.0f;
      if (started == kOutcomeSpiritGuard) v_.AddSpirit(-560.0f);
      // A chip kill leaves vitality at 0, so it never becomes a guard break even if the gauge is
      // empty.
      if (v_.guard > 0.0f || v_.vitality <= 0) {
        Voice(level, taken, started == kOutcomeSpiritGuard ? battle_voice::kSpiritGuard : level);
      } else {
        GuardBreak();
        result = kOutcomeGuardBreak;
      }
    } else if (started == kOutcomeJustGuard) {
      Voice(level, taken, battle_voice::kJustGuard);
    }

    // Show gets the final result, so a chip kill shows as a hit. The camera shakes only for hits
    // that staggered, never for armoured ones.
    Show(a, *point, result, level, counter, airGuardFailure);
    if (result == kOutcomeHit && staggered) Shake(p, counter);

    // The reaction.
    const D3DXVECTOR3 toAttacker = att_.position - v_.position;
    // Converts radians to degrees. The knock-back angle is then taken relative to the direction of
    // the attacker and the victim's facing.
    const float bearing = static_cast<float>(std::atan2(toAttacker.z, toAttacker.x) * 57.29577951308238);
    const float direction = p.knockBackAngle - (bearing + v_.rotation.y + 90.0f);
    // Runs for every touch, including the armour and throw cases.
    v_.chain = 0;
    v_.followed = nullptr;
    v_.followTimer = 0;
    v_.heavyLanding = 0;
    v_.attackSlowdown = 1.0f;
    v_.updateEnabled = 1;

    // Only a hit runs the victim script; a guarded throw attack goes through React instead.
    const bool throwReaction = result == kOutcomeHit && p.wordList != nullptr;
    if (throwReaction) {
      Thrown(*p.wordList, p.stance);
    } else {
      v_.throwLink[0] = v_.throwLink[1] = -1;
      // When the armour holds, Judge returns before React. The point mark, the stance change and
      // the radius clearing are all skipped, while the attack is still marked as a hit with a
      // pause of level × 2 + 10.
      if (result == kOutcomeHit && armour && (v_.actionFlags & 0x20) == 0 && v_.vitality > 0) {
        // The armour holds: the body keeps its action.
        attacks.OnHit(key, kOutcomeHit);
        Check(v_.RefreshColour(4));
        v_.prePauseDelay = 0;
        v_.pauseCounter = level * 2 + 10;
        if (v_.stepResult == 0) v_.stepResult = result;
        return;
      }
      // A guard outcome at 0 vitality is treated as a hit, so the reaction is a hit reaction.
      if ((result == kOutcomeGuardBreak || result == kOutcomeGuard) && v_.vitality <= 0) result = kOutcomeHit;
      React(p, *point, result, level, static_cast<int>(direction), stunQueued);
    }

    point->hit = 1;
    // After connecting, any nonzero stance becomes 3.
    if (v_.stance != 0) v_.stance = 3;
    attacks.OnHit(key, result);
    // Once a throw connects, both fighters' attack radii are cleared, so nothing else connects.
    if (isThrow || throwReaction) {
      attacks.ClearRadii();
      if (CManageAttack* own = ctx_ ? ctx_->GetAttackManager(v_.playerIndex) : nullptr) own->ClearRadii();
    }
    if (v_.lightCounter > 999) v_.lightCounter = 999;
    // stepResult keeps the first outcome of the step, which later attacks start from.
    if (v_.stepResult == 0) v_.stepResult = result;
  }

  void Show(CAttack& a, const CharacterPoint& point, int result, int level, int counter, bool airGuardFailure) {
    const AttackParams& p = a.params;
    const float size = static_cast<float>(level);
    // The sparks land around the point, scattered by the runtime's generator.
    const float jx = static_cast<float>(vq::Rand() % 20 - 10) * 0.1f;
    const float jy = static_cast<float>(vq::Rand() % 20 - 10) * 0.1f;
    const float jz = static_cast<float>(vq::Rand() % 20 - 10) * 0.1f;
    v_.impactPoint = point.world + D3DXVECTOR3(jx, jy, jz);
    const D3DVECTOR* impact = &v_.impactPoint;
    const D3DVECTOR* turn = &v_.rotation;
    CManageEffect* system = System();
    DWORD colour = 0;
    int endSound = battle_sound::kGuard;

    if (result == kOutcomeHit) {
      // Clears the low four colour bits. The attack's colour bits are added only when the victim
      // is not in the script's guard posture.
      colour = v_.colourState & ~0xFu;
      if ((v_.stance & 0x4) == 0) {
        colour |= static_cast<DWORD>(p.colourBits);
        if ((p.effectFlags & 0x10) != 0) colour |= 0x20;
        if ((p.effectFlags & 0x80) != 0) colour |= 0x10;
      }
      if ((p.effectFlags & 0x8) != 0) {
        // Each level gives a one-in-three chance of a blood effect (175 to 177), so a level 0 hit
        // never bleeds.
        for (int i = 0; i < level; ++i) {
          if (vq::Rand() % 3 != 0) continue;
          const int blood = 175 + vq::Rand() % 3;
          Check(AddEffectTo(system, -1, blood, impact, turn, 0, size * 5.0f, nullptr, nullptr, v_.screenSide));
        }
      }
      if (p.hitEffect != 0 && level >= 3 && v_.position.y <= 0.0f)
        Check(AddEffectTo(system, -1, 181, &v_.position, turn, 20, -size * 2.5f));
      Check(AddEffectTo(system, -1, p.hitEffect, impact, turn, 0, 0.0f, nullptr, nullptr, v_.screenSide));
      if (airGuardFailure) Check(AddEffectTo(Background(), -1, 506, nullptr, nullptr, 20, 0.0f, kWhite));
      if (counter > 0) {
        // Counter level 3, or a training setting of 3, flashes red with 30; level 2 flashes orange
        // with 20. Level 1 gets only the common flash, effect and sound.
        if (counter == 3 || v_.counterSetting == 3) {
          Check(AddEffectTo(Background(), -1, 505, nullptr, nullptr, 30, 0.0f, kRed));
        } else if (counter == 2) {
          Check(AddEffectTo(Background(), -1, 505, nullptr, nullptr, 20, 0.0f, kOrange));
        }
        Check(AddEffectTo(Background(), -1, 503, nullptr, nullptr, 10, 0.0f, kCounterFlash));
        Check(AddEffectTo(system, -1, 138, nullptr, nullptr, 0, 0.0f));
        Check(PlaySoundEffect(ctx_, battle_sound::kCounterHit));
      }
      // The attack's hit sound replaces the default, and it is played with the colour at the end.
      endSound = p.hitSound;
    } else {
      switch (result) {
        case kOutcomeGuardBreak:
          Check(AddEffectTo(system, -1, 129, Centre(), turn, 0, size));
          colour = 0;
          endSound = battle_sound::kGuardBreak;
          break;
        case kOutcomeJustGuard:
          Check(AddEffectTo(system, -1, 148, Centre(), turn, 0, size));
          Check(PlaySoundEffect(ctx_, battle_sound::kJustGuard));
          colour = 0x8;
          break;
        case kOutcomeSpiritGuard:
          Check(AddEffectTo(system, -1, 149, Centre(), turn, 0, size));
          Check(PlaySoundEffect(ctx_, battle_sound::kSpiritGuard));
          colour = v_.colourState & ~0xFu;
          break;
        default:  // a guard
          Check(AddEffectTo(system, -1, 147, Centre(), turn, static_cast<int>(v_.guard * 0.01f), size));
          colour = 0x1;
          break;
      }
      // A guard break skips the sparks chosen by the effect flags.
      if (result != kOutcomeGuardBreak) {
        DWORD flags = p.effectFlags;
        if ((flags & 0x8) != 0) Check(AddEffectTo(system, -1, 172, impact, turn, 0, size));
        if ((flags & 0x10) != 0) Check(AddEffectTo(system, -1, 179, impact, turn, 0, size));
        if ((flags & 0x2) != 0) {
          // Flag 0x2 gives 2 × level + 1 effects and a sound picked by level / 2 (level 5 adds 2)
          // when the victim's header bit 0x2 is set. Otherwise it falls back to the 0x4 effect.
          if ((v_.headerWord7 & 0x2) != 0) {
            for (int i = 0; i < 2 * level + 1; ++i)
              Check(AddEffectTo(system, -1, 170, impact, turn, 10 + vq::Rand() % 10, 1.0f));
            endSound = battle_sound::kFallingHitBase + level / 2;
          } else {
            flags |= 0x4;
          }
        }
        if ((flags & 0x4) != 0) Check(AddEffectTo(system, -1, 171, impact, turn, 0, size));
      }
    }
    // These two calls run even after an earlier failure, because Check only records it.
    Check(v_.RefreshColour(colour));
    Check(PlaySoundEffect(ctx_, endSound));
  }

  // The battle camera shakes with a hit that staggers, and stops following
  // the victim.
  void Shake(const AttackParams& p, int counter) {
    // The follow flag is cleared even when there is no camera 0.
    CManageCamera* battle = ctx_ ? ctx_->GetCamera(0) : nullptr;
    if (v_.cameraFollow != 0) {
      v_.cameraFollow = 0;
      if (battle) battle->followFlag = 0;
    }
    if (!battle) return;
    battle->shakeAmplitude = static_cast<float>(p.screenShake);
    // For example, a screenShake of 3 gives an amplitude of 3.0 for 300 steps. A counter level 3
    // also pushes with a strength of 20 for 400 steps.
    battle->shakeSteps = static_cast<unsigned>(p.screenShake * 100);
    if (counter == 3) {
      battle->pushStrength = 20.0f;
      battle->pushTime = 0;
      battle->pushSteps = 400;
    }
  }

  // The victim of a throw runs the attacker's script for it.
  void Thrown(const AttackWordList& list, int attackerStance) {
    v_.ResetAction();
    DeleteEffectsByKey(v_.GetTrailEffects(), v_.trailKey);
    // The first word gives the count, which is cut to the words that follow it and to
    // kMaxVictimWords. For example, {5, a, b, c} copies 3, so the write is 2 + 3 + 5 = 10 words.
    // An empty list writes 7.
    int n = list.empty() ? 0 : std::max<int>(0, list[0]);
    n = std::min({n, static_cast<int>(list.size()) - 1, kMaxVictimWords});
    std::vector<WORD> words = {100, 23};
    for (int i = 1; i <= n; ++i) words.push_back(static_cast<WORD>(list[static_cast<std::size_t>(i)]));
    const WORD tail[] = {100, 23, 2, 1, 9999};
    words.insert(words.end(), std::begin(tail), std::end(tail));
    v_.stream.Write(words.data(), static_cast<int>(words.size()));
    v_.velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    v_.acceleration = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    // Leaves the victim in action 29 with stance and hit state 3. The attacker's stance changes
    // only when the throw gives one other than −1.
    v_.actionFlags = 0x30;
    v_.pauseCounter = 0;
    v_.evadeCounter = 0;
    v_.prePauseDelay = 0;
    v_.stance = 3;
    v_.currentAction = 29;
    v_.hitState = 3;
    if (attackerStance != -1) att_.stance = attackerStance;
    // Weapons whose base alpha is exactly 1 get +0.2, and all others get −0.2.
    for (CharacterWeapon& w : v_.weapons) w.alphaSpeed = w.baseAlpha == 1.0f ? 0.2f : -0.2f;
    v_.throwLink[0] = -1;
    v_.throwLink[1] = att_.playerIndex;
  }

  void React(const AttackParams& p, const CharacterPoint& point, int result, int level, int direction,
             bool stunQueued) {
    v_.ResetAction();
    DeleteEffectsByKey(v_.GetTrailEffects(), v_.trailKey);

    // Built after the damage, so the vitality, stun and recovery2 values include this hit.
    ReactionSituation s;
    s.result = result;
    s.level = level;
    s.y = v_.position.y;
    s.actionFlags = v_.actionFlags;
    s.verticalVelocity = v_.velocity.y;
    s.knockBackX = p.knockBackX;
    s.knockBackY = p.knockBackY;
    s.direction = direction;
    s.hitStopDelay = p.hitStopDelay;
    s.vitality = v_.vitality;
    s.stunCounter = v_.stunCounter;
    s.stunQueued = stunQueued ? 1 : 0;
    s.recovery2 = v_.recovery2;
    s.attackerLaunch = att_.launch;
    s.hitPointKind = point.kind;
    for (const CharacterWeapon& w : v_.weapons) s.weaponBaseAlphas.push_back(w.baseAlpha);
    s.fallMotion = v_.FindMotion("fall_b");
    s.flowMotion = v_.FindMotion("flow_u");
    const Reaction r = BuildReaction(s);

    // The reaction starts from the pose of motion 13 (the loader makes sure it exists).
    v_.SetMotion(v_.motions[CCharacter::kReactionMotion].name.c_str(), 0, 0);
    v_.SetMotion(r.motion, 5, 0);
    v_.currentMotion = v_.FindMotion(r.motion);
    // point101 must be a valid index into points.
    if (r.landingDust != 0)
      Check(AddEffectTo(Background(), -1, 184, &v_.points[static_cast<std::size_t>(v_.point101)].world, nullptr, 180,
                        4.0f));
    if (r.heavyLanding != 0) v_.heavyLanding = 1;
    // Pause, cancel and recovery1 change only when the reaction asks. The action flags, vertical
    // speed and action are always overwritten.
    if (r.setPause != 0) {
      v_.prePauseDelay = r.prePauseDelay;
      v_.pauseCounter = r.pauseCounter;
    }
    if (r.setCancel != 0) v_.cancelState = r.cancelState;
    if (r.setRecovery1 != 0) v_.recovery1 = r.recovery1;
    v_.actionFlags = r.actionFlags;
    v_.velocity.y = r.verticalVelocity;
    v_.currentAction = r.currentAction;
    std::vector<WORD> words(r.words.begin(), r.words.end());
    v_.stream.Write(words.data(), static_cast<int>(words.size()));
  }

  CCharacter& v_;
  CManageSystem* ctx_;
  CCharacter& att_;
  bool failed_ = false;
};

}  // namespace

// With no opponent, nothing is judged, but the guard still recovers and the input is still stored.
HRESULT CCharacter::JudgeHurt(CManageSystem* ctx, CCharacter* opponent) {
  if (opponent != nullptr && FAILED(Judgement(*this, ctx, *opponent).Run())) return E_FAIL;
  // Between hits the guard gauge recovers, slower while the body is hot.
  if (pauseCounter == 0 && (currentAction < 22 || currentAction > 27))
    guard = std::min(guard + (heat > 4500.0f ? 3.75f : 15.0f), 10000.0f);
  // Stores the input word as ChooseGuard may have rewritten it, for the next step's fresh-back
  // test.
  previousInputWord = inputWord;
  return S_OK;
}

}  // namespace vq4
