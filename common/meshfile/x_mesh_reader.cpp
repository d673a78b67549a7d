/*
 * Reads a text DirectX mesh into a MeshGeometry. OpenXFile loads the whole file into a TextScanner
 * and checks its header, then the reader skips template and Header blocks until it reaches Mesh.
 * ReadVerticesAndFaces turns each 3- or 4-corner face into triangles and records one Face entry
 * per face. The material list then gives each face a material, and GroupByMaterial reorders the
 * indices so each material draws one run. Every count is checked with PlausibleCount against the
 * unread text before anything is allocated, and each failure is logged by Fail as E_FAIL.
 */
#include "common/meshfile/x_mesh_reader.h"

#include <strings.h>

#include "common/core/log.h"
#include "platform/core/files.h"

namespace {

// These are the log texts passed to Fail, one for each case: an open failure, a header that is not
// xof, faces without 3 or 4 corners, short or malformed text, and a block where a Material was
// expected.
const char kOpenFailed[] = "メッシュクラス：読み込み（.x）：ファイルのオープンに失敗しました。\n";
const char kNotX[] = "メッシュクラス：読み込み（.x）：Ｘファイルではありません。\n";
const char kFiveCorners[] = "メッシュクラス：読み込み（.x）：五角以上の面が含まれています。\n";
const char kUnsupported[] = "メッシュクラス：読み込み（.x）：残念ながら、対応していない形式です。\n";
const char kBadMaterial[] = "メッシュクラス：読み込み（.x）：残念ながら、対応していない形式です（汗）。\n";

using xmesh::Fail;

bool ReadColour4(TextScanner& in, const char* format, D3DXCOLOR* c) {
  return in.Scan(format, &c->r, &c->g, &c->b, &c->a) == 4;
}

bool ReadColour3(TextScanner& in, const char* format, D3DXCOLOR* c) {
  // Three-component colours get alpha 0, and the alpha is set even when the scan fails.
  c->a = 0.0f;
  return in.Scan(format, &c->r, &c->g, &c->b) == 3;
}

}  // namespace

namespace xmesh {

bool PlausibleCount(int count, std::size_t textLeft, std::size_t minText) {
  // Dividing the text left, rather than multiplying count by minText, cannot overflow. For
  // example, 100 vertices with 500 characters left at 6 each fail, since 500 / 6 = 83.
  return count >= 0 && static_cast<std::size_t>(count) <= textLeft / minText;
}

HRESULT Fail(const char* message) {
  WriteLog(1, 1, message);
  return E_FAIL;
}

HRESULT OpenXFile(const char* fileName, TextScanner* in, const char* openFailed, const char* notX) {
  std::vector<BYTE> bytes;
  if (!platform::ReadWholeFile(fileName, bytes)) return Fail(openFailed);
  *in = TextScanner(std::string(bytes.begin(), bytes.end()));
  std::string w1, w2, w3;
  // Only the first of the three header words is checked, ignoring case; reading no word at all
  // also counts as not an X file.
  if (in->Scan("%s %s %s", &w1, &w2, &w3) < 1 || strcasecmp(w1.c_str(), "xof") != 0) return Fail(notX);
  return S_OK;
}

bool ReadFaceMaterials(TextScanner& in, int count, std::vector<int>* faceMaterials) {
  faceMaterials->assign(static_cast<std::size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    if (in.Scan(" %d", &(*faceMaterials)[i]) != 1) return false;
    // A comma separates entries and ";;" closes the last one. This scan's result is not checked,
    // so a missing separator is not an error.
    in.Scan(i + 1 < count ? "," : ";;");
  }
  return true;
}

MaterialResult ReadMaterial(TextScanner& in, MeshMaterial* material) {
  std::string word;
  // kNotMaterial lets the caller log a different message than for a block cut short.
  if (in.Scan(" %s {", &word) != 1 || word != "Material") return MaterialResult::kNotMaterial;
  float power = 0.0f;
  if (!ReadColour4(in, " %f;%f;%f;%f;;", &material->diffuse) || in.Scan(" %f;", &power) != 1 ||
      !ReadColour3(in, " %f;%f;%f;;", &material->shine) || !ReadColour3(in, " %f;%f;%f;;", &material->emissive) ||
      !ReadMaterialTexture(in, material, 2)) {
    return MaterialResult::kShort;
  }
  material->drawnDiffuse = material->diffuse;
  return MaterialResult::kOk;
}

BodyResult ReadVerticesAndFaces(TextScanner& in, MeshGeometry* mesh, std::vector<WORD>* triangles,
                                std::vector<Face>* faces) {
  int vertexCount = 0;
  if (in.Scan(" %d;", &vertexCount) != 1 || !PlausibleCount(vertexCount, in.Remaining(), kMinVertexText))
    return BodyResult::kShort;
  mesh->vertices.assign(static_cast<std::size_t>(vertexCount), MeshVertex{});
  for (int i = 0; i < vertexCount; ++i) {
    MeshVertex& v = mesh->vertices[i];
    if (in.Scan(" %f;%f;%f;", &v.x, &v.y, &v.z) != 3) return BodyResult::kShort;
    in.Scan(i + 1 < vertexCount ? "," : ";");
  }

  int faceCount = 0;
  if (in.Scan(" %d;", &faceCount) != 1 || !PlausibleCount(faceCount, in.Remaining(), kMinFaceText))
    return BodyResult::kShort;
  faces->clear();
  triangles->clear();
  for (int f = 0; f < faceCount; ++f) {
    int corners = 0;
    if (in.Scan(" %d;", &corners) != 1) return BodyResult::kShort;
    int c[4] = {0, 0, 0, 0};
    if (corners == 3) {
      if (in.Scan("%d,%d,%d;", &c[0], &c[1], &c[2]) != 3) return BodyResult::kShort;
    } else if (corners == 4) {
      if (in.Scan("%d,%d,%d,%d;", &c[0], &c[1], &c[2], &c[3]) != 4) return BodyResult::kShort;
    } else {
      // Any corner count other than 3 or 4, including 0 or a negative one, is reported as
      // kTooManyCorners.
      return BodyResult::kTooManyCorners;
    }
    in.Scan(f + 1 < faceCount ? "," : ";");
    // A face's first triangle is the number of triangles already emitted. A quad is fanned from
    // its first corner, so corners a,b,c,d give (a,b,c) and (a,c,d) and a triangleCount of 2.
    faces->push_back({static_cast<DWORD>(triangles->size() / 3), static_cast<DWORD>(corners - 2)});
    for (int j = 2; j < corners; ++j) {
      triangles->push_back(static_cast<WORD>(c[0]));
      triangles->push_back(static_cast<WORD>(c[j - 1]));
      triangles->push_back(static_cast<WORD>(c[j]));
    }
  }
  mesh->triangleCount = static_cast<DWORD>(triangles->size() / 3);
  return BodyResult::kOk;
}

void GroupByMaterial(const std::vector<WORD>& triangles, const std::vector<Face>& faces,
                     const std::vector<int>& faceMaterials, MeshGeometry* mesh) {
  mesh->indices.clear();
  mesh->indices.reserve(triangles.size());
  for (std::size_t m = 0; m < mesh->materials.size(); ++m) {
    MeshMaterial& material = mesh->materials[m];
    // Each material's run starts where the previous one ended, counted in triangles, so the runs
    // follow material order without gaps.
    material.firstTriangle = static_cast<DWORD>(mesh->indices.size() / 3);
    for (std::size_t f = 0; f < faces.size() && f < faceMaterials.size(); ++f) {
      if (faceMaterials[f] != static_cast<int>(m)) continue;
      const std::size_t first = faces[f].firstTriangle * 3;
      mesh->indices.insert(mesh->indices.end(), triangles.begin() + first,
                           triangles.begin() + first + faces[f].triangleCount * 3);
    }
    material.triangleCount = static_cast<DWORD>(mesh->indices.size() / 3) - material.firstTriangle;
  }
  // Faces naming no material are not drawn, but their indices stay in the buffer.
  if (mesh->indices.size() < triangles.size()) {
    // A face stays false when its number is negative, at or past the material count, or missing
    // from faceMaterials; such faces are appended after every material's range.
    std::vector<bool> used(faces.size(), false);
    for (std::size_t f = 0; f < faces.size() && f < faceMaterials.size(); ++f) {
      used[f] = faceMaterials[f] >= 0 && static_cast<std::size_t>(faceMaterials[f]) < mesh->materials.size();
    }
    for (std::size_t f = 0; f < faces.size(); ++f) {
      if (used[f]) continue;
      const std::size_t first = faces[f].firstTriangle * 3;
      mesh->indices.insert(mesh->indices.end(), triangles.begin() + first,
                           triangles.begin() + first + faces[f].triangleCount * 3);
    }
  }
}

bool ReadMaterialTexture(TextScanner& in, MeshMaterial* material, int closingBraces) {
  std::string word;
  if (!in.Word(&word)) return false;
  // A closing brace here belongs to the Material itself, so nothing more is skipped. Otherwise the
  // word opens the texture block, and closingBraces braces are passed after its name.
  if (word[0] == '}') return true;
  std::string brace, name;
  if (!in.Word(&brace) || in.Scan("  \"%s", &name) != 1) return false;
  // The word ends with the closing quote and the semicolon.
  material->textureName = name.size() >= 2 ? name.substr(0, name.size() - 2) : std::string();
  for (int i = 0; i < closingBraces; ++i) {
    if (!in.SkipPast('}')) return false;
  }
  return true;
}

}  // namespace xmesh

HRESULT ReadXMeshFile(const char* fileName, MeshGeometry* mesh, const char* noMaterialList) {
  TextScanner in("");
  if (FAILED(xmesh::OpenXFile(fileName, &in, kOpenFailed, kNotX))) return E_FAIL;
  std::string w1, w2;
  for (;;) {
    // A file that ends before its Mesh block is not one we can draw.
    if (in.Scan("%s %s {", &w1, &w2) == TextScanner::kEnd) return Fail(kUnsupported);
    // Template and Header blocks are skipped to their closing brace. Any other pair of words
    // before Mesh is passed over, and the scan goes on.
    if (w1 == "template" || w1 == "Header{") {
      in.SkipPast('}');
    } else if (w1 == "Mesh") {
      break;
    }
  }

  std::vector<WORD> triangles;
  std::vector<xmesh::Face> faces;
  switch (xmesh::ReadVerticesAndFaces(in, mesh, &triangles, &faces)) {
    case xmesh::BodyResult::kOk:
      break;
    case xmesh::BodyResult::kShort:
      return Fail(kUnsupported);
    case xmesh::BodyResult::kTooManyCorners:
      return Fail(kFiveCorners);
  }

  std::string word;
  if (in.Scan(" %s {", &word) != 1 || word != "MeshMaterialList")
    return Fail(noMaterialList != nullptr ? noMaterialList : kUnsupported);
  int materialCount = 0, faceIndexCount = 0;
  if (in.Scan("  %d;", &materialCount) != 1 || in.Scan("  %d;", &faceIndexCount) != 1) return Fail(kUnsupported);
  // A list without materials would leave the triangles to a material that does not exist.
  if (materialCount < 1 || !xmesh::PlausibleCount(materialCount, in.Remaining(), xmesh::kMinMaterialText) ||
      !xmesh::PlausibleCount(faceIndexCount, in.Remaining(), xmesh::kMinFaceIndexText)) {
    return Fail(kUnsupported);
  }
  std::vector<int> faceMaterials;
  if (!xmesh::ReadFaceMaterials(in, faceIndexCount, &faceMaterials)) return Fail(kUnsupported);
  // Materials are filled only after the face numbers are read, matching their order in the file;
  // each Material block fills the next entry.
  mesh->materials.assign(static_cast<std::size_t>(materialCount), MeshMaterial{});
  for (MeshMaterial& m : mesh->materials) {
    const xmesh::MaterialResult read = xmesh::ReadMaterial(in, &m);
    if (read == xmesh::MaterialResult::kNotMaterial) return Fail(kBadMaterial);
    if (read == xmesh::MaterialResult::kShort) return Fail(kUnsupported);
  }

  // With one material, or with a face-number count that differs from the face count, every
  // triangle goes to material 0 unchanged. For example, 10 faces with 9 face numbers puts all
  // triangles under the first material.
  if (materialCount == 1 || faceIndexCount != static_cast<int>(faces.size())) {
    mesh->indices = triangles;
    mesh->materials[0].firstTriangle = 0;
    mesh->materials[0].triangleCount = mesh->triangleCount;
  } else {
    xmesh::GroupByMaterial(triangles, faces, faceMaterials, mesh);
  }

  // Only the one section after the material list is looked at.
  in.Scan(" }");
  if (in.Scan(" %s {", &word) == 1 && word == "MeshTextureCoords") {
    int count = 0;
    if (in.Scan("  %d;", &count) == 1 && xmesh::PlausibleCount(count, in.Remaining(), 1)) {
      for (int i = 0; i < count; ++i) {
        float u = 0.0f, v = 0.0f;
        if (in.Scan("  %f;%f;", &u, &v) != 2) return Fail(kUnsupported);
        in.Scan(i + 1 < count ? "," : ";");
        // Coordinates beyond the vertices have nowhere to go.
        if (static_cast<std::size_t>(i) >= mesh->vertices.size()) continue;
        MeshVertex& vertex = mesh->vertices[i];
        // The base coordinates keep the file's values beside the drawn ones.
        vertex.u = vertex.baseU = u;
        vertex.v = vertex.baseV = v;
      }
    }
  }
  return S_OK;
}
