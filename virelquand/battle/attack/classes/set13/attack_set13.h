#pragma once
// The attacks of character set 13: thrown and falling blades. A blade
// thrown from the hand in one of three forms (1301) or downwards (1305)
// with a trail until it strikes the ground, blades rising out of the ground
// (1302, 1303), a meteor falling on a scattered spot (1306), and two volleys
// that gather around the fighter until they are launched (1304: 200 blades,
// 1307: a ring of 16). The scatter of 1304, 1306 and 1307 comes from the
// battle's random table, so replays and both peers see the same blades.
//
// Every class goes inactive when its live time is over, deletes its key's
// effects then (1301 only in its forms 1 and 2) and is deleted 6 frames
// later.
#include <array>

#include "virelquand/battle/attack/core/attack.h"

namespace vq3 {

// What 1301 and 1305 share: a hit sphere and the two points of its trail
// moved by one velocity until the ground is reached.
class CThrownBlade : public CAttack {
 public:
  HRESULT Update() override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 trailTop{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 trailBottom{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 flight{0.0f, 0.0f, 0.0f};  // the angles it flies at

 protected:
  // The blade's picture (turned by the flight angles), its glow when the
  // decorations are on, and the trail between the two points.
  HRESULT AddFlightEffects(int picture, int size);
  bool deleteEffectsAtEnd_ = true;
};

// The thrown blade; its form follows reactionFlags: 0 a small blade, 3 or 32
// a large one, any other a spinning one that keeps the fighter's pitch.
class CAttack1301 : public CThrownBlade {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                 const D3DXVECTOR3& offset, const float* angles);

  int form = 1;
};

// A blade rising at pitch 80 until its height is 10; size = level.
class CAttack1302 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 effectPoint{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 flight{0.0f, 0.0f, 0.0f};
};

// A blade rising out of the ground until its height is 7: straight up and
// at once for a radius of 9 or more, else slanted, turned by the radius's
// first decimal and after a 4-step hold.
class CAttack1303 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 flight{0.0f, 0.0f, 0.0f};
};

// One blade of a volley: only where its effects are drawn.
struct VolleyBlade {
  float pitch = 0.0f;  // 1304: the start pitch; 1307: the pitch
  D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 rotation{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 direction{0.0f, 0.0f, 0.0f};
};

// The volley of 200 blades: they gather in pairs, one pair a frame, and fly
// when the script launches them (SetDuration). The hit sphere stays at the
// attack's position with radius 10, live from the 11th launch step until
// 50 hits.
class CAttack1304 : public CAttack {
 public:
  static constexpr int kBlades = 200;
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
  // Launches (the argument is not read): the blades are shuffled from the
  // random table and the volley lives 160 frames from now.
  HRESULT SetDuration(int frames) override;

  std::array<VolleyBlade, kBlades> blades{};
  int launched = 0;
};

// A blade flying down at pitch -75 until it reaches the ground.
class CAttack1305 : public CThrownBlade {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                 const D3DXVECTOR3& offset, const float* angles);
};

// A meteor falling 15 steps onto a spot scattered around the offset; it hits
// (radius 12) from its landing on.
class CAttack1306 : public CAttack {
 public:
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;

  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 rotation{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 fallingPoint{0.0f, 0.0f, 0.0f};
};

// A ring of 16 blades: they gather, then fly after 100 frames or when the
// script launches them (SetDuration); the 16th hit carries reaction flags 8.
class CAttack1307 : public CAttack {
 public:
  static constexpr int kBlades = 16;
  HRESULT Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const D3DXVECTOR3& offset,
                 const float* angles);
  HRESULT Update() override;
  HRESULT SetDuration(int frames) override;

  std::array<VolleyBlade, kBlades> blades{};
  int launched = 0;
};

}  // namespace vq3
