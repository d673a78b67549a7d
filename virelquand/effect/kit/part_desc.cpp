/*
 * Starting descriptions for each kind of part: world quads use VERTEXTYPE_LV_T, screen ones TLV_T
 * or TLV, only Billboard leaves the billboard flag on, and FlatQuad also sets the rotation; the
 * rest stays at the defaults until the caller chains setters.
 */
#include "virelquand/effect/kit/part_desc.h"

namespace vq3 {

PlaneDesc Billboard(const char* texture) {
  PlaneDesc d;
  d.vertexType = VERTEXTYPE_LV_T;
  d.texture = texture;
  d.billboard = 1;
  return d;
}

PlaneDesc FlatQuad(const char* texture, float x, float y, float z) {
  PlaneDesc d;
  d.vertexType = VERTEXTYPE_LV_T;
  d.texture = texture;
  d.billboard = 0;
  d.Rotation(x, y, z);
  return d;
}

PlaneDesc ScreenPicture(const char* texture) {
  PlaneDesc d;
  d.vertexType = VERTEXTYPE_TLV_T;
  d.texture = texture;
  d.billboard = 0;
  return d;
}

PlaneDesc ScreenQuad() {
  PlaneDesc d;
  d.vertexType = VERTEXTYPE_TLV;
  d.billboard = 0;
  return d;
}

MeshDesc Mesh(const char* file, int vertexType) {
  MeshDesc d;
  d.file = file;
  d.vertexType = vertexType;
  return d;
}

}  // namespace vq3
