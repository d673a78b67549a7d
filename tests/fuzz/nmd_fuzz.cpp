// NMD meshes (and the mesh part of an SMD file): loaded into a static model
// without a window, scrolled and coloured.
#include "tests/fuzz/mesh_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput("model.nmd", data, size);
  fuzz::Run run(size, 16, 64 << 10);
  CD3DModel model;
  if (FAILED(model.Create(nullptr, path.c_str(), "obj/", static_cast<int>(size % 4)))) return 0;
  fuzz::ExpectWholeMeshes(model);
  const float offset[2] = {0.25f, -0.5f};
  model.ScrollTexture(nullptr, offset);
  const float colour[4] = {0.5f, 0.5f, 1.0f, 0.25f};
  model.SetColor(colour);
  model.Update();
  return 0;
}
