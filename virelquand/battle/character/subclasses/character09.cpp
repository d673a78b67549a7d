// Character 9: two points along weapon 3's bone where its beam starts, and
// sparks at random points below weapon 0's bone.
#include <cstdio>

#include "common/core/log.h"
#include "platform/core/crt_rand.h"
#include "virelquand/battle/character/subclasses/gauge_planes.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/base/vector_helpers.h"

namespace vq3 {

namespace {

const char kMissingWeapons[] =
    "キャラクタークラス：クラス生成：キャラクター 9 の武器 0 と 3 が足りません（武器 %d 個、武器 0 のボーン %d）。\n";

}  // namespace

CCharacter09::~CCharacter09() = default;

HRESULT CCharacter09::CreateExtra() {
  // The step reads weapon 3's bone, and draws a point below weapon 0's bone
  // (a modulo by it).
  if (weapons.size() < static_cast<std::size_t>(kWeaponsNeeded) || weapons[0].bone <= 0) {
    char text[256];
    std::snprintf(text, sizeof text, kMissingWeapons, static_cast<int>(weapons.size()),
                  weapons.empty() ? -1 : weapons[0].bone);
    WriteLog(0, 1, text);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CCharacter09::UpdateExtra(CCharacter*, CManageAttack*, CManageEffect* effects, CManageEffect*) {
  const CharacterWeapon& beam = weapons[3];
  const int bones = mesh ? mesh->GetBoneCount() : 0;
  const int b = beam.bone;
  const D3DXVECTOR3 g = mesh ? mesh->GetPoseAngles(b >= 0 && b < bones ? b : 0) : D3DXVECTOR3(0, 0, 0);
  const D3DXVECTOR3 turn = rotation + g;
  const D3DXVECTOR3 nearer(0.0f, -2.0f, -1.5f), further(0.0f, -2.0f, -2.5f);
  D3DXVECTOR3 a, c;
  RotateVector(&a, &nearer, &turn);
  RotateVector(&c, &further, &turn);
  pointA = points[static_cast<std::size_t>(b)] + a;
  pointB = points[static_cast<std::size_t>(b)] + c;
  if ((options & 1) == 0 || effects == nullptr) return S_OK;
  if (beam.alpha > 0.0f && frameCounter % 85 == 0) {
    if (FAILED(effects->AddWithColour(-1, 2007, &pointA.x, &pointB.x, 100, 50, nullptr))) return E_FAIL;
  }
  if (vq::Rand() % 100 == 1) {
    const int frames = 10 + vq::Rand() % 10;
    const int point = vq::Rand() % weapons[0].bone;
    if (FAILED(effects->AddBasic(-1, 2008, &points[static_cast<std::size_t>(point)].x, frames, 10))) return E_FAIL;
  }
  return S_OK;
}

int CCharacter09::CheckCondition(DWORD flags) { return StandardCondition(flags, variables); }

}  // namespace vq3
