/*
 * The setters pass values on to the shape and raise stale flags. The edition code then calls
 * PlaceCorners or PlaceMatrix and PackVertices, which clear or move those flags. The instance owns
 * vertexCopy: MakeVertexCopy replaces it and the destructor frees it.
 */
#include "common/core/square_state.h"

#include <cstdio>
#include <cstring>

#include "common/core/log.h"

namespace vq {

SquareState::SquareState()
    : halfScreenWidth(320.0f),
      halfScreenHeight(240.0f),
      vertexType(0),
      billboard(0),
      cornersStale(0),
      verticesStale(0),
      matrixStale(0),
      diffuse{1.0f, 1.0f, 1.0f, 1.0f},
      vertexCopy(nullptr) {
  // The world matrix starts all zero, not identity, until PlaceMatrix fills it.
  std::memset(&world, 0, sizeof world);
}

SquareState::~SquareState() { delete[] vertexCopy; }

void SquareState::SetSize(const float* size) {
  shape.SetSize(size);
  cornersStale = 1;
}

void SquareState::SetAngle(float degrees) {
  // Whether the quad is a screen or world type is decided by vertexType at this call. An angle set
  // before the type changes keeps the turning direction it was given.
  shape.SetAngle(degrees, IsScreenType());
  cornersStale = 1;
}

void SquareState::SetScale(float factor) {
  shape.SetScale(factor);
  cornersStale = 1;
}

void SquareState::SetExtent(const float* extent) {
  shape.SetExtent(extent);
  cornersStale = 1;
}

void SquareState::SetUV(const float* rect, int set) {
  // A quad whose creation failed before its buffers were made keeps no coordinates.
  if (!IsTexturedVertexType(vertexType) || !vertexCopy) return;
  shape.SetUV(rect, set);
  verticesStale = 1;
}

void SquareState::SetDiffuse(const float* colour) {
  static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  std::memcpy(diffuse, colour ? colour : kWhite, sizeof diffuse);
}

void SquareState::MakeVertexCopy() {
  delete[] vertexCopy;
  // The old copy is freed first. The size comes from vertexType, which indexes the layout table.
  vertexCopy = new BYTE[4 * kVertexLayouts[vertexType].size];
}

UINT SquareState::PackVertices() {
  // With no usable copy, verticesStale is cleared here. After a successful pack it is left as it
  // was.
  if (!IsKnownType() || !vertexCopy) {
    verticesStale = 0;
    return 0;
  }
  return shape.Pack(vertexType, vertexCopy);
}

void SquareState::LogWithLayout(const char* format) const {
  char text[256];
  // An unknown type fills %s with an empty name.
  std::snprintf(text, sizeof text, format, IsKnownType() ? kVertexLayouts[vertexType].name : "");
  WriteLog(1, 1, text);
}

void SquareState::PositionChanged() {
  // A screen quad carries its position in the corners. A world quad carries it in the matrix's
  // translation row.
  if (IsScreenType())
    cornersStale = 1;
  else
    matrixStale = 1;
}

void SquareState::PlaceCorners(const D3DXVECTOR3& position) {
  shape.ComputeCorners(IsScreenType(), position, halfScreenWidth, halfScreenHeight);
  cornersStale = 0;
  verticesStale = 1;
}

void SquareState::PlaceMatrix(const D3DXMATRIX* view, const D3DXVECTOR3& position, const D3DXVECTOR3& rotation,
                              RotationFn makeRotation) {
  if (billboard && view) {
    // For a billboard, the view's 3×3 rotation is transposed, which undoes the rotation of an
    // orthonormal view. _44 is copied from the view, and all other entries stay zero.
    std::memset(&world, 0, sizeof world);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) world.m[r][c] = view->m[c][r];
    world._44 = view->_44;
  } else {
    makeRotation(&world, &rotation);
  }
  // The translation row is written last, after either kind of rotation.
  world._41 = position.x;
  world._42 = position.y;
  world._43 = position.z;
  matrixStale = 0;
}

}  // namespace vq
