/*
 * Draws digits and fixed labels from one 512 x 256 texel sheet through a single reused screen
 * plane. Create must succeed first. DrawNumber asks vq::LayOutNumber for each glyph's place and
 * texture rectangle, while DrawChar takes its rectangle from the kLabels table, which LabelRegion
 * also hands out. Each glyph costs one resize, move, Update and Render of the same plane, so every
 * call draws at once, in call order.
 */
#include "virelquand4/battle/status/draw_number.h"

#include "common/core/number_layout.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "common/core/log.h"
#include "virelquand4/engine/draw/manage_d3d.h"

namespace vq4 {

namespace {

constexpr float kSheetWidth = 512.0f;
constexpr float kSheetHeight = 256.0f;

struct LabelRect {
  int x, y, width, height;
};

// Texel rectangles of the labels, kinds 10 to 36. Kind 33 shows the last 19
// texel rows of the sheet in the column of kinds 31 and 32.
constexpr LabelRect kLabels[] = {
    {256, 0, 110, 19},   {366, 0, 90, 19},   {256, 20, 90, 19},  {256, 40, 90, 19},  {346, 40, 130, 19},
    {346, 20, 140, 19},  {256, 60, 120, 19}, {376, 60, 130, 19}, {256, 80, 74, 19},  {476, 40, 20, 19},
    {456, 0, 54, 19},    {486, 20, 10, 19},  {496, 20, 14, 19},  {331, 80, 125, 19}, {456, 80, 55, 19},
    {256, 100, 65, 19},  {496, 40, 16, 19},  {386, 100, 126, 19}, {316, 120, 196, 19}, {342, 140, 170, 19},
    {336, 160, 176, 19}, {352, 180, 160, 19}, {352, 200, 160, 19}, {352, 236, 160, 19}, {336, 220, 176, 19},
    {0, 200, 160, 19},   {496, 50, 16, 9},
};
// The table must hold exactly one entry per kind from kFirstKind to kLastKind, indexed by kind -
// kFirstKind.
static_assert(sizeof kLabels / sizeof kLabels[0] == CDrawNumber::kLastKind - CDrawNumber::kFirstKind + 1);

}  // namespace

bool CDrawNumber::LabelRegion(int kind, int region[4]) {
  // An out-of-range kind returns false and leaves region untouched.
  if (kind < kFirstKind || kind > kLastKind) return false;
  const LabelRect& label = kLabels[kind - kFirstKind];
  region[0] = label.x;
  region[1] = label.y;
  region[2] = label.width;
  region[3] = label.height;
  return true;
}

CDrawNumber::CDrawNumber() : environment(nullptr), square(nullptr) {}

CDrawNumber::~CDrawNumber() { Release(); }

HRESULT CDrawNumber::Create(CManageD3D* env) {
  environment = env;
  // Release comes first, so a second Create frees the earlier plane.
  Release();
  square = new CD3DSquare;
  if (FAILED(square->Create(env, VERTEXTYPE_TLV_T, nullptr, nullptr, nullptr, nullptr, 2, "obj/tex_sys05.bmt", 0))) {
    WriteLog(0, 1, "数字描画クラス：クラス生成：数字・文字画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

void CDrawNumber::Release() {
  delete square;
  square = nullptr;
}

HRESULT CDrawNumber::DrawNumber(int value, int digitCount, int style, const float* position, float alpha,
                                float scale, int centred) {
  // Without a plane nothing is drawn and nothing is logged.
  if (!square) return E_FAIL;
  const vq::NumberLayout layout =
      vq::LayOutNumber(value, digitCount, style, position[0], position[1], scale, centred);
  const float size[2] = {layout.cellWidth, layout.cellHeight};
  square->SetSize(size);
  // Size, scale and alpha are set once and shared by every glyph of the number.
  square->SetScale(scale);
  square->SetAlpha(alpha);
  for (int i = 0; i < layout.count; ++i) {
    const vq::NumberGlyph& glyph = layout.glyphs[i];
    float pos[3] = {glyph.x, glyph.y, 0.0f};
    float rect[4] = {glyph.uv[0], glyph.uv[1], glyph.uv[2], glyph.uv[3]};
    square->SetPosition(pos);
    square->SetUV(rect, 0);
    square->Update();
    // Drawing stops at the first glyph that fails to render.
    if (FAILED(square->Render())) {
      WriteLog(0, 1, "数字描画クラス：数字描画：描画に失敗しました。\n");
      return E_FAIL;
    }
  }
  return S_OK;
}

HRESULT CDrawNumber::DrawChar(int kind, const float* position, float alpha, float scale, int centred) {
  // The kind is checked before the plane, so an invalid kind is logged and reported even before
  // Create.
  if (kind < kFirstKind || kind > kLastKind) {
    WriteLog(1, 1, "数字描画クラス：文字描画：種類が不正です。\n");
    return E_INVALIDARG;
  }
  if (!square) return E_FAIL;
  const LabelRect& label = kLabels[kind - kFirstKind];
  const float width = static_cast<float>(label.width);
  const float height = static_cast<float>(label.height);
  float rect[4];
  // Texel coordinates plus half a texel, divided by the sheet size: kind 10 at x 256 starts at u
  // 256.5 / 512 and spans 110 / 512.
  rect[0] = (static_cast<float>(label.x) + 0.5f) / kSheetWidth;
  rect[1] = (static_cast<float>(label.y) + 0.5f) / kSheetHeight;
  rect[2] = rect[0] + width / kSheetWidth;
  rect[3] = rect[1] + height / kSheetHeight;

  float pos[3] = {position[0], position[1], 0.0f};
  // Without centring, the position is the top-left corner; adding half the scaled size moves it to
  // the centre that the plane is placed by.
  if (!centred) {
    pos[0] += width * scale / 2.0f;
    pos[1] += height * scale / 2.0f;
  }
  // The 19-row labels move down half a unit; the one 9-row label, kind 36, moves down a further
  // scale * 10.
  pos[1] += label.height == 19 ? 0.5f : scale * 10.0f + 0.5f;

  const float size[2] = {width, height};
  square->SetSize(size);
  square->SetScale(scale);
  square->SetAlpha(alpha);
  square->SetPosition(pos);
  square->SetUV(rect, 0);
  square->Update();
  return square->Render();
}

}  // namespace vq4
