#pragma once
// The third fighter's shots: aimed bolts that fly until they land (1301,
// 1308), a rising bolt (1302), bolts that speed up, slow down or home in
// (1309 to 1311) and a spinning bolt (1312).
#include "platform/d3dx/d3dx_math.h"
#include "virelquand4/battle/attack/attack.h"

namespace vq4 {

// Aimed by SetVector, which shows the bolt; flies while above the ground and
// lands. At its end it deletes its key's effects and lives 10 steps more.
class CAttack1301 : public CAttack {
 public:
  CAttack1301() : CAttack1301(Look{0.0f, 1.0f, 8.0f, 3.0f, 2.0f}) {}
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point);
  HRESULT Update() override;
  HRESULT SetVector(const float* vector) override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 aim{0.0f, 0.0f, 0.0f};  // direction angles of the velocity

 protected:
  // Sizes of the bolt (1302), its glow (1306), the muzzle flash (191) and
  // its distance ahead, and the landing dust.
  struct Look {
    float bolt, glow, flashOffset, flash, landing;
  };
  explicit CAttack1301(const Look& look) : look_(look) {}

 private:
  Look look_;
};

// 1301's larger bolt.
class CAttack1308 : public CAttack1301 {
 public:
  CAttack1308() : CAttack1301(Look{1.0f, 2.0f, 15.0f, 5.0f, 3.0f}) {}
};

// Rises along the owner's facing until height 10, a tail point behind it.
class CAttack1302 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point,
                 const float* rotation);
  HRESULT Update() override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 tail{0.0f, 0.0f, 0.0f};       // the second point, 4 steps behind
  D3DXVECTOR3 direction{0.0f, 0.0f, 0.0f};  // of the tail's bolt
};

// Aimed during its first two steps; variant 0 speeds up, 1 and 2 slow down;
// variant 2 with a target turns at step 22 into variant 3, which homes in on
// the target and lands.
class CAttack1309 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point,
                 int variantNumber);
  HRESULT Update() override;
  HRESULT SetVector(const float* vector) override;
  HRESULT SetTarget(const float* point) override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 aimedVector{0.0f, 0.0f, 0.0f};  // the vector SetVector was given
  D3DXVECTOR3 aim{0.0f, 0.0f, 0.0f};
  int variant = 0;

 private:
  HRESULT TurnToTarget();
};

// Aimed; flies while not held, trailing spinning rings and flashes.
class CAttack1312 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point);
  HRESULT Update() override;
  HRESULT SetVector(const float* vector) override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 aim{0.0f, 0.0f, 0.0f};
};

}  // namespace vq4
