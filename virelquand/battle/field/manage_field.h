#pragma once
// The stage of this edition's battle ("フィールド管理クラス"): one row of
// "dat/field.dat" (the reader both editions share) with its meshes, clear
// colour, light and up to two ambient field effects. The meshes follow the
// fighters' centre and the first one's textures scroll by as much, so the
// ground travels with the fighters while its picture stays put. Each mesh is
// drawn with its own depth test, depth writes, alpha test and blend mode (the
// blend mode is also its drawing pass). Two switches, which the fighters'
// scripts may change, hide the meshes and the ambient effects.
#include <memory>
#include <vector>

#include "common/fieldfile/field_data.h"
#include "platform/core/win32_types.h"
#include "platform/d3dx/d3dx_math.h"

namespace vq3 {

class CD3DModel;
class CManageD3D;

class CManageField {
 public:
  static constexpr char kFileName[] = "dat/field.dat";

  struct Mesh {
    vq::FieldMeshEntry entry;  // entry.objectWord: the blend mode
    std::unique_ptr<CD3DModel> model;
  };

  CManageField();
  ~CManageField();
  CManageField(const CManageField&) = delete;
  CManageField& operator=(const CManageField&) = delete;

  // Reads row `fieldNumber` and loads its meshes from "obj/". 0, E_POINTER or
  // E_FAIL (shown); a failure leaves the field without meshes.
  HRESULT Create(CManageD3D* environment, int fieldNumber);
  // The row's directional light (after Create and after every restore).
  HRESULT SetLights();
  // Places the meshes at centre lowered by 0.5 when that point moved. 0.
  HRESULT Update(const D3DXVECTOR3* centre);
  // 0, or E_FAIL when a mesh fails to draw.
  HRESULT Draw();
  // Clears colour and depth, or depth alone when the colour's alpha is 0. 0.
  HRESULT ClearBackground();

  // The clear colour as the device takes it (A, R, G, B bytes), each
  // component x 255 rounded and kept within 0..255.
  static D3DCOLOR ClearColour(const float* rgba);

  // The display switches: meshes (1 when the row has meshes) and ambient
  // effects (1 after Create). The battle reads both; scripts write them.
  int showField = 0;
  int showEffects = 0;

  int GetFieldNumber() const { return fieldNumber_; }
  int GetMeshCount() const { return static_cast<int>(meshes_.size()); }
  const Mesh& GetMesh(int i) const { return meshes_[static_cast<std::size_t>(i)]; }
  // Ambient effect numbers of slot 0 and 1 (0: none).
  int GetAmbientEffect(int slot) const { return row_.ambience[slot]; }
  const float* GetClearColour() const { return row_.background; }
  float GetScrollFactor() const { return row_.scrollFactor; }
  const float* GetLightDiffuse() const { return row_.light1; }
  const float* GetLightAmbient() const { return row_.light2; }
  const float* GetLightDirection() const { return row_.lightDirection; }
  const D3DXVECTOR3& GetPosition() const { return position_; }

 private:
  void Clear();

  CManageD3D* environment_ = nullptr;
  int fieldNumber_ = 0;
  vq::FieldEntry row_;
  D3DXVECTOR3 position_{0, 0, 0};
  std::vector<Mesh> meshes_;
};

}  // namespace vq3
