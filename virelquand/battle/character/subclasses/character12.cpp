// Character 12: a stock of bars in S3 shown while S2 > 0, and three
// countdowns that lock the commands of S0, S1 and S2, shown as icons with
// rings.
#include "common/core/log.h"
#include "virelquand/battle/character/subclasses/gauge_planes.h"
#include "virelquand/engine/draw/d3d_square.h"

namespace vq3 {

CCharacter12::~CCharacter12() { ReleaseExtra(); }

HRESULT CCharacter12::CreateExtra() {
  // Also zeroes all three countdowns, so each creation starts with none running.
  stockMaximum = kStockMaximum;
  for (int& c : countdowns) c = 0;
  if (environment == nullptr) return S_OK;
  gaugePlane = MakeGaugePlane(environment, kGaugeTexture);
  framePlane = gaugePlane ? MakeGaugePlane(environment, kFrameTexture) : nullptr;
  if (!gaugePlane || !framePlane) {
    ReleaseExtra();
    WriteLog(0, 1, kGaugePlaneFailed);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CCharacter12::ReleaseExtra() {
  gaugePlane.reset();
  framePlane.reset();
  return S_OK;
}

HRESULT CCharacter12::UpdateExtra(CCharacter*, CManageAttack*, CManageEffect*, CManageEffect*) {
  // S3 is forced to 0 while S2 is at most 0 or when S3 is negative, and otherwise capped at
  // stockMaximum.
  if (variables[2] <= 0 || variables[3] < 0)
    variables[3] = 0;
  else if (variables[3] > stockMaximum)
    variables[3] = static_cast<std::int16_t>(stockMaximum);
  for (int& c : countdowns) CountDown(c);
  return S_OK;
}

int CCharacter12::CheckCondition(DWORD flags) {
  static constexpr DWORD kBits[3] = {0x20000, 0x40000, 0x80000};
  const bool sense = (flags & 0x10000) != 0;
  const bool locks = (flags & 0x8000000) != 0;
  for (int k = 0; k < 3; ++k) {
    if ((flags & kBits[k]) == 0) continue;
    const int v = variables[k];
    // Without bit 0x10000 a command passes only if its variable is at most 0 and, when bit
    // 0x8000000 is set, its countdown is not above 0.
    if (sense ? v <= 0 : (v > 0 || (locks && countdowns[k] > 0))) return 0;
  }
  if (flags & 0x1000000) {
    // S3 is tested plainly, with no countdown.
    if (sense ? variables[3] <= 0 : variables[3] > 0) return 0;
  }
  return 1;
}

HRESULT CCharacter12::SetExtraValue(int, float a, float, float, float, float) {
  // The index is ignored; only the first of S0, S1, S2 that is 1 or more takes the truncated a.
  // Example S0 = 0, S1 = 2, S2 = 1 sets countdowns[1]; with none positive nothing changes.
  for (int k = 0; k < 3; ++k) {
    if (variables[k] >= 1) {
      countdowns[k] = TruncValue(a);
      break;
    }
  }
  return S_OK;
}

std::vector<GaugeQuad> CCharacter12::FrameQuads() const {
  std::vector<GaugeQuad> quads;
  const float x0 = side == 0 ? 50.0f : 750.0f;
  const float d = side == 0 ? 5.0f : -5.0f;
  // Bars fill rows of h = 40 (with the maximum of 80), each row 20 pixels above the last: bar 45
  // sits in column 5 of row 1, at x 75 and y 505 on side 0. An h of 0 skips them, avoiding a
  // modulo by zero.
  const int h = stockMaximum / 2;
  if (variables[2] > 0 && h > 0) {
    for (int i = 0; i < variables[3]; ++i)
      quads.push_back(Quad(8.0f, 20.0f, x0 + static_cast<float>(i % h) * d, 525.0f - 20.0f * static_cast<float>(i / h),
                           1711.0f / 2048, 81.0f / 512, 1739.0f / 2048, 141.0f / 512));
  }
  GaugeQuad icons[3];
  for (int k = 0; k < 3; ++k) {
    const float fk = static_cast<float>(k);
    // Icons stack at x 30 (side 0) or 770 (side 1), at y 470, 500 and 530.
    icons[k] = Quad(30.0f, 30.0f, 30.0f + 740.0f * static_cast<float>(side), 470.0f + 30.0f * fk,
                    (890.5f + 30.0f * fk) / 1024, 141.0f / 512, (920.5f + 30.0f * fk) / 1024, 201.0f / 512);
    IconColour(icons[k], variables[k], countdowns[k]);
    quads.push_back(icons[k]);
  }
  // Only the ring's alpha is set: it keeps the colour the last icon left.
  const float* last = icons[2].colour;
  for (int k = 0; k < 3; ++k)
    if (countdowns[k] > 0) quads.push_back(Ring(icons[k], countdowns[k], last[0], last[1], last[2]));
  return quads;
}

HRESULT CCharacter12::DrawGaugeFrame() {
  if (!framePlane) return S_OK;
  return DrawQuads(environment, *framePlane, FrameQuads(), true);
}

}  // namespace vq3
