// The texture tools on a large picture: bmtmake turning a 2048 x 2048 TGA of
// 60,000 distinct colours (scattered, so that the previous pixel's colour
// rarely helps) into a BMT, and bmtconv turning that BMT back into a TGA.
// Each is the whole file work of one dropped file: read, convert, write.
// Target: under 1 second each on one core (benchmarks/bmt_tools.sh pins it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/writers/byte_io.h"
#include "demo/writers/tga_writer.h"
#include "platform/core/files.h"
#include "platform/gl/gl_window.h"
#include "tools/bmt/bmtconv.h"
#include "tools/bmt/bmtmake.h"
#include "tools/bmt/tool_shell.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSide = 2048;
constexpr std::uint32_t kColours = 60000;

// A scratch folder with the picture, and the tools' device on a hidden window.
struct Workbench {
  fs::path dir;
  std::string picture, bmt;
  HWND window = nullptr;
  bool ready = false;

  Workbench() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("VQ_NO_MESSAGEBOX", "1", 0);
    char pattern[] = "/tmp/vq_bmt_bench_XXXXXX";
    if (!::mkdtemp(pattern)) return;
    dir = pattern;
    picture = (dir / "big.tga").string();
    bmt = (dir / "big.bmt").string();
    // Every colour at least once, then colours from a scrambled sequence.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      std::uint32_t n = i < kColours ? static_cast<std::uint32_t>(i) : (seed >> 8) % kColours;
      pixels[i] = 0xFF000000u | ((n * 2654435761u) & 0xFFFFFFu);  // distinct for distinct n
    }
    writers::WriteBytes(picture, writers::BuildTga(kSide, kSide, pixels));
    window = platform::CreateGraphicsWindow(64, 64, "bench");
    ready = window && SUCCEEDED(InitD3D(window));
  }
  ~Workbench() {
    CleanupD3D();
    if (window) platform::DestroyGraphicsWindow(window);
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

Workbench& Bench() {
  static Workbench bench;
  return bench;
}

void BM_BmtmakeLargePicture(benchmark::State& state) {
  Workbench& b = Bench();
  if (!b.ready) {
    state.SkipWithError("no device");
    return;
  }
  for (auto _ : state)
    if (!bmtmake::WriteBmt(b.picture, b.dir.string())) state.SkipWithError("bmtmake failed");
  state.counters["target_s"] = 1.0;
  state.counters["bmt_mb"] = fs::file_size(b.bmt) / 1e6;
}
BENCHMARK(BM_BmtmakeLargePicture)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BmtconvLargePicture(benchmark::State& state) {
  Workbench& b = Bench();
  if (!b.ready || (!fs::exists(b.bmt) && !bmtmake::WriteBmt(b.picture, b.dir.string()))) {
    state.SkipWithError("no BMT to convert");
    return;
  }
  const fs::path out = b.dir / "back";
  fs::create_directories(out);
  for (auto _ : state) {
    std::vector<BYTE> file;
    if (!platform::ReadWholeFile(b.bmt, file) || !bmtconv::ConvertBmtToTga(b.bmt, out.string(), file))
      state.SkipWithError("bmtconv failed");
  }
  state.counters["target_s"] = 1.0;
  state.counters["tga_mb"] = fs::file_size(out / "big.tga") / 1e6;
}
BENCHMARK(BM_BmtconvLargePicture)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
