// Character 5: two charged states in S0 and S1 (sparks along the weapon
// between points 55 and 57 and gauge B; guard refill), two countdowns that
// lock commands, and their gauge, icons and rings.
#include <cstdio>

#include "common/core/log.h"
#include "platform/core/crt_rand.h"
#include "virelquand/battle/character/subclasses/gauge_planes.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/d3d_square.h"

namespace vq3 {

namespace {

// Log text, formatted with the point count and the weapon count, written when the required points
// or the weapon mesh are absent.
const char kMissingPoints[] =
    "キャラクタークラス：クラス生成：キャラクター 5 の点 55 と 57、武器 0 がデータにありません（点 %d 個、武器 %d 個）。\n";

constexpr std::int32_t kBit2 = 0x4;

}  // namespace

CCharacter05::~CCharacter05() { ReleaseExtra(); }

HRESULT CCharacter05::CreateExtra() {
  // The counters are reset before validation, so they are zero even when creation fails.
  alternation = 0;
  countdownA = 0;
  countdownB = 0;
  // The step reads points 55 and 57 and weapon 0's mesh every frame.
  if (points.size() <= static_cast<std::size_t>(kLastPoint) || weapons.empty() || !weapons[0].mesh) {
    char text[256];
    std::snprintf(text, sizeof text, kMissingPoints, static_cast<int>(points.size()),
                  static_cast<int>(weapons.size()));
    WriteLog(0, 1, text);
    return E_FAIL;
  }
  // Without an environment creation still succeeds. The draw methods then do nothing, since both
  // planes stay empty.
  if (environment == nullptr) return S_OK;
  gaugePlane = MakeGaugePlane(environment, kGaugeTexture);
  // The frame plane is tried only once the gauge plane exists. A failure of either releases both
  // before E_FAIL.
  framePlane = gaugePlane ? MakeGaugePlane(environment, kFrameTexture) : nullptr;
  if (!gaugePlane || !framePlane) {
    ReleaseExtra();
    WriteLog(0, 1, kGaugePlaneFailed);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CCharacter05::ReleaseExtra() {
  gaugePlane.reset();
  framePlane.reset();
  return S_OK;
}

HRESULT CCharacter05::UpdateExtra(CCharacter*, CManageAttack*, CManageEffect* effects, CManageEffect*) {
  // Option bit 1 doubles how often every effect below appears. For example, sparks come one time
  // in 5 instead of one in 10.
  const bool decorated = (options & 1) != 0;
  if (variables[0] > 0) {
    // While attribute bit 0x4 is set or the action is 14 to 19, there are no sparks and no gauge.
    // The counter still runs down.
    if ((attributes & kBit2) == 0 && (action < 14 || action > 19)) {
      const int was = alternation;
      alternation = !alternation;
      // The alternation flips each such frame and adds gauge only when it was set, giving one unit
      // every second frame.
      if (was) AddGauge(1);
      if (effects != nullptr) {
        if (vq::Rand() % (decorated ? 5 : 10) == 0) {
          // k is 5 to 19, so the spark sits 25% to 95% of the way from kFirstPoint to kLastPoint.
          const int k = 5 + vq::Rand() % 15;
          const D3DXVECTOR3& from = points[kFirstPoint];
          const D3DXVECTOR3& to = points[kLastPoint];
          sparkPlace = from + (to - from) * static_cast<float>(k) / 20.0f;
          if (FAILED(effects->AddBasic(-1, 1401, &sparkPlace.x, 30, 5))) return E_FAIL;
        }
        if (frameCounter % (decorated ? 30 : 60) == 0) {
          const int frames = 30 + vq::Rand() % 15;
          if (FAILED(effects->AddWithColour(-1, 1402, &points[kFirstPoint].x, &weapons[0].mesh->GetRotation().x,
                                            frames, 1, nullptr)))
            return E_FAIL;
        }
      }
    }
    variables[0] = static_cast<std::int16_t>(variables[0] - 1);
  }
  if (variables[1] > 0) {
    // The guard refills 15 per frame, held at kGuardFull.
    guardValue = guardValue + 15 > kGuardFull ? kGuardFull : guardValue + 15;
    variables[1] = static_cast<std::int16_t>(variables[1] - 1);
    if (effects != nullptr && frameCounter % (decorated ? 15 : 30) == 0) {
      const int frames = 30 + vq::Rand() % 15;
      if (FAILED(effects->AddBasic(-1, 1403, &PointFor(kBodyPoint)->x, frames, 1))) return E_FAIL;
    }
  }
  // Both command-lock countdowns run every frame, whether or not a charged state is active.
  CountDown(countdownA);
  CountDown(countdownB);
  return S_OK;
}

int CCharacter05::CheckCondition(DWORD flags) {
  if (StandardCondition(flags, variables) == 0) return 0;
  // The locks apply only to flags with 0x8000000. Then countdown A blocks flags with 0x40000, and
  // countdown B blocks flags with 0x20000.
  if (flags & 0x8000000) {
    if (countdownA > 0 && (flags & 0x40000)) return 0;
    if (countdownB > 0 && (flags & 0x20000)) return 0;
  }
  return 1;
}

HRESULT CCharacter05::SetExtraValue(int index, float a, float, float, float, float) {
  if (index == 0) {
    countdownA = TruncValue(a);
  } else if (index == 1) {
    countdownB = TruncValue(a);
  } else {
    // Other indices return 1 and change nothing.
    return 1;
  }
  return S_OK;
}

std::vector<GaugeQuad> CCharacter05::GaugeQuads() const {
  std::vector<GaugeQuad> quads{BarBackground(side)};
  if (variables[0] > 0 || variables[1] > 0) {
    // The bar shows S0's count while it runs and S1's count otherwise, as a fraction of kFullBar.
    const int c = variables[0] >= 1 ? variables[0] : variables[1];
    quads.push_back(BarFill(side, static_cast<float>(c) / kFullBar, 121.0f / 512));
  }
  return quads;
}

std::vector<GaugeQuad> CCharacter05::FrameQuads() const {
  std::vector<GaugeQuad> quads{BarFrame(side)};
  const int countdown[2] = {countdownA, countdownB};
  GaugeQuad icons[2];
  for (int k = 0; k < 2; ++k) {
    const float fk = static_cast<float>(k);
    // The left side puts the icons at x 60 and 100, and the right side puts them at 740 and 700.
    // Each icon's texture column moves 30 texels on.
    icons[k] = Quad(30.0f, 30.0f, side == 0 ? 60.0f + 40.0f * fk : 740.0f - 40.0f * fk, 506.0f,
                    (830.5f + 30.0f * fk) / 1024, 141.0f / 512, (860.5f + 30.0f * fk) / 1024, 201.0f / 512);
    IconColour(icons[k], variables[k], countdown[k]);
    quads.push_back(icons[k]);
  }
  // Rings are added after both icons, so they draw over them.
  for (int k = 0; k < 2; ++k)
    if (countdown[k] > 0) quads.push_back(Ring(icons[k], countdown[k], 1.0f, 1.0f, 1.0f));
  return quads;
}

HRESULT CCharacter05::DrawGauge() {
  if (!gaugePlane) return S_OK;
  return DrawQuads(environment, *gaugePlane, GaugeQuads(), true);
}

HRESULT CCharacter05::DrawGaugeFrame() {
  if (!framePlane) return S_OK;
  return DrawQuads(environment, *framePlane, FrameQuads(), false);
}

}  // namespace vq3
