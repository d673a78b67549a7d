#pragma once
// Reader of skinned DirectX text files: the frame tree becomes the bones, each
// Mesh block a mesh (up to 5) with its skin weights, each AnimationSet an
// animation. Texture names are kept in the materials for the model.
#include <memory>
#include <string>
#include <vector>

#include "virelquand4/engine/mesh/mesh_data.h"
#include "common/files/text_scanner.h"

namespace vq4 {

class XSkinReader {
 public:
  std::vector<std::unique_ptr<MeshData>> meshes;
  std::vector<SkinBone> bones;
  std::vector<SkinWeightGroup> groups;
  std::vector<SkinAnimation> animations;

  // Logs and returns E_FAIL on any failure, else S_OK.
  HRESULT Read(const char* fileName);

 private:
  HRESULT ReadFrame(TextScanner& in, int parent);
  HRESULT ReadSkinMesh(TextScanner& in);
  HRESULT ReadMaterialList(TextScanner& in, MeshData* mesh, std::size_t faceCount, std::vector<int>* faceMaterials);
  HRESULT ReadSkinWeights(TextScanner& in);
  HRESULT LoadAnimation(TextScanner& in);
  HRESULT ReadAnimation(TextScanner& in, SkinAnimation* animation);
  int FindBone(const std::string& name) const;
  // Refuses weights that name no bone or a vertex beyond the first mesh.
  HRESULT CheckWeights() const;

  // Bone keys the animation sets may still make: as many as the file's text
  // could hold keys of the smallest size.
  std::size_t keyRecordsLeft_ = 0;
};

}  // namespace vq4
