#pragma once
// How an effect's plane objects and meshes are made: a description says what
// differs from the defaults (size 1 x 1, no rotation, opaque white, the
// effect's blend mode and position), and its setters chain, so that a class's
// Create reads as the list of its parts:
//
//   ring_ = MakePlane("ring", Billboard("obj/tex_sys53.bmt").Uv(0, 0.25f, 1, 1).Angle(RandMod(360)));
//   mesh_ = MakeMesh("mesh", Mesh("obj/mod_sys006.nmd").Colour(0.25f, 0.75f, 1, 1));
#include "common/core/vertex_types.h"
#include "common/effect_list/effect_curves.h"
#include "platform/d3dx/d3dx_math.h"

namespace vq3 {

// What plane and mesh descriptions share: where the part stands, how it is
// turned, its colour and its blend mode. Unset values take the defaults.
template <class Desc>
struct PartDesc {
  int blendMode = -1;  // -1: the effect's
  bool hasPosition = false, hasRotation = false, hasColour = false;
  D3DXVECTOR3 position{0, 0, 0};
  D3DXVECTOR3 rotation{0, 0, 0};
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

  Desc& At(float x, float y, float z) {
    hasPosition = true;
    position = D3DXVECTOR3(x, y, z);
    return Self();
  }
  Desc& At(const D3DXVECTOR3& p) { return At(p.x, p.y, p.z); }
  Desc& Rotation(float x, float y, float z) {
    hasRotation = true;
    rotation = D3DXVECTOR3(x, y, z);
    return Self();
  }
  Desc& Rotation(const D3DXVECTOR3& r) { return Rotation(r.x, r.y, r.z); }
  Desc& Colour(float r, float g, float b, float a) {
    hasColour = true;
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
    return Self();
  }
  // Null: white.
  Desc& Colour(const float* rgba) {
    return rgba ? Colour(rgba[0], rgba[1], rgba[2], rgba[3]) : Colour(1.0f, 1.0f, 1.0f, 1.0f);
  }
  Desc& Blend(int mode) {
    blendMode = mode;
    return Self();
  }

 private:
  Desc& Self() { return static_cast<Desc&>(*this); }
};

// One plane object. World quads (vertex types 0 to 3) stand at the effect's
// position unless At says otherwise; screen quads (4 to 6) at the screen's
// origin unless At gives their centre in pixels.
struct PlaneDesc : PartDesc<PlaneDesc> {
  int vertexType = VERTEXTYPE_LV_T;
  const char* texture = nullptr;
  int billboard = 1;
  bool hasSize = false, hasUv = false, hasAngle = false, hasScale = false;
  float size[2] = {1.0f, 1.0f};
  vq::UvRect uv;
  float angle = 0.0f;
  float scale = 1.0f;

  PlaneDesc& Size(float width, float height) {
    hasSize = true;
    size[0] = width;
    size[1] = height;
    return *this;
  }
  // Texture coordinates: left u, top v, right u, bottom v.
  PlaneDesc& Uv(const vq::UvRect& rect) {
    hasUv = true;
    uv = rect;
    return *this;
  }
  PlaneDesc& Uv(float left, float top, float right, float bottom) { return Uv(vq::UvRect{left, top, right, bottom}); }
  PlaneDesc& Angle(float degrees) {
    hasAngle = true;
    angle = degrees;
    return *this;
  }
  PlaneDesc& Scale(float s) {
    hasScale = true;
    scale = s;
    return *this;
  }
  PlaneDesc& Billboard(int flag) {
    billboard = flag;
    return *this;
  }
};

// A textured world quad that always faces the camera (a spark).
PlaneDesc Billboard(const char* texture);
// A textured world quad turned by the rotation (a ring lying on the ground).
PlaneDesc FlatQuad(const char* texture, float x, float y, float z);
inline PlaneDesc FlatQuad(const char* texture, const D3DXVECTOR3& r) { return FlatQuad(texture, r.x, r.y, r.z); }
// A textured picture on the logical screen, placed in pixels.
PlaneDesc ScreenPicture(const char* texture);
// An untextured quad on the logical screen (a fade).
PlaneDesc ScreenQuad();

// One mesh, loaded with the texture folder "obj/" and a vertex type (3
// unless given); its translucency level is the blend mode, and the
// materials keep their own colours unless Colour is given.
struct MeshDesc : PartDesc<MeshDesc> {
  const char* file = nullptr;
  int vertexType = VERTEXTYPE_LV_T;
  bool hasScale = false;
  D3DXVECTOR3 scale{1, 1, 1};

  MeshDesc& Scale(float s) { return Scale(s, s, s); }
  MeshDesc& Scale(float x, float y, float z) {
    hasScale = true;
    scale = D3DXVECTOR3(x, y, z);
    return *this;
  }
};

MeshDesc Mesh(const char* file, int vertexType = VERTEXTYPE_LV_T);

}  // namespace vq3
