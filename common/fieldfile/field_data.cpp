/*
 * Reads one stage of the field file. A little-endian cursor with bounds checks first skips the
 * stages before the wanted index, sizing each one by its mesh count and name lengths. It then
 * reads the chosen stage into a local entry, which is moved to the caller only after every field
 * has been read. A separate helper packs a stage's background floats into a clear colour.
 */
#include "common/fieldfile/field_data.h"

#include <cstring>

namespace vq {

namespace {

// A cursor over the file that refuses to move past its end.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Comparing n with the bytes left, rather than at_ + n with size_, cannot overflow for any n,
  // and at_ never exceeds size_, so the subtraction cannot wrap.
  bool Skip(std::size_t n) {
    if (n > size_ - at_) return Fail();
    at_ += n;
    return true;
  }
  // The bytes are assembled low byte first, so the value is little-endian whatever the host's byte
  // order.
  bool U32(std::uint32_t* v) {
    if (size_ - at_ < 4) return Fail();
    *v = static_cast<std::uint32_t>(data_[at_]) | static_cast<std::uint32_t>(data_[at_ + 1]) << 8 |
         static_cast<std::uint32_t>(data_[at_ + 2]) << 16 | static_cast<std::uint32_t>(data_[at_ + 3]) << 24;
    at_ += 4;
    return true;
  }
  bool I32(int* v) {
    std::uint32_t u;
    if (!U32(&u)) return false;
    *v = static_cast<int>(u);
    return true;
  }
  bool F32(float* v) {
    std::uint32_t u;
    if (!U32(&u)) return false;
    std::memcpy(v, &u, 4);
    return true;
  }
  bool Floats(float* v, int n) {
    for (int i = 0; i < n; ++i)
      if (!F32(v + i)) return false;
    return true;
  }
  bool Bytes(std::string* out, std::size_t n) {
    if (n > size_ - at_) return Fail();
    out->assign(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return true;
  }

 private:
  // A failed read parks the cursor at the end, so every later read on the same Reader fails as
  // well.
  bool Fail() {
    at_ = size_;
    return false;
  }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Letter case is ignored, so "FLD_" also matches; the caller has already made sure at least eight
// bytes exist.
bool MagicMatches(const std::uint8_t* data) {
  const char* magic = "fld_";
  for (int i = 0; i < 4; ++i) {
    char c = static_cast<char>(data[i]);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != magic[i]) return false;
  }
  return true;
}

// Fixed bytes of a stage: header (4 + 16 + 4), per mesh 4 + L + 20, tail 52.
constexpr std::size_t kEntryHead = 24;
constexpr std::size_t kMeshTail = 20;
constexpr std::size_t kEntryTail = 52;

std::uint32_t ColourByte(float c) {
  if (c >= 1.0f) return 255;
  if (!(c > 0.0f)) return 0;  // also a colour that is no number
  // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
  return static_cast<std::uint32_t>(static_cast<int>(c * 255.0f + 0.5f));
}

}  // namespace

std::uint32_t FieldClearColour(const float rgba[4]) {
  // The array holds red, green, blue, alpha, but the result packs alpha highest: {1, 0.5, 0, 1}
  // gives 0xFFFF8000.
  return ColourByte(rgba[3]) << 24 | ColourByte(rgba[0]) << 16 | ColourByte(rgba[1]) << 8 | ColourByte(rgba[2]);
}

FieldParse ParseFieldEntry(const std::uint8_t* data, std::size_t size, std::uint32_t index, FieldEntry* entry) {
  if (!data || size < 8 || !MagicMatches(data)) return FieldParse::kBadData;
  Reader r(data, size);
  std::uint32_t count = 0;
  // The four magic bytes are stepped over; the stage count follows them.
  if (!r.Skip(4) || !r.U32(&count)) return FieldParse::kBadData;
  if (index >= count) return FieldParse::kNotFound;
  for (std::uint32_t i = 0; i < index; ++i) {
    std::uint32_t meshes = 0;
    // After the mesh count, the remaining 20 header bytes (four background floats and the scroll
    // factor) are skipped.
    if (!r.U32(&meshes) || !r.Skip(kEntryHead - 4)) return FieldParse::kBadData;
    for (std::uint32_t m = 0; m < meshes; ++m) {
      std::uint32_t length = 0;
      // A skipped stage's name length is only checked against the file's end, not against the name
      // limit.
      if (!r.U32(&length) || !r.Skip(length) || !r.Skip(kMeshTail)) return FieldParse::kBadData;
    }
    if (!r.Skip(kEntryTail)) return FieldParse::kBadData;
  }
  FieldEntry e;
  std::uint32_t meshes = 0;
  if (!r.U32(&meshes) || !r.Floats(e.background, 4) || !r.F32(&e.scrollFactor)) return FieldParse::kBadData;
  for (std::uint32_t m = 0; m < meshes; ++m) {
    FieldMeshEntry mesh;
    std::uint32_t length = 0;
    // A name over the limit refuses the whole file, even when its bytes are present.
    if (!r.U32(&length) || length > kFieldMeshNameMax || !r.Bytes(&mesh.name, length)) return FieldParse::kBadData;
    // The name ends at its first zero byte, as a terminated copy would.
    mesh.name = mesh.name.c_str();
    if (!r.I32(&mesh.vertexType) || !r.I32(&mesh.depthTest) || !r.I32(&mesh.depthWrite) ||
        !r.I32(&mesh.objectWord) || !r.I32(&mesh.alphaTest))
      return FieldParse::kBadData;
    e.meshes.push_back(std::move(mesh));
  }
  // These fields (8 + 16 + 16 + 12 bytes) form the 52-byte tail that the skipping loop passes
  // over.
  if (!r.I32(&e.ambience[0]) || !r.I32(&e.ambience[1]) || !r.Floats(e.light1, 4) || !r.Floats(e.light2, 4) ||
      !r.Floats(e.lightDirection, 3))
    return FieldParse::kBadData;
  *entry = std::move(e);
  return FieldParse::kOk;
}

}  // namespace vq
