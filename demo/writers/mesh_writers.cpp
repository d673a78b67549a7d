/*
 * Turns mesh, skeleton and animation structures into binary files or DirectX text. The binary
 * writers share PutNmdBody: NMD is the magic plus that body, while BMD and SMD append their bone
 * and animation sections after it. The text writers build into an XText buffer. BuildXMesh writes
 * the header and one Mesh, while BuildXSkin writes the header, a recursive frame tree and then the
 * animation sets. Counts come from container sizes except where a model field overrides them, and
 * nothing is checked.
 */
#include "demo/writers/mesh_writers.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "demo/writers/byte_io.h"

namespace writers {
namespace {

using Bytes = std::vector<std::uint8_t>;

// 8-bit length, then the bytes (no terminating zero).
void PutShortText(Bytes& out, const std::string& s) {
  // The length is cast to one byte, so a 256-byte name writes length 0 while all 256 bytes still
  // follow.
  out.push_back(static_cast<std::uint8_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}
template <std::size_t N>
void PutFloats(Bytes& out, const std::array<float, N>& values) {
  for (float f : values) PutFloat(out, f);
}

void PutNmdBody(Bytes& out, const NmdMesh& mesh) {
  PutShortText(out, mesh.name);
  // -1 derives the count from the indices, so 7 indices give 2 triangles. Any non-negative value
  // is written as given.
  std::int32_t triangles =
      mesh.triangleCount >= 0 ? mesh.triangleCount : static_cast<std::int32_t>(mesh.indices.size() / 3);
  PutLE(out, static_cast<std::uint32_t>(mesh.materials.size()), 4);
  PutLE(out, static_cast<std::uint32_t>(mesh.vertices.size()), 4);
  PutLE(out, static_cast<std::uint32_t>(mesh.indices.size()), 4);
  PutLE(out, static_cast<std::uint32_t>(triangles), 4);
  for (const NmdMaterial& m : mesh.materials) {
    PutShortText(out, m.name);
    PutFloats(out, m.diffuse);
    PutFloats(out, m.specular);
    PutFloats(out, m.emissive);
    PutLE(out, m.reserved, 4);
    PutShortText(out, m.texture);
    PutLE(out, static_cast<std::uint32_t>(m.firstTriangle), 4);
    // The material's triangle range is written as the caller set it; nothing compares it with the
    // mesh's triangles.
    PutLE(out, static_cast<std::uint32_t>(m.triangleCount), 4);
  }
  for (const NmdVertex& v : mesh.vertices) {
    PutFloats(out, v.position);
    PutFloats(out, v.normal);
    // This word makes each vertex 36 bytes: six floats for position and normal, this word, and two
    // floats for u and v.
    PutLE(out, v.skipped, 4);
    PutFloat(out, v.u);
    PutFloat(out, v.v);
  }
  // Indices are 16-bit, so only the first 65536 vertices can be referenced.
  for (std::uint16_t i : mesh.indices) PutLE(out, i, 2);
}

// Text output with the number forms the DirectX text files use.
class XText {
 public:
  XText& operator<<(const std::string& s) {
    text_ += s;
    return *this;
  }
  XText& F(float f) {
    char buf[48];
    // %.9g keeps enough digits for a float to read back to the same value, so 0.1f is printed as
    // 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    text_ += buf;
    return *this;
  }
  XText& I(long long i) {
    text_ += std::to_string(i);
    return *this;
  }
  // 16 floats separated by "," and ended by ";;".
  XText& Matrix(const Matrix16& m) {
    for (int i = 0; i < 16; ++i) {
      F(m[i]);
      text_ += i < 15 ? "," : ";;";
    }
    return *this;
  }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

// Gives "," after every entry but the last and ";" after the last, so a count of 3 yields ",", ","
// and ";".
const char* Separator(std::size_t i, std::size_t count) { return i + 1 < count ? "," : ";"; }

void WriteHeader(XText& x) {
  x << "xof 0303txt 0032\n";
  x << "template Header {\n <3D82AB43-62DA-11cf-AB39-0020AF71E433>\n WORD major;\n WORD minor;\n DWORD flags;\n}\n\n";
  // The three values fill major, minor and flags of the Header template declared just above.
  x << "Header {\n 1;\n 0;\n 1;\n}\n\n";
}

// The count, then one "a;b;c;" entry a line, "," after each but the last (";").
template <std::size_t N>
void WriteVectors(XText& x, const std::vector<std::array<float, N>>& list, const char* indent) {
  x.I(static_cast<long long>(list.size())) << ";\n";
  for (std::size_t i = 0; i < list.size(); ++i) {
    x << indent;
    // Each component ends with ";" and the separator follows, so a 3-vector line reads "1;2;3;,"
    // and the last one reads "1;2;3;;".
    for (float f : list[i]) x.F(f) << ";";
    x << Separator(i, list.size()) << "\n";
  }
}

// The face count, then each face as its corner count and corners.
void WriteFaces(XText& x, const std::vector<std::vector<int>>& faces, const char* indent) {
  x << indent;
  x.I(static_cast<long long>(faces.size())) << ";\n";
  for (std::size_t f = 0; f < faces.size(); ++f) {
    x << indent;
    x.I(static_cast<long long>(faces[f].size())) << ";";
    // Corners are separated by commas and the last is closed by ";", so triangle 0,1,2 reads
    // "3;0,1,2;," or "3;0,1,2;;" when it is the last face.
    for (std::size_t c = 0; c < faces[f].size(); ++c) x.I(faces[f][c]) << (c + 1 < faces[f].size() ? "," : ";");
    x << Separator(f, faces.size()) << "\n";
  }
}

void WriteMaterialList(XText& x, const XMesh& mesh) {
  x << " MeshMaterialList {\n  ";
  x.I(static_cast<long long>(mesh.materials.size())) << ";\n  ";
  x.I(static_cast<long long>(mesh.faceMaterials.size())) << ";\n";
  for (std::size_t i = 0; i < mesh.faceMaterials.size(); ++i) {
    x << "  ";
    // Face material indices go one per line, and the last ends with ";;", which closes the list.
    x.I(mesh.faceMaterials[i]) << (i + 1 < mesh.faceMaterials.size() ? ",\n" : ";;\n");
  }
  for (const XMaterial& m : mesh.materials) {
    x << "  Material {\n   ";
    x.F(m.face[0]) << ";";
    x.F(m.face[1]) << ";";
    x.F(m.face[2]) << ";";
    x.F(m.face[3]) << ";;\n   ";
    x.F(m.power) << ";\n   ";
    x.F(m.specular[0]) << ";";
    x.F(m.specular[1]) << ";";
    x.F(m.specular[2]) << ";;\n   ";
    x.F(m.emissive[0]) << ";";
    x.F(m.emissive[1]) << ";";
    x.F(m.emissive[2]) << ";;\n";
    // The texture name is written verbatim between quotes, with no escaping.
    if (!m.texture.empty()) x << "   TextureFilename {\n    \"" << m.texture << "\";\n   }\n";
    x << "  }\n";
  }
  x << " }\n";
}

void WriteNormals(XText& x, const XMesh& mesh) {
  x << " MeshNormals {\n  ";
  // The opening string ends with the indent because WriteVectors writes the count with no indent
  // of its own.
  WriteVectors(x, mesh.normals, "  ");
  // Face normals name the vertex normals one to one.
  WriteFaces(x, mesh.faces, "  ");
  x << " }\n";
}

void WriteUvs(XText& x, const XMesh& mesh) {
  x << " MeshTextureCoords {\n  ";
  WriteVectors(x, mesh.uvs, "  ");
  x << " }\n";
}

void WriteSkinWeights(XText& x, const XMesh& mesh) {
  // Per the XSkinMeshHeader fields, 1 and 2 are the per-vertex and per-face weight maxima,
  // followed by the number of SkinWeights blocks as the bone count.
  x << " XSkinMeshHeader {\n  1;\n  2;\n  ";
  x.I(static_cast<long long>(mesh.weights.size())) << ";\n }\n";
  for (const XSkinWeights& w : mesh.weights) {
    x << " SkinWeights {\n  \"" << w.bone << "\";\n  ";
    x.I(static_cast<long long>(w.vertices.size())) << ";\n  ";
    if (w.vertices.empty()) {
      // An empty group still writes the two list terminators, so the block keeps its shape: count
      // 0, two lone ";" lines, then the matrix.
      x << ";\n  ;\n  ";
    } else {
      for (std::size_t i = 0; i < w.vertices.size(); ++i) x.I(w.vertices[i]) << Separator(i, w.vertices.size());
      x << "\n  ";
      // Weights are separated by their own size, not the vertex count, so the two lists must have
      // the same length.
      for (std::size_t i = 0; i < w.weights.size(); ++i) x.F(w.weights[i]) << Separator(i, w.weights.size());
      x << "\n  ";
    }
    x.Matrix(w.offset) << "\n }\n";
  }
}

void WriteMesh(XText& x, const XMesh& mesh) {
  x << "Mesh " << mesh.name << " {\n ";
  WriteVectors(x, mesh.positions, " ");
  WriteFaces(x, mesh.faces, " ");
  if (mesh.materialList) WriteMaterialList(x, mesh);
  // normalsFirst only swaps the two optional blocks; each is still skipped when its list is empty.
  if (mesh.normalsFirst) {
    if (!mesh.normals.empty()) WriteNormals(x, mesh);
    if (!mesh.uvs.empty()) WriteUvs(x, mesh);
  } else {
    if (!mesh.uvs.empty()) WriteUvs(x, mesh);
    if (!mesh.normals.empty()) WriteNormals(x, mesh);
  }
  if (!mesh.weights.empty()) WriteSkinWeights(x, mesh);
  x << "}\n";
}

void WriteFrame(XText& x, const XFrame& frame) {
  x << "Frame " << frame.name << " {\n FrameTransformMatrix {\n  ";
  x.Matrix(frame.matrix) << "\n }\n";
  // Children are written depth first and before the frame's own mesh, all inside this frame's
  // braces.
  for (const XFrame& child : frame.children) WriteFrame(x, child);
  if (frame.hasMesh) WriteMesh(x, frame.mesh);
  x << "}\n";
}

void WriteAnimationSet(XText& x, const XAnimationSet& set) {
  x << "AnimationSet " << set.name << " {\n";
  for (const XAnimation& a : set.animations) {
    x << " Animation {\n  { " << a.frame << " }\n";
    for (const XAnimationKeys& k : a.keys) {
      x << "  AnimationKey {\n   ";
      x.I(k.type) << ";\n   ";
      x.I(static_cast<long long>(k.times.size())) << ";\n";
      for (std::size_t i = 0; i < k.times.size(); ++i) {
        x << "   ";
        x.I(k.times[i]) << ";";
        // values[i] belongs to times[i], so values needs at least as many entries as times.
        const std::vector<float>& v = k.values[i];
        x.I(static_cast<long long>(v.size())) << ";";
        for (std::size_t j = 0; j < v.size(); ++j) x.F(v[j]) << (j + 1 < v.size() ? "," : ";;");
        x << Separator(i, k.times.size()) << "\n";
      }
      x << "  }\n";
    }
    x << " }\n";
  }
  x << "}\n";
}

}  // namespace

Matrix16 IdentityMatrix16() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Matrix16 TranslationMatrix16(float x, float y, float z) {
  Matrix16 m = IdentityMatrix16();
  // Translation goes in elements 12 to 14, the fourth row of the row-by-row layout, so (2,3,4)
  // gives a last row of 2,3,4,1.
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

std::vector<std::uint8_t> BuildNmd(const NmdMesh& mesh, const char* magic) {
  Bytes out;
  PutMagic(out, magic);
  PutNmdBody(out, mesh);
  return out;
}

std::vector<std::uint8_t> BuildBmd(const BmdModel& model, const char* magic) {
  Bytes out;
  PutMagic(out, magic);
  PutNmdBody(out, model.mesh);
  // A non-negative override replaces the real count, but the bone and motion lists are still
  // written in full.
  PutI32(out, model.boneCountField >= 0 ? model.boneCountField : static_cast<std::int32_t>(model.bones.size()));
  PutI32(out, model.motionCountField >= 0 ? model.motionCountField : static_cast<std::int32_t>(model.motions.size()));
  for (const BmdMotion& m : model.motions) {
    PutShortText(out, m.name);
    PutI32(out, static_cast<std::int32_t>(m.keys.size()));
    for (const BmdKey& k : m.keys) {
      PutI32(out, k.duration);
      PutFloat(out, k.height);
      // Each key writes three floats per entry of angles, with no count before them.
      for (const auto& a : k.angles) PutFloats(out, a);
    }
  }
  // Bones follow the motions even though their count comes first. Each bone is a u16 number, an
  // i32 parent and two float triples: 30 bytes.
  for (const BmdBone& b : model.bones) {
    PutU16(out, b.number);
    PutI32(out, b.parent);
    PutFloats(out, b.joint);
    PutFloats(out, b.end);
  }
  // The vertex bones go out with no count before them, one i32 per entry.
  for (std::int32_t v : model.vertexBones) PutI32(out, v);
  return out;
}

std::vector<std::uint8_t> BuildSmd(const SmdModel& model, const char* magic) {
  Bytes out;
  PutMagic(out, magic);
  PutNmdBody(out, model.mesh);
  PutLE(out, static_cast<std::uint32_t>(model.bones.size()), 4);
  for (const SmdBone& b : model.bones) {
    PutShortText(out, b.name);
    PutFloats(out, b.local);
    // A parent of -1 is stored as 0xFFFFFFFF by the unsigned cast.
    PutLE(out, static_cast<std::uint32_t>(b.parent), 4);
  }
  PutLE(out, static_cast<std::uint32_t>(model.groups.size()), 4);
  for (const SmdWeightGroup& g : model.groups) {
    PutLE(out, static_cast<std::uint32_t>(g.bone), 4);
    PutLE(out, static_cast<std::uint32_t>(g.vertices.size()), 4);
    for (std::uint32_t v : g.vertices) PutLE(out, v, 4);
    for (float w : g.weights) PutFloat(out, w);
    PutFloats(out, g.offset);
  }
  PutLE(out, static_cast<std::uint32_t>(model.animations.size()), 4);
  for (const SmdAnimation& a : model.animations) {
    PutShortText(out, a.name);
    PutLE(out, static_cast<std::uint32_t>(a.reserved), 4);
    PutLE(out, static_cast<std::uint32_t>(a.keys.size()), 4);
    for (const SmdKey& k : a.keys) {
      PutLE(out, static_cast<std::uint32_t>(k.time), 4);
      // No bone count precedes the bone records, so each key writes exactly as many records as its
      // bones list holds.
      for (const SmdBoneKey& b : k.bones) {
        PutFloats(out, b.rotation);
        PutFloats(out, b.scale);
        PutFloats(out, b.translation);
      }
    }
  }
  return out;
}

std::string BuildXMesh(const XMesh& mesh) {
  XText x;
  WriteHeader(x);
  WriteMesh(x, mesh);
  return x.str();
}

std::string BuildXSkin(const XFrame& root, const std::vector<XAnimationSet>& sets) {
  XText x;
  WriteHeader(x);
  WriteFrame(x, root);
  for (const XAnimationSet& set : sets) WriteAnimationSet(x, set);
  return x.str();
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // flush returns the stream, so the result is false if opening, writing or flushing failed.
  return static_cast<bool>(out.flush());
}

}  // namespace writers
