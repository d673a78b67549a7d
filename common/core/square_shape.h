#pragma once
// The geometry of a plane object, the same in both editions: four corners made
// from a size, a scale, four extents and an in-plane angle, either around the
// object's origin in the world (y up) or around a position on the logical
// screen (pixels, y down) turned into clip space, and packed as the vertices of
// one of the vertex types.
#include "platform/d3dx/d3dx_math.h"

// One corner: position, normal, first and second texture coordinates.
struct SquareCorner {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
  float u2, v2;
};

namespace vq {

class SquareShape {
 public:
  SquareShape();

  // Corners at z 0 with the normal (0, 0, -1) for the lit types 0 and 1, and
  // both coordinate sets (0, 0), (1, 0), (1, 1), (0, 1).
  void ResetCorners(int vertexType);
  void SetSize(const float* size);
  // Screen quads turn by the angle, world quads (seen with y up) the other way.
  void SetAngle(float degrees, bool screen);
  void SetScale(float factor) { scale = factor; }
  // Distances from the position to the left, top, right and bottom edges, as
  // fractions of half the size.
  void SetExtent(const float* extent);
  // rectangle: left u, top v, right u, bottom v; set 0 the first coordinates,
  // any other the second.
  void SetUV(const float* rectangle, int set);

  // World quads around the origin; screen quads around `position` (pixels),
  // then x' = x / halfWidth - 1, y' = 1 - y / halfHeight.
  void ComputeCorners(bool screen, const D3DXVECTOR3& position, float halfWidth, float halfHeight);
  // The four corners as vertices of the type (0 to 6); the bytes written.
  UINT Pack(int vertexType, BYTE* out) const;

  const SquareCorner& Corner(int i) const { return corners[i]; }
  // 0 left, 1 top, 2 right, 3 bottom; 0 for any other.
  float Extent(int i) const;

  float width;
  float height;
  float scale;
  float extentLeft, extentTop, extentRight, extentBottom;
  float angleDegrees;  // as given to SetAngle
  float angle;         // radians, turned the other way for world quads
  float angleSin;
  float angleCos;
  SquareCorner corners[4];
};

}  // namespace vq
