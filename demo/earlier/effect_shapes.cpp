/*
 * Turns shape functions into quantised alpha in Sheet pixels, and parameter surfaces into
 * two-sided NMD meshes. Each Light factory returns a closure over its parameters. PaintLight,
 * LightPicture and ShadeLightPicture evaluate that closure per texel through LevelAlpha. The
 * pictures start from fully transparent sheets, so only lit texels show. SurfaceMesh samples a
 * Surface on a (columns+1) x (rows+1) grid of vertices, indexes each cell from both sides, and
 * hands one material to BuildNmd.
 */
#include "demo/earlier/effect_shapes.h"

#include <algorithm>
#include <cmath>

#include "demo/writers/mesh_writers.h"

namespace demo::earlier {

namespace {

double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

// The light's strength at a texel of a cell as an alpha of 32 levels.
std::uint32_t LevelAlpha(const Light& light, int x, int y, int width, int height) {
  // Texel centres map into -1..1, so u never reaches ±1 exactly: for width 64, x 0 gives about
  // -0.984 and x 63 about 0.984.
  const double u = (x + 0.5) / width * 2.0 - 1.0;
  const double v = (y + 0.5) / height * 2.0 - 1.0;
  const int level = static_cast<int>(std::lround(Clamp01(light(u, v)) * 31.0));
  // Level 31 gives 255 and level 1 gives 8 (integer division); strengths outside 0..1 were clamped
  // first.
  return static_cast<std::uint32_t>(level * 255 / 31);
}

}  // namespace

void PaintLight(Sheet& sheet, int left, int top, int width, int height, const Light& light, std::uint32_t rgb) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t alpha = LevelAlpha(light, x, y, width, height);
      if (alpha == 0) continue;
      const int px = left + x, py = top + y;
      // Texels outside the sheet are skipped, so a cell may overhang its edge.
      if (px < 0 || py < 0 || px >= sheet.width || py >= sheet.height) continue;
      std::uint32_t& p = sheet.pixels[static_cast<std::size_t>(py) * sheet.width + px];
      // A texel changes only when the new alpha is higher, and then takes the new colour whole:
      // alpha 100 painted over alpha 200 leaves the pixel as it was.
      if ((p >> 24) < alpha) p = alpha << 24 | (rgb & 0xFFFFFF);
    }
}

Light Glow(double sharpness) {
  return [sharpness](double u, double v) {
    const double r2 = u * u + v * v;
    // The (1 - r2) factor brings the glow to zero at radius 1; with sharpness 2 at r2 = 0.25 it
    // gives exp(-0.5) * 0.75 ≈ 0.455.
    return r2 >= 1.0 ? 0.0 : std::exp(-sharpness * r2) * (1.0 - r2);
  };
}

Light Ring(double radius, double width) {
  return [radius, width](double u, double v) {
    const double d = (std::sqrt(u * u + v * v) - radius) / width;
    return std::exp(-d * d);
  };
}

Light Star(int points, double core) {
  return [points, core](double u, double v) {
    const double r = std::sqrt(u * u + v * v);
    if (r >= 1.0) return 0.0;
    // |cos(points * angle / 2)| peaks `points` times round the circle; the 12th power narrows the
    // peaks into spikes.
    const double spike = std::pow(std::fabs(std::cos(points * std::atan2(v, u) / 2.0)), 12.0);
    return std::max(std::exp(-r * r / (core * core)), spike * (1.0 - r));
  };
}

Light Streak(double thickness) {
  return [thickness](double u, double v) {
    const double along = 1.0 - u * u;
    // The 1e-6 keeps the division finite at u = ±1, where `along` is 0 and so is the result.
    const double across = v / (thickness * along + 1e-6);
    return along * std::exp(-across * across);
  };
}

Light Beam(double thickness) {
  return [thickness](double u, double v) {
    const double across = u / thickness;
    // The factor falls from 1 at the top (v = -1) to 0.2 at the bottom (v = 1).
    return (1.0 - (v + 1.0) / 2.0 * 0.8) * std::exp(-across * across);
  };
}

Light CornerDrop() {
  return [](double u, double v) {
    // Along the diagonal from the centre (0, 0) to the corner (1, 1).
    const double along = (u + v) / 2.0;
    const double across = (u - v) / 2.0;
    if (along < 0.0 || along > 1.0) return 0.0;
    const double width = 0.08 + 0.12 * along;
    return std::exp(-(across * across) / (width * width));
  };
}

Light Disc(double radius) {
  return [radius](double u, double v) { return u * u + v * v <= radius * radius ? 1.0 : 0.0; };
}

Light Cross(double thickness) {
  return [thickness](double u, double v) {
    const double a = std::exp(-(u * u) / (thickness * thickness)), b = std::exp(-(v * v) / (thickness * thickness));
    return std::max(a, b) * (1.0 - std::max(std::fabs(u), std::fabs(v)));
  };
}

Bytes LightPicture(int size, const Light& light, std::uint32_t rgb) {
  Sheet sheet(size, size, 0x00000000u);
  PaintLight(sheet, 0, 0, size, size, light, rgb);
  return sheet.Bmt();
}

Bytes ShadeLightPicture(int size, const Light& light, double shade) {
  Sheet sheet(size, size, 0x00000000u);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const std::uint32_t a = LevelAlpha(light, x, y, size, size);
      // Shade is clamped to 0..1; a = 255 with shade 0.5 gives lround(127.5) = 128.
      const auto grey = static_cast<std::uint32_t>(std::lround(a * Clamp01(shade)));
      sheet.pixels[static_cast<std::size_t>(y) * size + x] = a << 24 | grey << 16 | grey << 8 | grey;
    }
  return sheet.Bmt();
}

Bytes SurfaceMesh(const std::string& texture, int columns, int rows, const Surface& surface, double uRepeat,
                  const std::array<float, 4>& diffuse) {
  writers::NmdMesh mesh;
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= columns; ++i) {
      const double s = static_cast<double>(i) / columns, t = static_cast<double>(j) / rows;
      writers::NmdVertex vertex;
      surface(s, t, vertex.position.data(), vertex.normal.data());
      // With uRepeat 2.0, u runs 0..2, so the texture wraps twice along s.
      vertex.u = static_cast<float>(s * uRepeat);
      vertex.v = static_cast<float>(t);
      mesh.vertices.push_back(vertex);
    }
  // Vertex numbers fit 16 bits only while (columns+1) * (rows+1) stays within 65536.
  auto index = [columns](int i, int j) { return static_cast<std::uint16_t>(j * (columns + 1) + i); };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      const std::uint16_t a = index(i, j), b = index(i + 1, j), c = index(i, j + 1), d = index(i + 1, j + 1);
      // Both faces: an effect mesh is seen from inside and out.
      mesh.indices.insert(mesh.indices.end(), {a, b, c, c, b, d, a, c, b, c, d, b});
    }
  writers::NmdMaterial material;
  material.texture = texture;
  material.diffuse = diffuse;
  // Each cell yields four triangles, so 16 x 2 cells give 128.
  material.triangleCount = static_cast<std::int32_t>(mesh.indices.size() / 3);
  mesh.materials = {material};
  return writers::BuildNmd(mesh);
}

}  // namespace demo::earlier
