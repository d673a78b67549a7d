#pragma once
// Effects made of parts: the plane objects and meshes an effect creates in
// its Create, owns, animates in its Update and renders in its Draw. A class
// derives from CPartEffect, describes each part with a PlaneDesc or MeshDesc
// and keeps the pointer MakePlane or MakeMesh returns under the part's name;
// then its Create reads as the list of its parts and its Update as their
// formulas.
//
//   Begin(environment, -1, position);
//   a_ = MakePlane("A", Sprite("obj/tex_sys53.bmt").Uv(kBurst).Angle(RandMod(360)));
//   if (g_effectDetail) b_ = MakePlane("B", Sprite("obj/tex_sys54.bmt"));
//   return Created();
//
// A part that cannot be made (a texture or mesh file that does not load: the
// engine logs why) fails the Create: the later Make calls make nothing and
// Created returns E_FAIL; the manager then destroys the effect with the
// parts made so far.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3dx/d3dx_math.h"
#include "virelquand4/effect/core/effect.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/engine/draw/manage_d3d.h"

namespace vq4 {

class CD3DSquare;
class CD3DModelObj;
class CD3DObject;

// What plane and mesh descriptions share: where the part stands, how it is turned,
// its colour, its blend mode and whether it starts visible. Setters return
// the desc itself so that they chain.
template <class Desc>
struct PartDesc {
  int blendMode = -1;  // -1: the effect's
  int visible = 1;
  bool hasPosition = false, hasRotation = false, hasColour = false;
  D3DXVECTOR3 position{0, 0, 0};
  D3DXVECTOR3 rotation{0, 0, 0};
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

  Desc& At(const D3DVECTOR& p) {
    hasPosition = true;
    position = D3DXVECTOR3(p.x, p.y, p.z);
    return Self();
  }
  Desc& At(float x, float y, float z) { return At(D3DVECTOR{x, y, z}); }
  Desc& Rotation(float x, float y, float z) {
    hasRotation = true;
    rotation = D3DXVECTOR3(x, y, z);
    return Self();
  }
  Desc& Rotation(const D3DVECTOR& r) { return Rotation(r.x, r.y, r.z); }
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
  Desc& Hidden() {
    visible = 0;
    return Self();
  }

 private:
  Desc& Self() { return static_cast<Desc&>(*this); }
};

// How one plane part is made. Unset values take the plane's defaults (size
// 1 x 1, no rotation, white) and the effect's position and blend mode.
struct PlaneDesc : PartDesc<PlaneDesc> {
  int vertexType = VERTEXTYPE_LV_T;
  const char* texture = nullptr;
  int billboard = 1;
  bool hasSize = false, hasUv = false, hasAngle = false, hasScale = false, hasExtent = false;
  float size[2] = {1.0f, 1.0f};
  float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  float angle = 0.0f;
  float scale = 1.0f;
  float extent[4] = {1.0f, 1.0f, 1.0f, 1.0f};

  PlaneDesc& Size(float width, float height);
  PlaneDesc& Uv(const float* rectangle);  // left u, top v, right u, bottom v
  PlaneDesc& Uv(float left, float top, float right, float bottom);
  PlaneDesc& Angle(float degrees);
  PlaneDesc& Scale(float s);
  PlaneDesc& Extent(float left, float top, float right, float bottom);
  PlaneDesc& Billboard(int flag);
};

// A world quad that always faces the camera (a spark).
PlaneDesc Sprite(const char* texture);
// A world quad that lies in space as its rotation turns it (a ring, a disc
// on the ground).
PlaneDesc Disc(const char* texture, float x, float y, float z);
inline PlaneDesc Disc(const char* texture, const D3DVECTOR& r) { return Disc(texture, r.x, r.y, r.z); }
// A quad on the logical screen, given in pixels.
PlaneDesc ScreenPlane(const char* texture);

// How one mesh part is made: loaded from "obj/" with the vertex type; unset
// values take the effect's position and blend mode, no rotation, scale 1 and
// the materials' own colours.
struct MeshDesc : PartDesc<MeshDesc> {
  const char* file = nullptr;
  int vertexType = VERTEXTYPE_LV_T;
  bool hasScale = false;
  D3DXVECTOR3 scale{1, 1, 1};

  MeshDesc& Scale(float s) { return Scale(s, s, s); }
  MeshDesc& Scale(float x, float y, float z);
};

// Textured (VERTEXTYPE_LV_T) unless another vertex type is given.
MeshDesc Mesh(const char* file, int vertexType = VERTEXTYPE_LV_T);

// The base of the effects made of parts.
class CPartEffect : public CEffect {
 public:
  ~CPartEffect() override;  // deletes every part, newest first

  // The parts by the names their classes gave them; null when the part was
  // not made (a detail part without detail) or is of the other kind.
  CD3DSquare* FindPlane(std::string_view name) const;
  CD3DModelObj* FindMesh(std::string_view name) const;
  int PlaneCount() const;
  int MeshCount() const;
  int PartCount() const { return static_cast<int>(parts_.size()); }
  // Names in the order the parts were made.
  std::vector<std::string> PartNames() const;

 protected:
  // Create's common start: the shared environment, the owner key and the
  // effect position (null leaves the position at the origin).
  void Begin(CManageD3D* environment, int ownerKey, const float* at);
  void Begin(CManageD3D* environment, int ownerKey, const D3DVECTOR& at);
  // Makes, sets up and brings up to date one part; null once a part failed.
  CD3DSquare* MakePlane(std::string name, const PlaneDesc& desc);
  CD3DModelObj* MakeMesh(std::string name, const MeshDesc& desc);
  // Create's result: 0, or E_FAIL when a part could not be made.
  HRESULT Created() const { return failed_ ? E_FAIL : 0; }
  // Brings every part up to date (only what its setters made stale is
  // recomputed; billboards turn to the current camera).
  void UpdateParts();

 private:
  struct Part {
    std::string name;
    CD3DSquare* plane = nullptr;
    CD3DModelObj* mesh = nullptr;
  };
  std::vector<Part> parts_;
  bool failed_ = false;
};

// A detail part that its update and draw handle: it was made (the detail
// flag was set at creation) and the flag is still set.
inline bool DetailLive(const void* part) { return part != nullptr && g_effectDetail != 0; }

// A vector argument; null counts as (0, 0, 0).
inline D3DXVECTOR3 VectorOrZero(const float* v) { return v ? D3DXVECTOR3(v[0], v[1], v[2]) : D3DXVECTOR3(0, 0, 0); }

// Part setters that the updates use in place of several calls.
// Turns a plane to `degrees` and scales it.
void SetScaleAngle(CD3DSquare* plane, float scale, float degrees);
// Extents (left, top, right, bottom) as fractions of half the size.
void SetExtents(CD3DSquare* plane, float left, float top, float right, float bottom);
void SetSize(CD3DSquare* plane, float width, float height);
void SetPosition(CD3DSquare* plane, float x, float y, float z);
void SetPosition(CD3DSquare* plane, const D3DVECTOR& p);
void SetPosition(CD3DModelObj* mesh, float x, float y, float z);
void SetPosition(CD3DModelObj* mesh, const D3DVECTOR& p);
void SetRotation(CD3DModelObj* mesh, float x, float y, float z);
void SetScaleXYZ(CD3DModelObj* mesh, float x, float y, float z);
// ScrollTexture on every material of the mesh.
void Scroll(CD3DModelObj* mesh, float u, float v);
// Visible flag 1 or 0 of either kind of part.
void Show(CD3DSquare* plane, bool shown);
void Show(CD3DModelObj* mesh, bool shown);

}  // namespace vq4
