/*
 * Serializes the field file's stage list in the layout its header describes, appending each
 * stage's fields through the byte_io helpers to one buffer.
 */
#include "demo/writers/field_writer.h"

#include "demo/writers/byte_io.h"

namespace writers {

std::vector<std::uint8_t> BuildFieldDat(const std::vector<FieldStage>& stages, const char* magic) {
  ByteVector out;
  PutMagic(out, magic);
  PutU32(out, static_cast<std::uint32_t>(stages.size()));
  for (const FieldStage& s : stages) {
    // The mesh count is written before the colour and scroll fields, but the meshes come only
    // after them. Both are taken from the same vector, so the count always matches.
    PutU32(out, static_cast<std::uint32_t>(s.meshes.size()));
    for (float f : s.background) PutFloat(out, f);
    PutFloat(out, s.scrollFactor);
    for (const FieldMesh& m : s.meshes) {
      PutSizedText(out, m.name);
      PutI32(out, m.vertexType);
      PutI32(out, m.depthTest);
      PutI32(out, m.depthWrite);
      PutI32(out, m.objectWord);
      PutI32(out, m.alphaTest);
    }
    for (std::int32_t k : s.ambience) PutI32(out, k);
    for (float f : s.light1) PutFloat(out, f);
    for (float f : s.light2) PutFloat(out, f);
    for (float f : s.lightDirection) PutFloat(out, f);
  }
  return out;
}

}  // namespace writers
