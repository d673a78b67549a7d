/*
 * Picks the class for each character number and holds the weapon-segment helpers that characters 0
 * and 5 share, along with the step and condition code of characters 0 and 3. CheckWeaponSegment
 * runs at creation for characters 0 and 5. PointAlongWeapon then indexes weapon 0's point and the
 * point three after it with no check of its own. Character 3 counts script counter 0 down each
 * step, and its command check reads that counter.
 */
#include "virelquand4/battle/character/subclasses/character_subclasses.h"

#include "platform/core/crt_rand.h"
#include "virelquand4/battle/character/character_links.h"
#include "common/core/log.h"

namespace vq4 {

namespace {

const char kNoWeaponSegment[] = "キャラクタークラス：クラス生成：武器 0 とその先の点がありません。\n";

// Points from weapon 0's point to the end of its segment.
constexpr int kSegmentLength = 3;

}  // namespace

std::unique_ptr<CCharacter> CreateCharacterObject(int characterNumber) {
  switch (characterNumber) {
    case 0:
      return std::make_unique<CCharacter00>();
    case 3:
      return std::make_unique<CCharacter03>();
    case 5:
      return std::make_unique<CCharacter05>();
    default:
      return std::make_unique<CCharacter>();
  }
}

// The point three after weapon 0's point must exist: a point of 10 needs at least 14 points.
HRESULT CheckWeaponSegment(const CCharacter& c) {
  if (c.weapons.empty() || c.weapons[0].point < 0 ||
      static_cast<std::size_t>(c.weapons[0].point) + kSegmentLength >= c.points.size()) {
    WriteLog(0, 1, kNoWeaponSegment);
    return E_FAIL;
  }
  return S_OK;
}

D3DXVECTOR3 PointAlongWeapon(const CCharacter& c) {
  const std::size_t p = static_cast<std::size_t>(c.weapons[0].point);
  const D3DXVECTOR3& from = c.points[p].world;
  const D3DXVECTOR3& to = c.points[p + kSegmentLength].world;
  // t runs over 0.25..0.95 in steps of 0.05.
  const float t = static_cast<float>(5 + vq::Rand() % 15) * 0.05f;
  return from + (to - from) * t;
}

HRESULT CCharacter00::CreateExtra() { return CheckWeaponSegment(*this); }

HRESULT CCharacter00::UpdateExtra() {
  CharacterWeapon& weapon = weapons[0];
  // Sparks come every 5 steps, but only when the alpha is exactly 1.
  if (stepCounter % 5 == 0 && weapon.alpha == 1.0f) {
    spark_ = PointAlongWeapon(*this);
    const int n = (vq::Rand() % 100 * 15 + 1500) / 100;
    const float x = static_cast<float>(vq::Rand() % 200 + 100) * 0.02f;
    if (FAILED(AddEffectTo(OwnEffects(), -1, 1103, &spark_, nullptr, n, x))) return E_FAIL;
  }
  if (weapon.alpha > 0.0f && weapon.mesh) {
    // The offset grows with stepCounter itself, not by a step's amount.
    const float offset[2] = {static_cast<float>(stepCounter) * -0.01f, static_cast<float>(stepCounter) * -0.02f};
    weapon.mesh->ScrollTexture(nullptr, offset);
  }
  return S_OK;
}

HRESULT CCharacter03::UpdateExtra() {
  if (scriptCounter[0] > 0) --scriptCounter[0];
  return S_OK;
}

int CCharacter03::CheckCondition(DWORD flagsA, DWORD) {
  if ((flagsA & 0x20000) == 0) return 1;
  if ((flagsA & 0x10000) != 0) return scriptCounter[0] > 0 ? 1 : 0;
  // Without 0x10000, a command is allowed only when the counter has run out.
  return scriptCounter[0] <= 0 ? 1 : 0;
}

}  // namespace vq4
