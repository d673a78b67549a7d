// Skinned DirectX text files: frames, meshes, weights and animation sets,
// loaded without a window and played.
#include "tests/fuzz/mesh_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::LoadAndPlaySkin("body.x", data, size, 32, 256 << 10);
  return 0;
}
