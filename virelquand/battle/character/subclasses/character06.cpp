// Character 6: pips for S0, S1 and S2 beside the status display; S2 stocks
// up by itself every 30 frames in gauge modes 1 and 4.
#include "common/core/log.h"
#include "virelquand/battle/character/subclasses/gauge_planes.h"
#include "virelquand/engine/draw/d3d_square.h"

namespace vq3 {

// The destructor releases the frame plane itself, so a destroyed fighter never keeps its texture.
CCharacter06::~CCharacter06() { ReleaseExtra(); }

HRESULT CCharacter06::CreateExtra() {
  // Without a rendering environment no plane is made and creation still succeeds; DrawGaugeFrame
  // then draws nothing.
  if (environment == nullptr) return S_OK;
  framePlane = MakeGaugePlane(environment, kFrameTexture);
  if (!framePlane) {
    WriteLog(0, 1, kGaugePlaneFailed);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CCharacter06::ReleaseExtra() {
  framePlane.reset();
  return S_OK;
}

HRESULT CCharacter06::UpdateExtra(CCharacter*, CManageAttack*, CManageEffect*, CManageEffect*) {
  // Stocks only on frames where the counter modulo 30 is 1 (1, 31, 61, ...), so from 0 it reaches
  // kMaxStock after six such frames and then stays there.
  if ((gaugeMode == 1 || gaugeMode == 4) && frameCounter % 30 == 1 && variables[2] < kMaxStock)
    variables[2] = static_cast<std::int16_t>(variables[2] + 1);
  return S_OK;
}

int CCharacter06::CheckCondition(DWORD flags) { return StandardCondition(flags, variables); }

std::vector<GaugeQuad> CCharacter06::FrameQuads() const {
  // Side 0 anchors the column at x 50 and steps pips 12 pixels rightwards; side 1 mirrors this
  // from x 750 leftwards.
  const float x0 = side == 0 ? 50.0f : 750.0f;
  const float d = side == 0 ? 12.0f : -12.0f;
  std::vector<GaugeQuad> quads{
      Quad(18.0f, 30.0f, x0, 445.0f, 1603.0f / 2048, 81.0f / 512, 1639.0f / 2048, 141.0f / 512),
      Quad(18.0f, 30.0f, x0, 475.0f, 1643.0f / 2048, 81.0f / 512, 1679.0f / 2048, 141.0f / 512)};
  // Pip i sits at x0 + (i + 2) * d, clear of the frame quad: on side 0 the pips land at 74, 86, 98
  // and so on; a count of 0 or less adds none.
  auto pips = [&](int count, float height, float y, float u0, float u1) {
    for (int i = 0; i < count; ++i)
      quads.push_back(Quad(14.0f, height, x0 + static_cast<float>(i + 2) * d, y, u0, 81.0f / 512, u1, 141.0f / 512));
  };
  if (variables[0] > 0 || variables[1] > 0) {
    pips(variables[1], 30.0f, 445.0f, 1681.0f / 2048, 1709.0f / 2048);
    pips(variables[0], 30.0f, 475.0f, 1681.0f / 2048, 1709.0f / 2048);
  }
  if (variables[2] > 0) pips(variables[2], 40.0f, 515.0f, 1711.0f / 2048, 1739.0f / 2048);
  return quads;
}

HRESULT CCharacter06::DrawGaugeFrame() {
  if (!framePlane) return S_OK;
  return DrawQuads(environment, *framePlane, FrameQuads(), true);
}

}  // namespace vq3
