#pragma once
// The earlier edition's demo data: which archive holds what. The game opens
// "vsobj2.dat", "vsdat.dat", "vsobj.dat" and "vswav.dat" and stops when one
// is missing; each concern of this folder adds its files through
// VQ_DEMO_CONTRIBUTOR (demo/demo_set.h), one source file per concern.
#include <cstdint>
#include <numbers>
#include <vector>

#include "demo/demo_set.h"

namespace demo::earlier {

constexpr const char* kObj2 = "vsobj2.dat";  // the sheets of the game's screens
constexpr const char* kDat = "vsdat.dat";    // tables: random.dat, system.dat
constexpr const char* kObj = "vsobj.dat";    // textures and meshes of fighters, stages, effects
constexpr const char* kWav = "vswav.dat";    // sound effects and voices

// The shapes and surfaces of the pictures and meshes go round in radians.
inline constexpr double kPi = std::numbers::pi;

// A 512 x 256 (or any) picture, ARGB, and its BMT file.
struct Sheet {
  Sheet(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  void Fill(int x, int y, int w, int h, std::uint32_t argb);
  // A digit or letter of a 3 x 5 block font, each block `cell` texels.
  void Glyph(int x, int y, char c, int cell, std::uint32_t argb);
  void Text(int x, int y, const char* text, int cell, std::uint32_t argb);
  std::vector<std::uint8_t> Bmt() const;

  int width;
  int height;
  std::vector<std::uint32_t> pixels;
};

// A tone of `ms` milliseconds at `hz` as a 22,050 Hz mono wave file.
std::vector<std::uint8_t> ToneWave(double hz, int ms);

}  // namespace demo::earlier
