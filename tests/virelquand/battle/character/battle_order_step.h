#pragma once
// One battle step of two fighters in the battle's own order, without a
// field, cameras that move, rounds or a replay: what each reads of the
// other, input (or the computer's choice), then, unless a hit stop runs,
// action reservations, the update, spacing, coordinate adjustment, the
// hit-stop requests and, unless a side freezes the other, attacks, their
// clash, the hurt judgement (each step's hit state afresh), hit processing
// and effects; then the hit-stop countdown, system effects and the gauge B
// limit. Fixtures that fight by hand share it, so that a fight here goes as
// it would in a battle.
#include <cstdint>

#include "virelquand/battle/attack/core/manage_attack.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/mode/battle_rules.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/manage_camera.h"

namespace fighter3 {

// The clash spark and sound, as the battle adds them.
constexpr int kClashKey = 99999;
constexpr int kClashSpark = 131;
constexpr int kClashSound = 22;
constexpr int kClashHit = 6;
constexpr int kGaugeBLimit = 16000;

class BattleOrderStep {
 public:
  struct Sides {
    vq3::CCharacter* fighter[2];
    vq3::CManageAttack* attacks[2];
    vq3::CManageEffect* effects[2];  // one manager may serve both
  };
  struct Managers {
    vq3::CManageGameSystem* gameSystem;
    vq3::CManageEffect* system;
    vq3::CManageEffect* background;
    vq3::CManageCamera* camera;
    vq3::CManageCamera* fixedCamera;
  };

  BattleOrderStep(const Sides& sides, const Managers& managers) : s_(sides), m_(managers) {}

  // words: the input of sides under player control, relative to the facing.
  // On a failure, failedAt names the call.
  HRESULT Run(int word0 = 0, int word1 = 0) {
    const int words[2] = {word0, word1};
    vq3::CCharacter& c0 = *s_.fighter[0];
    vq3::CCharacter& c1 = *s_.fighter[1];
    bool freezes[2];
    for (int side = 0; side < 2; ++side) freezes[side] = s_.fighter[side]->superFreeze != 0;
    if (hitStop == 0) SetOpponentAttributes();
    for (int side = 0; side < 2; ++side) {
      vq3::CCharacter& c = *s_.fighter[side];
      if (c.life <= 0) continue;
      const int frozen = hitStop > 0 || freezes[1 - side] ? 1 : 0;
      if (frozen == 0 && Failed(c.PreStep(m_.fixedCamera), "PreStep", side)) return E_FAIL;
      const HRESULT hr = c.controlMode == 1 ? c.ThinkCpu(s_.fighter[1 - side], frozen, m_.fixedCamera, m_.system,
                                                         m_.background, m_.gameSystem)
                                            : c.TakeInput(words[side], frozen, m_.fixedCamera, m_.system, m_.background,
                                                          m_.gameSystem, s_.fighter[1 - side]);
      if (Failed(hr, "input", side)) return E_FAIL;
    }
    if (hitStop == 0) {
      for (int side = 0; side < 2; ++side) {
        if (freezes[1 - side]) continue;
        if (Failed(
                s_.fighter[side]->ProcessAction(m_.gameSystem, s_.fighter[1 - side], s_.attacks[side], s_.effects[side],
                                                m_.background, m_.system, m_.camera, m_.fixedCamera, nullptr),
                "ProcessAction", side))
          return E_FAIL;
      }
      for (int side = 0; side < 2; ++side) {
        if (freezes[1 - side]) continue;
        if (Failed(s_.fighter[side]->Update(16), "Update", side)) return E_FAIL;
      }
      KeepFightersApart();
      for (int side = 0; side < 2; ++side)
        if (Failed(s_.fighter[side]->AdjustCoordinates(), "AdjustCoordinates", side)) return E_FAIL;
      hitStop = c0.hitStopRequest > c1.hitStopRequest ? c0.hitStopRequest : c1.hitStopRequest;
      c0.hitStopRequest = 0;
      c1.hitStopRequest = 0;
      if (!freezes[0] && !freezes[1]) {
        for (int side = 0; side < 2; ++side)
          if (Failed(s_.attacks[side]->Update(), "attacks Update", side)) return E_FAIL;
        if (Failed(JudgeAttackClash(), "the clash", 0)) return E_FAIL;
        // The hurt judgement keeps the first state of a step for that step only.
        c0.forcedHitState = 0;
        c1.forcedHitState = 0;
        for (int side = 0; side < 2; ++side)
          if (Failed(s_.fighter[side]->JudgeHurt(m_.gameSystem, s_.fighter[1 - side], s_.attacks[side],
                                                 s_.attacks[1 - side], m_.system, m_.background, m_.camera),
                     "JudgeHurt", side))
            return E_FAIL;
        for (int side = 0; side < 2; ++side)
          if (Failed(s_.fighter[side]->ProcessHit(s_.fighter[1 - side], s_.attacks[side], s_.attacks[1 - side],
                                                  s_.effects[side]),
                     "ProcessHit", side))
            return E_FAIL;
        for (int side = 0; side < 2; ++side) {
          if (side == 1 && s_.effects[1] == s_.effects[0]) break;
          if (Failed(s_.effects[side]->Update(), "effects Update", side)) return E_FAIL;
        }
      }
      if (Failed(m_.background->Update(), "background Update", 0)) return E_FAIL;
    }
    if (hitStop > 0) --hitStop;
    if (Failed(m_.system->Update(), "system Update", 0)) return E_FAIL;
    const int sum = c0.gaugeB + c1.gaugeB;
    if (sum > kGaugeBLimit) {
      c0.AddGauge(8000 - sum / 2);
      c1.AddGauge(8000 - sum / 2);
    }
    return S_OK;
  }

  unsigned hitStop = 0;
  const char* failedAt = "";
  int failedSide = -1;

 private:
  bool Failed(HRESULT hr, const char* what, int side) {
    if (SUCCEEDED(hr)) return false;
    failedAt = what;
    failedSide = side;
    return true;
  }

  static void SetBit(std::int32_t* word, std::uint32_t mask, bool on) {
    const auto w = static_cast<std::uint32_t>(*word);
    *word = static_cast<std::int32_t>(on ? w | mask : w & ~mask);
  }
  void SetOpponentAttributes() {
    for (int side = 0; side < 2; ++side) {
      vq3::CCharacter& c = *s_.fighter[side];
      const vq3::CCharacter& o = *s_.fighter[1 - side];
      SetBit(&c.attributes, 0x8u, s_.attacks[1 - side]->IsAnyActive() != 0);
      SetBit(&c.attributes, 0x2000u, o.guardRuleA != 0 && o.powerUp == 0);
      SetBit(&c.attributes, 0x10000000u, (o.attributes & 0x4) != 0);
      SetBit(&c.attributes, 0x80000000u, o.powerUp == 0);
      c.gaugeRule1 = (o.attributes & 0x204) == 0 ? 1 : 0;
    }
  }

  // Bodies that meet are pushed apart (and the hurt turn to each other),
  // fighters too far apart pulled together.
  void KeepFightersApart() {
    vq3::SpacingBody body[2];
    for (int side = 0; side < 2; ++side) {
      const vq3::CCharacter& c = *s_.fighter[side];
      const auto bodyPoint = static_cast<std::size_t>(vq3::CCharacter::kBodyPoint);
      const D3DXVECTOR3& point = c.points.size() > bodyPoint ? c.points[bodyPoint] : c.position;
      body[side].reference = D3DXVECTOR3(point.x, c.position.y, point.z);
      body[side].position = c.position;
      body[side].radius = c.bodyRadius;
      body[side].gravity = c.gravitySwitch;
      const auto motion = static_cast<std::size_t>(c.currentMotion);
      body[side].bodyHeight =
          c.currentMotion >= 0 && motion < c.motions.size() ? static_cast<float>(c.motions[motion].height) : 0.0f;
    }
    const vq3::SpacingResult r = vq3::KeepApart(body[0], body[1]);
    if (!r.pushed && !r.pulled) return;
    for (int side = 0; side < 2; ++side) s_.fighter[side]->SetPosition(&r.position[side]);
    if (!r.pushed) return;
    for (int side = 0; side < 2; ++side)
      if (s_.fighter[side]->hurtMask != 0) s_.fighter[side]->TurnToward(&s_.fighter[1 - side]->position, 1.0f);
  }

  HRESULT JudgeAttackClash() {
    for (vq3::CAttack* a = s_.attacks[0]->GetHead(); a; a = a->next) {
      if (!vq3::TakesPartInClash(*a)) continue;
      for (vq3::CAttack* b = s_.attacks[1]->GetHead(); b; b = b->next) {
        if (!vq3::TakesPartInClash(*b)) continue;
        const vq3::ClashOutcome clash = vq3::JudgeClash(*a, *b);
        if (!clash.clash) continue;
        const int keyA = a->key, keyB = b->key;
        if (clash.consumeA) s_.attacks[0]->OnHit(keyA, kClashHit);
        if (clash.consumeB) s_.attacks[1]->OnHit(keyB, kClashHit);
        D3DXVECTOR3 point = clash.point;
        if (FAILED(m_.system->AddBasic(kClashKey, kClashSpark, &point.x, 20, clash.sparkLevel)) ||
            FAILED(m_.gameSystem->PlaySe(kClashSound)))
          return E_FAIL;
      }
    }
    return S_OK;
  }

  Sides s_;
  Managers m_;
};

}  // namespace fighter3
