#pragma once
// The mesh of this edition ("メッシュクラス"): one indexed triangle mesh with
// its materials, read from an NMD or BMD file (through the archive reader) or
// a DirectX text file, placed by position, rotation and scale, coloured and
// tinted per material, and drawn through the environment's vertex shaders in
// an opaque or a translucent pass, or as a shadow flattened onto y = 0. The
// blend mode and render states are the drawing code's: Render leaves them.
#include <string>
#include <vector>

#include "common/meshfile/mesh_geometry.h"
#include "common/meshfile/model_steps.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx/d3dx_math.h"

namespace vq3 {

class CManageD3D;

class CD3DModel {
 public:
  static constexpr int kMaxAliases = TextureAliases::kMax;

  // What this edition keeps beside each material of the shared records.
  struct MaterialState {
    D3DXCOLOR drawnAdd{0, 0, 0, 0};  // emissive + the model's add colour
    int translucent = 0;             // the diffuse alpha is not exactly 1
  };

  CD3DModel();
  ~CD3DModel();
  CD3DModel(const CD3DModel&) = delete;
  CD3DModel& operator=(const CD3DModel&) = delete;

  // 0, E_INVALIDARG (a bad file name) or E_FAIL. textureFolder may be null.
  HRESULT Create(CManageD3D* environment, const char* fileName, const char* textureFolder, int vertexType);
  // Applies to the textures of binary files loaded afterwards; a sixth pair
  // has no room and is dropped (1).
  HRESULT AddTextureAlias(const char* from, const char* to);

  void SetPosition(const D3DXVECTOR3* position);
  // The position the mesh is drawn at (its owner reads it back).
  const D3DXVECTOR3& GetPosition() const { return position; }
  // What the setters last stored.
  const D3DXVECTOR3& GetRotation() const { return rotation; }
  const D3DXVECTOR3& GetScale() const { return scale; }
  const D3DXCOLOR& GetColor() const { return color; }
  int GetTranslucent() const { return translucent; }
  void SetRotation(const D3DXVECTOR3* degrees);
  void SetScale(float s);
  void SetScaleXYZ(const D3DXVECTOR3* scale);
  void SetColor(const float* rgba);
  void SetAlpha(float alpha);
  void SetAddColor(const float* rgba);
  // Above 0: every material draws in the translucent pass.
  void SetTranslucent(int flag) { translucent = flag; }
  // For every material whose name starts with `prefix` (every material when
  // null): current uv = base uv + offset.
  void ScrollTexture(const char* prefix, const float* offset);
  // 0, or E_INVALIDARG for a vertex the mesh does not have.
  HRESULT GetVertexPosition(D3DXVECTOR3* out, int index) const;
  // The first material's texture for the textured types 1 and 3, else 0.
  int GetTextureIndex() const;

  // pass 0: the opaque materials; above 0: the translucent ones (or all when
  // the model is translucent); below 0: none. shadow != 0 draws the shadow.
  HRESULT Render(int pass, int shadow);

  const std::string& GetName() const { return name; }
  int IsCreated() const { return created; }
  int GetVertexType() const { return vertexType; }
  const MeshGeometry& GetMesh() const { return mesh; }
  const std::vector<MaterialState>& GetMaterialStates() const { return materialStates; }
  const D3DXMATRIX& GetWorldMatrix() const { return world; }
  int GetAddColorFlag() const { return addColorFlag; }
  int VerticesDirty() const { return verticesDirty; }
  int MatrixDirty() const { return matrixDirty; }

 protected:
  HRESULT LoadNMD(const char* fileName);
  HRESULT LoadX(const char* fileName);
  void ComputeNormals();
  HRESULT WriteVertices();
  void UpdateMatrix();
  HRESULT DrawMaterials(int pass, int shadow);
  // Frees the materials (giving back their textures), buffers and arrays.
  void ReleaseMesh();

  CManageD3D* environment = nullptr;
  std::string name;
  std::string textureFolder;
  int created = 0;
  D3DXVECTOR3 position{0, 0, 0};
  D3DXVECTOR3 rotation{0, 0, 0};
  D3DXVECTOR3 scale{1, 1, 1};
  D3DXMATRIX world;
  int translucent = 0;
  D3DXCOLOR color{1, 1, 1, 1};
  D3DXCOLOR addColor{0, 0, 0, 0};
  int addColorFlag = 0;
  int vertexType = 0;
  MeshGeometry mesh;
  std::vector<MaterialState> materialStates;
  int verticesDirty = 0;
  int matrixDirty = 0;
  TextureAliases textureAliases;
  IDirect3DIndexBuffer8* indexBuffer = nullptr;
  IDirect3DVertexBuffer8* vertexBuffer = nullptr;
  std::vector<BYTE> vertexCopy;

 private:
  void KeepMaterialStates();
  HRESULT LoadTextures(bool aliases);
};

}  // namespace vq3
