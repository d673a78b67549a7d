/*
 * Adds a stage's ambient effects through the effect manager given to Create, at the position it
 * kept there. Create must come before Update: while no manager is held, AddAt gives false and
 * Update gives E_FAIL. The mist generators draw both chances each step with their tint. The
 * falling generator adds three effects a step. MakeFieldAmbient picks the generator for a kind.
 */
#include "virelquand4/battle/field/field_ambient.h"

#include <new>

#include "platform/core/crt_rand.h"
#include "virelquand4/effect/core/manage_effect.h"

namespace vq4 {

namespace {

constexpr int kMist = 601;
constexpr int kVeil = 602;
constexpr int kFall = 603;
constexpr float kWarm[4] = {1.0f, 0.85f, 0.7f, 1.0f};
constexpr float kAmber[4] = {1.0f, 0.75f, 0.55f, 1.0f};

}  // namespace

HRESULT CFieldAmbient::Create(CManageEffect* manager, const D3DVECTOR* at) {
  effects = manager;
  position = at;
  return S_OK;
}

bool CFieldAmbient::AddAt(int number, const float* colour) {
  // No manager counts as a failed add.
  if (!effects) return false;
  // A number the effect table does not list answers 1 and adds nothing;
  // only a failed creation stops the stage.
  const HRESULT hr = effects->Add(-1, number, position, nullptr, 1, 0.0f, const_cast<float*>(colour), nullptr, 0);
  return SUCCEEDED(hr);
}

CFieldAmbientMist::CFieldAmbientMist(const float* c) {
  for (int i = 0; i < 4; ++i) colour[i] = c[i];
}

HRESULT CFieldAmbientMist::Update() {
  // Both chances are drawn every step, in this order.
  const bool mist = vq::Rand() % 20 == 0;
  const bool veil = vq::Rand() % 30 == 0;
  if (mist && !AddAt(kMist, colour)) return E_FAIL;
  if (veil && !AddAt(kVeil, colour)) return E_FAIL;
  ++stepCount;
  return S_OK;
}

CFieldAmbient1::CFieldAmbient1() : CFieldAmbientMist(kWarm) {}
CFieldAmbient2::CFieldAmbient2() : CFieldAmbientMist(kAmber) {}

HRESULT CFieldAmbient3::Update() {
  // Stops at the first failed add, so a step may add fewer than three.
  for (int i = 0; i < 3; ++i)
    if (!AddAt(kFall, nullptr)) return E_FAIL;
  ++stepCount;
  return S_OK;
}

std::unique_ptr<CFieldAmbient> MakeFieldAmbient(int kind) {
  switch (kind) {
    case 1:
      // With nothrow, a failed allocation gives null, the same as an unknown kind.
      return std::unique_ptr<CFieldAmbient>(new (std::nothrow) CFieldAmbient1);
    case 2:
      return std::unique_ptr<CFieldAmbient>(new (std::nothrow) CFieldAmbient2);
    case 3:
      return std::unique_ptr<CFieldAmbient>(new (std::nothrow) CFieldAmbient3);
    default:
      return nullptr;
  }
}

}  // namespace vq4
