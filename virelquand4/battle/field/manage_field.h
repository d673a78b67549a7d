#pragma once
// The stage of a battle ("フィールド管理クラス"): one entry of "dat/field.dat"
// with its meshes, background colour, light and up to two ambience
// generators. The stage follows the point between the fighters: its meshes
// move there and the first mesh's texture scrolls by the same amount, so the
// ground looks endless and still under moving fighters.
#include <memory>
#include <vector>

#include "platform/core/d3dtypes.h"
#include "platform/core/win32_types.h"
#include "platform/d3dx/d3dx_math.h"
#include "virelquand4/battle/field/field_ambient.h"
#include "common/fieldfile/field_data.h"
#include "virelquand4/engine/mesh/d3d_model.h"

namespace vq4 {

// The field.dat reader both editions share.
using vq::FieldEntry;
using vq::FieldMeshEntry;
using vq::FieldParse;
using vq::kFieldMeshNameMax;
using vq::ParseFieldEntry;

class CManageD3D;
class CManageEffect;

class CManageField {
 public:
  static constexpr char kFileName[] = "dat/field.dat";
  struct MeshRecord {
    FieldMeshEntry entry;
    std::unique_ptr<CD3DModelObj> mesh;
  };

  CManageField() = default;
  ~CManageField();
  CManageField(const CManageField&) = delete;
  CManageField& operator=(const CManageField&) = delete;

  // Reads stage `index`, loads its meshes and, when `fieldEffects` is given,
  // makes its ambience generators. 0, E_POINTER or E_FAIL (logged).
  HRESULT Create(CManageD3D* environment, CManageEffect* fieldEffects, int index);
  // Moves the stage under `point` (lowered by 0.5). 0.
  HRESULT Update(const D3DXVECTOR3* point);
  // The meshes' transform step, then the ambience. 0 or E_FAIL.
  HRESULT Step();
  HRESULT Draw();
  HRESULT SetLights();
  HRESULT ClearBackground();

  // Set by Create; action scripts switch it. The battle draws the field
  // effects only while it is set.
  int fieldEffectFlag = 0;

  int GetIndex() const { return index_; }
  const D3DXVECTOR3& GetCentre() const { return centre_; }
  const FieldEntry& GetEntry() const { return entry_; }
  int GetMeshCount() const { return static_cast<int>(meshes_.size()); }
  CD3DModelObj* GetMesh(int i) const { return meshes_[i].mesh.get(); }
  CFieldAmbient* GetAmbience(int slot) const { return ambience_[slot].get(); }
  // The clear colour as A, R, G, B bytes (alpha highest), and the clear flags.
  static D3DCOLOR ClearColour(const float* rgba);

 private:
  CManageD3D* environment_ = nullptr;
  std::unique_ptr<CFieldAmbient> ambience_[2];
  int index_ = 0;
  int meshesLoaded_ = 0;
  FieldEntry entry_;
  D3DXVECTOR3 centre_{0.0f, 0.0f, 0.0f};
  std::vector<MeshRecord> meshes_;
};

}  // namespace vq4
