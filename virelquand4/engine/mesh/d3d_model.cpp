/*
 * Loads a static mesh from an NMD/SMD archive or a DirectX text file, keeps its vertices in memory
 * and draws each material as an indexed triangle list with the environment's shaders. Create
 * records the environment, reads the file, resets transform and colour, then builds buffers for
 * the first mesh only. Setters only mark the matrix or the vertices stale and Update does the
 * work, so Update must run before Render for a change to show. Render sets the constants for each
 * material, either for the lit pass with an optional additive reflection or for a flattened ground
 * shadow. Texture numbers taken while loading are given back to the texture manager in
 * DeleteMeshes.
 */
#include "virelquand4/engine/mesh/d3d_model.h"

#include <algorithm>
#include <cstring>

#include "common/core/log.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/engine/draw/manage_texture.h"
#include "virelquand4/engine/mesh/mesh_file.h"
#include "common/meshfile/mesh_normals.h"
#include "common/meshfile/mesh_vertices.h"
#include "common/meshfile/model_steps.h"
#include "virelquand4/engine/base/vector_helpers.h"
#include "common/meshfile/x_mesh_reader.h"

namespace vq4 {

namespace {

using namespace model_text;

const char kUpdateFailed[] = "メッシュクラス：更新：頂点バッファの設定に失敗しました。\n";

// The light direction as the lit shaders take it: a direction, w = 0.
D3DXVECTOR4 TransformDirection(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
  // w = 0 makes the transform ignore the matrix's translation row, so only rotation and scale act
  // on the direction.
  D3DXVECTOR4 in(v, 0.0f), out;
  D3DXVec4Transform(&out, &in, &m);
  return out;
}

}  // namespace

CD3DModel::CD3DModel() : world(IdentityMatrix()) {}

CD3DModel::~CD3DModel() { DeleteMeshes(); }

void CD3DModel::KeepEnvironment(CManageD3D* env, int type, const char* folder) {
  environment = env;
  // With no environment the device stays null, and CreateBuffers then succeeds without building
  // any buffers.
  device = env != nullptr ? env->GetDevice() : nullptr;
  vertexType = type;
  textureFolder = folder != nullptr ? folder : "";
}

HRESULT CD3DModel::Create(CManageD3D* env, const char* fileName, const char* folder, int type) {
  KeepEnvironment(env, type, folder);
  const std::size_t length = std::strlen(fileName);
  // Five characters is the shortest name accepted by the extension checks that follow.
  if (length < 5) {
    WriteLog(1, 1, kNameTooShort);
    return E_INVALIDARG;
  }
  const char* tail = fileName + length - 3;
  HRESULT hr;
  // Names ending in "nmd" or "smd" both take the archive path; anything else ending in 'x' is read
  // as a DirectX text file.
  if ((tail[0] == 'n' || tail[0] == 's') && tail[1] == 'm' && tail[2] == 'd') {
    hr = LoadNMD(fileName);
  } else if (fileName[length - 1] == 'x') {
    hr = LoadX(fileName);
  } else {
    WriteLog(1, 1, kNameInvalid);
    return E_INVALIDARG;
  }
  if (FAILED(hr)) return E_FAIL;

  position = D3DXVECTOR3(0, 0, 0);
  rotation = D3DXVECTOR3(0, 0, 0);
  visible = 1;
  UpdateMatrix();
  color = D3DXCOLOR(1, 1, 1, 1);
  blendMode = 2;
  // Checked after the transform is set, so a failed load still leaves a usable identity placement.
  if (meshes.empty()) return E_FAIL;
  if (FAILED(CreateBuffers(kVertexBufferFailed, kIndexBufferFailed))) return E_FAIL;
  // Forces the first Update to upload the vertices into the new buffer.
  verticesStale = 1;
  return S_OK;
}

HRESULT CD3DModel::CreateBuffers(const char* vertexBufferFailure, const char* indexBufferFailure) {
  if (meshes.empty()) return E_FAIL;
  if (device == nullptr) return S_OK;  // no window: the data alone
  MeshData& mesh = *meshes[0];
  const DWORD size = mesh.VertexCount() * MeshVertexSize(vertexType);
  if (FAILED(device->CreateVertexBuffer(size, 0, MeshVertexFvf(vertexType), D3DPOOL_MANAGED, &mesh.vertexBuffer,
                                        nullptr))) {
    mesh.vertexBuffer = nullptr;
    LogWithVertexType(vertexBufferFailure, vertexType);
    return E_FAIL;
  }
  // The packed vertex bytes are built here first and then copied into the locked buffer, so the
  // copy has exactly the buffer's size.
  mesh.vertexCopy.assign(size, 0);

  // Three 16-bit indices per triangle: 100 triangles need 600 bytes.
  const DWORD indexBytes = mesh.triangleCount * 6;
  if (FAILED(device->CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                       &mesh.indexBuffer, nullptr))) {
    mesh.indexBuffer = nullptr;
    WriteLog(1, 1, indexBufferFailure);
    return E_FAIL;
  }
  void* data = nullptr;
  if (indexBytes > 0 && SUCCEEDED(mesh.indexBuffer->Lock(0, 0, &data, 0))) {
    CopyMeshIndices(data, indexBytes, mesh);
    mesh.indexBuffer->Unlock();
  }
  return S_OK;
}

HRESULT CD3DModel::AddTextureAlias(const char* source, const char* replacement) {
  return textureAliases.Add(source, replacement);
}

HRESULT CD3DModel::LoadTextures(MeshData* mesh, bool aliases, const char* failureMessage) {
  return LoadMaterialTextures(&mesh->materials, textureFolder, aliases ? &textureAliases : nullptr,
                              environment != nullptr ? environment->GetTextureManager() : nullptr, failureMessage);
}

HRESULT CD3DModel::LoadNMD(const char* fileName) {
  DeleteMeshes();
  auto mesh = std::make_unique<MeshData>();
  // The archive reader fills the mesh and the name; on failure nothing is kept, since the meshes
  // were already cleared.
  if (!ReadNmdFile(fileName, "smd_", &name, mesh.get())) return E_FAIL;
  meshes.push_back(std::move(mesh));
  // Aliases apply to archive textures only; LoadX passes false.
  return LoadTextures(meshes[0].get(), true, kTextureFailed);
}

HRESULT CD3DModel::LoadX(const char* fileName) {
  const std::size_t length = std::strlen(fileName);
  // Drops the last two characters (".x"): "stage/rock.x" becomes "stage/rock", then cut to 20
  // characters.
  name.assign(fileName, length - 2);
  if (name.size() > 20) name.resize(20);
  DeleteMeshes();
  auto mesh = std::make_unique<MeshData>();
  if (FAILED(ReadXMeshFile(fileName, mesh.get()))) return E_FAIL;
  meshes.push_back(std::move(mesh));
  if (FAILED(LoadTextures(meshes[0].get(), false, kTextureFailed))) return E_FAIL;
  // Normals are computed only for X files, after the textures have loaded.
  ComputeNormals();
  return S_OK;
}

void CD3DModel::ComputeNormals() {
  // The unlit types carry no normals.
  if (vertexType == 2 || vertexType == 3) return;
  for (auto& mesh : meshes) ComputeMeshNormals(mesh.get());
}

void CD3DModel::DeleteMeshes() {
  for (auto& mesh : meshes) {
    if (environment != nullptr) {
      for (const MeshMaterial& m : mesh->materials) {
        // Texture number 0 means none, so it is not released.
        if (m.texture != 0) environment->GetTextureManager()->ReleaseTexture(m.texture);
      }
    }
    if (mesh->indexBuffer != nullptr) mesh->indexBuffer->Release();
    if (mesh->vertexBuffer != nullptr) mesh->vertexBuffer->Release();
  }
  meshes.clear();
}

void CD3DModel::SetScale(float s) {
  scale = D3DXVECTOR3(s, s, s);
  matrixStale = 1;
}

void CD3DModel::SetScaleXYZ(const D3DXVECTOR3* s) {
  scale = *s;
  matrixStale = 1;
}

void CD3DModel::SetPosition(const D3DXVECTOR3* p) {
  position = *p;
  matrixStale = 1;
}

void CD3DModel::SetRotation(const D3DXVECTOR3* degrees) {
  rotation = *degrees;
  matrixStale = 1;
}

void CD3DModel::SetMatrix(const D3DXMATRIX* m) {
  world = *m;
  // Only the translation is kept. After a later setter marks the matrix stale, UpdateMatrix
  // rebuilds it from this position with scale 1 and rotation 0, losing the matrix's own rotation
  // and scale.
  position = D3DXVECTOR3(m->_41, m->_42, m->_43);
  scale = D3DXVECTOR3(1, 1, 1);
  rotation = D3DXVECTOR3(0, 0, 0);
  matrixStale = 0;
}

void CD3DModel::SetColor(const float* rgba) {
  color = D3DXCOLOR(rgba[0], rgba[1], rgba[2], rgba[3]);
  // The tint reaches every mesh's materials, not only the first.
  for (auto& mesh : meshes) TintMaterials(&mesh->materials, color);
}

void CD3DModel::SetSecondStageColor(const float* rgba) {
  secondStageColor = D3DXCOLOR(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void CD3DModel::SetAlpha(float alpha) {
  // Keeps the current RGB and replaces only the alpha.
  const float rgba[4] = {color.r, color.g, color.b, alpha};
  SetColor(rgba);
}

void CD3DModel::ScrollTexture(const char* textureName, const float* offset) {
  if (meshes.empty()) return;
  MeshData& mesh = *meshes[0];
  for (const MeshMaterial& m : mesh.materials) {
    if (textureName != nullptr && m.textureName != textureName) continue;
    ScrollMaterialUv(&mesh, m, offset);
  }
  // Marks the vertices stale even when no material matched, so the next Update uploads again.
  verticesStale = 1;
}

HRESULT CD3DModel::WriteVertices() {
  for (auto& mesh : meshes) {
    if (mesh->vertexBuffer == nullptr) continue;  // only the first mesh gets buffers
    PackMeshVertices(*mesh, vertexType, mesh->vertexCopy.data());
    void* data = nullptr;
    if (FAILED(mesh->vertexBuffer->Lock(0, 0, &data, 0))) {
      LogWithVertexType(kLockFailed, vertexType);
      // verticesStale stays set on failure, so the next Update tries again.
      return E_FAIL;
    }
    std::memcpy(data, mesh->vertexCopy.data(), mesh->vertexCopy.size());
    mesh->vertexBuffer->Unlock();
  }
  verticesStale = 0;
  return S_OK;
}

void CD3DModel::UpdateMatrix() {
  PlaceModelMatrix(&world, position, rotation, scale, MakeRotationMatrix4,
                   [](const D3DXMATRIX& a, const D3DXMATRIX& b) -> D3DXMATRIX { return a * b; });
  matrixStale = 0;
}

HRESULT CD3DModel::Update() {
  // A failed upload is only logged; Update still returns S_OK.
  if (verticesStale && FAILED(WriteVertices())) WriteLog(0, 1, kUpdateFailed);
  if (matrixStale) UpdateMatrix();
  return S_OK;
}

HRESULT CD3DModel::Render(int shadow) {
  // A model loaded without an environment is never drawn.
  if (!visible || meshes.empty() || environment == nullptr) return S_OK;
  for (const auto& mesh : meshes) {
    // Only the first mesh gets buffers; the others cannot be drawn.
    if (mesh->vertexBuffer == nullptr || mesh->indexBuffer == nullptr) continue;
    for (const MeshMaterial& material : mesh->materials) {
      if (material.triangleCount == 0) continue;
      if (FAILED(RenderMaterial(*mesh, material, shadow))) return E_FAIL;
    }
  }
  return S_OK;
}

HRESULT CD3DModel::RenderMaterial(const MeshData& mesh, const MeshMaterial& material, int shadow) {
  CManageTexture* textures = environment->GetTextureManager();
  const D3DXMATRIX& view = environment->GetViewMatrix();
  const D3DXMATRIX& projection = environment->GetProjectionMatrix();
  int shader = vertexType;
  bool reflection = false;
  D3DXMATRIX transposed;

  if (!shadow) {
    environment->ChangeBlendMode(blendMode);
    // Only types 1 and 3 bind the material texture; the others draw with stage 0 empty.
    textures->SetTexture((vertexType == 1 || vertexType == 3) ? material.texture : 0, 0);
    const D3DXMATRIX wvp = world * view * projection;
    // After transposing, registers c0 to c3 each hold one column of world × view × projection.
    D3DXMatrixTranspose(&transposed, &wvp);
    device->SetVertexShaderConstantF(0, transposed, 4);
    device->SetVertexShaderConstantF(4, material.drawnDiffuse, 1);
    if (vertexType == 0 || vertexType == 1) {
      D3DXMATRIX inverse;
      D3DXMatrixInverse(&inverse, nullptr, &world);
      D3DXVECTOR4 light = TransformDirection(environment->GetLightDirection(), inverse);
      // The inverse world shrinks a direction by the scale, so it is multiplied back: with a
      // uniform scale of 2 the direction comes out half length and returns to its original length
      // here.
      light.x *= scale.x;
      light.y *= scale.y;
      light.z *= scale.z;
      device->SetVertexShaderConstantF(5, light, 1);
      device->SetVertexShaderConstantF(6, environment->GetLightDiffuse(), 1);
      device->SetVertexShaderConstantF(7, environment->GetLightAmbient(), 1);
      // reflectionFactor is 0 unless a subclass sets it, so plain models never reflect. Shine red
      // 0.5 with second-stage alpha 1 and factor 1 gives 0.5, while a transparent second-stage
      // colour gives 0.
      const float strength = reflectionFactor * material.shine.r * secondStageColor.a;
      const float wrap[4] = {1.0f, 1.0f, 0.5f, strength};
      device->SetVertexShaderConstantF(8, wrap, 1);
      if (strength > 0.0f) {
        reflection = true;
        // The third column of the view matrix is the camera's viewing axis in world space; the
        // inverse world brings it into model space for the reflection shader.
        const D3DXVECTOR3 viewAxis(view._13, view._23, view._33);
        const D3DXVECTOR4 eye = TransformDirection(viewAxis, inverse);
        device->SetVertexShaderConstantF(9, eye, 1);
        textures->SetTexture(reflectionTexture, 1);
        // Stage 1 adds the reflection texture onto the lit colour from stage 0.
        environment->ChangeTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
        environment->ChangeTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        environment->ChangeTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        shader = vertexType == 0 ? 9 : 10;
      }
    }
  } else {
    environment->ChangeBlendMode(2);
    textures->SetTexture(0, 0);
    const D3DXVECTOR4 light(environment->GetLightDirection(), 0.0f);
    const D3DXPLANE ground(0, -1, 0, 0);
    D3DXMATRIX flatten;
    // A directional light (w = 0) projected onto the plane y = 0; the flattening is applied after
    // the world matrix, so the model is first placed and then squashed onto the ground.
    D3DXMatrixShadow(&flatten, &light, &ground);
    const D3DXMATRIX wvp = world * flatten * view * projection;
    D3DXMatrixTranspose(&transposed, &wvp);
    device->SetVertexShaderConstantF(0, transposed, 4);
    // Higher above the ground, fainter.
    const float alpha = std::clamp(1.0f - 0.05f * world._42, 0.2f, 0.7f);
    const float black[4] = {0.0f, 0.0f, 0.0f, alpha * material.drawnDiffuse.a};
    device->SetVertexShaderConstantF(4, black, 1);
    // The shadow is drawn with shader 2 whatever the vertex type, with no texture and in black.
    shader = 2;
  }

  environment->SetVertexShader(shader);
  device->SetStreamSource(0, mesh.vertexBuffer, 0, MeshVertexSize(vertexType));
  if (FAILED(device->SetIndices(mesh.indexBuffer))) {
    WriteLog(1, 1, kSetIndicesFailed);
    return E_FAIL;
  }
  // The start index is three per triangle: a material whose first triangle is 40 starts at index
  // 120.
  if (FAILED(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, mesh.VertexCount(), material.firstTriangle * 3,
                                          material.triangleCount))) {
    WriteLog(1, 1, kDrawFailed);
    return E_FAIL;
  }
  if (reflection) {
    // Undoes the stage-1 setup so the next draw does not add the reflection texture.
    textures->SetTexture(0, 1);
    environment->ChangeTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    environment->ChangeTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  }
  return S_OK;
}

}  // namespace vq4
