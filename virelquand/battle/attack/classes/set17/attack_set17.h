#pragma once
// The attacks of character set 17: a sphere spiralling out from the offset
// (1701), a sphere rising from it (1702), the charge ball the script steers
// and releases (1703), shards falling along directions scattered from the
// battle's random table (1704), and two spheres that swell in place (1705,
// 1706). Speeds, spiral sizes and scatter ranges come from the knock words,
// which are cleared afterwards so that the hits do not carry them.
#include "virelquand/battle/attack/core/attack.h"

namespace vq3 {

// One turn per 15 frames, t × size from the centre at frame 15t; the start
// angle (degrees) and size come from knockAngle and knockHorizontal.
class CAttack1701 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* offset,
                 const float* angles);
  HRESULT Update() override;

  D3DXVECTOR3 centre{0.0f, 0.0f, 0.0f};
  float startAngle = 0.0f;
  float size = 0.0f;
};

// Rises straight up at 0.1 × knockAngle a frame.
class CAttack1702 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* offset);
  HRESULT Update() override;

  D3DXVECTOR3 start{0.0f, 0.0f, 0.0f};
  float riseSpeed = 0.0f;
};

// The charge ball: inactive and growing while the script steers it; a
// vector pointing downwards releases it, live for a time that grows with
// the frames it was charged.
class CAttack1703 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const D3DXVECTOR3& offset);
  HRESULT Update() override;
  HRESULT SetVector(const float* vector) override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
  float baseRadius = 0.0f;
};

// A shard flying along a scattered direction until it reaches the ground,
// 0.1 × |knockAngle| a step. knockAngle above 0 sends it up at a pitch of 90
// less a draw below knockHorizontal; otherwise it is scattered around the
// offset and sent at a pitch of such a draw less 90 (down for a negative
// knockAngle). knockHorizontal is the range of the pitch's draw.
class CAttack1704 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 rotation{0.0f, 0.0f, 0.0f};
};

// A sphere left at the point's place, swelling 0.5 a step with a glow every
// sixth frame (1705), or 3.0 a step (1706).
class CAttack1705 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point);
  HRESULT Update() override;

 protected:
  float swell_ = 0.5f;
  bool glows_ = true;
};

class CAttack1706 : public CAttack1705 {
 public:
  CAttack1706() {
    swell_ = 3.0f;
    glows_ = false;
  }
};

}  // namespace vq3
