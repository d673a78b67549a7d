#pragma once
// The plane object: a four-cornered quad in the world (lit or unlit, placed by
// a world matrix, optionally turned to the camera) or on the logical screen
// (given in pixels, drawn untransformed). Setters mark what is stale; Update
// recomputes only that; Render draws a two-triangle fan.
#include "common/core/square_state.h"
#include "virelquand4/engine/draw/d3d_object.h"

namespace vq4 {

class CD3DSquare : public CD3DObject, public vq::SquareState {
 public:
  CD3DSquare();
  ~CD3DSquare() override;

  // Null pointers take the defaults: size 1 x 1, position and rotation 0,
  // white. The texture name is used by textured types only.
  HRESULT Create(CManageD3D* environment, int vertexType, const float* size, const float* position,
                 const float* rotation, const float* diffuse, int blendMode, const char* textureName,
                 int billboard);

  void SetVisible(int flag) { visible = flag; }
  void SetPosition(const float* position);
  void SetRotation(const float* rotation);

  // Gives the texture back; stage 0 is then left to the caller (-2).
  void ReleaseTextures();
  HRESULT Update();
  HRESULT Render() override;

  int GetTextureIndex() const { return textureIndex; }

 private:
  void ComputeCorners();
  HRESULT WriteVertices();
  void UpdateMatrix();

  int textureIndex;
  IDirect3DVertexBuffer9* vertexBuffer;
};

}  // namespace vq4
