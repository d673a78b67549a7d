#pragma once
// Steps both editions' models take alike on what the readers left: giving the
// materials their textures, tinting them by the model colour and placing the
// model in the world. The device work stays in each edition's CD3DModel.
#include <string>
#include <vector>

#include "common/core/log.h"
#include "common/meshfile/mesh_geometry.h"
#include "common/meshfile/nmd_mesh.h"
#include "platform/core/win32_types.h"
#include "platform/d3dx/d3dx_math.h"

// The texture names a binary mesh's materials are given instead of their own.
struct TextureAliases {
  static constexpr int kMax = 5;

  // Null names are kept empty; 1 when all are taken.
  HRESULT Add(const char* source, const char* replacement);
  const std::string& Apply(const std::string& name) const {
    return ApplyTextureAlias(name, sources, replacements, count);
  }

  std::string sources[kMax];
  std::string replacements[kMax];
  int count = 0;
};

// Gives each textured material the name the texture manager is asked for (the
// folder before the name, aliased when `aliases` is not null) and, with a
// manager, its texture. Stops at the first texture that fails, logging
// `failureMessage`.
template <class TextureManager>
HRESULT LoadMaterialTextures(std::vector<MeshMaterial>* materials, const std::string& folder,
                             const TextureAliases* aliases, TextureManager* textures, const char* failureMessage) {
  for (MeshMaterial& m : *materials) {
    m.texture = 0;
    if (m.textureName.empty()) continue;
    const std::string& file = aliases != nullptr ? aliases->Apply(m.textureName) : m.textureName;
    m.textureName = folder + file;
    if (textures == nullptr) continue;
    if (FAILED(textures->GetTexture(&m.texture, m.textureName.c_str()))) {
      m.texture = 0;
      WriteLog(0, 1, failureMessage);
      return E_FAIL;
    }
  }
  return S_OK;
}

// What both editions' models log.
namespace model_text {
inline constexpr char kNameTooShort[] = "メッシュクラス：読み込み（準備）：ファイル名が短すぎます。\n";
inline constexpr char kNameInvalid[] = "メッシュクラス：読み込み（準備）：ファイル名が不正です。\n";
inline constexpr char kVertexBufferFailed[] =
    "メッシュクラス：読み込み（準備）：頂点バッファ（%s）の生成に失敗しました。\n";
inline constexpr char kIndexBufferFailed[] =
    "メッシュクラス：読み込み（準備）：インデックスバッファの生成に失敗しました。\n";
inline constexpr char kNmdOpenFailed[] = "メッシュクラス：読み込み（.nmd、.bmd）：ファイルのオープンに失敗しました。\n";
inline constexpr char kNmdNotMesh[] = "メッシュクラス：読み込み（.nmd、.bmd）：メッシュデータではありません。\n";
inline constexpr char kTextureFailed[] = "メッシュクラス：読み込み（.x）：テクスチャの生成に失敗しました。\n";
inline constexpr char kLockFailed[] = "メッシュクラス：頂点情報のセット：バッファ（%s）のロックに失敗しました。\n";
inline constexpr char kSetIndicesFailed[] =
    "メッシュクラス：レンダリング：インデックスバッファの設定に失敗しました。\n";
inline constexpr char kDrawFailed[] = "メッシュクラス：レンダリング：プリミティブのレンダリングに失敗しました。\n";
}  // namespace model_text

// Reads the NMD file `fileName` (magic "nmd_", or `otherMagic`, the edition's
// other mesh file of the same layout) into `name` and `mesh`. A file that
// cannot be opened, is no mesh or is shorter than its counts logs its line
// and gives false, the mesh left empty.
bool ReadNmdFile(const char* fileName, const char* otherMagic, std::string* name, MeshGeometry* mesh);

// Shows a line whose %s is the name of the vertex type.
void LogWithVertexType(const char* format, int vertexType);

// Fills an index buffer of `bytes` from the mesh's indices (three a
// triangle); what the mesh holds short of that stays zero.
void CopyMeshIndices(void* out, DWORD bytes, const MeshGeometry& mesh);

// Each material's drawn diffuse: its own diffuse times the colour.
void TintMaterials(std::vector<MeshMaterial>* materials, const D3DXCOLOR& color);

// The rotation matrix of Euler angles in degrees, and the product a × b, as
// each edition makes them.
using ModelRotationFn = D3DXMATRIX* (*)(D3DXMATRIX* out, const D3DXVECTOR3* angles);
using ModelProductFn = D3DXMATRIX (*)(const D3DXMATRIX& a, const D3DXMATRIX& b);

// The world matrix: the scale (left out when 1, 1, 1), then the rotation, then
// the position.
void PlaceModelMatrix(D3DXMATRIX* world, const D3DXVECTOR3& position, const D3DXVECTOR3& rotation,
                      const D3DXVECTOR3& scale, ModelRotationFn makeRotation, ModelProductFn multiply);
