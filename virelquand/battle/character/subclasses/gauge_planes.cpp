/*
 * Shared helpers for the character classes: the common command-condition test, float truncation,
 * plane creation, and the builders and drawer for gauge quads. A class builds a vector of
 * GaugeQuad with Quad, Ring and the bar builders, colours it, then hands it to DrawQuads, which
 * reshapes one textured plane for each quad in turn and renders it.
 */
#include "virelquand/battle/character/subclasses/gauge_planes.h"

#include <cmath>
#include <limits>

#include "common/core/vertex_types.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"

namespace vq3 {

int StandardCondition(DWORD flags, const std::int16_t* variables) {
  static constexpr DWORD kBits[4] = {0x20000, 0x40000, 0x80000, 0x1000000};
  const bool sense = (flags & 0x10000) != 0;
  for (int k = 0; k < 4; ++k) {
    if ((flags & kBits[k]) == 0) continue;
    // Example flags 0x30000: S0 must be positive; flags 0x20000 alone: S0 must be at most 0; with
    // no variable bit set the result is 1.
    if (sense ? variables[k] <= 0 : variables[k] > 0) return 0;
  }
  return 1;
}

int TruncValue(float value) {
  if (std::isnan(value)) return 0;
  // 2147483647.0f rounds up to 2^31, so any value that would not fit is caught before the cast:
  // 3e9 gives the int maximum and -7.9 truncates to -7.
  if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::unique_ptr<CD3DSquare> MakeGaugePlane(CManageD3D* environment, const char* texture) {
  auto plane = std::make_unique<CD3DSquare>();
  // On failure the half-made plane is destroyed with the unique_ptr and null is returned.
  if (FAILED(plane->Create(environment, VERTEXTYPE_TLV_T, nullptr, nullptr, nullptr, nullptr, BLEND_ALPHA, texture, 0)))
    return nullptr;
  return plane;
}

HRESULT DrawQuads(CManageD3D* environment, CD3DSquare& plane, const std::vector<GaugeQuad>& quads, bool states) {
  // With states true depth testing and writing are turned off and alpha blending is set; with
  // false the current states stay.
  if (states) {
    environment->ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
    environment->ChangeRenderState(D3DRS_ZENABLE, FALSE);
    environment->ChangeBlendMode(BLEND_ALPHA);
  }
  if (CManageTexture* textures = environment->GetTextureManager())
    textures->SetTexture(plane.GetTextureIndex(), 0);
  // The vector's order is the drawing order; the first failing render stops the rest, leaving
  // earlier quads drawn.
  for (const GaugeQuad& q : quads) {
    const float size[2] = {q.width, q.height};
    const float at[3] = {q.x, q.y, 0.0f};
    plane.SetSize(size);
    plane.SetPosition(at);
    plane.SetUV(q.uv, 0);
    plane.SetDiffuse(q.colour);
    plane.SetScale(q.scale);
    if (FAILED(plane.Render())) return E_FAIL;
  }
  return S_OK;
}

GaugeQuad Quad(float width, float height, float x, float y, float u0, float v0, float u1, float v1) {
  GaugeQuad q;
  q.width = width;
  q.height = height;
  q.x = x;
  q.y = y;
  q.uv[0] = u0;
  q.uv[1] = v0;
  q.uv[2] = u1;
  q.uv[3] = v1;
  return q;
}

void Colour(GaugeQuad& q, float r, float g, float b, float a) {
  q.colour[0] = r;
  q.colour[1] = g;
  q.colour[2] = b;
  q.colour[3] = a;
}

void IconColour(GaugeQuad& q, int variable, int countdown) {
  // A positive variable shows white, an idle one at 0.4 alpha, and one with a running countdown
  // red.
  if (variable > 0)
    Colour(q, 1.0f, 1.0f, 1.0f, 1.0f);
  else if (countdown <= 0)
    Colour(q, 1.0f, 1.0f, 1.0f, 0.4f);
  else
    Colour(q, 1.0f, 0.2f, 0.2f, 1.0f);
}

GaugeQuad Ring(const GaugeQuad& icon, int countdown, float r, float g, float b) {
  GaugeQuad q = Quad(30.0f, 30.0f, icon.x, icon.y, 1601.0f / 2048, 141.0f / 512, 1661.0f / 2048, 201.0f / 512);
  // w is the fraction into the current 30-frame span: countdown 45 gives 0.5, so alpha 0.5 and
  // scale 1.5; at multiples of 30 the ring is invisible at scale 1.
  const float w = static_cast<float>(countdown % 30) / 30.0f;
  Colour(q, r, g, b, w);
  q.scale = 1.0f + w;
  return q;
}

GaugeQuad BarFrame(int side) {
  const float s = static_cast<float>(side);
  return Quad(300.0f, 30.0f, 500.0f * s + 150.0f, 534.0f, (300.0f * s + 0.5f) / 1024, 401.0f / 512,
              (300.0f * s + 300.5f) / 1024, 461.0f / 512);
}

GaugeQuad BarBackground(int side) {
  GaugeQuad q = Quad(200.0f, 8.0f, side == 0 ? 150.0f : 650.0f, 534.0f, 0.0f, 441.0f / 512, 1.0f, 481.0f / 512);
  Colour(q, 1.0f, 1.0f, 1.0f, 0.5f);
  return q;
}

GaugeQuad BarFill(int side, float f, float v0) {
  // Side 0 keeps the left edge at x 50 and side 1 the right edge at x 750 as the width 200 * f
  // changes: f = 0.5 on side 0 spans 50 to 150.
  if (side == 0)
    return Quad(200.0f * f, 8.0f, 100.0f * f + 50.0f, 534.0f, 1.0f / 512, v0, (128.0f * f + 0.5f) / 256,
                v0 + 40.0f / 512);
  return Quad(200.0f * f, 8.0f, 750.0f - 100.0f * f, 534.0f, (256.5f - 128.0f * f) / 256, v0, 513.0f / 512,
              v0 + 40.0f / 512);
}

}  // namespace vq3
