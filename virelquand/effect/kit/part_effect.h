#pragma once
// Effects made of parts: the plane objects and meshes an effect creates in
// its Create, owns, and sets and renders in its Draw. A class derives from
// CPartEffect, describes each part (part_desc.h) and keeps the pointer
// MakePlane or MakeMesh returns:
//
//   HRESULT CEffect0125::Create(CManageD3D* environment, int ownerKey, const float* at) {
//     Begin(environment, ownerKey, at);
//     glow_ = MakePlane("glow", Billboard("obj/tex_sys13.bmt").Colour(1, 0.5f, 0, 1));
//     return Created();
//   }
//
// A part that cannot be made (its texture or mesh file does not load: the
// engine logs why) fails the Create: the later Make calls make nothing and
// Created returns E_FAIL; the manager then destroys the effect with the parts
// made so far. The effect's texture number is that of its first part.
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3dx/d3dx_math.h"
#include "virelquand/effect/core/effect.h"
#include "virelquand/effect/kit/part_desc.h"

namespace vq3 {

class CD3DSquare;
class CD3DModel;

class CPartEffect : public CEffect {
 public:
  ~CPartEffect() override;  // deletes every part, newest first

  // The parts by the names their classes gave them; null when the part was
  // not made (a detail layer created without the detail bit) or is of the
  // other kind.
  CD3DSquare* FindPlane(std::string_view name) const;
  CD3DModel* FindMesh(std::string_view name) const;
  // The name of a part of this effect, or null.
  const std::string* NameOf(const void* part) const;
  int PlaneCount() const;
  int MeshCount() const;
  // Names in the order the parts were made.
  std::vector<std::string> PartNames() const;

  // t = frame / lifetime (0 for a lifetime of 0).
  float Time() const { return vq::TimeFraction(frame, lifetime); }

  // The effect's world position (the origin for the screen effects).
  D3DXVECTOR3 position{0, 0, 0};

 protected:
  // Create's common start: the shared environment, the owner key and the
  // position (null: the origin).
  void Begin(CManageD3D* environment, int ownerKey, const float* at);
  // The same for a class whose callers always give the position: a null one
  // is logged (silently) and taken as the origin.
  void BeginRequired(CManageD3D* environment, int ownerKey, const float* at);
  // Makes and sets up one part; null once a part has failed.
  CD3DSquare* MakePlane(std::string name, const PlaneDesc& desc);
  CD3DModel* MakeMesh(std::string name, const MeshDesc& desc);
  // Create's result: 0, or E_FAIL when a part could not be made.
  HRESULT Created() const { return failed_ ? E_FAIL : 0; }

 private:
  struct Part {
    std::string name;
    CD3DSquare* plane = nullptr;
    CD3DModel* mesh = nullptr;
  };
  void Keep(Part part);

  std::vector<Part> parts_;
  bool failed_ = false;
};

// Bit 0 of the current effect flags (the flags of the manager that added
// last): a class makes its extra picture layer in Create only while it is
// set, and draws a layer it made only while it is still set.
bool ExtraLayers();

// Part setters for values the engine takes as arrays.
void SetSize(CD3DSquare* plane, float width, float height);
void SetPosition(CD3DSquare* plane, float x, float y, float z);
void SetPosition(CD3DSquare* plane, const D3DXVECTOR3& p);
void SetRotation(CD3DSquare* plane, const D3DXVECTOR3& r);
void SetColour(CD3DSquare* plane, float r, float g, float b, float a);
// Distances from the centre to the left, top, right and bottom edges, as
// fractions of half the size.
void SetExtent(CD3DSquare* plane, float left, float top, float right, float bottom);
void SetUv(CD3DSquare* plane, const vq::UvRect& rect);
void SetPosition(CD3DModel* mesh, const D3DXVECTOR3& p);
void SetRotation(CD3DModel* mesh, float x, float y, float z);
void SetScale(CD3DModel* mesh, float x, float y, float z);
void SetColour(CD3DModel* mesh, float r, float g, float b, float a);
// A colour of the timelines (a colour cycle's, say).
void SetColour(CD3DSquare* plane, const vq::Colour4& c);
void SetColour(CD3DModel* mesh, const vq::Colour4& c);
// Texture coordinates of every material: loaded values plus (u, v).
void Scroll(CD3DModel* mesh, float u, float v);

}  // namespace vq3
