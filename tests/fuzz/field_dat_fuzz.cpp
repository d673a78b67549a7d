// "dat/field.dat" as both editions read it: the rows a battle may ask for,
// one past them and one far beyond, each read only as far as the file goes.
#include "common/fieldfile/field_data.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Run run(size, 16, 64 * 1024);
  for (std::uint32_t row : {0u, 1u, 2u, 8u, 9u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    vq::FieldEntry entry;
    if (vq::ParseFieldEntry(data, size, row, &entry) != vq::FieldParse::kOk) continue;
    // A mesh record is at least 24 bytes, its name within them.
    fuzz::Expect(entry.meshes.size() <= size / 24, "every mesh was in the file");
    for (const vq::FieldMeshEntry& mesh : entry.meshes)
      fuzz::Expect(mesh.name.size() <= vq::kFieldMeshNameMax, "a mesh name fits its record");
    // The later edition clears the screen with the background every frame.
    const std::uint32_t clear = vq::FieldClearColour(entry.background);
    fuzz::Expect((clear >> 24) == 0 || entry.background[3] > 0.0f, "a background without alpha clears transparent");
  }
  return 0;
}
