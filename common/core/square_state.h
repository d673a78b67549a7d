#pragma once
// What both editions' plane objects keep besides their Direct3D resources: the
// shape, the vertex type, the screen it is placed on, the world matrix, the
// billboard flag, the colour and what is stale. The setters here only store and
// mark; each edition's CD3DSquare brings itself up to date its own way.
#include "common/core/square_shape.h"
#include "common/core/vertex_types.h"
#include "platform/d3dx/d3dx_math.h"

namespace vq {

class SquareState {
 public:
  // The rotation matrix of Euler angles in degrees, as each edition makes it.
  using RotationFn = D3DXMATRIX* (*)(D3DXMATRIX* out, const D3DXVECTOR3* angles);

  SquareState();
  ~SquareState();
  SquareState(const SquareState&) = delete;
  SquareState& operator=(const SquareState&) = delete;

  void SetSize(const float* size);
  void SetAngle(float degrees);
  void SetScale(float factor);
  // Distances from the position to the left, top, right and bottom edges, as
  // fractions of half the size.
  void SetExtent(const float* extent);
  // rectangle: left u, top v, right u, bottom v; set 0 the first coordinates,
  // any other the second. Only textured types keep them, and only once their
  // creation made the vertex copy.
  void SetUV(const float* rectangle, int set);
  void SetBillboard(int flag) { billboard = flag; }
  // Null takes white.
  void SetDiffuse(const float* colour);
  void SetAlpha(float alpha) { diffuse[3] = alpha; }

  int GetVertexType() const { return vertexType; }
  const SquareCorner& Corner(int i) const { return shape.Corner(i); }
  const D3DXMATRIX& GetWorldMatrix() const { return world; }
  const float* GetDiffuse() const { return diffuse; }
  // What the setters last stored (the angle in degrees as given).
  float GetWidth() const { return shape.width; }
  float GetHeight() const { return shape.height; }
  float GetScale() const { return shape.scale; }
  float GetAngle() const { return shape.angleDegrees; }
  // 0 left, 1 top, 2 right, 3 bottom.
  float GetExtent(int i) const { return shape.Extent(i); }
  int GetBillboard() const { return billboard; }

 protected:
  bool IsScreenType() const { return vertexType >= VERTEXTYPE_TLV; }
  bool IsKnownType() const { return vertexType >= 0 && vertexType < kVertexTypeCount; }
  // The copy the corners are packed into before an upload (four vertices of
  // the type, which must be known).
  void MakeVertexCopy();
  // The corners packed into the copy: the bytes to upload, or 0 (the vertices
  // then no longer stale) when the type is unknown or there is no copy.
  UINT PackVertices();
  // Shows a line whose %s is the name of the vertex type.
  void LogWithLayout(const char* format) const;
  // Screen quads are placed by their corners, world quads by the matrix.
  void PositionChanged();
  void RotationChanged() { matrixStale = 1; }
  // The corners around the position; the vertices are then stale.
  void PlaceCorners(const D3DXVECTOR3& position);
  // The world matrix of a world quad: the view's rotation undone for a
  // billboard (view is read only then), else the rotation; then the position.
  void PlaceMatrix(const D3DXMATRIX* view, const D3DXVECTOR3& position, const D3DXVECTOR3& rotation,
                   RotationFn makeRotation);

  float halfScreenWidth;
  float halfScreenHeight;
  int vertexType;
  SquareShape shape;
  D3DXMATRIX world;
  int billboard;
  int cornersStale;
  int verticesStale;
  int matrixStale;
  float diffuse[4];
  BYTE* vertexCopy;
};

}  // namespace vq
