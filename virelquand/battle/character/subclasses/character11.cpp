// Character 11: a charge in S4 shown as levels 1 to 3 in S1, S2 and S3; a
// full charge discharges (S0 = 1) one per frame. Dust on the ground and an
// aura in the level's colour that fades with the body.
#include "common/core/log.h"
#include "platform/core/crt_rand.h"
#include "virelquand/battle/character/subclasses/gauge_planes.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/d3d_square.h"

namespace vq3 {

namespace {

// One aura: its state variable, beat, colour and frames.
struct Aura {
  // Index of the script variable whose value 1 selects this aura.
  int variable;
  // The aura is emitted on frames where the counter is a multiple of this.
  int every;
  float colour[4];
  int frames;
  // The effect's mode is modeBase plus a random 0 to modeRange - 1.
  int modeBase;
  int modeRange;
};

// Ordered by priority: the step takes the first entry whose variable is 1, so the discharge aura
// of S0 wins over the level auras of S3, S2 and S1.
constexpr Aura kAuras[4] = {
    {0, 6, {1.0f, 1.0f, 1.0f, 1.0f}, 30, 15, 10},
    {3, 9, {1.0f, 0.75f, 0.25f, 1.0f}, 35, 13, 9},
    {2, 12, {1.0f, 0.4f, 0.15f, 1.0f}, 40, 11, 8},
    {1, 15, {1.0f, 0.0f, 0.0f, 1.0f}, 45, 9, 7},
};

// Exactly one of S1, S2 and S3 becomes 1 and the others 0; level 1 sets S1.
void Level(std::int16_t* v, int level) {
  v[1] = level == 1;
  v[2] = level == 2;
  v[3] = level == 3;
}

}  // namespace

CCharacter11::~CCharacter11() { ReleaseExtra(); }

HRESULT CCharacter11::CreateExtra() {
  // Set before the environment check so the charge logic and gauge layout work without a window.
  chargeMaximum = kChargeMaximum;
  if (environment == nullptr) return S_OK;
  gaugePlane = MakeGaugePlane(environment, kGaugeTexture);
  // The frame plane is tried only if the gauge plane exists; on either failure both are released
  // so no half-made pair remains.
  framePlane = gaugePlane ? MakeGaugePlane(environment, kFrameTexture) : nullptr;
  if (!gaugePlane || !framePlane) {
    ReleaseExtra();
    WriteLog(0, 1, kGaugePlaneFailed);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CCharacter11::ReleaseExtra() {
  gaugePlane.reset();
  framePlane.reset();
  return S_OK;
}

HRESULT CCharacter11::UpdateExtra(CCharacter*, CManageAttack*, CManageEffect* effects, CManageEffect*) {
  std::int16_t* v = variables;
  // 1. Dust and the aura.
  if ((options & 1) != 0 && alpha >= 1.0f && effects != nullptr) {
    // Dust rises only when standing exactly at height 0, every 20 frames, with mode 40 to 59 and
    // 20 to 29 frames.
    if (position.y == 0.0f && frameCounter % 20 == 0) {
      const int mode = 40 + vq::Rand() % 20;
      const int frames = 20 + vq::Rand() % 10;
      if (FAILED(effects->AddBasic(-1, 140, &position.x, frames, mode))) return E_FAIL;
    }
    for (const Aura& aura : kAuras) {
      if (v[aura.variable] != 1) continue;
      if (frameCounter % aura.every == 0) {
        const int m = aura.modeBase + vq::Rand() % aura.modeRange;
        if (FAILED(effects->AddWithColour(0, 2204, &position.x, &rotation.x, aura.frames, m, aura.colour)))
          return E_FAIL;
        // Hands the new effect the address of alpha, so the aura fades with the body.
        effects->SetTarget(effects->runningKey, &alpha);
      }
      // Stops at the first aura whose variable is 1, on its beat or not, so at most one aura is
      // emitted per frame.
      break;
    }
  }
  // With the maximum of 1000 the thresholds are 350 and 700: S4 from 0 to 349 is level 1, 350 to
  // 699 level 2, 700 and up level 3, and reaching 1000 starts the discharge.
  const int m = chargeMaximum;
  // While S0 is set the level is frozen and S4 drops by one per frame; from 1000 it takes 1000
  // frames to reach 0, and on the next frame S4 is held at 0, level 1 set and S0 cleared.
  if (v[0] != 0) {
    // 2. Discharge.
    const int charge = v[4] - 1;
    if (charge < 0) {
      v[4] = 0;
      Level(v, 1);
      v[0] = 0;
    } else {
      v[4] = static_cast<std::int16_t>(charge);
    }
  } else if (v[4] < static_cast<int>(0.35f * static_cast<float>(m))) {
    // 3. The level.
    Level(v, 1);
  } else if (v[4] < static_cast<int>(0.7f * static_cast<float>(m))) {
    Level(v, 2);
  } else {
    Level(v, 3);
    if (v[4] >= m) v[0] = 1;
  }
  return S_OK;
}

int CCharacter11::CheckCondition(DWORD flags) { return StandardCondition(flags, variables); }

std::vector<GaugeQuad> CCharacter11::GaugeQuads() const {
  const int m = chargeMaximum;
  std::vector<GaugeQuad> quads{BarBackground(side)};
  // A maximum of 0, as before CreateExtra, shows only the background and avoids dividing by zero.
  if (m <= 0) return quads;
  const int charge = variables[4];
  const float f = static_cast<float>(charge) / static_cast<float>(m);
  float v0;
  // Picks the texture row by level with the step's thresholds; a full or discharging charge takes
  // row 321/512. Example charge 500 of 1000: f = 0.5 and row 121/512.
  if (variables[0] != 0 || charge >= m)
    v0 = 321.0f / 512;
  else if (charge < static_cast<int>(0.35f * static_cast<float>(m)))
    v0 = 161.0f / 512;
  else if (charge < static_cast<int>(0.7f * static_cast<float>(m)))
    v0 = 121.0f / 512;
  else
    v0 = 81.0f / 512;
  GaugeQuad bar = BarFill(side, f, v0);
  if (side != 0) {
    // This bar's texture runs the other way on side 1.
    bar.uv[0] = 513.0f / 512;
    bar.uv[2] = (256.5f - 128.0f * f) / 256;
  }
  quads.push_back(bar);
  return quads;
}

std::vector<GaugeQuad> CCharacter11::FrameQuads() const { return {BarFrame(side)}; }

HRESULT CCharacter11::DrawGauge() {
  // The clamp comes before the plane check, so it applies even without a window.
  if (variables[4] > chargeMaximum) variables[4] = static_cast<std::int16_t>(chargeMaximum);
  if (!gaugePlane) return S_OK;
  return DrawQuads(environment, *gaugePlane, GaugeQuads(), true);
}

HRESULT CCharacter11::DrawGaugeFrame() {
  if (!framePlane) return S_OK;
  // Draws with the render states left as they are, unlike the gauge.
  return DrawQuads(environment, *framePlane, FrameQuads(), false);
}

}  // namespace vq3
