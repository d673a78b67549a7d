#pragma once
// The base of every attack object: a hit sphere with a lifetime, thrown by a
// character's action script, judged against the opponent's hurt spheres and
// attacks. It keeps the parameter block, the key, the position and the
// counters that time it, and gives the frame step, hit recording and hit
// stop that every attack class shares.
#include <memory>

#include "platform/d3dx/d3dx_math.h"
#include "virelquand4/battle/attack/attack_params.h"

namespace vq4 {

class CManageEffect;
class CManageSound;

class CAttack {
 public:
  CAttack();
  virtual ~CAttack();
  CAttack(const CAttack&) = delete;
  CAttack& operator=(const CAttack&) = delete;

  // The class's frame step: 0 keep, 1 finished (the manager deletes it),
  // negative on failure.
  virtual HRESULT Update() = 0;
  // No attack draws anything itself.
  virtual HRESULT Draw();
  // The defaults do nothing and return 0.
  virtual HRESULT SetVector(const float* vector);
  virtual HRESULT SetTarget(const float* point);
  virtual HRESULT SetDuration(int n);
  virtual HRESULT SetValue(float value);
  virtual HRESULT Trigger(int n);
  // The point the attack follows, or null (the hurt judgement only asks
  // whether there is one).
  virtual const float* GetValue();

  // The base frame step: 1 once the duration is over (a held attack still
  // ends on time), else 0. A running hold only counts down.
  int Step();
  // Records a hit (only while active); 0.
  HRESULT OnHit(int mark);
  // Freezes the attack for its next step (set, not added); 0.
  HRESULT Hold();
  // Copies `count` words as the attack's own word list (word 25), freeing a
  // list it already holds. E_POINTER for null words with a count, and
  // E_INVALIDARG for a negative count; the old list stays then.
  HRESULT SetWordList(const std::int16_t* words, int count);

  // Where the attack reads a point of someone else each step: its followed
  // point (classes that follow one) and its target point. The manager drops
  // them when their owner releases its points.
  const float* FollowedPoint() const { return followed; }
  const float* TargetPoint() const { return target; }
  void ForgetTarget() { target = nullptr; }

  // An effect of another key, which the attack's deletion does not reach,
  // was handed one of this attack's own points and lives `lifetime` updates:
  // the attack's memory must outlive that effect. The manager counts the loan
  // down once per update and keeps a deleted attack until it has run out.
  void LendPoint(int lifetime);
  int LoanLeft() const { return loan_; }
  void CountLoanDown() {
    if (loan_ > 0) --loan_;
  }

  CManageSound* sound = nullptr;          // set by the manager's Add
  CManageEffect* effectManager = nullptr; // set by the classes that add effects
  AttackParams params;
  CAttack* next = nullptr;                // the owning manager's list
  int key = 0;
  int active = 1;                         // only an active attack hits and clashes
  unsigned int frame = 0;
  D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
  int hitMark = 0;                        // outcome of this frame's hit, 0 none
  int reHitWait = 0;                      // hits only while 0 or less
  int hold = 0;                           // frames still frozen
  unsigned int hitCount = 0;

 protected:
  // Create's first moves: the key, a field-by-field copy of the block and a
  // copy of the point as the position (and the effect manager, which the
  // classes that add effects need). E_POINTER when one is null.
  HRESULT Begin(int attackKey, const AttackParams* block, const float* point);
  HRESULT Begin(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point);
  // The unsigned frame below a limit, compared in signed arithmetic (a
  // duration may be 0 or less).
  bool FrameBelow(long long limit) const { return static_cast<long long>(frame) < limit; }

  const float* followed = nullptr;
  const float* target = nullptr;

 private:
  std::unique_ptr<AttackWordList> wordList_;
  int loan_ = 0;
};

}  // namespace vq4
