#pragma once
// The static mesh: stage pieces, weapons, effect shapes and, through
// CD3DSkinModel, the fighters. Read from NMD (and the mesh part of SMD)
// through the archive reader, or from a DirectX text file; the vertices stay
// in memory (for texture scrolling and skinning) and are uploaded when stale;
// each material is one indexed triangle list drawn with the engine's shaders,
// optionally as a flat shadow on the ground or with an additive reflection.
// Without an environment the model loads and animates but has no textures
// or buffers, so that positions can be asked for without a window.
#include <memory>
#include <string>
#include <vector>

#include "virelquand4/engine/draw/d3d_object.h"
#include "virelquand4/engine/mesh/mesh_data.h"
#include "common/meshfile/mesh_vertices.h"
#include "common/meshfile/model_steps.h"

namespace vq4 {

class CD3DModel : public CD3DObject {
 public:
  static constexpr int kMaxAliases = TextureAliases::kMax;

  CD3DModel();
  ~CD3DModel() override;

  // 0, E_FAIL or E_INVALIDARG. textureFolder may be null (no prefix).
  HRESULT Create(CManageD3D* environment, const char* fileName, const char* textureFolder, int vertexType);
  // Applies to NMD and SMD textures loaded afterwards; 1 when the table is full.
  HRESULT AddTextureAlias(const char* source, const char* replacement);

  void SetScale(float s);
  void SetScaleXYZ(const D3DXVECTOR3* scale);
  void SetPosition(const D3DXVECTOR3* position);
  void SetRotation(const D3DXVECTOR3* degrees);
  // Taken unchanged: position from its fourth row, scale 1, rotation 0.
  void SetMatrix(const D3DXMATRIX* world);
  void SetColor(const float* rgba);
  void SetAlpha(float alpha);
  // For the first mesh's materials using that texture file, named as it was
  // requested (folder included; all materials when null): current uv = base
  // uv + offset.
  void ScrollTexture(const char* textureName, const float* offset);
  void SetVisible(int flag) { visible = flag; }
  void SetBlendMode(int mode) { blendMode = mode; }
  // The reflection texture of the second stage (the character sets it).
  void SetReflectionTexture(int texture) { reflectionTexture = texture; }
  // The colour of the second stage, white after construction; its alpha
  // weighs the reflection, so that a transparent black one (a silhouette)
  // adds none.
  void SetSecondStageColor(const float* rgba);

  // Uploads stale vertices and rebuilds a stale matrix; 0.
  virtual HRESULT Update();
  using CD3DObject::Render;
  // Draws every mesh that has buffers; shadow != 0 draws the ground shadow.
  HRESULT Render(int shadow);

  const std::string& GetName() const { return name; }
  int GetVertexType() const { return vertexType; }
  DWORD GetMeshCount() const { return static_cast<DWORD>(meshes.size()); }
  MeshData* GetMesh(DWORD i) const { return i < meshes.size() ? meshes[i].get() : nullptr; }
  const D3DXMATRIX& GetWorldMatrix() const { return world; }
  const D3DXVECTOR3& GetScale() const { return scale; }
  const D3DXCOLOR& GetColor() const { return color; }
  float GetReflectionFactor() const { return reflectionFactor; }
  int GetReflectionTexture() const { return reflectionTexture; }
  const D3DXCOLOR& GetSecondStageColor() const { return secondStageColor; }
  int VerticesStale() const { return verticesStale; }
  int MatrixStale() const { return matrixStale; }

 protected:
  HRESULT LoadNMD(const char* fileName);
  HRESULT LoadX(const char* fileName);
  void ComputeNormals();
  void DeleteMeshes();
  HRESULT WriteVertices();
  void UpdateMatrix();

  // Requests every material's texture (folder + name, aliases applied when
  // asked); logs failureMessage, not shown, and fails at the first refusal.
  HRESULT LoadTextures(MeshData* mesh, bool aliases, const char* failureMessage);
  // Vertex buffer, vertex copy and index buffer of the first mesh. The
  // messages carry one "%s" for the vertex type's name.
  HRESULT CreateBuffers(const char* vertexBufferFailure, const char* indexBufferFailure);
  void KeepEnvironment(CManageD3D* environment, int vertexType, const char* textureFolder);

  std::string name;
  std::string textureFolder;
  int vertexType = 0;
  std::vector<std::unique_ptr<MeshData>> meshes;
  D3DXVECTOR3 scale{1, 1, 1};
  D3DXMATRIX world;
  int matrixStale = 0;
  int verticesStale = 0;
  D3DXCOLOR color{1, 1, 1, 1};
  float reflectionFactor = 0.0f;
  int reflectionTexture = 0;
  D3DXCOLOR secondStageColor{1, 1, 1, 1};
  TextureAliases textureAliases;

 private:
  HRESULT RenderMaterial(const MeshData& mesh, const MeshMaterial& material, int shadow);
};

// The mesh object that effects and stages create.
class CD3DModelObj : public CD3DModel {};

}  // namespace vq4
