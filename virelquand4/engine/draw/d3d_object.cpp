/*
 * Default state for drawable objects: no environment or device, zero position and rotation, blend
 * mode 0, and visible set; Render draws nothing.
 */
#include "virelquand4/engine/draw/d3d_object.h"

namespace vq4 {

CD3DObject::CD3DObject()
    : environment(nullptr),
      device(nullptr),
      position(0.0f, 0.0f, 0.0f),
      rotation(0.0f, 0.0f, 0.0f),
      blendMode(0),
      visible(1) {}

CD3DObject::~CD3DObject() = default;

HRESULT CD3DObject::Render() { return S_OK; }

}  // namespace vq4
