// DirectX text meshes: loaded into a static model without a window, with
// the model's normals computed.
#include "tests/fuzz/mesh_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput("model.x", data, size);
  // The text is copied twice while it is read; the vertices then take up to
  // 40 bytes for every 6 characters.
  fuzz::Run run(size, 24, 64 << 10);
  CD3DModel model;
  if (FAILED(model.Create(nullptr, path.c_str(), nullptr, static_cast<int>(size % 2)))) return 0;
  fuzz::ExpectWholeMeshes(model);
  model.Update();
  return 0;
}
