// One logic frame of an earlier-edition fighter's body: a bone mesh of 2000
// vertices on 30 bones, changing motion every second so that every frame
// blends from the pose held at the change into the new motion's first key.
// Each iteration is Advance(1): key search, angle blend, bone matrices and
// joints, vertices (normals on every second frame) and the ground snap.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "demo/writers/dat1_writer.h"
#include "benchmarks/bench_meshes.h"
#include "demo/writers/mesh_writers.h"
#include "tests/support/scratch_dir.h"
#include "virelquand/engine/mesh/d3d_bone_model.h"
#include "common/files/ext_file.h"

using namespace vq3;

namespace {

constexpr int kBones = 30;
constexpr int kVertices = 2000;
constexpr int kChangeEvery = 60;

writers::BmdMotion Motion(const std::string& name, float swing) {
  writers::BmdMotion m{name, {}};
  for (int k = 0; k < 3; ++k) {
    writers::BmdKey key;
    key.duration = kChangeEvery;
    for (int b = 0; b < kBones; ++b) {
      const float a = swing * static_cast<float>((k + b) % 3 - 1);
      key.angles.push_back({a, 0.5f * a, 170.0f * static_cast<float>(b % 2) - a});
    }
    m.keys.push_back(key);
  }
  return m;
}

writers::BmdModel Body() {
  writers::BmdModel m;
  m.mesh = bench::SpiralStrip(kVertices);
  for (int i = 0; i < kVertices; ++i) m.vertexBones.push_back(i % kBones);
  for (int b = 0; b < kBones; ++b) {
    const float y = 0.1f * static_cast<float>(b);
    m.bones.push_back({static_cast<std::uint16_t>(b), b == 0 ? -1 : (b - 1) / 2, {0, y, 0}, {0.05f, y + 0.1f, 0}});
  }
  m.motions = {Motion("base", 0), Motion("walk", 30), Motion("punch", 60)};
  return m;
}

void BM_BoneModelBlendStep(benchmark::State& state) {
  fixtures::ScratchDir dir;
  writers::WriteBytes("vsobj.dat", writers::BuildDat1({{"obj/body.bmd", writers::BuildBmd(Body())}}));
  CExtFile archive;
  archive.AddArchive("vsobj.dat");
  g_pExtFile = &archive;
  CD3DBoneModel model;
  const HRESULT loaded = model.Load(nullptr, "obj/body.bmd", "obj/", 1);
  g_pExtFile = nullptr;
  if (FAILED(loaded)) {
    state.SkipWithError("the body did not load");
    return;
  }

  int frame = 0;
  for (auto _ : state) {
    if (frame % kChangeEvery == 0) model.SetMotion(frame % (2 * kChangeEvery) == 0 ? "walk" : "punch");
    ++frame;
    benchmark::DoNotOptimize(model.Advance(1));
    benchmark::DoNotOptimize(model.GetMesh().vertices.data());
  }
}
BENCHMARK(BM_BoneModelBlendStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
