#pragma once
// The plane object of this edition ("平面オブジェクトクラス"): a quad in the world
// (lit or unlit, placed by a world matrix, optionally turned to the camera) or
// on the logical screen (given in pixels, drawn untransformed), with the
// geometry both editions share. It brings itself up to date when it is drawn,
// and leaves the blend mode and the texture of stage 0 to the code that draws it.
#include "common/core/square_state.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx/d3dx_math.h"

namespace vq3 {

class CManageD3D;

class CD3DSquare : public vq::SquareState {
 public:
  // Tries of a vertex-buffer lock before the upload gives up.
  static constexpr int kLockTries = 4;

  CD3DSquare();
  ~CD3DSquare();
  CD3DSquare(const CD3DSquare&) = delete;
  CD3DSquare& operator=(const CD3DSquare&) = delete;

  // Null pointers take the defaults: size 1 x 1, position and rotation 0,
  // white. The texture name is used by textured types only.
  HRESULT Create(CManageD3D* environment, int vertexType, const float* size, const float* position,
                 const float* rotation, const float* diffuse, int blendMode, const char* textureName,
                 int billboard);

  void SetVisible(int flag) { visible = flag; }
  void SetPosition(const float* position);
  void SetRotation(const float* rotation);
  // Only stored: the drawing code reads it when it sets the blend mode.
  void SetBlendMode(int mode) { blendMode = mode; }

  // Brings the quad up to date and draws it with the blend mode and the stage-0
  // texture the caller set.
  HRESULT Render();

  // Internal steps, open for the drawing code that wants the corners at once.
  void ComputeCorners();
  HRESULT WriteVertices();
  void UpdateMatrix();

  int GetVisible() const { return visible; }
  int GetBlendMode() const { return blendMode; }
  int GetTextureIndex() const { return textureIndex; }
  const D3DXVECTOR3& GetPosition() const { return position; }
  const D3DXVECTOR3& GetRotation() const { return rotation; }

 private:
  CManageD3D* environment;
  int visible;
  D3DXVECTOR3 position;
  D3DXVECTOR3 rotation;  // Euler angles in degrees
  int textureIndex;
  int blendMode;
  IDirect3DVertexBuffer8* vertexBuffer;
};

}  // namespace vq3
