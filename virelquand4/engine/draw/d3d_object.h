#pragma once
// The base of the drawable 3D objects (plane objects and meshes): the
// environment they draw with, a position, a rotation in degrees, a blend mode
// and a visible flag.
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_math.h"

namespace vq4 {

class CManageD3D;

class CD3DObject {
 public:
  CD3DObject();
  virtual ~CD3DObject();
  CD3DObject(const CD3DObject&) = delete;
  CD3DObject& operator=(const CD3DObject&) = delete;

  // Draws the object; the base draws nothing.
  virtual HRESULT Render();

  const D3DXVECTOR3& GetPosition() const { return position; }
  const D3DXVECTOR3& GetRotation() const { return rotation; }
  int GetBlendMode() const { return blendMode; }
  int GetVisible() const { return visible; }

 protected:
  CManageD3D* environment;
  IDirect3DDevice9* device;
  D3DXVECTOR3 position;
  D3DXVECTOR3 rotation;  // Euler angles in degrees
  int blendMode;
  int visible;
};

}  // namespace vq4
