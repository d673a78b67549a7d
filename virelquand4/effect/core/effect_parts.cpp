/*
 * Builds the part descriptions and the part-owning base through which effect classes create their
 * planes and meshes. Desc setters record a value and set its has-flag. MakePlane and MakeMesh pass
 * unset values on as null, or fall back to the effect's own position and blend mode, then apply
 * the optional setters and bring the part up to date. Both use the environment that Begin stores
 * in g_pEffectD3D, so Begin must come first in a Create. Once one part fails, failed_ makes every
 * later Make call return null and makes Created report E_FAIL.
 */
#include "virelquand4/effect/core/effect_parts.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/mesh/d3d_model.h"

namespace vq4 {

// ---- plane descriptions ---------------------------------------------------------------

PlaneDesc& PlaneDesc::Size(float width, float height) {
  // Marks the size as set so MakePlane passes it to Create instead of null; each setter below
  // follows the same has-flag pattern.
  hasSize = true;
  size[0] = width;
  size[1] = height;
  return *this;
}
// Reads four floats from rectangle in the order left, top, right, bottom.
PlaneDesc& PlaneDesc::Uv(const float* rectangle) { return Uv(rectangle[0], rectangle[1], rectangle[2], rectangle[3]); }
PlaneDesc& PlaneDesc::Uv(float left, float top, float right, float bottom) {
  hasUv = true;
  uv[0] = left;
  uv[1] = top;
  uv[2] = right;
  uv[3] = bottom;
  return *this;
}
PlaneDesc& PlaneDesc::Angle(float degrees) {
  hasAngle = true;
  angle = degrees;
  return *this;
}
PlaneDesc& PlaneDesc::Scale(float s) {
  hasScale = true;
  scale = s;
  return *this;
}
PlaneDesc& PlaneDesc::Extent(float left, float top, float right, float bottom) {
  hasExtent = true;
  extent[0] = left;
  extent[1] = top;
  extent[2] = right;
  extent[3] = bottom;
  return *this;
}
PlaneDesc& PlaneDesc::Billboard(int flag) {
  billboard = flag;
  return *this;
}

PlaneDesc Sprite(const char* texture) {
  PlaneDesc desc;
  desc.texture = texture;
  return desc;
}

PlaneDesc Disc(const char* texture, float x, float y, float z) {
  PlaneDesc desc;
  desc.texture = texture;
  // Billboard 0 stops the quad from facing the camera, so the rotation given here decides how it
  // lies.
  desc.billboard = 0;
  return desc.Rotation(x, y, z);
}

PlaneDesc ScreenPlane(const char* texture) {
  PlaneDesc desc;
  // Only the vertex type and the billboard flag differ from a Sprite; the other defaults are the
  // same.
  desc.vertexType = VERTEXTYPE_TLV_T;
  desc.texture = texture;
  desc.billboard = 0;
  return desc;
}

// ---- mesh descriptions -------------------------------------------------------------------

MeshDesc& MeshDesc::Scale(float x, float y, float z) {
  hasScale = true;
  scale = D3DXVECTOR3(x, y, z);
  return *this;
}

MeshDesc Mesh(const char* file, int vertexType) {
  MeshDesc desc;
  desc.file = file;
  desc.vertexType = vertexType;
  return desc;
}

// ---- the effect's parts --------------------------------------------------------------

CPartEffect::~CPartEffect() {
  // Each part holds one pointer and leaves the other null; deleting the null one does nothing.
  for (auto part = parts_.rbegin(); part != parts_.rend(); ++part) {
    delete part->plane;
    delete part->mesh;
  }
}

void CPartEffect::Begin(CManageD3D* environment, int ownerKey, const float* at) {
  // Stored in the shared global, not in a member: MakePlane, MakeMesh and the effects' Draw read
  // g_pEffectD3D, so Begin must run before any Make call.
  g_pEffectD3D = environment;
  key = ownerKey;
  if (at) position = D3DVECTOR{at[0], at[1], at[2]};
}

void CPartEffect::Begin(CManageD3D* environment, int ownerKey, const D3DVECTOR& at) {
  Begin(environment, ownerKey, &at.x);
}

CD3DSquare* CPartEffect::MakePlane(std::string name, const PlaneDesc& desc) {
  // After any failure nothing more is allocated, so a Create can call MakePlane for every part
  // without checking each result.
  if (failed_) return nullptr;
  CD3DSquare* plane = new (std::nothrow) CD3DSquare();
  if (!plane) {
    failed_ = true;
    return nullptr;
  }
  // Owned from here on, also when its creation fails.
  parts_.push_back(Part{std::move(name), plane, nullptr});
  // A position set on the desc wins; otherwise the plane stands at the effect position that Begin
  // stored.
  const D3DVECTOR& at = desc.hasPosition ? static_cast<const D3DVECTOR&>(desc.position) : position;
  const float where[3] = {at.x, at.y, at.z};
  const float rotation[3] = {desc.rotation.x, desc.rotation.y, desc.rotation.z};
  // A negative desc mode (the default -1) takes the effect's blendMode, which the effect's
  // constructor sets.
  const int blend = desc.blendMode >= 0 ? desc.blendMode : blendMode;
  // Unset size, rotation and colour go in as null so the plane applies its own defaults; the
  // rotation is copied into a float array because Create takes three floats.
  if (FAILED(plane->Create(g_pEffectD3D, desc.vertexType, desc.hasSize ? desc.size : nullptr, where,
                           desc.hasRotation ? rotation : nullptr, desc.hasColour ? desc.colour : nullptr, blend,
                           desc.texture, desc.billboard))) {
    failed_ = true;
    return nullptr;
  }
  // These settings come after Create, which has no parameters for them; the final Update brings
  // the plane up to date with all of them before its first draw.
  if (desc.hasUv) plane->SetUV(desc.uv, 0);
  if (desc.hasAngle) plane->SetAngle(desc.angle);
  if (desc.hasScale) plane->SetScale(desc.scale);
  if (desc.hasExtent) plane->SetExtent(desc.extent);
  plane->SetVisible(desc.visible);
  plane->Update();
  return plane;
}

CD3DModelObj* CPartEffect::MakeMesh(std::string name, const MeshDesc& desc) {
  if (failed_) return nullptr;
  CD3DModelObj* mesh = new (std::nothrow) CD3DModelObj();
  if (!mesh) {
    failed_ = true;
    return nullptr;
  }
  // Recorded before Create for the same reason as planes: a mesh whose file does not load is still
  // deleted with the effect.
  parts_.push_back(Part{std::move(name), nullptr, mesh});
  if (FAILED(mesh->Create(g_pEffectD3D, desc.file, "obj/", desc.vertexType))) {
    failed_ = true;
    return nullptr;
  }
  mesh->SetBlendMode(desc.blendMode >= 0 ? desc.blendMode : blendMode);
  // Unlike a plane's, a mesh's position is always set, falling back to the effect position.
  const D3DXVECTOR3 at = desc.hasPosition ? desc.position : D3DXVECTOR3(position.x, position.y, position.z);
  mesh->SetPosition(&at);
  if (desc.hasRotation) mesh->SetRotation(&desc.rotation);
  if (desc.hasScale) mesh->SetScaleXYZ(&desc.scale);
  if (desc.hasColour) mesh->SetColor(desc.colour);
  mesh->SetVisible(desc.visible);
  mesh->Update();
  return mesh;
}

void CPartEffect::UpdateParts() {
  // Parts update in the order they were made.
  for (const Part& part : parts_) {
    if (part.plane) part.plane->Update();
    if (part.mesh) part.mesh->Update();
  }
}

CD3DSquare* CPartEffect::FindPlane(std::string_view name) const {
  // The first part with the name decides: a later part under the same name is never found, and a
  // name that belongs to a mesh gives null here.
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
  // A part counts as soon as its object was allocated, including one whose Create failed.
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

// The engine's visible flag is an int, so the bool becomes 1 or 0.
void Show(CD3DSquare* plane, bool shown) { plane->SetVisible(shown ? 1 : 0); }
void Show(CD3DModelObj* mesh, bool shown) { mesh->SetVisible(shown ? 1 : 0); }

}  // namespace vq4
