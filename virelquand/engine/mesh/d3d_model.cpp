/*
 * Loads one mesh, keeps its placement and colours, and draws it with Direct3D 8. Create picks the
 * reader by the end of the file name, records material states and textures, resets placement and
 * colours, and, when the environment has a device, makes a vertex buffer with a CPU copy and fills
 * an index buffer. The setters only store values and raise matrixDirty or verticesDirty. Render
 * consumes those flags by rewriting the vertex buffer and rebuilding the world matrix, then
 * DrawMaterials issues one indexed draw per material the pass selects. ReleaseMesh, called by each
 * loader and by the destructor, gives back textures and buffers.
 */
#include "virelquand/engine/mesh/d3d_model.h"

#include <cstring>

#include "common/core/log.h"
#include "common/meshfile/mesh_normals.h"
#include "common/meshfile/mesh_vertices.h"
#include "common/meshfile/model_steps.h"
#include "common/meshfile/nmd_mesh.h"
#include "common/meshfile/x_mesh_reader.h"
#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand/engine/draw/shader_constants.h"

namespace vq3 {

namespace {

using namespace model_text;

const char kNoMaterialList[] = "メッシュクラス：読み込み（.x）：残念ながら、対応していない形式です（汗）。\n";
const char kRenderPrepareFailed[] = "メッシュクラス：レンダリング（準備）：頂点バッファの設定に失敗しました。\n";

// Compares bytes, so the case of the ending matters.
bool EndsWith(const char* text, std::size_t length, const char* tail) {
  const std::size_t n = std::strlen(tail);
  return length >= n && std::memcmp(text + length - n, tail, n) == 0;
}

}  // namespace

// The world matrix stays identity until Create's first UpdateMatrix.
CD3DModel::CD3DModel() { D3DXMatrixIdentity(&world); }

CD3DModel::~CD3DModel() { ReleaseMesh(); }

void CD3DModel::ReleaseMesh() {
  // Textures are handed back only through an environment's manager; with no environment,
  // LoadTextures had no manager to load them through.
  if (environment != nullptr) {
    for (const MeshMaterial& m : mesh.materials) {
      if (m.texture != 0) environment->GetTextureManager()->ReleaseTexture(m.texture);
    }
  }
  mesh = MeshGeometry{};
  materialStates.clear();
  if (indexBuffer != nullptr) indexBuffer->Release();
  if (vertexBuffer != nullptr) vertexBuffer->Release();
  indexBuffer = nullptr;
  vertexBuffer = nullptr;
  vertexCopy.clear();
}

HRESULT CD3DModel::Create(CManageD3D* env, const char* fileName, const char* folder, int type) {
  environment = env;
  vertexType = type;
  // A null folder is stored as an empty one.
  textureFolder = folder != nullptr ? folder : "";
  const std::size_t length = std::strlen(fileName);
  // Worked: "a.x" has length 3 and is rejected before any suffix test.
  if (length < 4) {
    WriteLog(1, 1, kNameTooShort);
    return E_INVALIDARG;
  }
  HRESULT hr;
  // Only the ending is checked, with no dot, so both "nmd" and "bmd" names go to the binary
  // reader.
  if (EndsWith(fileName, length, "nmd") || EndsWith(fileName, length, "bmd")) {
    hr = LoadNMD(fileName);
  } else if (EndsWith(fileName, length, "x")) {
    hr = LoadX(fileName);
  } else {
    WriteLog(1, 1, kNameInvalid);
    return E_INVALIDARG;
  }
  if (FAILED(hr)) return E_FAIL;

  // Position and rotation are reset, but scale keeps whatever was set before Create.
  position = D3DXVECTOR3(0, 0, 0);
  rotation = D3DXVECTOR3(0, 0, 0);
  created = 1;
  UpdateMatrix();
  const float white[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 0};
  // Must follow the loaders: SetAddColor writes into materialStates, which KeepMaterialStates
  // sized to the materials.
  SetColor(white);
  SetAddColor(none);

  // A type above 3 gets no vertex buffer and cannot be drawn.
  IDirect3DDevice8* device = environment != nullptr ? environment->GetDevice() : nullptr;
  // The model stays usable as data; Render draws nothing while there is no device.
  if (device == nullptr) return S_OK;  // no window: the data alone
  // Size is vertex count times per-type size. The CPU copy of the same size is what WriteVertices
  // packs and then copies in.
  const DWORD size = mesh.VertexCount() * MeshVertexSize(vertexType);
  if (MeshVertexSize(vertexType) != 0) {
    if (FAILED(device->CreateVertexBuffer(size, 0, MeshVertexFvf(vertexType), D3DPOOL_MANAGED, &vertexBuffer))) {
      vertexBuffer = nullptr;
      LogWithVertexType(kVertexBufferFailed, vertexType);
      return E_FAIL;
    }
    vertexCopy.assign(size, 0);
  }
  // Three 16-bit indices per triangle: for example, 100 triangles need 600 bytes.
  const DWORD indexBytes = mesh.triangleCount * 6;
  if (FAILED(device->CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                       &indexBuffer))) {
    indexBuffer = nullptr;
    WriteLog(1, 1, kIndexBufferFailed);
    return E_FAIL;
  }
  BYTE* data = nullptr;
  // Locking 0 bytes at offset 0 locks the whole buffer. A mesh with no triangles skips the fill.
  if (indexBytes > 0 && SUCCEEDED(indexBuffer->Lock(0, 0, &data, 0))) {
    CopyMeshIndices(data, indexBytes, mesh);
    indexBuffer->Unlock();
  }
  // The first Render then uploads the vertices.
  verticesDirty = 1;
  return S_OK;
}

HRESULT CD3DModel::AddTextureAlias(const char* from, const char* to) { return textureAliases.Add(from, to); }

void CD3DModel::KeepMaterialStates() {
  materialStates.assign(mesh.materials.size(), MaterialState{});
  for (std::size_t i = 0; i < mesh.materials.size(); ++i) {
    // Exact comparison: an alpha of 0.999 already counts as translucent.
    materialStates[i].translucent = mesh.materials[i].diffuse.a != 1.0f ? 1 : 0;
  }
}

HRESULT CD3DModel::LoadTextures(bool aliases) {
  // Aliases apply only to binary files: LoadNMD asks for them and LoadX does not.
  return LoadMaterialTextures(&mesh.materials, textureFolder, aliases ? &textureAliases : nullptr,
                              environment != nullptr ? environment->GetTextureManager() : nullptr, kTextureFailed);
}

HRESULT CD3DModel::LoadNMD(const char* fileName) {
  ReleaseMesh();
  if (!ReadNmdFile(fileName, "bmd_", &name, &mesh)) return E_FAIL;
  KeepMaterialStates();
  return LoadTextures(true);
}

HRESULT CD3DModel::LoadX(const char* fileName) {
  ReleaseMesh();
  name = fileName;
  // Names are cut to 99 characters.
  if (name.size() > 99) name.resize(99);
  if (FAILED(ReadXMeshFile(fileName, &mesh, kNoMaterialList))) {
    // Reset so a failed read leaves no partial geometry behind.
    mesh = MeshGeometry{};
    return E_FAIL;
  }
  // Materials are found by name when scrolling: an untextured one is "Mat_<number>".
  for (std::size_t i = 0; i < mesh.materials.size(); ++i) {
    MeshMaterial& m = mesh.materials[i];
    m.name = m.textureName.empty() ? "Mat_" + std::to_string(i) : m.textureName;
  }
  KeepMaterialStates();
  if (FAILED(LoadTextures(false))) return E_FAIL;
  // Normals are computed here only for DirectX files, and ComputeNormals acts only for types 0 and
  // 1.
  ComputeNormals();
  return S_OK;
}

void CD3DModel::ComputeNormals() {
  if (vertexType == 0 || vertexType == 1) ComputeMeshNormals(&mesh, false);
}

void CD3DModel::SetPosition(const D3DXVECTOR3* p) {
  // Setters store only; Render rebuilds the world matrix once while matrixDirty is set.
  position = *p;
  matrixDirty = 1;
}

void CD3DModel::SetRotation(const D3DXVECTOR3* degrees) {
  rotation = *degrees;
  matrixDirty = 1;
}

void CD3DModel::SetScale(float s) {
  scale = D3DXVECTOR3(s, s, s);
  matrixDirty = 1;
}

void CD3DModel::SetScaleXYZ(const D3DXVECTOR3* s) {
  scale = *s;
  matrixDirty = 1;
}

void CD3DModel::SetColor(const float* rgba) {
  color = D3DXCOLOR(rgba[0], rgba[1], rgba[2], rgba[3]);
  // Every material's drawn colours are tinted anew from the stored colour.
  TintMaterials(&mesh.materials, color);
}

void CD3DModel::SetAlpha(float alpha) {
  // Keeps the current rgb and replaces only alpha.
  const float rgba[4] = {color.r, color.g, color.b, alpha};
  SetColor(rgba);
}

void CD3DModel::SetAddColor(const float* rgba) {
  addColor = D3DXCOLOR(rgba[0], rgba[1], rgba[2], rgba[3]);
  for (std::size_t i = 0; i < mesh.materials.size(); ++i) {
    const MeshMaterial& m = mesh.materials[i];
    // Indexes materialStates by material, relying on it having the same size as the materials
    // after a load.
    materialStates[i].drawnAdd = m.emissive + addColor;
  }
  // Alpha is ignored here: an add colour with only alpha set leaves the flag 0 and the shaders
  // unchanged.
  addColorFlag = addColor.r != 0.0f || addColor.g != 0.0f || addColor.b != 0.0f ? 1 : 0;
}

void CD3DModel::ScrollTexture(const char* prefix, const float* offset) {
  // A null prefix gives length 0, so every material scrolls.
  const std::size_t length = prefix != nullptr ? std::strlen(prefix) : 0;
  for (const MeshMaterial& m : mesh.materials) {
    // This is a prefix match: "Mat_1" also selects "Mat_10".
    if (prefix != nullptr && std::strncmp(m.name.c_str(), prefix, length) != 0) continue;
    ScrollMaterialUv(&mesh, m, offset);
  }
  // Scrolled uvs reach the buffer on the next Render.
  verticesDirty = 1;
}

HRESULT CD3DModel::GetVertexPosition(D3DXVECTOR3* out, int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= mesh.vertices.size()) return E_INVALIDARG;
  const MeshVertex& v = mesh.vertices[static_cast<std::size_t>(index)];
  *out = D3DXVECTOR3(v.x, v.y, v.z);
  return S_OK;
}

int CD3DModel::GetTextureIndex() const {
  if ((vertexType != 1 && vertexType != 3) || mesh.materials.empty()) return 0;
  return mesh.materials[0].texture;
}

HRESULT CD3DModel::WriteVertices() {
  // No buffer exists when there is no device or the type is above 3.
  if (vertexBuffer == nullptr) return E_FAIL;
  PackMeshVertices(mesh, vertexType, vertexCopy.data());
  BYTE* data = nullptr;
  if (FAILED(vertexBuffer->Lock(0, 0, &data, 0))) {
    LogWithVertexType(kLockFailed, vertexType);
    return E_FAIL;
  }
  if (!vertexCopy.empty()) std::memcpy(data, vertexCopy.data(), vertexCopy.size());
  vertexBuffer->Unlock();
  // Cleared only on success, so a failed lock is retried on the next Render.
  verticesDirty = 0;
  return S_OK;
}

void CD3DModel::UpdateMatrix() {
  PlaceModelMatrix(&world, position, rotation, scale, MakeRotationMatrix4, Mat4Product);
  matrixDirty = 0;
}

HRESULT CD3DModel::Render(int pass, int shadow) {
  if (!created || environment == nullptr || environment->GetDevice() == nullptr) return S_OK;
  // A failed upload is logged and drawing goes on with the buffer's previous contents.
  if (verticesDirty && FAILED(WriteVertices())) WriteLog(0, 1, kRenderPrepareFailed);
  if (matrixDirty) UpdateMatrix();
  return DrawMaterials(pass, shadow);
}

HRESULT CD3DModel::DrawMaterials(int pass, int shadow) {
  // Without a vertex buffer (a type above 3) there is nothing to draw from.
  if (vertexBuffer == nullptr || indexBuffer == nullptr) return S_OK;
  IDirect3DDevice8* device = environment->GetDevice();
  CManageTexture* textures = environment->GetTextureManager();
  const DWORD stride = MeshVertexSize(vertexType);
  for (std::size_t i = 0; i < mesh.materials.size(); ++i) {
    const MeshMaterial& m = mesh.materials[i];
    if (m.triangleCount == 0) continue;
    const bool see = translucent > 0 || materialStates[i].translucent != 0;
    // pass 0 takes the opaque materials and a positive pass the translucent ones; SetTranslucent
    // above 0 makes every material count as translucent.
    if (pass < 0 || (pass == 0 && see) || (pass > 0 && !see)) continue;

    int shader = vertexType;
    if (shadow) {
      textures->SetTexture(0, 0);
      // Flattens the mesh onto y = 0 along the light.
      D3DXMATRIX flatten;
      D3DXMatrixIdentity(&flatten);
      const D3DXVECTOR3& light = environment->GetLightDirection();
      // With row vectors, an input y adds y·light.x to x and y·light.z to z and gives 0 for y. For
      // example, light.x 0.5 moves a point at x 1, y 2 to x 2 on the ground.
      flatten._21 = light.x;
      flatten._22 = 0.0f;
      flatten._23 = light.z;
      // The shadow is black at 0.7 of the material's alpha: a diffuse alpha of 0.5 gives 0.35.
      const float shade[4] = {0.0f, 0.0f, 0.0f, 0.7f * m.drawnDiffuse.a};
      SetTransformConstants(environment, Mat4Product(world, flatten), shade);
      shader = VERTEXTYPE_LV;
    } else {
      textures->SetTexture(vertexType == 1 || vertexType == 3 ? m.texture : 0, 0);
      SetTransformConstants(environment, world, m.drawnDiffuse);
      if (vertexType == 0 || vertexType == 1) {
        SetLightConstants(environment, world);
        if (addColorFlag) {
          // Register 9 carries emissive plus add colour for the emissive shader variants.
          device->SetVertexShaderConstant(9, materialStates[i].drawnAdd, 1);
          shader = vertexType == 0 ? kShaderEmissiveV : kShaderEmissiveV_T;
        }
      }
    }
    // The shadow reads positions only: the mesh's own stride serves every type.
    device->SetStreamSource(0, vertexBuffer, stride);
    environment->SetVertexShader(shader);
    if (FAILED(device->SetIndices(indexBuffer, 0))) {
      WriteLog(1, 1, kSetIndicesFailed);
      return E_FAIL;
    }
    // Starts at the material's first index, so firstTriangle 40 reads from index 120. The first
    // failing material stops the loop, and later ones are not drawn.
    if (FAILED(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, mesh.VertexCount(), m.firstTriangle * 3,
                                            m.triangleCount))) {
      WriteLog(1, 1, kDrawFailed);
      return E_FAIL;
    }
  }
  return S_OK;
}

}  // namespace vq3
