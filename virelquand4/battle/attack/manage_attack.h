#pragma once
// The attack manager ("攻撃管理クラス"): owns one player's attack objects,
// creates them by attack number under a running key, steps, draws, holds and
// deletes them, and reaches them by key together with the effects they added
// to the player's effect manager.
//
// Points read each step. Attacks that follow a point (numbers 1, 1103, 1105,
// 1108, 1402, 1403) and attacks given a target (SetTarget) keep a pointer to
// a point of a character's point table and read it every step. The contract:
// such a point lives as long as its character, and a character that frees or
// moves its point table calls ReleasePoints on both players' attack managers
// first; the battle deletes its attack managers together with the characters
// and steps none of them in between.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/win32_types.h"
#include "virelquand4/battle/attack/attack.h"
#include "common/effect_list/effect_list.h"

namespace vq4 {

class CD3DSquare;
class CManageD3D;
class CManageEffect;
class CManageSound;

class CManageAttack {
 public:
  CManageAttack();
  // Deletes every attack (head first), then the hit-sphere plane.
  ~CManageAttack();
  CManageAttack(const CManageAttack&) = delete;
  CManageAttack& operator=(const CManageAttack&) = delete;

  // E_POINTER (shown) for a null effect manager; E_FAIL (shown) when the
  // hit-sphere plane cannot be made. The environment variable
  // VQ_HIT_SPHERES=1 turns the hit-sphere display on (a developer switch).
  HRESULT Create(CManageD3D* environment, CManageEffect* effects, CManageSound* sound);

  // Adds the running key by `step` (0 reuses the last key), creates the
  // class of `number` under the new key with a copy of `params`, appends it
  // and steps it once. `position` points to three floats (copied, or kept
  // as the followed point by the following classes); `rotation` to three
  // angles in degrees (copied by the classes that use it). E_FAIL (shown,
  // with the number) for an unknown number or a class that cannot be made;
  // the list is then unchanged but the key has moved.
  HRESULT Add(int step, int number, const AttackParams* params, const float* position, const float* rotation);
  // Deletes the effects of the attack's key, then the attack. E_FAIL (shown)
  // for an empty list or an attack not in it.
  HRESULT Delete(CAttack* attack);
  // Every attack of the key, then every effect of the key.
  HRESULT DeleteByKey(int key);
  // One step of every attack; a finished one is deleted. Another result than
  // 0 or 1 stops the walk and is returned (silent log).
  HRESULT Update();
  // Every attack's Draw, then the hit spheres when the display is on.
  HRESULT Draw();
  int IsAnyActive() const;

  // Key -1 holds every attack and every effect.
  HRESULT Hold(int key);
  HRESULT OnHit(int key, int mark);
  HRESULT ClearRadii();
  HRESULT SetWordList(int key, const std::int16_t* words, int count);

  // Per-key setters of the parameter words; key -1 reaches every attack only
  // where it says so.
  HRESULT SetFlags(int key, DWORD value);  // -1: all
  HRESULT SetLevels(int key, int level, int clashLevel, int counterValue);
  HRESULT SetDamage(int key, int value);
  HRESULT SetHitEffectAndSound(int key, int effect, int sound);
  HRESULT SetCounterValue(int key, int value);
  HRESULT SetSlowDown(int key, float value);
  HRESULT AddFirstHitSlowDown(int key, float value);
  HRESULT SetChipDamage(int key, int value);
  HRESULT SetGuardDamage(int key, float value);
  HRESULT SetKnockBack(int key, float angle, float horizontal, float vertical, int hitState);
  HRESULT SetScreenShake(int key, int value);
  HRESULT SetMaxHits(int key, int value);
  HRESULT SetReHitInterval(int key, int value);
  // The classes' own operations, on every attack of the key.
  HRESULT SetVector(int key, const float* vector);
  HRESULT SetTarget(int key, const float* point);
  HRESULT SetDuration(int key, int value);
  HRESULT SetValue(int key, float value);
  HRESULT Trigger(int key, int value);  // -1: all

  // The points [begin, end) are going away: every attack that follows one of
  // them is deleted (with its key's effects) and every attack aimed at one
  // forgets its target.
  HRESULT ReleasePoints(const float* begin, const float* end);

  void SetSphereDisplay(int on) { sphereDisplay_ = on; }
  int GetSphereDisplay() const { return sphereDisplay_; }
  // The oldest attack; the rest follow through CAttack::next.
  CAttack* GetHead() const { return list_.Head(); }
  // The key the last Add gave (or would have given).
  int GetRunningKey() const { return runningKey_; }
  CManageEffect* GetEffectManager() const { return effects_; }
  CManageSound* GetSound() const { return sound_; }
  const CD3DSquare* GetSpherePlane() const { return sphere_; }
  // Deleted attacks kept until the effects they lent a point to are gone.
  int RetiredCount() const { return static_cast<int>(retired_.size()); }

 private:
  template <class Visit>
  void ForKey(int key, Visit visit) {
    list_.ForEach([&](CAttack& attack) {
      if (attack.key == key) visit(attack);
    });
  }
  void CountLoansDown();
  HRESULT DrawSpheres();

  CManageSound* sound_ = nullptr;
  CManageEffect* effects_ = nullptr;
  CD3DSquare* sphere_ = nullptr;
  vq::EffectList<CAttack> list_;
  int sphereDisplay_ = 0;
  int runningKey_ = 0;
  std::vector<std::unique_ptr<CAttack>> retired_;
  // A hold since the last update froze the effects that borrowed points.
  bool heldSinceUpdate_ = false;
};

}  // namespace vq4
