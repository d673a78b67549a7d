// One logic frame of a fighter's body: a skinned mesh of 2000 vertices (two
// weights each) on 40 bones with 4 sub-frame samples and a spring bone,
// looping through its keys while the model walks. Each iteration is
// Advance(1): key step, bone matrices, samples and vertex blending.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "demo/writers/dat1_writer.h"
#include "benchmarks/bench_meshes.h"
#include "demo/writers/mesh_writers.h"
#include "tests/support/scratch_dir.h"
#include "virelquand4/engine/mesh/d3d_skin_model.h"
#include "common/files/ext_file.h"

using namespace vq4;

namespace {

constexpr int kBones = 40;
constexpr int kVertices = 2000;

std::array<float, 4> Turn(float degrees, int axis) {
  const float h = degrees * 3.14159265f / 360.0f;
  std::array<float, 4> q{0, 0, 0, std::cos(h)};
  q[axis] = std::sin(h);
  return q;
}

writers::SmdModel Body() {
  writers::SmdModel m;
  m.mesh = bench::SpiralStrip(kVertices);

  for (int b = 0; b < kBones; ++b) {
    m.bones.push_back({"bone" + std::to_string(b), writers::TranslationMatrix16(0, 0.1f, 0), b == 0 ? -1 : (b - 1) / 2});
  }
  // Each vertex: weight 0.7 on one bone, 0.3 on the next.
  m.groups.resize(kBones);
  for (int b = 0; b < kBones; ++b) m.groups[b].bone = b;
  for (int i = 0; i < kVertices; ++i) {
    const int b = i % kBones;
    m.groups[b].vertices.push_back(static_cast<std::uint32_t>(i));
    m.groups[b].weights.push_back(0.7f);
    m.groups[(b + 1) % kBones].vertices.push_back(static_cast<std::uint32_t>(i));
    m.groups[(b + 1) % kBones].weights.push_back(0.3f);
  }
  writers::SmdAnimation walk{"walk", 0, {}};
  for (int k = 0; k < 4; ++k) {
    writers::SmdKey key;
    key.time = k * 10;
    key.bones.resize(kBones);
    for (int b = 0; b < kBones; ++b) {
      key.bones[b].rotation = Turn(10.0f * ((k + b) % 4), b % 3);
      key.bones[b].translation = {0, 0.1f, 0};
    }
    walk.keys.push_back(key);
  }
  writers::SmdAnimation stand{"stand", 0, {walk.keys[0], walk.keys[1]}};
  m.animations = {stand, walk};
  return m;
}

void BM_SkinnedBodyStep(benchmark::State& state) {
  fixtures::ScratchDir dir;
  writers::WriteBytes("vsobj.dat", writers::BuildDat1({{"obj/body.smd", writers::BuildSmd(Body())}}));
  CExtFile archive;
  archive.AddArchive("vsobj.dat");
  g_pExtFile = &archive;

  CD3DSkinModel model;
  if (FAILED(model.Create(nullptr, "obj/body.smd", "obj/", 1, 4))) {
    state.SkipWithError("the body did not load");
    g_pExtFile = nullptr;
    return;
  }
  g_pExtFile = nullptr;
  SpringBoneParams spring{};
  spring.bone = kBones - 1;
  spring.inertia = 0.3f;
  spring.pull = 0.1f;
  spring.carry = 0.8f;
  spring.limit = 40.0f;
  model.SetSpringBone(&spring);
  model.ChangeAnimation("walk", 0, 1);  // looping, so that every step interpolates

  float x = 0.0f;
  for (auto _ : state) {
    x += 0.05f;
    const D3DXVECTOR3 place(std::fmod(x, 20.0f), 0, 0);
    model.SetPosition(&place);
    model.Advance(1);
    benchmark::DoNotOptimize(model.GetMesh(0)->vertices.data());
    benchmark::DoNotOptimize(model.GetBonePosition(3, kBones - 1));
  }
}
BENCHMARK(BM_SkinnedBodyStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
