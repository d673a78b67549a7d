#pragma once
// The plane object: a four-cornered quad in the world (lit or unlit, placed by
// a world matrix, optionally turned to the camera) or on the logical screen
// (given in pixels, drawn untransformed). Setters mark what is stale; Update
// recomputes only that; Render draws a two-triangle fan.
#include "virelquand4/engine/core/square_shape.h"
#include "virelquand4/engine/draw/d3d_object.h"

class CD3DSquare : public CD3DObject {
 public:
  CD3DSquare();
  ~CD3DSquare() override;

  // Null pointers take the defaults: size 1 x 1, position and rotation 0,
  // white. The texture name is used by textured types only.
  HRESULT Create(CManageD3D* environment, int vertexType, const float* size, const float* position,
                 const float* rotation, const float* diffuse, int blendMode, const char* textureName,
                 int billboard);

  void SetVisible(int flag) { visible = flag; }
  void SetSize(const float* size);
  void SetAngle(float degrees);
  void SetScale(float factor);
  // Distances from the position to the left, top, right and bottom edges, as
  // fractions of half the size.
  void SetExtent(const float* extent);
  void SetPosition(const float* position);
  void SetRotation(const float* rotation);
  // rectangle: left u, top v, right u, bottom v; set 0 the first coordinates,
  // any other the second.
  void SetUV(const float* rectangle, int set);
  void SetBillboard(int flag) { billboard = flag; }
  void SetDiffuse(const float* colour);
  void SetAlpha(float alpha) { diffuse[3] = alpha; }

  // Gives the texture back; stage 0 is then left to the caller (-2).
  void ReleaseTextures();
  HRESULT Update();
  HRESULT Render() override;

  int GetVertexType() const { return vertexType; }
  int GetTextureIndex() const { return textureIndex; }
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

 private:
  void ComputeCorners();
  HRESULT WriteVertices();
  void UpdateMatrix();
  bool IsScreenType() const { return vertexType >= 4; }

  float halfScreenWidth;
  float halfScreenHeight;
  int vertexType;
  vq::SquareShape shape;
  D3DXMATRIX world;
  int billboard;
  int cornersStale;
  int verticesStale;
  int matrixStale;
  float diffuse[4];
  int textureIndex;
  IDirect3DVertexBuffer9* vertexBuffer;
  BYTE* vertexCopy;
};
