// Hurt judgement ("喰らい判定"): the opponent's active attacks against this
// fighter's hurt ranges. For each attack that touches, how it is taken (hit,
// guard, parry, gauge guard, guard break, armour, throw), the damage, guard
// wear and gauges, the voice, effects, sounds and camera, the attack told
// its outcome, and the reaction script that replaces the running one.
#include <cmath>
#include <cstdint>

#include "platform/core/crt_rand.h"
#include "virelquand/battle/attack/core/manage_attack.h"
#include "virelquand/battle/character/action_ops.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/character/hurt/guard_decision.h"
#include "virelquand/battle/character/hurt/hurt_tables.h"
#include "virelquand/battle/character/hurt/reaction_script.h"
#include "virelquand/battle/system/battle_sounds.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/manage_camera.h"

namespace vq3 {

namespace {

// Used in Judge to bring the std::atan2 bearing into degrees before it is combined with the
// attack's knock angle and the body's rotation.
constexpr float kDegrees = 57.2957795f;  // 180 / pi
// Every effect this judgement adds carries this key instead of an attack's key.
constexpr int kNoKey = 99999;            // the step of effects that belong to no attack
// Thrown writes 2 words before the copied list and 7 after it, 9 in all, so the list keeps at most
// kReactionWordLimit less these.
constexpr int kThrowFixedWords = 9;      // the words of a throw's script around its list

// Colours as red, green, blue and alpha from 0 to 1, handed to the effect managers and to
// SetColor; kFlash is white at three-quarter alpha.
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
const float kYellow[4] = {1.0f, 1.0f, 0.0f, 1.0f};
const float kSkyBlue[4] = {0.0f, 0.5f, 1.0f, 1.0f};
const float kOrange[4] = {1.0f, 0.5f, 0.0f, 1.0f};
const float kFlash[4] = {1.0f, 1.0f, 1.0f, 0.75f};

// A linear scan of the list; an empty list gives false.
bool IsAnyOf(int kind, std::initializer_list<int> kinds) {
  for (int k : kinds)
    if (kind == k) return true;
  return false;
}

// One object per JudgeHurt call: failed_ and juggleLevel_ last across every attack of the frame,
// while the per-attack fields are reset at the start of Judge. Once failed_ is set, every later
// effect, sound and voice is skipped and the callers return E_FAIL.
class Judgement {
 public:
  // Holds references to both fighters and to the opponent's attack list, so those must outlive the
  // object; own_ and the effect, camera and game-system pointers may be null.
  Judgement(CCharacter& self, CCharacter& opponent, CManageGameSystem* gameSystem, CManageAttack* own,
            CManageAttack& theirs, CManageEffect* systemEffects, CManageEffect* backgroundEffects,
            CManageCamera* camera)
      : c_(self),
        o_(opponent),
        gs_(gameSystem),
        own_(own),
        theirs_(theirs),
        sys_(systemEffects),
        bg_(backgroundEffects),
        camera_(camera) {}

  HRESULT Run() {
    // An opponent with hitReactionEnable 0, while this fighter is in a combo, leaves this
    // fighter's own attacks without radii before any attack is judged.
    if (o_.hitReactionEnable == 0 && (c_.attributes & kAttrInCombo) && own_ != nullptr) own_->ClearRadii();
    // Computed once for the frame; the direction effects 147, 148 and 149 read it.
    c_.hurtDirection = D3DXVECTOR3(0.0f, action_op::FacingTowards(c_.position, o_.position), 0.0f);
    // The opponent's attacks in list order; the first failure stops the rest.
    for (CAttack* a = theirs_.GetHead(); a; a = a->next) {
      if (FAILED(Judge(*a))) return E_FAIL;
    }
    // The guard refills by 15 a frame only outside a hit stop and outside actions 14 to 19, capped
    // at kGuardFull; a guard broken this frame, already at full, stays there.
    if (c_.stopCounter == 0 && (c_.action < 14 || c_.action > 19)) {
      c_.guardValue += 15;
      if (c_.guardValue > CCharacter::kGuardFull) c_.guardValue = CCharacter::kGuardFull;
    }
    // Kept after judging, so that next frame's guard decision can test this frame's input for the
    // parry.
    c_.previousInput = c_.lastInput;
    return S_OK;
  }

 private:
  bool Airborne() const { return c_.position.y > 0.0f || (c_.attributes & kAttrAirborne) != 0; }
  bool InGuardActions() const { return c_.action >= 17 && c_.action <= 20; }

  // The first hurt range the attack touches and may hit, or -1.
  int TouchedRange(const CAttack& a) {
    // The marks are cleared for each attack that gets this far, so after the frame only the range
    // of the last attack that touched keeps hit set.
    for (HurtRange& h : c_.hurtRanges) h.hit = 0;
    const int kind = a.params.kind;
    for (std::size_t i = 0; i < c_.hurtRanges.size(); ++i) {
      const HurtRange& h = c_.hurtRanges[i];
      // With mask bits 1 and 2, ranges of kinds 0 and 1 are switched off; ranges of other kinds
      // are always tested. A mask of 0 reaches here only for kind 11, which then tests every
      // range.
      if (c_.hurtMask != 0) {
        if (h.kind == 0 && (c_.hurtMask & 1) == 0) continue;
        if (h.kind == 1 && (c_.hurtMask & 2) == 0) continue;
      }
      if (h.point == nullptr) continue;
      const D3DXVECTOR3 d = a.position - *h.point;
      const float reach = a.params.radius + h.radius;
      // Squared lengths avoid the square root; touching exactly counts, e.g. radii 10 and 5 at
      // distance 15 give 225 against 225 and the range is tested.
      if (reach * reach < d.x * d.x + d.y * d.y + d.z * d.z) continue;
      // A refused range lets the next range be tried.
      if (!Refused(a, kind, static_cast<int>(i))) return static_cast<int>(i);
    }
    return -1;
  }

  bool Refused(const CAttack& a, int kind, int range) const {
    const bool grab = IsAnyOf(kind, {4, 5, 8, 12});
    // The grab kinds 4, 5, 8 and 12 can take only the first three ranges (indices 0 to 2); kinds 4
    // and 5 need a grounded body outside the guard actions, kinds 8 and 12 a body in the air.
    if (grab && range > 2) return true;
    if ((kind == 4 || kind == 12) && (c_.attributes & kAttrInCombo)) return true;
    if ((IsAnyOf(kind, {4, 5, 6, 8, 9, 12}) || a.params.wordList) && (o_.attributes & kAttrInCombo)) return true;
    if (grab && c_.invulnerable > 0) return true;
    if ((kind == 4 || kind == 5) && (Airborne() || InGuardActions())) return true;
    if ((kind == 8 || kind == 12) && (c_.position.y <= 0.0f || InGuardActions())) return true;
    if (kind == 6 && Airborne()) return true;
    return false;
  }

  HRESULT Check(HRESULT hr) {
    // Records the failure so that every later output is skipped.
    if (FAILED(hr)) failed_ = true;
    return hr;
  }
  // Effects at the touched range's point on the system effects, unless named.
  void Effect(int number, const D3DXVECTOR3* vector, int p1, int p2, const float* colour = nullptr,
              CManageEffect* on = nullptr) {
    CManageEffect* m = on != nullptr ? on : sys_;
    if (failed_ || m == nullptr) return;
    // point_ is set in Judge before any effect and is never null, since TouchedRange skips ranges
    // without a point.
    Check(m->AddWithColour(kNoKey, number, &point_->x, vector != nullptr ? &vector->x : nullptr, p1, p2, colour));
  }
  void Sound(int n) {
    if (failed_ || gs_ == nullptr) return;
    Check(gs_->PlaySe(n));
  }
  // A voice on the chance rule of the hit level, while none sounds.
  void Voice(int n) {
    if (failed_) return;
    // The chance grows with the hit level: level 0 gives 25 in 100, level 5 gives 50. The draw is
    // taken before the cooldown test, so each call consumes one.
    if (vq::Rand() % 100 >= level_ * 5 + 25 || c_.voiceCooldown != 0) return;
    if (gs_ != nullptr) {
      if (FAILED(Check(gs_->PlayVoice(n)))) return;
      // CCharacter::Update counts the cooldown down one a frame; voice numbers from 3000 up set no
      // cooldown.
      c_.voiceCooldown = n < 3000 ? gs_->GetVoiceLength(n) : 0;
    }
  }
  int TextureVoice() const { return CharacterTextureNumber(c_.characterNumber) * battle_voice::kPerSet; }

  // Starts the combo afresh, refills the guard and sets the guard-break state. An attack with a
  // guard damage percent of 1000 or more cuts the new combo scale by 0.85, e.g. 1.0 to 0.85, and
  // halves the gauge scale.
  void GuardBreak(const CAttack& a) {
    c_.guardBreakDisplay = 120;
    c_.regenPause = 0;
    c_.comboHits = 0;
    c_.stagger = 0;
    c_.comboDamage = 0;
    c_.appliedComboDamage = 0;
    c_.comboScale = o_.actionDamageScale;
    c_.gaugeScale = 1.0f;
    if (a.params.guardDamagePercent >= 1000) {
      c_.comboScale *= 0.85f;
      c_.gaugeScale = 0.5f;
    }
    c_.guardValue = CCharacter::kGuardFull;
    state_ = kHurtGuardBreak;
    c_.autoAction = 0;
  }

  bool Absorbs() const {
    // Hurt-mask bit 0x20 absorbs levels up to 4, bit 0x8 up to 3, bit 0x10 up to 1; a level-3
    // attack against bit 0x10 alone is not absorbed.
    return ((c_.hurtMask & 0x20) && level_ <= 4) || ((c_.hurtMask & 0x8) && level_ <= 3) ||
           ((c_.hurtMask & 0x10) && level_ <= 1);
  }

  HRESULT Judge(CAttack& a) {
    const AttackWords& p = a.params;
    // Attacks waiting to hit again, already marked this frame, inactive, or of kind 0 or 13 are
    // passed over.
    if (a.rehitWait > 0 || a.hitFlag != 0 || a.active == 0 || p.kind == 0 || p.kind == 13) return S_OK;
    // A hurt mask of 0 lets only kind 11 through.
    if (c_.hurtMask == 0 && p.kind != 11) return S_OK;
    const int range = TouchedRange(a);
    if (range < 0) return S_OK;
    HurtRange& touched = c_.hurtRanges[static_cast<std::size_t>(range)];
    point_ = touched.point;
    level_ = HitLevel(p.level);
    counter_ = 0;
    juggled_ = 0;
    knockdown_ = 0;
    chip_ = 0;
    absorbed_ = false;
    firstHit_ = (c_.attributes & kAttrInCombo) == 0;
    // A state fixed by an earlier attack this frame is the starting state of this one.
    state_ = c_.forcedHitState != 0 ? c_.forcedHitState : kHurtHit;
    const int kind = p.kind;
    const bool grab = IsAnyOf(kind, {4, 5, 8, 12});

    // 4.
    c_.gravitySwitch = 1;
    // The no-juggle attribute is set by grabs and kinds 6 and 9 and cleared by every other kind;
    // later it blocks the juggle bonus and clears both sides' radii.
    if (grab || kind == 6 || kind == 9)
      c_.attributes |= kAttrNoJuggle;
    else
      c_.attributes &= ~kAttrNoJuggle;

    if (!grab) {
      // 5. Armour by hurt-mask bit 2 wears the guard value instead.
      if ((c_.hurtMask & 0x4) && kind != 10 && kind != 11 && (c_.action < 61 || level_ <= 3)) {
        Effect(147, &c_.hurtDirection, c_.guardValue * 100 / 10000, level_);
        Sound(battle_sound::kGuard);
        if (failed_) return E_FAIL;
        theirs_.OnHit(a.key, kHurtGuard);
        c_.animate = 0;
        // A stop of 10 frames at level 0 up to 20 at level 5.
        c_.stopCounter = static_cast<unsigned>(level_ * 2 + 10);
        c_.guardValue -= p.guardDamagePercent * kArmourWear[level_] / 100;
        if (c_.guardValue > 0) {
          if (c_.forcedHitState == 0) c_.forcedHitState = kHurtGuard;
          return S_OK;
        }
        GuardBreak(a);
      }
      // 6.
      GuardSituation g;
      // The answer replaces state, counter and lastInput; lastInput comes back unchanged except
      // that guard-all against kind 3 sets the 0x2 bit.
      g.controlMode = c_.controlMode;
      g.action = c_.action;
      g.airborne = Airborne() ? 1 : 0;
      g.attributes = c_.attributes;
      g.lastInput = c_.lastInput;
      g.previousInput = c_.previousInput;
      g.shortHold = c_.inputs.IsShortHold();
      g.guardMode = c_.guardMode;
      g.guardAll = c_.guardAll;
      g.guardValue = c_.guardValue;
      g.gaugeB = c_.gaugeB;
      g.kind = kind;
      g.level = level_;
      g.computerLevel = c_.computerLevel;
      g.forcedState = c_.forcedHitState;
      g.state = state_;
      const GuardAnswer answer = DecideGuard(g);
      state_ = answer.state;
      counter_ = answer.counter;
      c_.lastInput = answer.lastInput;
    }

    // 7.
    c_.lastLevelCode = static_cast<std::int16_t>(p.level);
    float factor = 1.0f;
    // The factor follows the life ratio in bands: above 0.6 entry 0, above 0.3 entry 1, above 0.1
    // entry 2, else entry 3; a ratio of 0.45 takes entry 1. With the opponent's flag182 set the
    // factor stays 1.
    if (o_.flag182 == 0) {
      const float ratio = c_.LifeRatio();
      factor = ratio > 0.6f ? c_.damageFactors[0]
                            : ratio > 0.3f ? c_.damageFactors[1] : ratio > 0.1f ? c_.damageFactors[2] : c_.damageFactors[3];
    }

    // 8.
    bool guarded = false;
    int wear = 0;
    // A guard break takes none of these branches and wears nothing further here.
    if (state_ == kHurtHit) {
      if (FAILED(TakeHit(a, factor))) return E_FAIL;
    } else if (state_ == kHurtGuard) {
      if (FAILED(TakeChip(a, factor))) return E_FAIL;
      wear = static_cast<int>(vq::kGuardWear[level_]);
      // An attack with no point it follows wears 30 percent, e.g. 1000 becomes 300.
      if (a.GetValue() == nullptr) wear = static_cast<int>(static_cast<float>(wear) * 0.3f);
      guarded = true;
    } else if (state_ == kHurtParry) {
      Voice(TextureVoice() + battle_voice::kParry);
    } else if (state_ == kHurtGaugeGuard) {
      guarded = true;
    }
    if (guarded) {
      // Reaction flags 16 against a crouching body set the wear to 7000 whatever the level.
      if (p.reactionFlags == 16 && (c_.attributes & kAttrCrouching)) wear = 7000;
      c_.gaugeScale = 1.0f;
      c_.gaugeScaleCopy = 1.0f;
      // e.g. a wear of 1000 at 50 percent takes 500 from the guard.
      if (p.guardDamagePercent != 0) c_.guardValue -= wear * p.guardDamagePercent / 100;
      if (state_ == kHurtGaugeGuard) c_.AddGauge(-560);
      // A guard emptied while life remains breaks; otherwise guards above level 0 get a voice.
      if (c_.guardValue < 1 && c_.life > 0) {
        GuardBreak(a);
      } else if (level_ > 0) {
        const int offset = state_ == kHurtGaugeGuard ? battle_voice::kGaugeGuard : battle_voice::kGuardBase + level_;
        Voice(TextureVoice() + offset);
      }
    }
    if (failed_) return E_FAIL;

    // 9. and 10.
    const float knock = p.knockAngle - (std::atan2(o_.position.z - c_.position.z, o_.position.x - c_.position.x) *
                                            kDegrees +
                                        c_.rotation.y + 90.0f);
    // Feedback reads state_ before React may replace it with the reaction's state.
    if (FAILED(Feedback(a, knock))) return E_FAIL;
    React(a, touched, knock);
    if (failed_) return E_FAIL;

    // 11.
    touched.hit = 1;
    // A non-zero hurt mask is restored to both range kinds after a touch.
    if (c_.hurtMask != 0) c_.hurtMask = 3;
    // The attack is told the final state, after React.
    theirs_.OnHit(a.key, state_);
    if (c_.attributes & kAttrNoJuggle) {
      if (own_ != nullptr) own_->ClearRadii();
      theirs_.ClearRadii();
    }
    if (c_.darkening >= 1000) c_.darkening = 999;
    // The first state of the frame is kept, so later attacks this frame start from it and the
    // computer refuses guards it could not make.
    if (c_.forcedHitState == 0) c_.forcedHitState = state_;
    return S_OK;
  }

  // State 1: the combo, the juggle, the damage, the reaction flags, gauge P and the voice.
  HRESULT TakeHit(const CAttack& a, float factor) {
    const AttackWords& p = a.params;
    int damage = p.damage;
    // A fighter already in a combo adds to it: only hits above level 0 with damage count, and the
    // record follows the count.
    if (!firstHit_) {
      if (level_ > 0 && damage > 0) ++c_.comboHits;
      if (c_.comboHits > c_.stats.comboCount) c_.stats.comboCount = c_.comboHits;
      if (c_.autoAction) c_.autoFollowUp = 1;
      if (o_.power != 1.0f) c_.flag251 = 1;
    } else {
      // The first hit starts the combo at 1, or at 0 for level 0 or no damage.
      c_.comboHits = level_ == 0 || damage == 0 ? 0 : 1;
      c_.autoAction = 0;
      c_.autoFollowUp = 0;
      c_.comboDamage = 0;
      c_.appliedComboDamage = 0;
      c_.comboScale = o_.actionDamageScale;
      c_.gaugeScale = 1.0f;
      // A counter hit sets the two blocks, which count down by frames, and raises the combo scale
      // by 30 percent.
      if (counter_) {
        c_.gaugeBlock = 120;
        c_.blockA = 90;
        c_.comboScale *= 1.3f;
      }
      if (o_.powerUp) {
        c_.thirdCountdown = kPowerUpCountdown[level_];
        c_.thirdFlag = kPowerUpCountdown[level_];
      }
    }
    // The opponent's power multiplies the scale on every hit.
    c_.comboScale *= o_.power;
    c_.regenPause = 120;

    // The juggle: the highest level of the frame stays.
    if (p.juggleWeight > 0) {
      int level = 0;
      if (c_.fixedJuggle != 0) {
        level = c_.fixedJuggle;
      } else {
        // e.g. 13 air actions and a juggle weight of 3 without power-up give 3 + 3 = 6, level 2; 8
        // and up give 3, 5 gives 1.
        const int k = c_.airActions % 10 + p.juggleWeight + (o_.powerUp ? 2 : 0);
        level = k >= 8 ? 3 : k >= 6 ? 2 : k >= 5 ? 1 : 0;
      }
      // A practice setting beyond the table counts as its last entry.
      if (level < 0) level = 0;
      if (level > vq::kJuggleLevelCount - 1) level = vq::kJuggleLevelCount - 1;
      // The level only rises within a frame, so a weaker later hit keeps the earlier level.
      if (level > juggleLevel_) juggleLevel_ = level;
    }
    if ((c_.airActions > 0 || (c_.fixedJuggle != 0 && (c_.attributes & kAttrInCombo) == 0)) && juggleLevel_ > 0 &&
        (c_.attributes & kAttrNoJuggle) == 0 && damage > 0) {
      c_.juggleDisplay = 120;
      c_.blockA = vq::kJuggleRecovery[juggleLevel_];
      c_.lastJuggleLevel = juggleLevel_;
      // The juggle raises the damage by a quarter, truncated: 100 becomes 125.
      damage = static_cast<std::int16_t>(TruncatedInt(static_cast<float>(damage) * 1.25f));
      juggled_ = 1;
    }

    c_.comboScaleShown = c_.comboScale;
    c_.gaugeScaleCopy = c_.gaugeScale;
    // e.g. 125 damage at handicap 1.0 and combo scale 0.8 deals 100; a life factor of 0.9 then
    // applies 90. comboDamage keeps what was dealt, appliedComboDamage what life lost.
    const int dealt =
        static_cast<std::int16_t>(TruncatedInt(static_cast<float>(damage) * c_.handicap * c_.comboScale));
    c_.comboDamage += dealt;
    const int applied = TruncatedInt(static_cast<float>(dealt) * factor);
    c_.appliedComboDamage += applied;
    c_.damageReceived += dealt;
    if (c_.appliedComboDamage > c_.stats.comboDamage) c_.stats.comboDamage = c_.appliedComboDamage;
    // The first-hit proration adds only on the combo's first hit; the scale is lowered in
    // proportion to itself, e.g. 0.1 at scale 0.8 passes -0.08.
    const float proration = p.hitProration + (p.firstHitProration > 0.0f && firstHit_ ? p.firstHitProration : 0.0f);
    c_.AddComboScale(-proration * c_.comboScale, 2.0f);
    c_.AddGaugeScale(vq::kComboGaugeDrop[level_] * c_.gaugeScale);
    c_.life -= applied;
    if (c_.life < 0) c_.life = 0;

    absorbed_ = Absorbs();
    // An absorbed hit keeps the current reaction flags; flags 16 become 3, and an emptied life
    // forces bits 3.
    if (!absorbed_) {
      c_.hitReaction = static_cast<DWORD>(p.reactionFlags == 16 ? 3 : p.reactionFlags);
      if (c_.life == 0) c_.hitReaction |= 3;
      // Bits 0x4 or 0x20, or a reaction of exactly 3 with life left, knock down and lower both
      // scales further.
      if ((c_.hitReaction & 0x4) || (c_.hitReaction & 0x20) || (c_.hitReaction == 3 && c_.life > 0)) {
        knockdown_ = 1;
        c_.AddComboScale(-0.25f, 2.0f);
        c_.AddGaugeScale(-0.4f);
      }
      // Bit 0x8 staggers: the reaction becomes 3 and the hurt mask 0, so only kind 11 can touch
      // until the mask is restored.
      if (c_.hitReaction & 0x8) {
        c_.stagger = 4;
        c_.hitReaction = 3;
        c_.hurtMask = 0;
      }
    }
    // Gauge P grows only while the opponent has no power-up.
    if (o_.powerUp == 0) c_.AddGaugeP(vq::kHitPowerGain[level_]);
    // Kept as it stands: the life after the hit, less the damage once more.
    if (level_ > 0 && c_.life - applied > 0) Voice(TextureVoice() + battle_voice::kHitBase + level_);
    return failed_ ? E_FAIL : S_OK;
  }

  // State 3: chip damage through the guard.
  HRESULT TakeChip(const CAttack& a, float factor) {
    int chip = a.params.chipDamage;
    // No chip leaves life, combo and sound as they were.
    if (chip <= 0) return S_OK;
    float amount = static_cast<float>(chip);
    if (o_.variant == 0) amount *= 1.2f;
    // The guard value lowers the chip: at 10000 the factor is 1.0, at 0 it is 1.5; a chip of 100
    // at guard 4000 (opponent variant non-zero) gives 130.
    chip = TruncatedInt((1.5f - static_cast<float>(c_.guardValue) * 0.00005f) * amount);
    c_.comboDamage = chip;
    const float owed = factor * static_cast<float>(chip);
    // While the guard holds well chip damage does not kill (at 0 life it
    // even leaves 1, as it always has).
    const int applied =
        static_cast<float>(c_.life) >= owed || c_.guardValue < 5001 ? TruncatedInt(owed) : c_.life - 1;
    c_.life -= applied;
    if (c_.life < 0) c_.life = 0;
    // A chip that empties life turns the guard into a hit with reaction bits 3.
    if (c_.life == 0) {
      state_ = kHurtHit;
      c_.hitReaction |= 3;
    }
    c_.comboHits = 1;
    c_.regenPause = 120;
    chip_ = 1;
    Sound(battle_sound::kChipGuard);
    return failed_ ? E_FAIL : S_OK;
  }

  void WhiteBody() {
    c_.tint = 0;
    c_.SetColor(kWhite);
  }

  // 9. Effects, sounds and the camera.
  HRESULT Feedback(const CAttack& a, float knock) {
    const AttackWords& p = a.params;
    int hitEffect = 0;
    int sound = 0;
    bool added = false;
    // added records whether the switch has already added hitEffect; otherwise it is added after
    // the switch.
    switch (state_) {
      case kHurtGuardBreak:
        WhiteBody();
        Effect(503, nullptr, 10, 0, kWhite);
        // The low four status bits: a hit or guard break clears them, a guard or gauge guard sets
        // 0x1 and clears 0x8, a parry keeps only 0x8.
        c_.statusFlags &= ~0xFu;
        hitEffect = 129;
        sound = battle_sound::kGuardBreak;
        break;
      case kHurtGaugeGuard:
        Effect(132, nullptr, 0, 0);
        Effect(149, &c_.hurtDirection, 13, level_);
        if (level_ > 3) Effect(163, nullptr, 10, level_ * 2 + 2, kYellow);
        sound = battle_sound::kGaugeGuard;
        c_.statusFlags = (c_.statusFlags & ~0x8u) | 0x1u;
        hitEffect = 132;
        added = true;
        break;
      case kHurtGuard:
        hitEffect = chip_ ? 143 : 126;
        Effect(hitEffect, nullptr, 0, 0);
        if (level_ > 3) Effect(163, nullptr, 10, level_ * 2 + 2, kSkyBlue);
        Effect(147, &c_.hurtDirection, c_.guardValue * 100 / 10000, level_);
        sound = battle_sound::kGuard;
        c_.statusFlags = (c_.statusFlags & ~0x8u) | 0x1u;
        // 126 was added above; a chip's 143 is added once more below, as it always was.
        added = hitEffect == 126;
        break;
      case kHurtParry:
        Effect(127, nullptr, 0, 0);
        Effect(148, &c_.hurtDirection, 15, level_);
        if (level_ > 3) Effect(163, nullptr, 10, level_ * 2 + 2, kWhite);
        sound = battle_sound::kParry;
        c_.statusFlags = (c_.statusFlags & ~0xFu) | 0x8u;
        WhiteBody();
        hitEffect = 127;
        added = true;
        break;
      default:  // a hit
        hitEffect = p.hitEffectId;
        sound = p.hitSound;
        c_.statusFlags &= ~0xFu;
        WhiteBody();
        // Under armour bit 0x4 the attack's victim flags are not applied.
        if ((c_.hurtMask & 0x4) == 0) {
          c_.statusFlags |= static_cast<DWORD>(p.victimFlags);
          if (hitEffect == 118) c_.statusFlags |= 0x20;
        }
        if (hitEffect == 113) {
          c_.hurtTurn = D3DXVECTOR3(0.0f, 90.0f - knock, 0.0f);
          Effect(134, &c_.hurtTurn, 20, 4);
        }
        if (hitEffect == 1710) Effect(116, nullptr, 0, 0);
        if (hitEffect != 110 && level_ > 3) Effect(163, nullptr, 10, level_ * 2 + 2, kOrange);
        break;
    }
    if (counter_) Effect(506, nullptr, 20, 0, kWhite);
    if (!added) Effect(hitEffect, nullptr, 0, 0);
    // Juggle level 3 puts a longer background effect than level 2; levels 0 and 1 add nothing
    // here.
    if (juggled_) {
      if (juggleLevel_ == 3) {
        Effect(505, nullptr, 30, 0, kRed, bg_);
        Effect(117, nullptr, 0, 0);
      } else if (juggleLevel_ == 2) {
        Effect(505, nullptr, 20, 0, kRed, bg_);
      }
      if (juggleLevel_ == 2 || juggleLevel_ == 3) {
        Effect(138, nullptr, 0, 0);
        Effect(503, nullptr, 10, 0, kFlash);
        Effect(125, nullptr, 0, 0);
        Sound(battle_sound::kJuggle);
      }
    }
    // Hit effects 114 to 116 with option bit 0x8 make up to level_ tries, each taking 1 in 3, of
    // effects 120 to 122 chosen at random; a level-3 hit makes 3 tries.
    if (hitEffect >= 114 && hitEffect <= 116 && (c_.options & 0x8) && sys_ != nullptr) {
      for (int i = 0; i < level_ && !failed_; ++i) {
        if (vq::Rand() % 3 != 0) continue;
        const int number = 120 + vq::Rand() % 3;
        Check(sys_->Add(kNoKey, number, &point_->x, nullptr, nullptr, 0, level_ * 5, nullptr, c_.mirror));
      }
    }
    Sound(sound);
    if (failed_) return E_FAIL;
    // Only an unabsorbed hit shakes the camera: amplitude equals the attack's shake and the steps
    // are a hundred times it, with a second shake for a level-3 juggle.
    if (state_ == kHurtHit && !absorbed_ && camera_ != nullptr) {
      if (camera_->followFlag) camera_->followFlag = 0;
      if (c_.fixedCameraFlag) c_.fixedCameraFlag = 0;
      camera_->shakeAmplitude = static_cast<float>(p.shake);
      camera_->shakeSteps = static_cast<unsigned>(p.shake * 100);
      if (juggled_ && juggleLevel_ == 3) {
        camera_->secondShakeAmplitude = 20.0f;
        camera_->secondShakeSteps = 400;
      }
    }
    return S_OK;
  }

  // 10. The reaction: thrown, absorbed, or the generated script.
  void React(const CAttack& a, const HurtRange& touched, float knock) {
    const AttackWords& p = a.params;
    c_.airActions = 0;
    action_op::ClearAttachment(c_);
    c_.power = 1.0f;
    c_.alphaSpeed = 1.0f;
    c_.animate = 1;
    c_.landingShake = 0;

    // A hit by an attack with a word list throws instead of reacting.
    if (a.params.wordList && state_ == kHurtHit) {
      Thrown(*a.params.wordList);
      return;
    }
    // An absorbed hit on a living body that may juggle only pauses it, e.g. 9 frames at level 2,
    // and keeps the running script.
    if (Absorbs() && (c_.attributes & kAttrNoJuggle) == 0 && c_.life > 0) {
      c_.slowCounter = 0;
      c_.statusFlags |= 0x4;
      c_.stopCounter = static_cast<unsigned>(level_ * 2 + 5);
      return;
    }

    // Everything is read into the situation before any of it is written back.
    ReactionSituation s;
    s.state = state_;
    s.level = level_;
    s.height = c_.position.y;
    s.attributes = c_.attributes;
    s.verticalSpeed = c_.velocity.y;
    s.life = c_.life;
    s.guardValue = c_.guardValue;
    s.opponentReacts = o_.hitReactionEnable;
    s.rangeKind = touched.kind;
    s.controlMode = c_.controlMode;
    s.lastInput = c_.lastInput;
    s.attackKind = p.kind;
    s.hitStop = p.hitStop;
    s.knockHorizontal = p.knockHorizontal;
    s.knockVertical = p.knockVertical;
    s.guardDamagePercent = p.guardDamagePercent;
    s.knockDirection = knock;
    s.juggle = juggled_;
    s.knockdown = knockdown_;
    s.stagger = c_.stagger;
    s.blockARunning = c_.blockA > 0 ? 1 : 0;
    s.firstHitOfCombo = firstHit_ ? 1 : 0;
    for (const CharacterWeapon& w : c_.weapons) s.weaponSecondAlphas.push_back(w.secondAlpha);
    const Reaction r = BuildReaction(s);

    // The reaction's state is the one step 11 reports to the attack and keeps as forced.
    state_ = r.state;
    // The reset comes first, so the reaction's words replace the running script rather than follow
    // it.
    c_.ResetScript();
    c_.stream.Write(r.words.data(), static_cast<int>(r.words.size()));
    c_.attributes = r.attributes;
    c_.velocity.y = r.verticalSpeed;
    c_.landingShake = r.landingShake;
    c_.blockB = static_cast<std::int16_t>(r.blockB);
    c_.action = r.action;
    if (r.expression >= 0) c_.SetExpression(r.expression);
    // Without a mesh or a reaction motion entry the script and state still change but no motion is
    // set.
    if (c_.mesh && c_.motions.size() > static_cast<std::size_t>(CCharacter::kReactionMotion)) {
      // The reaction pose first, so that a reaction already under way (a
      // second identical hit) starts again instead of going on.
      c_.mesh->SetMotion(c_.motions[CCharacter::kReactionMotion].name.c_str());
      c_.mesh->SetMotion(r.motion.c_str());
      c_.currentMotion = c_.FindMotion(r.motion.c_str());
      // A juggled body starts its reaction four frames in.
      if (juggled_) c_.mesh->Advance(4);
    }
    if (r.knockEffect) {
      c_.knockStreak = D3DXVECTOR3(c_.rotation.x, c_.rotation.y + r.knockEffectTurn, c_.rotation.z);
      Effect(130, &c_.knockStreak, 30, 80);
    }
  }

  void Thrown(const AttackWordList& list) {
    c_.ResetScript();
    // The first word counts the words that follow; the ring holds the rest.
    std::size_t count = list.empty() ? 0 : static_cast<std::size_t>(static_cast<std::uint16_t>(list[0]));
    if (count > list.size() - (list.empty() ? 0 : 1)) count = list.empty() ? 0 : list.size() - 1;
    if (count > kReactionWordLimit - kThrowFixedWords) count = kReactionWordLimit - kThrowFixedWords;
    std::vector<std::int16_t> words = {100, 23};
    words.insert(words.end(), list.begin() + 1, list.begin() + 1 + static_cast<std::ptrdiff_t>(count));
    for (int w : {100, 23, 44, 0, 2, 1, 9999}) words.push_back(static_cast<std::int16_t>(w));
    c_.stream.Write(words.data(), static_cast<int>(words.size()));
    c_.velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    c_.acceleration = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    c_.slowCounter = 0;
    // Only the in-combo bit survives, with no-juggle added.
    c_.attributes = (c_.attributes & kAttrInCombo) | kAttrNoJuggle;
    c_.hitReaction = 3;
    c_.stopCounter = 0;
    c_.invulnerable = 0;
    c_.hurtMask = 3;
    c_.action = 21;
    // The thrower's hurt mask of 0 lets only kind 11 attacks reach it.
    o_.hurtMask = 0;
    // Weapons whose second alpha is 1 fade in at 0.2, others fade out.
    for (CharacterWeapon& w : c_.weapons) w.alphaSpeed = w.secondAlpha == 1.0f ? 0.2f : -0.2f;
    c_.SetExpression(1);
  }

  CCharacter& c_;
  CCharacter& o_;
  CManageGameSystem* gs_;
  CManageAttack* own_;
  CManageAttack& theirs_;
  CManageEffect* sys_;
  CManageEffect* bg_;
  CManageCamera* camera_;

  bool failed_ = false;
  // Raised by each hit of the frame and never lowered until the next JudgeHurt.
  int juggleLevel_ = 0;  // the highest of the frame
  // Per attack.
  const D3DXVECTOR3* point_ = nullptr;
  int level_ = 0;
  int state_ = kHurtHit;
  int counter_ = 0;
  int juggled_ = 0;
  int knockdown_ = 0;
  int chip_ = 0;
  bool firstHit_ = false;
  bool absorbed_ = false;
};

}  // namespace

HRESULT CCharacter::JudgeHurt(CManageGameSystem* gameSystem, CCharacter* opponent, CManageAttack* attacks,
                              CManageAttack* opponentAttacks, CManageEffect* systemEffects,
                              CManageEffect* backgroundEffects, CManageCamera* camera) {
  // Without an opponent or its attacks nothing is judged and the guard does not refill; this
  // fighter's own attacks may be null.
  if (opponent == nullptr || opponentAttacks == nullptr) return S_OK;
  Judgement judgement(*this, *opponent, gameSystem, attacks, *opponentAttacks, systemEffects, backgroundEffects,
                      camera);
  return judgement.Run();
}

}  // namespace vq3
