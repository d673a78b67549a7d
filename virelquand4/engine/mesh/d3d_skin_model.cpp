/*
 * Loads a skinned body from an SMD archive or a skinned DirectX file, hands its meshes to the
 * CD3DModel buffers and moves the bone, group and animation data into the skeleton. Create must
 * keep the environment before loading so textures can be requested, and must build buffers before
 * copying the bind pose. Skinning must also follow skeleton.Prepare. Advance then rebuilds the
 * matrix, skins the first mesh against it and leaves the upload to CD3DModel::Update.
 */
#include "virelquand4/engine/mesh/d3d_skin_model.h"

#include <cstring>

#include "common/files/ext_file.h"
#include "common/core/log.h"
#include "virelquand4/engine/mesh/mesh_file.h"
#include "virelquand4/engine/mesh/x_skin_reader.h"

namespace vq4 {

namespace {

const char kNameTooShort[] = "スキンメッシュクラス：読み込み（準備）：ファイル名が短すぎます。\n";
const char kNameInvalid[] = "スキンメッシュクラス：読み込み（準備）：ファイル名が不正です。\n";
const char kVertexBufferFailed[] = "スキンメッシュクラス：読み込み（.x）：頂点バッファ（%s）の生成に失敗しました。\n";
const char kIndexBufferFailed[] = "スキンメッシュクラス：読み込み（.x）：インデックスバッファの生成に失敗しました。\n";
const char kSmdOpenFailed[] = "メッシュクラス：読み込み（.nmd、.bmd）：ファイルのオープンに失敗しました。\n";
const char kSmdNotMesh[] = "メッシュクラス：読み込み（.smd）：メッシュデータではありません。\n";
const char kSmdTextureFailed[] = "メッシュクラス：読み込み（.x）：テクスチャの生成に失敗しました。\n";
const char kXTextureFailed[] = "スキンメッシュクラス：読み込み（.x）：テクスチャの生成に失敗しました。\n";

}  // namespace

CD3DSkinModel::CD3DSkinModel() = default;

CD3DSkinModel::~CD3DSkinModel() { DeleteSkin(); }

HRESULT CD3DSkinModel::Create(CManageD3D* env, const char* fileName, const char* folder, int type,
                              DWORD sampleCount) {
  KeepEnvironment(env, type, folder);
  // Set before loading, so the skin model's reflections are weighted by shine and second-stage
  // alpha alone.
  reflectionFactor = 1.0f;
  const std::size_t length = std::strlen(fileName);
  if (length < 5) {
    WriteLog(1, 1, kNameTooShort);
    return E_INVALIDARG;
  }
  HRESULT hr;
  // Only an exact "smd" ending takes the archive path, so a skin model cannot be read from "nmd".
  if (std::strcmp(fileName + length - 3, "smd") == 0) {
    hr = LoadSMD(fileName);
  } else if (fileName[length - 1] == 'x') {
    hr = LoadXSkin(fileName);
  } else {
    WriteLog(1, 1, kNameInvalid);
    return E_INVALIDARG;
  }
  if (FAILED(hr)) return E_FAIL;
  // CreateBuffers fails when no mesh was read, which keeps the meshes[0] access below in range.
  if (FAILED(CreateBuffers(kVertexBufferFailed, kIndexBufferFailed))) return E_FAIL;

  // The bind pose every skinning step starts from.
  meshes[0]->bindPose = meshes[0]->vertices;
  position = D3DXVECTOR3(0, 0, 0);
  rotation = D3DXVECTOR3(0, 0, 0);
  visible = 1;
  UpdateMatrix();
  color = D3DXCOLOR(1, 1, 1, 1);
  verticesStale = 1;
  skeleton.Prepare(sampleCount);
  // Only a negative result fails; 1 (no mesh) still counts as created.
  if (UpdateSkin() < 0) return E_FAIL;
  return S_OK;
}

HRESULT CD3DSkinModel::LoadSMD(const char* fileName) {
  DeleteSkin();
  ExtFileData file;
  if (!file.Load(fileName)) {
    WriteLog(1, 1, kSmdOpenFailed);
    return E_FAIL;
  }
  if (!file.HasMagic("smd_")) {
    WriteLog(1, 1, kSmdNotMesh);
    return E_FAIL;
  }
  auto mesh = std::make_unique<MeshData>();
  SmdSkeleton read;
  // Skips the four magic bytes that HasMagic checked.
  ByteCursor in(file.data + 4, file.size - 4);
  if (!ReadNmdMesh(in, &name, mesh.get()) || !ReadSmdSkeleton(in, mesh->VertexCount(), &read)) {
    // A file shorter than its counts, or naming bones and vertices it lacks.
    WriteLog(1, 1, kSmdNotMesh);
    return E_FAIL;
  }
  meshes.push_back(std::move(mesh));
  if (FAILED(LoadTextures(meshes[0].get(), true, kSmdTextureFailed))) return E_FAIL;
  // The skeleton takes its data only after the textures succeed.
  skeleton.bones = std::move(read.bones);
  skeleton.groups = std::move(read.groups);
  skeleton.animations = std::move(read.animations);
  return S_OK;
}

HRESULT CD3DSkinModel::LoadXSkin(const char* fileName) {
  DeleteSkin();
  XSkinReader reader;
  if (FAILED(reader.Read(fileName))) return E_FAIL;
  meshes = std::move(reader.meshes);
  for (auto& mesh : meshes) {
    // Every mesh requests its textures with aliases applied, unlike the static X path.
    if (FAILED(LoadTextures(mesh.get(), true, kXTextureFailed))) return E_FAIL;
  }
  skeleton.bones = std::move(reader.bones);
  skeleton.groups = std::move(reader.groups);
  skeleton.animations = std::move(reader.animations);
  return S_OK;
}

void CD3DSkinModel::DeleteSkin() {
  skeleton.Clear();
  DeleteMeshes();
}

int CD3DSkinModel::UpdateSkin() {
  const int result = skeleton.UpdateSkin(meshes.empty() ? nullptr : meshes[0].get(), world);
  // The vertices are re-uploaded only after a successful skinning step and only while an animation
  // moves them.
  if (result == 0 && skeleton.Animates()) verticesStale = 1;
  return result;
}

HRESULT CD3DSkinModel::Advance(float step) {
  // The matrix is rebuilt first because skinning uses the current world matrix.
  if (matrixStale) UpdateMatrix();
  // Step 0 keeps the last pose without skinning again.
  if (step > 0.0f && UpdateSkin() < 0) return E_FAIL;
  return CD3DModel::Update();
}

}  // namespace vq4
