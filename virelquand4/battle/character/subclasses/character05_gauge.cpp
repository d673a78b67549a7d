// Character 5's gauge beside the status display: the cool-down bar under the
// vitality gauge, the frame with the two state icons and their pulses.
// Screen coordinates of the 800 x 600 logical screen; the side is the
// descriptor's side number.
#include "virelquand4/battle/character/subclasses/character_subclasses.h"
#include "common/core/log.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/draw/manage_d3d.h"

namespace vq4 {

namespace {

// Logged by CreateExtra when either plane cannot be made.
const char kPlaneFailed[] = "キャラクタークラス：クラス生成：ゲージ用板ポリゴンの読み込みに失敗しました。\n";

const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kHalfWhite[4] = {1.0f, 1.0f, 1.0f, 0.5f};
const float kFaintWhite[4] = {1.0f, 1.0f, 1.0f, 0.4f};
// The icon colour while a state's cool-down runs.
const float kCoolingRed[4] = {1.0f, 0.2f, 0.2f, 1.0f};
// The cool-down value that fills the 200-pixel bar: 750 gives half, 100 pixels.
constexpr float kFullCoolDown = 1500.0f;

// Places and draws a screen plane: size, centre, texture rectangle, colour, scale.
HRESULT Put(CD3DSquare& plane, float w, float h, float x, float y, const float* uv, const float* colour,
            float scale = 1.0f) {
  const float size[2] = {w, h};
  const float at[3] = {x, y, 0.0f};
  plane.SetSize(size);
  plane.SetPosition(at);
  plane.SetUV(uv, 0);
  plane.SetDiffuse(colour);
  plane.SetScale(scale);
  if (FAILED(plane.Update())) return E_FAIL;
  return plane.Render();
}

// Null when Create fails; the half-made plane is then freed by its unique_ptr.
std::unique_ptr<CD3DSquare> MakePlane(CManageD3D* environment, const char* texture) {
  auto plane = std::make_unique<CD3DSquare>();
  if (FAILED(plane->Create(environment, VERTEXTYPE_TLV_T, nullptr, nullptr, nullptr, nullptr, BLEND_ALPHA, texture,
                           0)))
    return nullptr;
  return plane;
}

}  // namespace

HRESULT CCharacter05::CreateExtra() {
  // The weapon check runs even with no display, because UpdateExtra reads those points every step.
  if (FAILED(CheckWeaponSegment(*this))) return E_FAIL;
  if (IsHeadless() || environment == nullptr) return S_OK;
  gaugePlane = MakePlane(environment, "obj/tex_sys46.bmt");
  // The frame is made only after the gauge. On either failure ReleaseExtra frees whichever exists,
  // and both draw calls then return at once.
  framePlane = gaugePlane ? MakePlane(environment, "obj/tex_sys45.bmt") : nullptr;
  if (!gaugePlane || !framePlane) {
    ReleaseExtra();
    WriteLog(0, 1, kPlaneFailed);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CCharacter05::DrawGauge() {
  if (!gaugePlane) return S_OK;
  environment->ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  environment->ChangeRenderState(D3DRS_ZENABLE, FALSE);
  const int side = descriptor.index;
  const float background[4] = {0.0f, 0.861f, 1.0f, 0.939f};
  if (FAILED(Put(*gaugePlane, 200.0f, 8.0f, side == 0 ? 150.0f : 650.0f, 534.0f, background, kHalfWhite)))
    return E_FAIL;
  if (extraValue[0] <= 0 && extraValue[1] <= 0) return S_OK;
  // The cool-down of state 0 is shown while it runs, otherwise that of state 1.
  const int value = extraValue[0] >= 1 ? extraValue[0] : extraValue[1];
  const float h = static_cast<float>(value) / kFullCoolDown;
  float uv[4] = {0.0f, 0.236f, 0.0f, 0.314f};
  float x;
  // Side 0 grows rightward from x=50 and side 1 leftward from x=750. For example, h=0.5 on side 0
  // gives width 100 centred at 100, spanning 50..150. The texture's u range is cut to the same
  // share.
  if (side == 0) {
    uv[0] = 1.0f / 512.0f;
    uv[2] = (h * 128.0f + 0.5f) / 256.0f;
    x = h * 100.0f + 50.0f;
  } else {
    uv[0] = (256.5f - h * 128.0f) / 256.0f;
    uv[2] = 1.0019531f;
    x = 750.0f - h * 100.0f;
  }
  return Put(*gaugePlane, h * 200.0f, 8.0f, x, 534.0f, uv, kWhite);
}

HRESULT CCharacter05::DrawGaugeFrame() {
  if (!framePlane) return S_OK;
  environment->ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  environment->ChangeRenderState(D3DRS_ZENABLE, FALSE);
  const float side = static_cast<float>(descriptor.index);
  // Each side reads its own 300-pixel column of the 1024-pixel texture. The frame is centred at
  // x=150 or 650.
  const float left = (side * 300.0f + 0.5f) / 1024.0f;
  const float frame[4] = {left, 0.7832f, left + 0.29296875f, 0.9004f};
  if (FAILED(Put(*framePlane, 300.0f, 30.0f, side * 500.0f + 150.0f, 535.0f, frame, kWhite))) return E_FAIL;

  for (int i = 0; i < kExtraValues; ++i) {
    const float fi = static_cast<float>(i);
    // Side 0 puts the icons at 60 and 100, and side 1 mirrors them at 740 and 700.
    const float x = (800.0f - 120.0f - 80.0f * fi) * side + 60.0f + 40.0f * fi;
    const float u = (830.5f + 30.0f * fi) / 1024.0f;
    const float icon[4] = {u, 0.2754f, u + 0.029296875f, 0.3926f};
    const float* colour = scriptCounter[i] > 0 ? kWhite : extraValue[i] > 0 ? kCoolingRed : kFaintWhite;
    if (FAILED(Put(*framePlane, 30.0f, 30.0f, x, 506.0f, icon, colour))) return E_FAIL;
  }
  for (int i = 0; i < kExtraValues; ++i) {
    if (extraValue[i] <= 0) continue;
    const float fi = static_cast<float>(i);
    const float x = (800.0f - 120.0f - 80.0f * fi) * side + 60.0f + 40.0f * fi;
    // The pulse repeats every 30 steps of the cool-down. A value of 45 gives t=0.5, alpha 0.5 and
    // scale 1.5, and t falls toward 0 as the value counts down.
    const float t = static_cast<float>(extraValue[i] % 30) / 30.0f;
    const float pulse[4] = {0.7817f, 0.2754f, 0.8110f, 0.3926f};
    const float colour[4] = {1.0f, 1.0f, 1.0f, t};
    if (FAILED(Put(*framePlane, 30.0f, 30.0f, x, 506.0f, pulse, colour, 1.0f + t))) return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq4
