#pragma once
// The laid orbs of set 19 (1901, 1902, 1905 to 1908). An orb is made
// inactive and lays: it drifts by the velocity the script gives it, glides
// towards target 1, or turns about target 2 towards target 3. It is set by
// SetDuration once (or sets itself as a trap near the opponent), waits out
// its hold and then circles its spot, live (1908 dashes at target 1
// instead). The orbs draw through effects: their colour (1901), their
// player's mark in a mirror match (1915), flashes when set (1903, 1914).
//
// State machine: laying (inactive, not set) → set (hold running) → live
// (circling or dashing) → over (duration spent: inactive, effects gone).
//
// Borrowed memory: the targets, the opponent's hurt mask word and the
// summoner's state word are kept through the attack base (KeepTarget,
// KeepOpponent, KeepLink) and read every step.
#include "platform/d3dx/d3dx_math.h"
#include "virelquand/battle/attack/core/attack.h"

namespace vq3 {

class COrbAttack : public CAttack {
 public:
  HRESULT Update() override;
  HRESULT SetVector(const float* vector) override;
  // Null answers 1; else the point fills target 3, or 2, or 1, the first free.
  HRESULT SetTarget(const float* point) override;
  HRESULT SetOpponent(const int* word) override;
  HRESULT SetLink(const int* word) override;

  // Target k is 1, 2 or 3.
  const float* OrbTarget(int k) const { return Target(k - 1); }
  const D3DXVECTOR3& Velocity() const { return velocity_; }
  const D3DXVECTOR3& Spot() const { return start_; }
  const D3DXVECTOR3& TrailPoint() const { return trail_; }
  bool IsSet() const { return set_; }

 protected:
  // The rules an orb class takes.
  struct Kind {
    const float* colour;     // the orb's picture (1901); null: an orb without pictures
    const float* setColour;  // the flashes of 1903 and 1914
    float approach;          // the most it glides a step towards target 1
    int trapDuration;
    unsigned int trapHold;
    bool marked;             // takes the marker (1915 in a mirror match)
  };

  explicit COrbAttack(const Kind& kind) : kind_(kind) {}
  HRESULT CreateOrb(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                    int marker);
  // The set's common part: the spot, the duration, the frame and velocity
  // cleared, the set flag.
  void Settle(int duration);
  // Flashes 1903 and 1914 and sound 266 (the flashes only for an orb with
  // pictures).
  HRESULT SetFlash();
  // Live after the hold: sound, and harmless when the summoner's state word
  // has bit 2.
  HRESULT Arm(int sound);
  bool LinkBit2() const { return LinkWord() && (*LinkWord() & 4); }

  // What happens when the hold comes down to 1 (live, sound 40, ...).
  virtual HRESULT HoldEnds();
  // The laying phase's flashes every 25 frames.
  virtual HRESULT LayingFlash();
  // Once set or live: circling the spot (1908: the dash).
  virtual HRESULT Settled();

  Kind kind_;
  D3DXVECTOR3 velocity_{0, 0, 0};
  D3DXVECTOR3 start_{0, 0, 0};
  D3DXVECTOR3 trail_{0, 0, 0};
  bool set_ = false;

 private:
  HRESULT Lay(bool unheld);
  HRESULT Trap();
};

// The red orb; a long set with a slow re-hit makes it stronger.
class CAttack1901 : public COrbAttack {
 public:
  CAttack1901();
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset, int marker);
  HRESULT SetDuration(int frames) override;
};

// The cyan orb; a set above 50 frames raises its level and size.
class CAttack1902 : public COrbAttack {
 public:
  CAttack1902();
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset, int marker);
  HRESULT SetDuration(int frames) override;

 protected:
  HRESULT LayingFlash() override;
};

// The green orb: two target slots; SetDuration(1) only flashes.
class CAttack1905 : public COrbAttack {
 public:
  CAttack1905();
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset, int marker);
  HRESULT SetTarget(const float* point) override;
  HRESULT SetDuration(int frames) override;
};

// The magenta orb: set only up to 100 frames; bursts when its hold ends.
class CAttack1906 : public COrbAttack {
 public:
  CAttack1906();
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset, int marker);
  HRESULT SetDuration(int frames) override;

 protected:
  HRESULT HoldEnds() override;
};

// 1906 without pictures.
class CAttack1907 : public COrbAttack {
 public:
  CAttack1907();
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT SetDuration(int frames) override;

 protected:
  HRESULT HoldEnds() override;
};

// The orb that dashes at target 1 once set with 100 or more.
class CAttack1908 : public COrbAttack {
 public:
  static constexpr int kDash = 16;
  CAttack1908();
  HRESULT Create(CManageEffect* effects, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT SetDuration(int frames) override;
  bool Dashing() const { return dashing_; }

 protected:
  HRESULT Settled() override;

 private:
  bool dashing_ = false;
};

}  // namespace vq3
