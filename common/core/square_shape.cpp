/*
 * SquareShape turns its size, scale, extents and angle into four corners, then packs them into the
 * layout of a vertex type. ResetCorners first sets z, the normal and the default texture
 * coordinates. SetUV replaces the coordinates later. The setters only store values and do not
 * rebuild the corners. ComputeCorners must run before Pack, or the positions Pack writes are
 * stale. The corner order is top-left, top-right, bottom-right, bottom-left. ResetCorners, SetUV
 * and ComputeCorners all index corners in that order.
 */
#include "common/core/square_shape.h"

#include <cmath>
#include <cstring>

#include "common/core/vertex_types.h"

namespace vq {

SquareShape::SquareShape()
    : width(0.0f),
      height(0.0f),
      scale(1.0f),
      extentLeft(1.0f),
      extentTop(1.0f),
      extentRight(1.0f),
      extentBottom(1.0f),
      angleDegrees(0.0f),
      angle(0.0f),
      angleSin(0.0f),
      angleCos(1.0f),
      corners{} {}

void SquareShape::ResetCorners(int vertexType) {
  // The (u, v) of each corner follow the corner order, so corner 2 is the bottom-right at (1, 1).
  static const float kCoordinates[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    corners[i] = SquareCorner{};
    corners[i].u = corners[i].u2 = kCoordinates[i][0];
    corners[i].v = corners[i].v2 = kCoordinates[i][1];
    if (vertexType == VERTEXTYPE_V || vertexType == VERTEXTYPE_V_T) corners[i].nz = -1.0f;
  }
}

void SquareShape::SetSize(const float* size) {
  width = size[0];
  height = size[1];
}

float SquareShape::Extent(int i) const {
  const float extents[4] = {extentLeft, extentTop, extentRight, extentBottom};
  return i >= 0 && i < 4 ? extents[i] : 0.0f;
}

void SquareShape::SetAngle(float degrees, bool screen) {
  angleDegrees = degrees;
  // An angle of 90 gives sin 1 and cos 0 for a screen quad, and -90 in radians for a world quad.
  angle = screen ? D3DXToRadian(degrees) : -D3DXToRadian(degrees);
  angleSin = std::sin(angle);
  angleCos = std::cos(angle);
}

void SquareShape::SetExtent(const float* extent) {
  extentLeft = extent[0];
  extentTop = extent[1];
  extentRight = extent[2];
  extentBottom = extent[3];
}

void SquareShape::SetUV(const float* rect, int set) {
  // The rectangle {left, top, right, bottom} is spread over the corners: corner 1 gets (right,
  // top) and corner 3 gets (left, bottom).
  const float u[4] = {rect[0], rect[2], rect[2], rect[0]};
  const float v[4] = {rect[1], rect[1], rect[3], rect[3]};
  for (int i = 0; i < 4; ++i) {
    if (set == 0) {
      corners[i].u = u[i];
      corners[i].v = v[i];
    } else {
      corners[i].u2 = u[i];
      corners[i].v2 = v[i];
    }
  }
}

void SquareShape::ComputeCorners(bool screen, const D3DXVECTOR3& position, float halfWidth, float halfHeight) {
  const float w = width * 0.5f;
  const float h = height * 0.5f;
  // A width of 100, scale 2 and extentLeft 0.5 put the left edge 0.5 * 2 * 50 = 50 units from the
  // position.
  const float left = extentLeft * scale * w;
  const float right = extentRight * scale * w;
  const float top = extentTop * scale * h;
  const float bottom = extentBottom * scale * h;
  // Offsets from the position: y up in the world, y down on the screen.
  const float dx[4] = {-left, right, right, -left};
  const float dy[4] = {screen ? -top : top, screen ? -top : top, screen ? bottom : -bottom,
                       screen ? bottom : -bottom};
  for (int i = 0; i < 4; ++i) {
    float x = dx[i], y = dy[i];
    if (angle != 0.0f) {
      // The rotation uses the cached sin and cos. An angle of 0 skips it, which keeps the offsets
      // exact.
      x = dx[i] * angleCos + dy[i] * angleSin;
      y = -dx[i] * angleSin + dy[i] * angleCos;
    }
    if (screen) {
      x += position.x;
      y += position.y;
      // The position is added after the rotation, so a screen quad turns about its own position.
      // With halfWidth 320, pixel x 480 gives 0.5; with halfHeight 240, pixel y 120 gives 1 - 0.5
      // = 0.5.
      corners[i].x = x / halfWidth - 1.0f;
      corners[i].y = 1.0f - y / halfHeight;
    } else {
      corners[i].x = x;
      corners[i].y = y;
    }
  }
}

UINT SquareShape::Pack(int vertexType, BYTE* out) const {
  // An unknown type writes nothing and reports 0 bytes.
  if (vertexType < 0 || vertexType >= kVertexTypeCount) return 0;
  const VertexLayoutInfo& layout = kVertexLayouts[vertexType];
  // The buffer holds up to 10 floats per corner, enough for every field of all four corners.
  float packed[4 * 10];
  float* p = packed;
  for (const SquareCorner& c : corners) {
    *p++ = c.x;
    *p++ = c.y;
    *p++ = c.z;
    if (layout.normal) {
      *p++ = c.nx;
      *p++ = c.ny;
      *p++ = c.nz;
    }
    if (layout.coordinateSets >= 1) {
      *p++ = c.u;
      *p++ = c.v;
    }
    if (layout.coordinateSets >= 2) {
      *p++ = c.u2;
      *p++ = c.v2;
    }
  }
  // Each layout's size equals the floats packed times 4. For example, type 1 packs 3 + 3 + 2 = 8
  // floats, which is 32 bytes. `out` must hold four vertices' worth.
  std::memcpy(out, packed, 4 * layout.size);
  return 4 * layout.size;
}

}  // namespace vq
