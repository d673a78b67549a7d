#pragma once
// What the character classes' gauges share: the two planes on the status
// display's atlases, the drawing of a list of quads, the icon colours and
// the shrinking ring of a running countdown.
#include <memory>
#include <vector>

#include "virelquand/battle/character/subclasses/character_subclasses.h"

namespace vq3 {

inline constexpr char kGaugeTexture[] = "obj/tex_sys46.bmt";
inline constexpr char kFrameTexture[] = "obj/tex_sys45.bmt";
inline constexpr char kGaugePlaneFailed[] =
    "キャラクタークラス：クラス生成：ゲージ用板ポリゴンの読み込みに失敗しました。\n";
inline constexpr char kFramePlaneFailed[] =
    "キャラクタークラス：クラス生成：ゲージ枠用板ポリゴンの読み込みに失敗しました。\n";

// A screen plane (type 5, blend mode 2) with the texture; null when it
// cannot be made.
std::unique_ptr<CD3DSquare> MakeGaugePlane(CManageD3D* environment, const char* texture);

// Draws the quads with the plane. With `states` the gauge start comes first:
// depth writes and test off, blend mode 2; the plane's texture is set on
// stage 0 either way. E_FAIL when a render fails.
HRESULT DrawQuads(CManageD3D* environment, CD3DSquare& plane, const std::vector<GaugeQuad>& quads, bool states);

GaugeQuad Quad(float width, float height, float x, float y, float u0, float v0, float u1, float v1);
void Colour(GaugeQuad& q, float r, float g, float b, float a);

// An icon's colour: white while its state is on, faint once its countdown
// has run out, red while it runs.
void IconColour(GaugeQuad& q, int variable, int countdown);
// The ring over an icon while its countdown runs: it shrinks and fades once
// a second (alpha and scale from the countdown), at the icon's place, in the
// colour given.
GaugeQuad Ring(const GaugeQuad& icon, int countdown, float r, float g, float b);

// The side's frame around a gauge bar under the life gauge.
GaugeQuad BarFrame(int side);
// The half-transparent background of a gauge bar.
GaugeQuad BarBackground(int side);
// The filled part of a gauge bar at fill f (0 to 1) from the row starting at
// v0 (40 texels high).
GaugeQuad BarFill(int side, float f, float v0);

// 1 while value > 0 (a countdown runs), then 0.
inline void CountDown(int& value) {
  if (value > 0) --value;
}

}  // namespace vq3
