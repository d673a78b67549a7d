#pragma once
// The attack manager of this edition ("攻撃管理クラス"): owns one player's
// attacks in one list in the order they were added, creates them by attack
// number under a running key that it shares with its effect manager, steps,
// draws and deletes them, and offers the per-key operations of the action
// script, the hurt judgement, hit processing and the clash test.
//
// Keys: Add moves the running key by its step and copies it into the effect
// manager's running key, and so does every Update, so that an effect added
// with step 0 right after an attack takes that attack's key. Hold reaches
// attacks only (hit processing holds the effects itself).
//
// Borrowed memory: attacks that follow a point, aim at a target or read a
// character's word keep those pointers and read them every step. The
// battle deletes the attack managers before the characters they point into;
// a character that frees or moves its point table first calls ReleasePoints
// on both players' attack managers, which deletes the attacks following a
// point there (with their key's effects) and drops every other pointer into it.
#include <memory>
#include <vector>

#include "common/effect_list/effect_list.h"
#include "platform/core/win32_types.h"
#include "platform/d3dx/d3dx_math.h"
#include "virelquand/battle/attack/core/attack.h"

namespace vq3 {

class CD3DSquare;
class CManageD3D;
class CManageEffect;

class CManageAttack {
 public:
  // GetMinHold when no attack is held.
  static constexpr unsigned int kNoHold = 9999;
  // FindNearest's starting distance: an attack farther away is never found.
  static constexpr float kNearestLimit = 9999.0f;

  CManageAttack();
  // Destroys every attack (head first), then the hit display plane; the
  // attacks' effects are their effect manager's.
  ~CManageAttack();
  CManageAttack(const CManageAttack&) = delete;
  CManageAttack& operator=(const CManageAttack&) = delete;

  // E_POINTER (shown) for a null effect manager. E_FAIL (silent) when the
  // hit display plane cannot be made (also without a device); the manager
  // works on without the display. marker: the player's index when both
  // fight with the same character, else 2. The environment variable
  // VQ_HIT_SPHERES=1 turns the hit display on (a developer switch).
  HRESULT Create(CManageD3D* environment, CManageEffect* effects, DWORD effectFlags, int marker);

  // The running key moves by `step` and word 0 of the block becomes the
  // number, also when the call then fails. The class of the number is made
  // under the new key with the caller's block (its word list is taken over:
  // the block holds none afterwards, whatever the outcome), appended and
  // stepped once (a failing first step is logged, silently). `point` is a
  // point of the character's point table or null; `offset` a start
  // position; `angles` the character's Euler angles. E_FAIL (shown, with
  // the number) for a number in no row, a class not built yet or a failed
  // creation; no attack is then added.
  HRESULT Add(int step, int number, AttackParams* params, const float* point, D3DXVECTOR3 offset,
              const float* angles);
  // Add at step 0 of an attack only this machine's detail setting asks for:
  // it lives and draws as any other, but gameplay never reads it.
  HRESULT AddDecoration(int number, AttackParams* params, const float* point, D3DXVECTOR3 offset,
                        const float* angles);
  // Unlinks and destroys the attack (its effects stay). E_FAIL (shown) for
  // an empty list or an attack not in it.
  HRESULT Delete(CAttack* attack);
  // Every attack of the key, then the effect manager's effects of the key; 0.
  HRESULT DeleteByKey(int key);
  // Every attack, then every effect of the effect manager; 0.
  HRESULT DeleteAll();

  // One step of every attack, oldest first; a finished one is deleted. A
  // failing step or delete stops the walk (silent log) and is returned.
  HRESULT Update();
  // Every attack's own drawing, then the hit spheres when the display is on
  // (1 when it is on but the plane is missing).
  HRESULT Draw();

  // ---- per-key operations (key 0 and -1 are keys like any other unless said) ----
  // E_FAIL at the first negative answer (later attacks are left alone).
  HRESULT SetParams(int key, const AttackParams* params);
  HRESULT SetVector(int key, const float* vector);
  // Key 0: every attack. An answer of 1 (a null target refused) is success.
  HRESULT SetTarget(int key, const float* point);
  // Key 0: every attack.
  HRESULT SetRotation(int key, const float* angles);
  HRESULT SetDuration(int key, int frames);
  HRESULT SetValue(int key, int bits);
  // 0; the answers are not looked at.
  HRESULT SetOpponent(int key, const int* word);
  HRESULT SetLink(int key, const int* word);
  HRESULT SetMaxHits(int key, int n);
  HRESULT SetKnock(int key, float angle, float horizontal, float vertical);
  HRESULT AddHitProration(int key, float d);
  HRESULT AddFirstHitProration(int key, float d);
  HRESULT SetChipDamage(int key, int n);
  HRESULT SetGuardDamagePercent(int key, int n);
  HRESULT SetJuggleWeight(int key, int n);
  HRESULT SetHitBonus(int key, int variable, int amount);
  // Every attack, whatever its key.
  HRESULT SetKindAll(int kind);
  HRESULT OnHit(int key, int hitValue);
  // Key -1: every attack.
  HRESULT Hold(int key);
  // Every attack's radius becomes 0.
  HRESULT ClearRadii();

  // ---- queries ----
  // The position of the first attack of the key, or null; valid only while
  // that attack lives.
  const D3DXVECTOR3* GetPosition(int key) const;
  // The position of the attack nearest to the point (the first of equals);
  // (0, 0, 0) for a null point or when none is nearer than kNearestLimit.
  D3DXVECTOR3 FindNearest(const float* point) const;
  // That attack's key; 0 for a null point or none.
  int FindNearestKey(const float* point) const;
  int IsAnyActive() const;
  int HasAttackId(int number) const;
  // 1 when an attack of the key is inactive.
  int HasInactive(int key) const;
  // The smallest hold counter above 0; kNoHold when none is held.
  unsigned int GetMinHold() const;

  // The memory [begin, end) is going away: attacks that follow a point in
  // it are deleted with their key's effects, every other pointer into it
  // is dropped. 0.
  HRESULT ReleasePoints(const void* begin, const void* end);

  CAttack* GetHead() const { return list_.Head(); }
  int GetRunningKey() const { return runningKey_; }
  CManageEffect* GetEffectManager() const { return effects_; }
  DWORD GetEffectFlags() const { return effectFlags_; }
  int GetMarker() const { return marker_; }
  void SetHitDisplay(int on) { hitDisplay_ = on; }
  int GetHitDisplay() const { return hitDisplay_; }
  const CD3DSquare* GetHitPlane() const { return hitPlane_; }
  // Deleted attacks kept until the effects they lent a field to are gone.
  int RetiredCount() const { return static_cast<int>(retired_.size()); }

 private:
  template <class Visit>
  void ForKey(int key, Visit visit) const {
    for (CAttack* attack = list_.Head(); attack; attack = attack->next)
      if (attack->key == key && !attack->decoration) visit(*attack);
  }
  HRESULT AddAttack(int step, int number, AttackParams* params, const float* point, D3DXVECTOR3 offset,
                    const float* angles, bool decoration);
  // Calls `ask` on the attacks of the key (every attack when `all`), never on
  // a decoration; E_FAIL at the first negative answer.
  template <class Ask>
  HRESULT AskKey(int key, bool all, Ask ask);
  const CAttack* Nearest(const float* point) const;
  void CountLoansDown();
  HRESULT DrawHitSpheres();

  CManageEffect* effects_ = nullptr;
  CManageD3D* environment_ = nullptr;
  CD3DSquare* hitPlane_ = nullptr;
  vq::EffectList<CAttack> list_;
  int hitDisplay_ = 0;
  int runningKey_ = 0;
  DWORD effectFlags_ = 0;
  int marker_ = 2;
  std::vector<std::unique_ptr<CAttack>> retired_;
  // A hold since the last update froze the borrowing effects for a step.
  bool heldSinceUpdate_ = false;
};

}  // namespace vq3
