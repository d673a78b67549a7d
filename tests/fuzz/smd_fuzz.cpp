// SMD skinned meshes: loaded without a window and played.
#include "tests/fuzz/mesh_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Playing keeps a pose, sub-frame samples and the bind pose beside the file's data.
  fuzz::LoadAndPlaySkin("body.smd", data, size, 24, 256 << 10);
  return 0;
}
