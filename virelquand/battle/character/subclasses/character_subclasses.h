#pragma once
// The fighters whose behaviour goes beyond the shared action scripts: a
// gauge of their own beside the status display, counters kept in the script
// variables, effects every frame, weapons that orbit the body, a glow. Each
// keeps CCharacter's creation and steps and overrides only its slots; the
// scripts reach them through the five script variables, SetExtraValue
// (opcodes 82 to 85) and CheckCondition (command conditions).
//
// A class refuses, at creation, data it could not read safely every frame
// (a point, weapon or bone its step names but the file lacks), with a
// logged reason. The gauge quads are computed apart from the planes, so a
// fighter without a window has the same layout as one with.
#include <cstdint>
#include <memory>
#include <vector>

#include "virelquand/battle/character/character.h"
#include "virelquand/engine/draw/d3d_square.h"

namespace vq3 {

// The class the battle creates for a character number (0 to 12); null for
// any other number or when memory runs out. Created, loaded and stepped as
// any character.
std::unique_ptr<CCharacter> CreateCharacterClass(int characterNumber);

// One screen quad of a gauge: size, centre in pixels of the 800 x 600
// screen, texture rectangle (left, top, right, bottom), colour and scale.
struct GaugeQuad {
  float width = 0.0f, height = 0.0f;
  float x = 0.0f, y = 0.0f;
  float uv[4] = {0, 0, 0, 0};
  float colour[4] = {1, 1, 1, 1};
  float scale = 1.0f;
};

// The command-condition test the classes share: for each of the bits
// 0x20000, 0x40000, 0x80000 and 0x1000000 that is set, S0, S1, S2 and S3
// must be above 0 (with bit 0x10000) or at most 0 (without); 1 when all
// hold.
int StandardCondition(DWORD flags, const std::int16_t* variables);

// A script's float as the integer it truncates to, held inside the int range
// (NaN is 0).
int TruncValue(float value);

// Characters 0 to 3 and 7: the base behaviour.
class CCharacterDefault : public CCharacter {
 public:
  ~CCharacterDefault() override;
};

// Character 4: the base behaviour under its own name.
class CCharacter04 : public CCharacter {
 public:
  ~CCharacter04() override;
};

// Character 5: S0 and S1 are two charged states (S0 feeds gauge B with
// sparks along the weapon between points 55 and 57; S1 refills the guard);
// two countdowns set by the scripts lock commands, and show as icons with a
// shrinking ring.
class CCharacter05 : public CCharacter {
 public:
  static constexpr int kFirstPoint = 55, kLastPoint = 57;
  static constexpr float kFullBar = 1500.0f;

  ~CCharacter05() override;
  HRESULT CreateExtra() override;
  HRESULT ReleaseExtra() override;
  HRESULT UpdateExtra(CCharacter* opponent, CManageAttack* attacks, CManageEffect* effects,
                      CManageEffect* systemEffects) override;
  int CheckCondition(DWORD flags) override;
  HRESULT DrawGauge() override;
  HRESULT DrawGaugeFrame() override;
  // Index 0 sets countdown A, 1 countdown B (0); any other index changes
  // nothing (1).
  HRESULT SetExtraValue(int index, float a, float b, float c, float d, float e) override;

  std::vector<GaugeQuad> GaugeQuads() const;
  std::vector<GaugeQuad> FrameQuads() const;

  std::unique_ptr<CD3DSquare> gaugePlane;
  std::unique_ptr<CD3DSquare> framePlane;
  int alternation = 0;
  int countdownA = 0;
  int countdownB = 0;
  D3DXVECTOR3 sparkPlace{0, 0, 0};  // the last spark's place (the effect keeps the pointer)
};

// Character 6: pips for S0, S1 and S2; S2 gains one every 30 frames in gauge
// modes 1 and 4, up to 6.
class CCharacter06 : public CCharacter {
 public:
  static constexpr int kMaxStock = 6;

  ~CCharacter06() override;
  HRESULT CreateExtra() override;
  HRESULT ReleaseExtra() override;
  HRESULT UpdateExtra(CCharacter* opponent, CManageAttack* attacks, CManageEffect* effects,
                      CManageEffect* systemEffects) override;
  int CheckCondition(DWORD flags) override;
  HRESULT DrawGaugeFrame() override;

  std::vector<GaugeQuad> FrameQuads() const;

  std::unique_ptr<CD3DSquare> framePlane;
};

// Character 8: its weapons orbit the body (weapon j is paired with script
// variable j: it hides while an attack of that key waits to start), with
// ramps the scripts set for the orbit's turn, radius and spin, a colour
// cycle and a glow that flashes twice per turn.
class CCharacter08 : public CCharacter {
 public:
  static constexpr int kMaxWeapons = kVariables;
  static constexpr int kAttackIds[4] = {1901, 1902, 1905, 1906};

  // A value moving towards a target by `speed` for `frames` more frames.
  struct Ramp {
    float speed = 0.0f;
    float frames = 0.0f;
  };

  CCharacter08();
  ~CCharacter08() override;
  HRESULT CreateExtra() override;
  HRESULT ReleaseExtra() override;
  HRESULT UpdateExtra(CCharacter* opponent, CManageAttack* attacks, CManageEffect* effects,
                      CManageEffect* systemEffects) override;
  int CheckCondition(DWORD flags) override;
  HRESULT DrawGaugeFrame() override;
  // 0 the weapons' bone, 1 to 3 the orbit's offset angles, 4 the radius, 5
  // the spin, 10 bone and angles, 11 radius and spin; a ramp over 0 frames
  // and a bone the point table lacks change nothing (1); 6 to 9 and indices
  // above 11 do nothing (0).
  HRESULT SetExtraValue(int index, float a, float b, float c, float d, float e) override;

  std::vector<GaugeQuad> FrameQuads() const;
  // The colour cycle's colour at frame n (alpha 1).
  static D3DXCOLOR CycleColour(int n);

  std::unique_ptr<CD3DSquare> framePlane;
  D3DXVECTOR3 offsetAngles{0, 0, 0};  // P
  Ramp angleRamps[3];
  float radius = 10.0f;  // R
  Ramp radiusRamp;
  float spinRate = 6.0f;  // S, degrees per frame
  Ramp spinRamp;
  float phase = 0.0f;  // radians
  float glow = 0.0f;   // sin(phase)^6, the last step's
  int attackFlags[4] = {0, 0, 0, 0};

 private:
  // Sets the ramp towards x over n frames; false (nothing set) for n = 0.
  static bool StartRamp(float& value, Ramp& ramp, float x, float n);
  bool SetBones(float a);
};

// Character 9: two points along weapon 3's bone from which its beam effect
// starts, and sparks at random points below weapon 0's bone.
class CCharacter09 : public CCharacter {
 public:
  static constexpr int kWeaponsNeeded = 4;

  ~CCharacter09() override;
  HRESULT CreateExtra() override;
  HRESULT UpdateExtra(CCharacter* opponent, CManageAttack* attacks, CManageEffect* effects,
                      CManageEffect* systemEffects) override;
  int CheckCondition(DWORD flags) override;

  D3DXVECTOR3 pointA{0, 0, 0};
  D3DXVECTOR3 pointB{0, 0, 0};
};

// Character 10: a pulsing additive halo drawn over the body.
class CCharacter10 : public CCharacter {
 public:
  struct HaloLook {
    float scale;
    float alpha;
  };
  ~CCharacter10() override;
  int CheckCondition(DWORD flags) override;
  HRESULT DrawExtra() override;
  // The halo's scale and alpha at frame n for the body's alpha.
  static HaloLook Halo(int n, float bodyAlpha);
};

// Character 11: S4 is a charge up to 1000 that shows as levels 1 to 3 in S1,
// S2 and S3; at full charge S0 = 1 discharges it one per frame. Auras in the
// level's colour follow the body's alpha.
class CCharacter11 : public CCharacter {
 public:
  static constexpr int kChargeMaximum = 1000;

  ~CCharacter11() override;
  HRESULT CreateExtra() override;
  HRESULT ReleaseExtra() override;
  HRESULT UpdateExtra(CCharacter* opponent, CManageAttack* attacks, CManageEffect* effects,
                      CManageEffect* systemEffects) override;
  int CheckCondition(DWORD flags) override;
  // Lowers S4 to the maximum, then draws.
  HRESULT DrawGauge() override;
  HRESULT DrawGaugeFrame() override;

  std::vector<GaugeQuad> GaugeQuads() const;
  std::vector<GaugeQuad> FrameQuads() const;

  std::unique_ptr<CD3DSquare> gaugePlane;
  std::unique_ptr<CD3DSquare> framePlane;
  int chargeMaximum = 0;
};

// Character 12: S3 is a stock of up to 80 bars shown while S2 > 0; three
// countdowns set by the scripts lock the commands of S0, S1 and S2.
class CCharacter12 : public CCharacter {
 public:
  static constexpr int kStockMaximum = 80;

  ~CCharacter12() override;
  HRESULT CreateExtra() override;
  HRESULT ReleaseExtra() override;
  HRESULT UpdateExtra(CCharacter* opponent, CManageAttack* attacks, CManageEffect* effects,
                      CManageEffect* systemEffects) override;
  int CheckCondition(DWORD flags) override;
  HRESULT DrawGaugeFrame() override;
  // The countdown of the first of S0, S1, S2 at 1 or above becomes a.
  HRESULT SetExtraValue(int index, float a, float b, float c, float d, float e) override;

  std::vector<GaugeQuad> FrameQuads() const;

  std::unique_ptr<CD3DSquare> gaugePlane;
  std::unique_ptr<CD3DSquare> framePlane;
  int stockMaximum = 0;
  int countdowns[3] = {0, 0, 0};
};

}  // namespace vq3
