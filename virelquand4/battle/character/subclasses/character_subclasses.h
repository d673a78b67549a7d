#pragma once
// The fighters whose behaviour goes beyond their data file: character 0's
// glowing weapon, character 3's counted-down command condition, and
// character 5's charged states with their effects, gauge and icons. Each
// keeps the character's creation and steps and overrides only its slots;
// the script counters its scripts set (opcodes 51 and 52) are their state.
#include <memory>

#include "virelquand4/battle/character/character.h"

namespace vq4 {

class CD3DSquare;

// The class the battle creates for a character number: 0, 3 and 5 have
// their own, every other number is a plain CCharacter. Created, loaded and
// stepped as any character.
std::unique_ptr<CCharacter> CreateCharacterObject(int characterNumber);

// A point on the segment from weapon 0's point to the point three entries
// after it, (5 + r % 15) / 20 of the way (r from the runtime's generator).
// Characters 0 and 5 scatter their weapon's sparks there.
D3DXVECTOR3 PointAlongWeapon(const CCharacter& c);
// Refuses (logged) a character whose weapon 0 or the point three after the
// weapon's point is missing; characters 0 and 5 read both every step.
HRESULT CheckWeaponSegment(const CCharacter& c);

// Character 0: sparks along the weapon while it is fully shown, and its
// texture flowing while it is shown at all.
class CCharacter00 : public CCharacter {
 public:
  HRESULT CreateExtra() override;
  HRESULT UpdateExtra() override;

 private:
  D3DXVECTOR3 spark_{0.0f, 0.0f, 0.0f};  // where the last spark was placed
};

// Character 3: script counter 0 counts down; commands with flags A 0x20000
// need it running (with 0x10000) or run out (without).
class CCharacter03 : public CCharacter {
 public:
  HRESULT UpdateExtra() override;
  int CheckCondition(DWORD flagsA, DWORD flagsB) override;
};

// Character 5: counters 0 and 1 are two charged states (spirit and weapon
// sparks, guard refill), counter 2 ties them, counter 4 keeps them up and
// shows an orbiting light; two extra values set by the scripts count down
// as cool-downs, shown in a gauge beside the status display.
class CCharacter05 : public CCharacter {
 public:
  static constexpr int kExtraValues = 2;

  CCharacter05();
  ~CCharacter05() override;

  HRESULT CreateExtra() override;
  HRESULT ReleaseExtra() override;
  HRESULT UpdateExtra() override;
  int CheckCondition(DWORD flagsA, DWORD flagsB) override;
  // Index 0 or 1 stores int(a) in that extra value (0); any other index
  // changes nothing (1). The other values are not read.
  HRESULT SetExtraValue(int index, float a, float b, float c, float d, float e) override;
  HRESULT DrawGauge() override;
  HRESULT DrawGaugeFrame() override;

  std::unique_ptr<CD3DSquare> gaugePlane;  // "obj/tex_sys46.bmt"
  std::unique_ptr<CD3DSquare> framePlane;  // "obj/tex_sys45.bmt"
  int toggle = 0;
  int extraValue[kExtraValues] = {0, 0};
  D3DXVECTOR3 orbit{0.0f, 0.0f, 0.0f};
  int orbitCounter = 0;

 private:
  D3DXVECTOR3 spark_{0.0f, 0.0f, 0.0f};
};

}  // namespace vq4
