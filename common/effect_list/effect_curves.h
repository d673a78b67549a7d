#pragma once
// The arithmetic both editions' effect classes animate with: the time
// fraction, fade and growth curves, staggered phases, colours and texture
// rectangles of sheet cells, the edge envelope of the colour quads, and draws
// from the runtime generator. Pure functions of their arguments (the draws
// aside): no effect, plane or device.
#include <optional>

#include "platform/core/crt_rand.h"

namespace vq {

// t = frame / lifetime, computed in float as the classes animate with it.
// A lifetime of 0 only animates when a hold keeps the effect at frame 0
// (its first unheld step ends it): that frame is the start, t = 0.
inline float TimeFraction(int frame, int lifetime) {
  if (lifetime == 0) return 0.0f;
  return static_cast<float>(frame) / static_cast<float>(lifetime);
}

// 1 until t passes `from`, then slope * (1 - t): FadeTail(t, 0.5f, 2.0f) is
// the usual "fade after half", FadeTail(t, 0.75f, 4.0f) a late fade.
inline float FadeTail(float t, float from, float slope) { return t > from ? slope * (1.0f - t) : 1.0f; }
inline float FadeAfterHalf(float t) { return FadeTail(t, 0.5f, 2.0f); }
// slope * t while t is at most `until`, then 1: a quick rise at the start.
inline float RiseHead(float t, float until, float slope) { return t <= until ? slope * t : 1.0f; }

// The edges of a value that rises at the start and falls at the end and is
// left as it was in between: riseSlope * t while t <= riseEnd, fallSlope *
// (1 - t) once t > fallStart, nothing (nullopt) otherwise. Where a curve is
// 1 in between, take value_or(1).
inline std::optional<float> Edges(float t, float riseEnd, float riseSlope, float fallStart, float fallSlope) {
  if (t <= riseEnd) return riseSlope * t;
  if (t > fallStart) return fallSlope * (1.0f - t);
  return std::nullopt;
}
// Only the falling edge: fallSlope * (1 - t) once t > fallStart.
inline std::optional<float> FallEdge(float t, float fallStart, float fallSlope) {
  if (t > fallStart) return fallSlope * (1.0f - t);
  return std::nullopt;
}

// A tent: slope * t up to the middle, slope * (1 - t) after it.
inline float Tent(float t, float slope) { return t <= 0.5f ? slope * t : slope * (1.0f - t); }

// 1 - (1 - t)^2: fast at first, settling at 1.
inline float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

// Staggered parts: part i of a group starts `delay` frames after part i - 1
// and runs over `span` frames, phase (frame - delay * i) / span. Outside 0
// to 1 the part is hidden (nullopt). A span of 0 (a lifetime equal to the
// group's own length) has no phase to show: hidden rather than NaN.
inline std::optional<float> StaggerPhase(int frame, int index, int delay, int span) {
  if (span == 0) return std::nullopt;
  const float phase = static_cast<float>(frame - delay * index) / static_cast<float>(span);
  if (phase < 0.0f || phase > 1.0f) return std::nullopt;
  return phase;
}

// Four floats red, green, blue, alpha, handed to the parts as a pointer.
struct Colour4 {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  operator const float*() const { return &r; }
};
static_assert(sizeof(Colour4) == 4 * sizeof(float));
// The given colour, or white for null.
inline Colour4 ColourOrWhite(const float* rgba) {
  return rgba ? Colour4{rgba[0], rgba[1], rgba[2], rgba[3]} : Colour4{};
}
// White turning yellow and orange as it vanishes: (1, green - t, slope *
// (1 - t), slope * (1 - t)). The usual warm fade is WarmFade(t, 1.5, 2)
// once t > 0.5.
inline Colour4 WarmFade(float t, float green, float slope) {
  return {1.0f, green - t, slope * (1.0f - t), slope * (1.0f - t)};
}

// A texture rectangle (left u, top v, right u, bottom v), handed to the
// planes as a pointer.
struct UvRect {
  float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
  operator const float*() const { return &left; }
};
static_assert(sizeof(UvRect) == 4 * sizeof(float));
// A rectangle given in texels of a sheet of sheetWidth x sheetHeight.
inline UvRect TexelRect(float left, float top, float right, float bottom, float sheetWidth, float sheetHeight) {
  return {left / sheetWidth, top / sheetHeight, right / sheetWidth, bottom / sheetHeight};
}
// Cells of equal size laid out `columns` to a row from (originX, originY)
// on a sheet; offset moves the rectangle's corner inside the cell (0.5
// samples from texel centres). All measures are in texels.
struct CellGrid {
  int columns;
  float cellWidth, cellHeight;
  float originX, originY;
  float sheetWidth, sheetHeight;
  float offset;
};
// Cell `index` of the grid, row by row; the rectangle keeps the cell's size.
inline UvRect CellRect(const CellGrid& grid, int index) {
  const float left = (static_cast<float>(index % grid.columns) * grid.cellWidth + grid.originX + grid.offset) /
                     grid.sheetWidth;
  const float top = (static_cast<float>(index / grid.columns) * grid.cellHeight + grid.originY + grid.offset) /
                    grid.sheetHeight;
  return {left, top, left + grid.cellWidth / grid.sheetWidth, top + grid.cellHeight / grid.sheetHeight};
}
// One of the four quarters of a texture: column and row 0 or 1.
inline UvRect QuarterCell(int column, int row) {
  return CellRect(CellGrid{2, 0.5f, 0.5f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f}, column + 2 * row);
}

// Rises by 1/ramp per frame over the first `ramp` frames and falls the same
// way over the last ones; when the two overlap the fall wins. With ramp 10:
// f + 10 >= L -> (L - f) * 0.1; f > 10 -> 1; else f * 0.1.
inline float EdgeEnvelope(int frame, int lifetime, int ramp = 10) {
  const float step = 1.0f / static_cast<float>(ramp);
  if (frame + ramp >= lifetime) return static_cast<float>(lifetime - frame) * step;
  if (frame > ramp) return 1.0f;
  return static_cast<float>(frame) * step;
}

// rand(k): the runtime generator modulo k (k > 0), drawn once per call.
inline int RandMod(int k) { return vq::Rand() % k; }
// A whole number from lo to hi inclusive: lo + rand(hi - lo + 1).
inline int RandRange(int lo, int hi) { return lo + RandMod(hi - lo + 1); }

}  // namespace vq
