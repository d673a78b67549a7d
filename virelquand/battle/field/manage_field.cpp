/*
 * Loads one row of the field file through the global archive reader, turns each mesh entry of the
 * row into a model from "obj/", and keeps the row for lighting, clearing and drawing. Create must
 * come first: before it, Update, Draw, SetLights and ClearBackground return S_OK without acting.
 * Update moves every mesh to the lowered centre and scrolls the first mesh's texture by the same
 * amount. Draw sets each mesh's own states before rendering it, and Clear resets meshes, row,
 * position and both switches together.
 */
#include "virelquand/battle/field/manage_field.h"

#include <new>
#include <string>

#include "common/core/log.h"
#include "common/core/vertex_types.h"
#include "common/files/ext_file.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/mesh/d3d_model.h"

namespace vq3 {

namespace {

void Shown(const char* text) { WriteLog(1, 1, text); }

// Frees the archive reader's buffer however the read ends.
struct FileBuffer {
  BYTE* data = nullptr;
  DWORD size = 0;
  // The destructor runs on every return of Create after the declaration, error returns included;
  // data starts null, so a LoadFile that fails before filling it leaves a harmless delete of null.
  ~FileBuffer() { ::operator delete(data); }
};

// A colour component as a byte; one that is no number counts as 0.
DWORD ColourByte(float c) {
  // The negated test is true for NaN as well as for zero and negatives, so a NaN component becomes
  // 0 instead of reaching the cast.
  if (!(c > 0.0f)) return 0;
  if (c >= 1.0f) return 255;
  // Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
  return static_cast<DWORD>(c * 255.0f + 0.5f);
}

}  // namespace

CManageField::CManageField() = default;

CManageField::~CManageField() { Clear(); }

// Keeps environment_ and fieldNumber_; only meshes, row, position and the two switches return to
// their defaults.
void CManageField::Clear() {
  meshes_.clear();
  row_ = vq::FieldEntry();
  position_ = D3DXVECTOR3(0, 0, 0);
  showField = 0;
  showEffects = 0;
}

HRESULT CManageField::Create(CManageD3D* environment, int fieldNumber) {
  if (!environment) {
    Shown("フィールド管理クラス：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  // A repeated Create drops the previous field's models before loading the new row.
  Clear();
  environment_ = environment;
  fieldNumber_ = fieldNumber;
  FileBuffer file;
  if (!g_pExtFile || FAILED(g_pExtFile->LoadFile(&file.data, kFileName, &file.size))) {
    Shown("フィールド管理クラス：クラス生成：ファイルのオープンに失敗しました。\n");
    return E_FAIL;
  }
  // A negative number is as far outside the file as one past its last row.
  const std::uint32_t wanted = fieldNumber < 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(fieldNumber);
  vq::FieldEntry row;
  switch (vq::ParseFieldEntry(file.data, file.size, wanted, &row)) {
    case vq::FieldParse::kOk:
      break;
    case vq::FieldParse::kBadData:
      Shown("フィールド管理クラス：クラス生成：情報が不正です。\n");
      return E_FAIL;
    case vq::FieldParse::kNotFound:
      Shown("フィールド管理クラス：クラス生成：該当するデータが見つかりませんでした。\n");
      return E_FAIL;
  }
  row_ = row;
  for (const vq::FieldMeshEntry& m : row_.meshes) {
    Mesh mesh;
    mesh.entry = m;
    // With nothrow, memory exhaustion leaves the model null, which the check below reports as a
    // mesh load failure.
    mesh.model.reset(new (std::nothrow) CD3DModel);
    const std::string path = "obj/" + m.name;
    if (!mesh.model || FAILED(mesh.model->Create(environment, path.c_str(), "obj/", m.vertexType))) {
      Shown("フィールド管理クラス：クラス生成：オブジェクトメッシュの読み込みに失敗しました。\n");
      // Drops the meshes already loaded, so a failed Create holds none and showField is 0, while
      // environment_ stays set.
      Clear();
      return E_FAIL;
    }
    mesh.model->SetTranslucent(m.objectWord);
    meshes_.push_back(std::move(mesh));
  }
  showField = meshes_.empty() ? 0 : 1;
  showEffects = 1;
  return S_OK;
}

HRESULT CManageField::SetLights() {
  if (!environment_) return S_OK;
  const D3DXVECTOR3 direction(row_.lightDirection[0], row_.lightDirection[1], row_.lightDirection[2]);
  return environment_->SetLight(kDirectionalLight, row_.light1, row_.light2, &direction);
}

HRESULT CManageField::Update(const D3DXVECTOR3* centre) {
  if (meshes_.empty() || !centre) return S_OK;
  // position_ always holds the lowered point: a centre of (2, 1, 3) gives (2, 0.5, 3).
  const D3DXVECTOR3 p(centre->x, centre->y - 0.5f, centre->z);
  // An unchanged point skips both the texture scroll and the per-mesh SetPosition calls.
  if (p.x == position_.x && p.y == position_.y && p.z == position_.z) return S_OK;
  position_ = p;
  // The offset is scrollFactor times the lowered x and z, with y unused: a factor of 0.1 at (20,
  // 0.5, -10) gives (2, -1).
  const float offset[2] = {row_.scrollFactor * p.x, row_.scrollFactor * p.z};
  // Only the first mesh scrolls; it exists because the empty case returned above.
  meshes_.front().model->ScrollTexture(nullptr, offset);
  for (Mesh& m : meshes_) m.model->SetPosition(&position_);
  return S_OK;
}

HRESULT CManageField::Draw() {
  if (!showField || !environment_) return S_OK;
  for (Mesh& m : meshes_) {
    // All four states are set for every mesh, so no mesh inherits states from the one drawn before
    // it.
    environment_->ChangeRenderState(D3DRS_ZENABLE, m.entry.depthTest ? TRUE : FALSE);
    environment_->ChangeRenderState(D3DRS_ZWRITEENABLE, m.entry.depthWrite ? TRUE : FALSE);
    environment_->ChangeRenderState(D3DRS_ALPHATESTENABLE, m.entry.alphaTest ? TRUE : FALSE);
    environment_->ChangeBlendMode(m.entry.objectWord);
    // The first negative render result stops the loop, so the later meshes are not drawn in this
    // call.
    if (m.model->Render(m.entry.objectWord, 0) < 0) return E_FAIL;
  }
  return S_OK;
}

D3DCOLOR CManageField::ClearColour(const float* c) {
  // Reorders R, G, B, A floats into A, R, G, B bytes: {1, 0.5, 0, 1} gives 0xFFFF8000.
  return ColourByte(c[3]) << 24 | ColourByte(c[0]) << 16 | ColourByte(c[1]) << 8 | ColourByte(c[2]);
}

HRESULT CManageField::ClearBackground() {
  if (!environment_ || !environment_->GetDevice()) return S_OK;
  // An alpha of exactly 0 leaves the colour buffer as it was and resets depth alone, to 1.0 with
  // stencil 0.
  const DWORD flags = row_.background[3] != 0.0f ? D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER : D3DCLEAR_ZBUFFER;
  environment_->GetDevice()->Clear(0, nullptr, flags, ClearColour(row_.background), 1.0f, 0);
  return S_OK;
}

}  // namespace vq3
