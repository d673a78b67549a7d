/*
 * Draws numbers and word glyphs by moving one CD3DSquare around the screen. Create loads the sheet
 * into it and records its texture number, which GetTexture hands out for the caller to bind. Each
 * DrawNumber or DrawChar call resizes, moves and re-maps that same square for every cell before
 * rendering it. Digit cells come from vq::LayOutNumber, and word glyphs come from kGlyphs indexed
 * by kind minus 10.
 */
#include "virelquand/battle/status/draw_number.h"

#include <new>

#include "common/core/log.h"
#include "common/core/number_layout.h"
#include "common/core/vertex_types.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"

namespace vq3 {

namespace {

// The sheet's size in texels, used to turn kGlyphs' texel rectangles into 0 to 1 texture
// coordinates.
constexpr float kSheetWidth = 512.0f;
constexpr float kSheetHeight = 256.0f;

// Kinds 10 to 36. Kind 33 starts below the sheet's 256 rows: what it shows
// depends on the device's texture addressing (wrap: the top rows).
constexpr CDrawNumber::Glyph kGlyphs[] = {
    {256.5f, 0.5f, 110, 19},   {366.5f, 0.5f, 90, 19},    {256.5f, 20.5f, 90, 19},   {256.5f, 40.5f, 90, 19},
    {346.5f, 40.5f, 130, 19},  {346.5f, 20.5f, 140, 19},  {256.5f, 60.5f, 120, 19},  {376.5f, 60.5f, 130, 19},
    {256.5f, 80.5f, 75, 19},   {476.5f, 40.5f, 20, 19},   {456.5f, 0.5f, 54, 19},    {486.5f, 20.5f, 10, 19},
    {496.5f, 20.5f, 14, 19},   {331.5f, 80.5f, 125, 19},  {456.5f, 80.5f, 55, 19},   {256.5f, 100.5f, 65, 19},
    {496.5f, 40.5f, 16, 19},   {386.5f, 100.5f, 126, 19}, {316.5f, 120.5f, 196, 19}, {342.5f, 140.5f, 170, 19},
    {336.5f, 160.5f, 176, 19}, {352.5f, 180.5f, 160, 19}, {352.5f, 200.5f, 160, 19}, {352.5f, 260.5f, 160, 19},
    {336.5f, 220.5f, 176, 19}, {0.5f, 200.5f, 160, 19},   {496.5f, 50.5f, 16, 9},
};
// Keeps the table at 27 entries, one for each kind from 10 to 36, so the lookup in GlyphOf never
// reads past the table.
static_assert(sizeof kGlyphs / sizeof kGlyphs[0] == CDrawNumber::kLastKind - CDrawNumber::kFirstKind + 1);

}  // namespace

CDrawNumber::CDrawNumber() : environment(nullptr), square(nullptr), texture(0) {}

// The square is owned as a raw pointer, and the destructor is its only release apart from Create.
CDrawNumber::~CDrawNumber() {
  delete square;
  square = nullptr;
}

// The kind is checked before indexing: kind 10 maps to entry 0 and kind 36 to entry 26.
bool CDrawNumber::GlyphOf(int kind, Glyph* glyph) {
  if (kind < kFirstKind || kind > kLastKind) return false;
  *glyph = kGlyphs[kind - kFirstKind];
  return true;
}

HRESULT CDrawNumber::Create(CManageD3D* env) {
  environment = env;
  // Deleting the old square first means a repeated Create does not leak the previous plane.
  delete square;
  square = new (std::nothrow) CD3DSquare;
  if (!square || FAILED(square->Create(env, VERTEXTYPE_TLV_T, nullptr, nullptr, nullptr, nullptr, 2,
                                       "obj/tex_sys05.bmt", 0))) {
    WriteLog(0, 1, "数字描画クラス：クラス生成：数字・文字画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  square->ComputeCorners();
  // The texture number is read once here. GetTexture returns this stored copy.
  texture = square->GetTextureIndex();
  return S_OK;
}

HRESULT CDrawNumber::GetTexture(int* out) const {
  if (!square) {
    WriteLog(1, 1, "数字描画クラス：数字・文字のテクスチャの取得：数字・文字サーフェスが無効です。\n");
    return E_FAIL;
  }
  if (out) *out = texture;
  return S_OK;
}

// Every cell shares one size, scale and alpha. The first failed Render stops the loop, so the
// digits already drawn stay on screen.
HRESULT CDrawNumber::DrawNumber(int value, int digits, int style, const float* position, float alpha, float scale,
                                int centred) {
  if (!square || !position) return E_FAIL;
  const vq::NumberLayout layout = vq::LayOutNumber(value, digits, style, position[0], position[1], scale, centred);
  const float size[2] = {layout.cellWidth, layout.cellHeight};
  square->SetSize(size);
  square->SetScale(scale);
  square->SetAlpha(alpha);
  for (int i = 0; i < layout.count; ++i) {
    const vq::NumberGlyph& glyph = layout.glyphs[i];
    const float at[3] = {glyph.x, glyph.y, 0.0f};
    square->SetPosition(at);
    square->SetUV(glyph.uv, 0);
    if (FAILED(square->Render())) {
      WriteLog(0, 1, "数字描画クラス：数字描画：描画に失敗しました。\n");
      return E_FAIL;
    }
  }
  return S_OK;
}

// The kind is checked before the square, so a bad kind gives E_INVALIDARG even before Create.
HRESULT CDrawNumber::DrawChar(int kind, const float* position, float alpha, float scale, int centred) {
  Glyph glyph;
  if (!GlyphOf(kind, &glyph)) {
    WriteLog(1, 1, "数字描画クラス：文字描画：種類が不正です。\n");
    return E_INVALIDARG;
  }
  if (!square || !position) return E_FAIL;
  // Kind 10, {256.5, 0.5, 110, 19}, becomes u 256.5/512 ≈ 0.501 to 366.5/512 ≈ 0.716 and v 0.5/256
  // ≈ 0.002 to 19.5/256 ≈ 0.076.
  const float rect[4] = {glyph.u0 / kSheetWidth, glyph.v0 / kSheetHeight, (glyph.u0 + glyph.width) / kSheetWidth,
                         (glyph.v0 + glyph.height) / kSheetHeight};
  const float size[2] = {glyph.width, glyph.height};
  float at[3] = {position[0], position[1], 0.0f};
  // The square is positioned by its centre, so it moves by half its scaled size. A 110 by 19 glyph
  // at scale 1 moves 55 right and 9.5 down.
  if (!centred) {
    // The point is the glyph's top-left corner.
    at[0] += glyph.width * scale * 0.5f;
    at[1] += glyph.height * scale * 0.5f;
  }
  // Every 19-high glyph moves down half a pixel. The only shorter one, kind 36 at 9 high, drops by
  // 10·scale + 0.5 instead.
  at[1] += glyph.height == 19.0f ? 0.5f : 10.0f * scale + 0.5f;
  square->SetSize(size);
  square->SetScale(scale);
  square->SetAlpha(alpha);
  square->SetPosition(at);
  square->SetUV(rect, 0);
  return square->Render();
}

}  // namespace vq3
