#include "virelquand4/effect/core/effect_parts.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/mesh/d3d_model.h"

namespace vq {

// ---- plane specs ---------------------------------------------------------------

PlaneSpec& PlaneSpec::Size(float width, float height) {
  hasSize = true;
  size[0] = width;
  size[1] = height;
  return *this;
}
PlaneSpec& PlaneSpec::Uv(const float* rectangle) { return Uv(rectangle[0], rectangle[1], rectangle[2], rectangle[3]); }
PlaneSpec& PlaneSpec::Uv(float left, float top, float right, float bottom) {
  hasUv = true;
  uv[0] = left;
  uv[1] = top;
  uv[2] = right;
  uv[3] = bottom;
  return *this;
}
PlaneSpec& PlaneSpec::Angle(float degrees) {
  hasAngle = true;
  angle = degrees;
  return *this;
}
PlaneSpec& PlaneSpec::Scale(float s) {
  hasScale = true;
  scale = s;
  return *this;
}
PlaneSpec& PlaneSpec::Extent(float left, float top, float right, float bottom) {
  hasExtent = true;
  extent[0] = left;
  extent[1] = top;
  extent[2] = right;
  extent[3] = bottom;
  return *this;
}
PlaneSpec& PlaneSpec::Billboard(int flag) {
  billboard = flag;
  return *this;
}

PlaneSpec Sprite(const char* texture) {
  PlaneSpec spec;
  spec.texture = texture;
  return spec;
}

PlaneSpec Disc(const char* texture, float x, float y, float z) {
  PlaneSpec spec;
  spec.texture = texture;
  spec.billboard = 0;
  return spec.Rotation(x, y, z);
}

PlaneSpec ScreenPlane(const char* texture) {
  PlaneSpec spec;
  spec.vertexType = VERTEXTYPE_TLV_T;
  spec.texture = texture;
  spec.billboard = 0;
  return spec;
}

// ---- mesh specs -------------------------------------------------------------------

MeshSpec& MeshSpec::Scale(float x, float y, float z) {
  hasScale = true;
  scale = D3DXVECTOR3(x, y, z);
  return *this;
}

MeshSpec Mesh(const char* file, int vertexType) {
  MeshSpec spec;
  spec.file = file;
  spec.vertexType = vertexType;
  return spec;
}

// ---- the effect's parts --------------------------------------------------------------

CPartEffect::~CPartEffect() {
  for (auto part = parts_.rbegin(); part != parts_.rend(); ++part) {
    delete part->plane;
    delete part->mesh;
  }
}

void CPartEffect::Begin(CManageD3D* environment, int ownerKey, const float* at) {
  g_pEffectD3D = environment;
  key = ownerKey;
  if (at) position = D3DVECTOR{at[0], at[1], at[2]};
}

void CPartEffect::Begin(CManageD3D* environment, int ownerKey, const D3DVECTOR& at) {
  Begin(environment, ownerKey, &at.x);
}

CD3DSquare* CPartEffect::MakePlane(std::string name, const PlaneSpec& spec) {
  if (failed_) return nullptr;
  CD3DSquare* plane = new (std::nothrow) CD3DSquare();
  if (!plane) {
    failed_ = true;
    return nullptr;
  }
  // Owned from here on, also when its creation fails.
  parts_.push_back(Part{std::move(name), plane, nullptr});
  const D3DVECTOR& at = spec.hasPosition ? static_cast<const D3DVECTOR&>(spec.position) : position;
  const float where[3] = {at.x, at.y, at.z};
  const float rotation[3] = {spec.rotation.x, spec.rotation.y, spec.rotation.z};
  const int blend = spec.blendMode >= 0 ? spec.blendMode : blendMode;
  if (FAILED(plane->Create(g_pEffectD3D, spec.vertexType, spec.hasSize ? spec.size : nullptr, where,
                           spec.hasRotation ? rotation : nullptr, spec.hasColour ? spec.colour : nullptr, blend,
                           spec.texture, spec.billboard))) {
    failed_ = true;
    return nullptr;
  }
  if (spec.hasUv) plane->SetUV(spec.uv, 0);
  if (spec.hasAngle) plane->SetAngle(spec.angle);
  if (spec.hasScale) plane->SetScale(spec.scale);
  if (spec.hasExtent) plane->SetExtent(spec.extent);
  plane->SetVisible(spec.visible);
  plane->Update();
  return plane;
}

CD3DModelObj* CPartEffect::MakeMesh(std::string name, const MeshSpec& spec) {
  if (failed_) return nullptr;
  CD3DModelObj* mesh = new (std::nothrow) CD3DModelObj();
  if (!mesh) {
    failed_ = true;
    return nullptr;
  }
  parts_.push_back(Part{std::move(name), nullptr, mesh});
  if (FAILED(mesh->Create(g_pEffectD3D, spec.file, "obj/", spec.vertexType))) {
    failed_ = true;
    return nullptr;
  }
  mesh->SetBlendMode(spec.blendMode >= 0 ? spec.blendMode : blendMode);
  const D3DXVECTOR3 at = spec.hasPosition ? spec.position : D3DXVECTOR3(position.x, position.y, position.z);
  mesh->SetPosition(&at);
  if (spec.hasRotation) mesh->SetRotation(&spec.rotation);
  if (spec.hasScale) mesh->SetScaleXYZ(&spec.scale);
  if (spec.hasColour) mesh->SetColor(spec.colour);
  mesh->SetVisible(spec.visible);
  mesh->Update();
  return mesh;
}

void CPartEffect::UpdateParts() {
  for (const Part& part : parts_) {
    if (part.plane) part.plane->Update();
    if (part.mesh) part.mesh->Update();
  }
}

CD3DSquare* CPartEffect::FindPlane(std::string_view name) const {
  for (const Part& part : parts_)
    if (part.name == name) return part.plane;
  return nullptr;
}

CD3DModelObj* CPartEffect::FindMesh(std::string_view name) const {
  for (const Part& part : parts_)
    if (part.name == name) return part.mesh;
  return nullptr;
}

int CPartEffect::PlaneCount() const {
  return static_cast<int>(std::count_if(parts_.begin(), parts_.end(), [](const Part& p) { return p.plane; }));
}

int CPartEffect::MeshCount() const {
  return static_cast<int>(std::count_if(parts_.begin(), parts_.end(), [](const Part& p) { return p.mesh; }));
}

std::vector<std::string> CPartEffect::PartNames() const {
  std::vector<std::string> names;
  for (const Part& part : parts_) names.push_back(part.name);
  return names;
}

// ---- setters -------------------------------------------------------------------------

void SetScaleAngle(CD3DSquare* plane, float scale, float degrees) {
  plane->SetScale(scale);
  plane->SetAngle(degrees);
}

void SetExtents(CD3DSquare* plane, float left, float top, float right, float bottom) {
  const float extent[4] = {left, top, right, bottom};
  plane->SetExtent(extent);
}

void SetSize(CD3DSquare* plane, float width, float height) {
  const float size[2] = {width, height};
  plane->SetSize(size);
}

void SetPosition(CD3DSquare* plane, float x, float y, float z) {
  const float where[3] = {x, y, z};
  plane->SetPosition(where);
}

void SetPosition(CD3DSquare* plane, const D3DVECTOR& p) { SetPosition(plane, p.x, p.y, p.z); }

void SetPosition(CD3DModelObj* mesh, float x, float y, float z) {
  const D3DXVECTOR3 where(x, y, z);
  mesh->SetPosition(&where);
}

void SetPosition(CD3DModelObj* mesh, const D3DVECTOR& p) { SetPosition(mesh, p.x, p.y, p.z); }

void SetRotation(CD3DModelObj* mesh, float x, float y, float z) {
  const D3DXVECTOR3 rotation(x, y, z);
  mesh->SetRotation(&rotation);
}

void SetScaleXYZ(CD3DModelObj* mesh, float x, float y, float z) {
  const D3DXVECTOR3 scale(x, y, z);
  mesh->SetScaleXYZ(&scale);
}

void Scroll(CD3DModelObj* mesh, float u, float v) {
  const float offset[2] = {u, v};
  mesh->ScrollTexture(nullptr, offset);
}

void Show(CD3DSquare* plane, bool shown) { plane->SetVisible(shown ? 1 : 0); }
void Show(CD3DModelObj* mesh, bool shown) { mesh->SetVisible(shown ? 1 : 0); }

}  // namespace vq
