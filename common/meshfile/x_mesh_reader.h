#pragma once
// Reader of DirectX text meshes (the plain form: one Mesh block) into the
// in-memory records, and the parts of it the skinned reader shares. Texture
// names are kept in the materials for the model to resolve.
#include <string>
#include <vector>

#include "common/files/text_scanner.h"
#include "common/meshfile/mesh_geometry.h"

// Reads a plain file; logs and returns E_FAIL on any failure, else S_OK.
// Normals are left 0 (the model computes them). noMaterialList is the text
// shown when the faces are not followed by a material list (null: the later
// edition's own).
HRESULT ReadXMeshFile(const char* fileName, MeshGeometry* mesh, const char* noMaterialList = nullptr);

namespace xmesh {

// One face, as the triangles it became.
struct Face {
  DWORD firstTriangle;
  DWORD triangleCount;
};

enum class BodyResult { kOk, kShort, kTooManyCorners };

// Vertex count and positions, face count and faces (3 or 4 corners, fanned
// into triangles in face order). Normals and uv start at 0.
BodyResult ReadVerticesAndFaces(TextScanner& in, MeshGeometry* mesh, std::vector<WORD>* triangles,
                                std::vector<Face>* faces);

// Writes the triangles into mesh->indices grouped by material, in material
// order and each material's faces in face order.
void GroupByMaterial(const std::vector<WORD>& triangles, const std::vector<Face>& faces,
                     const std::vector<int>& faceMaterials, MeshGeometry* mesh);

// After the material's colours: "}" (no texture) or a TextureFilename block
// whose quoted name is kept; closingBraces more braces are passed after it.
bool ReadMaterialTexture(TextScanner& in, MeshMaterial* material, int closingBraces);

// The fewest characters each record of a count takes in the text, so that a
// count can be checked against the text that is left before its records are
// allocated (each record costs far more bytes in memory than in the text).
constexpr std::size_t kMinVertexText = 6;     // "0;0;0;"
constexpr std::size_t kMinFaceText = 8;       // "3;0,0,0;"
constexpr std::size_t kMinFaceIndexText = 1;  // "0"
// "Material {", "0;0;0;0;;", "0;", "0;0;0;;" twice and "}"
constexpr std::size_t kMinMaterialText = 36;
constexpr std::size_t kMinWeightText = 2;  // a vertex index and a weight
// A key's time "0;" and its smallest value, a scale or translation "3;0,0,0;;".
constexpr std::size_t kMinKeyText = 11;

// A count that is not negative and whose records, each at least minText
// characters long, fit in the text that is left.
bool PlausibleCount(int count, std::size_t textLeft, std::size_t minText);

// Shows the message as an error and returns E_FAIL.
HRESULT Fail(const char* message);

// Reads the whole file into `in` and passes its header, which must start with
// "xof". Shows `openFailed` or `notX` and returns E_FAIL when it cannot.
HRESULT OpenXFile(const char* fileName, TextScanner* in, const char* openFailed, const char* notX);

// The material number of each of `count` faces, as the material list gives them.
bool ReadFaceMaterials(TextScanner& in, int count, std::vector<int>* faceMaterials);

enum class MaterialResult { kOk, kNotMaterial, kShort };

// One Material block: diffuse, power, specular, emissive and the texture;
// the drawn diffuse starts as the diffuse.
MaterialResult ReadMaterial(TextScanner& in, MeshMaterial* material);

}  // namespace xmesh
