#pragma once
// The base of every attack object of this edition: a hit sphere with a
// position, a radius and a lifetime in logic frames, carrying the parameter
// block as its hit data. It gives the life step, the hit bookkeeping and the
// hold that every class shares, and the virtual slots the per-key setters of
// the attack manager reach.
//
// Borrowed storage: an attack may read someone else's memory every step (a
// followed point, targets, an opponent's or its own character's word). It
// keeps those pointers here, in the base, so that the manager can drop them
// when their owner releases them (CManageAttack::ReleasePoints).
#include <cstdint>

#include "platform/core/win32_types.h"
#include "platform/d3dx/d3dx_math.h"
#include "virelquand/battle/attack/core/attack_params.h"

namespace vq3 {

class CManageEffect;

// Set by every attack's Create before anything else: the effect manager the
// attack classes add their effects through (main thread only).
extern CManageEffect* g_pAttackEffectManager;
// The effect flags of the attack manager that added last; the classes read
// bit 0 for their optional decoration effects.
extern DWORD g_currentAttackEffectFlags;

class CAttack {
 public:
  static constexpr int kTargetSlots = 3;

  CAttack();
  // Frees the word list.
  virtual ~CAttack();
  CAttack(const CAttack&) = delete;
  CAttack& operator=(const CAttack&) = delete;

  // One logic step: 0 keep, 1 finished (the manager deletes it), negative
  // failure. Every class calls Step in it.
  virtual HRESULT Update() = 0;
  // Only the summons draw anything; the defaults do nothing and return 0.
  virtual HRESULT Draw();
  virtual HRESULT SetVector(const float* vector);
  // Classes that take a target answer 1 for a null one.
  virtual HRESULT SetTarget(const float* point);
  virtual HRESULT SetRotation(const float* angles);
  virtual HRESULT SetDuration(int frames);
  // A 32-bit value: an integer or a float's bits, as the class reads it.
  virtual HRESULT SetValue(int bits);
  // The opponent's hurt mask word; the own character's action attributes.
  virtual HRESULT SetOpponent(const int* word);
  virtual HRESULT SetLink(const int* word);
  // The point the attack follows, or null: the hurt judgement and hit
  // processing treat an attack that follows one as a close blow.
  virtual const float* GetValue();

  // The base life step: 1 once the frame counter has reached the duration
  // (a held attack still ends on time), else 0; a running hold only counts
  // down. The comparison is unsigned: a duration of 0 ends at once, a
  // negative one lives until the attack is deleted.
  int Step();
  // Takes over part of a new block (script opcode 150); 0.
  HRESULT SetParams(const AttackParams* block);
  // Records a hit (only while active); 0.
  HRESULT OnHit(int hitValue);
  // Freezes the attack for its next step; 0.
  HRESULT Hold();

  // ---- borrowed storage ----
  const float* FollowedPoint() const { return followed; }
  const float* Target(int slot) const { return slot >= 0 && slot < kTargetSlots ? targets[slot] : nullptr; }
  const int* OpponentWord() const { return opponentWord; }
  const int* LinkWord() const { return linkWord; }
  // Drops every target, opponent or link pointer into [begin, end); true when
  // the followed point lies there (the attack cannot go on without it).
  bool ForgetBorrowed(const void* begin, const void* end);

  // One of the attack's own fields was handed to an effect that reads it for
  // `lifetime` more steps and that deleting the attack does not reach: the
  // attack's memory must outlive that effect. The manager keeps a deleted
  // attack until its loan has run out (counted down once per update).
  void LendPoint(int lifetime);
  int LoanLeft() const { return loan_; }
  void CountLoanDown() {
    if (loan_ > 0) --loan_;
  }

  // ---- the attack's state, read by the hurt judgement, hit processing and the clash test ----
  AttackParams params;           // the hit data
  CAttack* next = nullptr;       // the owning manager's list
  int key = 0;
  int active = 1;                // only an active attack hits and clashes
  // Made for this machine's detail setting alone (the scripts' dust): the
  // per-key operations and the queries pass it by, so replays and network
  // peers step alike whatever their settings.
  bool decoration = false;
  unsigned int frame = 0;        // frames lived
  D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};  // centre of the hit sphere
  int hitFlag = 0;               // the last hit value of this frame; cleared by every step
  int rehitWait = 0;             // frames until it may hit again
  unsigned int hold = 0;         // frames it stays frozen
  unsigned int hitCount = 0;
  // The effect manager given to Create (null for the classes that take none).
  CManageEffect* effects = nullptr;

  // The frame counter compared in signed arithmetic.
  bool FrameAbove(long long limit) const { return static_cast<long long>(frame) > limit; }
  bool FrameBelow(long long limit) const { return static_cast<long long>(frame) < limit; }

 protected:
  // Create's first moves: the effect manager (stored as the current attack
  // effect manager too), the key and the block, whose word list the attack
  // takes over. E_POINTER for a null block or manager.
  HRESULT Begin(int attackKey, AttackParams* block);
  HRESULT Begin(CManageEffect* effectManager, int attackKey, AttackParams* block);
  // What a class keeps of someone else's memory and reads every step (null
  // keeps nothing).
  void Follow(const float* point) { followed = point; }
  void KeepTarget(int slot, const float* point) {
    if (slot >= 0 && slot < kTargetSlots) targets[slot] = point;
  }
  void KeepOpponent(const int* word) { opponentWord = word; }
  void KeepLink(const int* word) { linkWord = word; }

  const float* followed = nullptr;
  const float* targets[kTargetSlots] = {};
  const int* opponentWord = nullptr;
  const int* linkWord = nullptr;

 private:
  int loan_ = 0;
};

// A float carried in a 32-bit value (SetValue and the per-key value).
float FloatFromBits(int bits);
int BitsFromFloat(float value);

}  // namespace vq3
