/*
 * Owns an effect's parts in creation order. Begin sets the environment, key and position.
 * MakePlane and MakeMesh build parts from descriptions and append them through Keep, which takes
 * the effect's texture index from the first part. After one failure both Make calls return null
 * and Created reports E_FAIL. Lookups scan the list by name or pointer, and the free setters pack
 * scalars into the arrays the engine takes.
 */
#include "virelquand/effect/kit/part_effect.h"

#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/kit/effect_inputs.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/mesh/d3d_model.h"

namespace vq3 {

CPartEffect::~CPartEffect() {
  // Newest part goes first; each entry holds only one of plane or mesh, and deleting the null one
  // does nothing.
  for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
    delete it->plane;
    delete it->mesh;
  }
}

void CPartEffect::Begin(CManageD3D* environment, int ownerKey, const float* at) {
  // This writes the global g_pEffectD3D, which the Make calls and DrawOrder's constructor read, so
  // Begin must come before any part is made.
  g_pEffectD3D = environment;
  key = ownerKey;
  position = at ? D3DXVECTOR3(at[0], at[1], at[2]) : D3DXVECTOR3(0, 0, 0);
}

void CPartEffect::BeginRequired(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  // Begin has already copied the position; this reruns it through RequiredVector only so that a
  // null is logged.
  position = RequiredVector(at);
}

void CPartEffect::Keep(Part part) {
  // Only the first kept part sets textureIndex; the Make calls always pass exactly one non-null
  // pointer.
  if (parts_.empty()) textureIndex = part.plane ? part.plane->GetTextureIndex() : part.mesh->GetTextureIndex();
  parts_.push_back(std::move(part));
}

CD3DSquare* CPartEffect::MakePlane(std::string name, const PlaneDesc& desc) {
  if (failed_) return nullptr;
  // Vertex types from TLV up are screen quads: they get a position only when At gave one, while
  // world quads fall back to the effect's position.
  const bool screen = desc.vertexType >= VERTEXTYPE_TLV;
  const D3DXVECTOR3 at = desc.hasPosition ? desc.position : position;
  const float* where = desc.hasPosition || !screen ? &at.x : nullptr;
  auto* plane = new CD3DSquare();
  const HRESULT made =
      plane->Create(g_pEffectD3D, desc.vertexType, desc.hasSize ? desc.size : nullptr, where,
                    desc.hasRotation ? &desc.rotation.x : nullptr, desc.hasColour ? desc.colour : nullptr,
                    desc.blendMode >= 0 ? desc.blendMode : blendMode, desc.texture, desc.billboard);
  if (FAILED(made)) {
    delete plane;
    failed_ = true;
    return nullptr;
  }
  // UV, angle and scale are applied only when their setters were called, so unset values stay as
  // Create made them.
  if (desc.hasUv) plane->SetUV(desc.uv, 0);
  if (desc.hasAngle) plane->SetAngle(desc.angle);
  if (desc.hasScale) plane->SetScale(desc.scale);
  Keep({std::move(name), plane, nullptr});
  return plane;
}

CD3DModel* CPartEffect::MakeMesh(std::string name, const MeshDesc& desc) {
  if (failed_) return nullptr;
  auto* mesh = new CD3DModel();
  if (FAILED(mesh->Create(g_pEffectD3D, desc.file, "obj/", desc.vertexType))) {
    delete mesh;
    failed_ = true;
    return nullptr;
  }
  // A description blendMode of -1 means the effect's own mode, which becomes the mesh's
  // translucency level.
  mesh->SetTranslucent(desc.blendMode >= 0 ? desc.blendMode : blendMode);
  const D3DXVECTOR3 at = desc.hasPosition ? desc.position : position;
  mesh->SetPosition(&at);
  if (desc.hasRotation) mesh->SetRotation(&desc.rotation);
  if (desc.hasScale) mesh->SetScaleXYZ(&desc.scale);
  if (desc.hasColour) mesh->SetColor(desc.colour);
  Keep({std::move(name), nullptr, mesh});
  return mesh;
}

CD3DSquare* CPartEffect::FindPlane(std::string_view name) const {
  // First match wins: a name held by a mesh returns that entry's null plane, not a later plane
  // with the same name.
  for (const Part& p : parts_)
    if (p.name == name) return p.plane;
  return nullptr;
}

CD3DModel* CPartEffect::FindMesh(std::string_view name) const {
  for (const Part& p : parts_)
    if (p.name == name) return p.mesh;
  return nullptr;
}

const std::string* CPartEffect::NameOf(const void* part) const {
  for (const Part& p : parts_)
    if (part && (part == p.plane || part == p.mesh)) return &p.name;
  return nullptr;
}

int CPartEffect::PlaneCount() const {
  int n = 0;
  for (const Part& p : parts_) n += p.plane ? 1 : 0;
  return n;
}

int CPartEffect::MeshCount() const {
  int n = 0;
  for (const Part& p : parts_) n += p.mesh ? 1 : 0;
  return n;
}

std::vector<std::string> CPartEffect::PartNames() const {
  std::vector<std::string> names;
  for (const Part& p : parts_) names.push_back(p.name);
  return names;
}

bool ExtraLayers() { return (g_currentEffectFlags & kEffectFlagExtra) != 0; }

void SetSize(CD3DSquare* plane, float width, float height) {
  const float size[2] = {width, height};
  plane->SetSize(size);
}

void SetPosition(CD3DSquare* plane, float x, float y, float z) {
  const float p[3] = {x, y, z};
  plane->SetPosition(p);
}

void SetPosition(CD3DSquare* plane, const D3DXVECTOR3& p) { SetPosition(plane, p.x, p.y, p.z); }

void SetRotation(CD3DSquare* plane, const D3DXVECTOR3& r) {
  const float angles[3] = {r.x, r.y, r.z};
  plane->SetRotation(angles);
}

void SetColour(CD3DSquare* plane, float r, float g, float b, float a) {
  const float c[4] = {r, g, b, a};
  plane->SetDiffuse(c);
}

void SetExtent(CD3DSquare* plane, float left, float top, float right, float bottom) {
  const float e[4] = {left, top, right, bottom};
  plane->SetExtent(e);
}

void SetUv(CD3DSquare* plane, const vq::UvRect& rect) { plane->SetUV(rect, 0); }

void SetPosition(CD3DModel* mesh, const D3DXVECTOR3& p) { mesh->SetPosition(&p); }

void SetRotation(CD3DModel* mesh, float x, float y, float z) {
  const D3DXVECTOR3 r(x, y, z);
  mesh->SetRotation(&r);
}

void SetScale(CD3DModel* mesh, float x, float y, float z) {
  const D3DXVECTOR3 s(x, y, z);
  mesh->SetScaleXYZ(&s);
}

void SetColour(CD3DModel* mesh, float r, float g, float b, float a) {
  const float c[4] = {r, g, b, a};
  mesh->SetColor(c);
}

void SetColour(CD3DSquare* plane, const vq::Colour4& c) { SetColour(plane, c.r, c.g, c.b, c.a); }

void SetColour(CD3DModel* mesh, const vq::Colour4& c) { SetColour(mesh, c.r, c.g, c.b, c.a); }

void Scroll(CD3DModel* mesh, float u, float v) {
  const float offset[2] = {u, v};
  mesh->ScrollTexture(nullptr, offset);
}

}  // namespace vq3
