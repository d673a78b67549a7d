// Character 5's charged states: what they do each step, which commands they
// allow, and the two cool-downs its scripts set.
#include <algorithm>
#include <cmath>

#include "platform/core/crt_rand.h"
#include "virelquand4/battle/character/character_links.h"
#include "virelquand4/battle/character/subclasses/character_subclasses.h"
#include "virelquand4/engine/draw/d3d_square.h"

namespace vq4 {

namespace {

// The number of radians in one degree.
constexpr float kDegree = 0.017453292f;

}  // namespace

CCharacter05::CCharacter05() = default;

// Frees the gauge planes that CreateExtra made.
CCharacter05::~CCharacter05() { ReleaseExtra(); }

HRESULT CCharacter05::ReleaseExtra() {
  gaugePlane.reset();
  framePlane.reset();
  return S_OK;
}

HRESULT CCharacter05::UpdateExtra() {
  // The effects go to the manager of the side the character stands for.
  CManageEffect* effects = context ? context->GetEffectManager(descriptor.index) : nullptr;
  // When bit 0 of the effect flags is set, the effects come every 5 steps instead of every 10.
  const int f = (context && (context->rules.effectFlags & 0x1) != 0) ? 5 : 10;
  int (&counter)[kScriptCounters] = scriptCounter;
  CharacterWeapon& weapon = weapons[0];
  const CharacterPoint& weaponPoint = points[static_cast<std::size_t>(weapon.point)];

  // Charged state 0 holds only outside flag 0x10 and actions 22..27. Spirit rises by 1 every other
  // step through the toggle.
  if (counter[0] > 0) {
    if ((actionFlags & 0x10) == 0 && (currentAction < 22 || currentAction > 27)) {
      toggle = toggle != 0 ? 0 : 1;
      if (toggle != 0) AddSpirit(1.0f);
      if (stepCounter % f == 0) {
        spark_ = PointAlongWeapon(*this);
        // Gives a count of 15..29 and a size of 2.0..5.98.
        const int n = (vq::Rand() % 100 * 15 + 1500) / 100;
        const float x = static_cast<float>(vq::Rand() % 200 + 100) * 0.02f;
        if (FAILED(AddEffectTo(effects, -1, 178, &spark_, nullptr, n, x))) return E_FAIL;
      }
      if (stepCounter % (4 * f) == 0) {
        const int n = 20 + vq::Rand() % 20;
        const float x = static_cast<float>(80 + vq::Rand() % 20) * 0.01f;
        if (FAILED(AddEffectTo(effects, -2, 1402, &weaponPoint.world, nullptr, n, x))) return E_FAIL;
        // The effect just added follows the weapon's world position from then on.
        SetEffectTarget(effects, -2, &weapon.world, 0);
      }
    }
    // While counter 4 runs, it is spent instead of counter 0. Counter 4 is also decremented for
    // state 1 and by the orbit, so one step can take up to three off it.
    if (counter[4] > 0) {
      --counter[4];
    } else {
      --counter[0];
    }
  }

  if (counter[1] > 0) {
    // Refills the guard by 15 each step, up to 10000.
    guard = std::min(guard + 15.0f, 10000.0f);
    if (stepCounter % (3 * f) == 0) {
      const int n = 30 + vq::Rand() % 15;
      if (FAILED(AddEffectTo(effects, -1, 1403, &points[1].world, nullptr, n, 10.0f))) return E_FAIL;
    }
    if (counter[4] > 0) {
      --counter[4];
    } else {
      --counter[1];
    }
  }

  for (int& v : extraValue) {
    if (v > 0) --v;
  }

  // Counter 2 ties the two states: both run as long as the shorter, and
  // when one has run out all three end.
  if (counter[2] > 0) {
    if (counter[0] != 0 && counter[1] != 0) {
      // For example, counters of 50 and 30 both become 30.
      counter[0] = counter[1] = std::min(counter[0], counter[1]);
    } else {
      counter[0] = counter[1] = counter[2] = 0;
    }
  }

  if (updateEnabled != 0 && pauseCounter == 0) {
    const int k = ++orbitCounter;
    // The light circles 7 units around the body once every 90 steps (4 degrees a step). It rises
    // and falls 4 units around height 14 once every 120 steps.
    const float a = static_cast<float>(4 * (k % 90)) * kDegree;
    const float b = static_cast<float>(3 * (k % 120)) * kDegree;
    orbit = position + D3DXVECTOR3(7.0f * std::sin(a), 14.0f + 4.0f * std::sin(b), 7.0f * std::cos(a));
    if (counter[4] > 0) {
      // Effects grow with the counter that remains: 200 gives 0.3.
      const float strength = static_cast<float>(counter[4]) * 0.0015f;
      if (k % 5 == 0) {
        const int n = 15 + vq::Rand() % 10;
        const float x = static_cast<float>(100 + vq::Rand() % 50) * (strength + 0.4f) * 0.01f;
        if (FAILED(AddEffectTo(effects, -1, 1411, &orbit, nullptr, n, x))) return E_FAIL;
      }
      const int n = 10 + vq::Rand() % 10;
      const float x = static_cast<float>(100 + vq::Rand() % 50) * (strength + 0.7f) * 0.01f;
      if (FAILED(AddEffectTo(effects, -1, 178, &orbit, nullptr, n, x))) return E_FAIL;
      --counter[4];
    }
  }
  return S_OK;
}

int CCharacter05::CheckCondition(DWORD a, DWORD) {
  const int* counter = scriptCounter;
  // Returns 1 to allow the command and 0 to refuse it. Bits 0x20000 and 0x40000 need state 0 or
  // state 1 running when 0x10000 is set. Without 0x10000 they need that state idle and its
  // cool-down ended. Bit 0x80000 refuses while any cool-down runs. Bit 0x100000 refuses while the
  // other state's cool-down runs. Bit 0x200000 needs counter 4.
  const bool withRunning = (a & 0x10000) != 0;
  if ((a & 0x20000) != 0) {
    if (withRunning ? counter[0] <= 0 : (counter[0] > 0 || extraValue[0] > 0)) return 0;
  }
  if ((a & 0x40000) != 0) {
    if (withRunning ? counter[1] <= 0 : (counter[1] > 0 || extraValue[1] > 0)) return 0;
  }
  if ((a & 0x80000) != 0 && (extraValue[0] > 0 || extraValue[1] > 0)) return 0;
  if ((a & 0x100000) != 0 &&
      (((a & 0x20000) != 0 && extraValue[1] > 0) || ((a & 0x40000) != 0 && extraValue[0] > 0)))
    return 0;
  if ((a & 0x200000) != 0 && counter[4] <= 0) return 0;
  return 1;
}

HRESULT CCharacter05::SetExtraValue(int index, float a, float, float, float, float) {
  // 1 is a success code to SUCCEEDED, so a caller testing with FAILED sees no error.
  if (index != 0 && index != 1) return 1;
  // Held within an int: the scripts pass small counts.
  extraValue[index] = static_cast<int>(std::clamp(a, -2147483520.0f, 2147483520.0f));
  return S_OK;
}

}  // namespace vq4
