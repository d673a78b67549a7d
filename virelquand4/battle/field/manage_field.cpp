/*
 * Loads one stage entry from the archive file and creates its meshes and its ambience generators,
 * then serves each battle step. Update moves the meshes to follow a point, Step advances meshes
 * and ambience, Draw renders with each mesh's depth and alpha states, and SetLights and
 * ClearBackground use the entry's light and background. Create must succeed first: meshesLoaded_
 * stays 0 until it does, and with it 0, Update, Step and Draw do nothing. The generators keep a
 * pointer to centre_, so they see every centre that Update sets.
 */
#include "virelquand4/battle/field/manage_field.h"

#include <new>
#include <string>

#include "common/core/log.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "common/files/ext_file.h"

namespace vq4 {

namespace {

constexpr int kStageLight = 3;
constexpr float kStageScale = 20.0f;

void Shown(const char* text) { WriteLog(1, 1, text); }

// Frees the archive reader's buffer however the read ends.
struct FileBuffer {
  BYTE* data = nullptr;
  DWORD size = 0;
  ~FileBuffer() { ::operator delete(data); }
};

}  // namespace

// Resets the generators, which point into centre_, before the meshes are freed.
CManageField::~CManageField() {
  for (auto& a : ambience_) a.reset();
  meshes_.clear();
}

HRESULT CManageField::Create(CManageD3D* environment, CManageEffect* fieldEffects, int index) {
  if (!environment) {
    Shown("フィールド管理クラス：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  environment_ = environment;
  index_ = index;
  FileBuffer file;
  // A missing archive reader counts as a failed open.
  if (!g_pExtFile || FAILED(g_pExtFile->LoadFile(&file.data, kFileName, &file.size))) {
    Shown("フィールド管理クラス：クラス生成：ファイルのオープンに失敗しました。\n");
    return E_FAIL;
  }
  FieldEntry entry;
  // A negative index is as far out of the table as one past its end.
  const std::uint32_t wanted = index < 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(index);
  switch (ParseFieldEntry(file.data, file.size, wanted, &entry)) {
    case FieldParse::kOk:
      break;
    case FieldParse::kBadData:
      Shown("フィールド管理クラス：クラス生成：情報が不正です。\n");
      return E_FAIL;
    case FieldParse::kNotFound:
      Shown("フィールド管理クラス：クラス生成：該当するデータが見つかりませんでした。\n");
      return E_FAIL;
  }
  entry_ = entry;
  // With no meshes the flag stays 0, so Update never reaches meshes_.front() on an empty list.
  meshesLoaded_ = entry_.meshes.empty() ? 0 : 1;
  for (const FieldMeshEntry& m : entry_.meshes) {
    MeshRecord record;
    record.entry = m;
    // A failed allocation is reported as a failed load. Meshes made before a failure stay in
    // meshes_ until destruction.
    record.mesh.reset(new (std::nothrow) CD3DModelObj);
    const std::string path = "obj/" + m.name;
    if (!record.mesh || FAILED(record.mesh->Create(environment, path.c_str(), "obj/", m.vertexType))) {
      Shown("フィールド管理クラス：クラス生成：オブジェクトメッシュの読み込みに失敗しました。\n");
      return E_FAIL;
    }
    record.mesh->SetScale(kStageScale);
    // The mesh's word of the stage is its blend mode, kept as it stands.
    record.mesh->SetBlendMode(m.objectWord);
    meshes_.push_back(std::move(record));
  }
  if (fieldEffects) {
    // Each of the two slots holds kind 1..3 or nothing. Without an effect manager, no ambience is
    // made.
    for (int slot = 0; slot < 2; ++slot) {
      const int kind = entry_.ambience[slot];
      if (kind < 1 || kind > 3) continue;
      ambience_[slot] = MakeFieldAmbient(kind);
      if (!ambience_[slot] || FAILED(ambience_[slot]->Create(fieldEffects, &centre_))) {
        WriteLog(0, 1, "フィールド管理クラス：クラス生成：フィールドエフェクトの作成に失敗しました。\n");
        return E_FAIL;
      }
    }
  }
  // Set only when every mesh and generator was made.
  fieldEffectFlag = 1;
  return S_OK;
}

HRESULT CManageField::Update(const D3DXVECTOR3* point) {
  if (!meshesLoaded_ || !point) return S_OK;
  // The centre sits 0.5 below the point. An unmoved centre returns early, so the scroll and the
  // positions change only on a move.
  const D3DXVECTOR3 centre(point->x, point->y - 0.5f, point->z);
  if (centre.x == centre_.x && centre.y == centre_.y && centre.z == centre_.z) return S_OK;
  centre_ = centre;
  // Only the first mesh scrolls, by the centre's x and z times the entry's factor.
  const float offset[2] = {centre_.x * entry_.scrollFactor, centre_.z * entry_.scrollFactor};
  meshes_.front().mesh->ScrollTexture(nullptr, offset);
  for (MeshRecord& m : meshes_) m.mesh->SetPosition(&centre_);
  return S_OK;
}

HRESULT CManageField::Step() {
  if (meshesLoaded_)
    for (MeshRecord& m : meshes_)
      if (FAILED(m.mesh->Update())) return E_FAIL;
  for (auto& a : ambience_)
    if (a && FAILED(a->Update())) return E_FAIL;
  return S_OK;
}

HRESULT CManageField::Draw() {
  if (!meshesLoaded_ || !environment_) return S_OK;
  for (MeshRecord& m : meshes_) {
    environment_->SetRenderState(D3DRS_ZENABLE, m.entry.depthTest ? TRUE : FALSE);
    environment_->SetRenderState(D3DRS_ZWRITEENABLE, m.entry.depthWrite ? TRUE : FALSE);
    environment_->SetRenderState(D3DRS_ALPHATESTENABLE, m.entry.alphaTest ? TRUE : FALSE);
    if (FAILED(m.mesh->Render(0))) return E_FAIL;
  }
  // Alpha test is turned off after the last mesh, but depth states stay as that mesh set them.
  environment_->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  return S_OK;
}

HRESULT CManageField::SetLights() {
  if (!environment_) return S_OK;
  const D3DXVECTOR3 direction(entry_.lightDirection[0], entry_.lightDirection[1], entry_.lightDirection[2]);
  environment_->SetLight(kStageLight, entry_.light1, entry_.light2, &direction);
  return S_OK;
}

D3DCOLOR CManageField::ClearColour(const float* c) { return static_cast<D3DCOLOR>(vq::FieldClearColour(c)); }

HRESULT CManageField::ClearBackground() {
  if (!environment_ || !environment_->GetDevice()) return S_OK;
  DWORD flags = D3DCLEAR_ZBUFFER;
  // Depth is always cleared to 1, and the target only when the background alpha is not zero.
  if (entry_.background[3] != 0.0f) flags |= D3DCLEAR_TARGET;
  environment_->GetDevice()->Clear(0, nullptr, flags, ClearColour(entry_.background), 1.0f, 0);
  return S_OK;
}

}  // namespace vq4
