/*
 * Paints procedural light pictures and builds the effect meshes that effect files store. Each
 * Light maps a point (u, v), both -1..1 across a cell, to a strength. PaintLight samples that
 * strength at pixel centres, clamps it to 0..1 and blends the colour by it, and LightTexture does
 * this over a whole square sheet. Jitter gives seeded, repeatable irregularities, so clouds, rays
 * and rocks come out alike on every build. MeshBuilder collects vertices and triangles: Grid
 * stitches cells from a surface callback over (s, t) in 0..1, which most mesh functions supply,
 * CrystalMesh places its vertices itself, and Build writes one material covering every triangle.
 */
#include "demo/effects_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace demo::shapes {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

// A small deterministic sequence for the shapes' irregularities.
class Jitter {
 public:
  // The seed is scrambled by a multiply before the first step, so neighbouring seeds start far
  // apart; seed 0 still gives state 1.
  explicit Jitter(unsigned seed) : state_(seed * 2654435761u + 1u) {}
  double Next() {  // 0..1
    state_ = state_ * 1664525u + 1013904223u;
    // With a 32-bit unsigned, state_ >> 8 is below 2^24, so each value lies in [0, 1) and never
    // reaches 1.
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24);
  }

 private:
  unsigned state_;
};

void Cross(const float* a, const float* b, float* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

// ---- pictures ------------------------------------------------------------------

void PaintLight(Canvas& canvas, int left, int top, int width, int height, const Light& light,
                std::uint32_t colour) {
  for (int y = top; y < top + height; ++y) {
    // Pixel centres map into -1..1: for height 64 the top row gives v = -63/64 and the bottom row
    // +63/64.
    const double v = (y + 0.5 - top) / height * 2.0 - 1.0;
    for (int x = left; x < left + width; ++x) {
      const double u = (x + 0.5 - left) / width * 2.0 - 1.0;
      // Strength is clamped to 0..1 before blending, so a light may return values outside that
      // range.
      canvas.Blend(x, y, colour, Clamp01(light(u, v)));
    }
  }
}

Light Glow(double sharpness) {
  // floor is the raw falloff at the rim; subtracting it and rescaling makes the glow 1 at the
  // centre and 0 at r = 1. With sharpness 4, floor ≈ 0.018, and at r² = 0.25 the result is (0.368
  // - 0.018) / 0.982 ≈ 0.356. Sharpness must be above 0, or the divisor is 0.
  const double floor = std::exp(-sharpness);
  return [=](double u, double v) {
    const double r2 = u * u + v * v;
    if (r2 >= 1.0) return 0.0;
    return (std::exp(-sharpness * r2) - floor) / (1.0 - floor);
  };
}

Light Ring(double radius, double width) {
  return [=](double u, double v) {
    const double r = std::hypot(u, v);
    if (r >= 1.0) return 0.0;
    // A Gaussian band around radius, fading linearly to 0 between r = 0.9 and the rim. For
    // Ring(0.8, 0.1): r = 0.8 gives 1, r = 0.9 gives e^-1 ≈ 0.37, and r = 0.95 gives e^-2.25 × 0.5
    // ≈ 0.05.
    const double d = (r - radius) / width;
    return std::exp(-d * d) * Clamp01((1.0 - r) * 10.0);
  };
}

Light Star(int points, double core) {
  return [=](double u, double v) {
    const double r = std::hypot(u, v);
    if (r >= 1.0) return 0.0;
    const double angle = std::atan2(v, u);
    // |cos(points × angle / 2)| peaks where angle is a multiple of 2π / points, which gives that
    // many spikes. The 24th power narrows them and (1 - r)^1.5 tapers them at the rim. The core
    // reaches e^-1 at r = core, and the brighter of the two wins.
    const double spike = std::pow(std::fabs(std::cos(points * angle / 2.0)), 24.0) * std::pow(1.0 - r, 1.5);
    return std::max(std::exp(-(r * r) / (core * core)), spike);
  };
}

Light Rays(int count, unsigned seed) {
  std::vector<double> angles;
  Jitter jitter(seed);
  // Ray directions are drawn once from the seed, so every pixel sees the same captured list.
  for (int i = 0; i < count; ++i) angles.push_back(jitter.Next() * 2.0 * kPi);
  return [=](double u, double v) {
    const double r = std::hypot(u, v);
    if (r >= 1.0) return 0.0;
    const double angle = std::atan2(v, u);
    double best = std::exp(-(r * r) / 0.02);
    for (double a : angles) {
      // Only directions on a ray's own side count, so each ray runs one way out from the centre
      // instead of through it.
      if (std::cos(angle - a) <= 0.0) continue;
      // off is the perpendicular distance from the ray's line in units of 0.04, and (1 - r) fades
      // the ray toward the rim.
      const double off = r * std::sin(angle - a) / 0.04;
      best = std::max(best, std::exp(-off * off) * (1.0 - r));
    }
    return best;
  };
}

Light Streak(double thickness) {
  return [=](double u, double v) {
    // The half-thickness shrinks to 30% at |u| = 1, so with thickness 0.3 it narrows from 0.3 in
    // the middle to 0.09 at the ends, while (1 - u²) fades the streak out along its length.
    const double across = v / (thickness * (1.0 - 0.7 * std::fabs(u)));
    return std::exp(-across * across) * (1.0 - u * u);
  };
}

Light Beam(double thickness) {
  return [=](double u, double v) {
    const double across = u / thickness;
    // A vertical bar of half-width thickness, dimming linearly from full at the top row (v = -1)
    // to 0.3 at the bottom (v = 1).
    return std::exp(-across * across) * (1.0 - 0.35 * (v + 1.0));
  };
}

Light CornerRay(double thickness) {
  return [=](double u, double v) {
    // off is the distance from the u = v diagonal. along runs from 0 at the top-left corner to 1
    // at the bottom-right, so the ray is brightest at the top-left and gone at the opposite
    // corner.
    const double off = (u - v) / std::sqrt(2.0) / thickness;
    const double along = (u + v + 2.0) / 4.0;
    return std::exp(-off * off) * (1.0 - along);
  };
}

Light Cloud(unsigned seed) {
  struct Blob {
    double x, y, r;
  };
  std::vector<Blob> blobs;
  Jitter jitter(seed);
  for (int i = 0; i < 9; ++i) {
    // Nine blobs centred within 0.45 of the middle, with radii 0.25 to 0.45, all fixed by the
    // seed.
    const double a = jitter.Next() * 2.0 * kPi, d = jitter.Next() * 0.45;
    blobs.push_back({d * std::cos(a), d * std::sin(a), 0.25 + 0.2 * jitter.Next()});
  }
  return [=](double u, double v) {
    const double r = std::hypot(u, v);
    if (r >= 1.0) return 0.0;
    double sum = 0.0;
    for (const Blob& b : blobs) {
      const double dx = (u - b.x) / b.r, dy = (v - b.y) / b.r;
      sum += std::exp(-(dx * dx + dy * dy));
    }
    // 1 - exp(-sum) saturates where blobs overlap and 0.8 caps the peak. The edge fade is full up
    // to r = 2/3 and falls to 0 at the rim.
    return 0.8 * (1.0 - std::exp(-sum)) * Clamp01((1.0 - r) * 3.0);
  };
}

Light Flame(unsigned seed) {
  const double phase = seed * 1.7;
  return [=](double u, double v) {
    const double h = (1.0 - v) / 2.0;  // 0 at the bottom, 1 at the top
    // Width narrows from about 0.6 at the bottom to the 0.02 floor at the top, wobbling ±20% with
    // a seed-set phase. Sway bends the flame more the higher it goes, and the last factor fades
    // the outer third at top and bottom.
    const double width = 0.6 * std::pow(1.0 - h, 0.8) * (1.0 + 0.2 * std::sin(phase + h * 9.0)) + 0.02;
    const double sway = 0.15 * h * std::sin(phase * 2.0 + h * 5.0);
    const double across = (u - sway) / width;
    return std::exp(-across * across) * Clamp01((1.0 - std::fabs(v)) * 3.0);
  };
}

Light Stripes(int bands) {
  return [=](double u, double v) {
    // (u + 1) × bands × π spans bands whole periods, so u = -1 and u = 1 match and the picture
    // tiles sideways; Stripes(5) shows five stripes. Brightness stays within 0.25..1 before (1 -
    // v²) fades it to 0 at the top and bottom.
    const double wave = 0.5 + 0.5 * std::sin((u + 1.0) * bands * kPi);
    return (0.25 + 0.75 * wave * wave) * (1.0 - v * v);
  };
}

std::vector<std::uint8_t> LightTexture(int size, const Light& light, std::uint32_t colour) {
  Canvas canvas(size, size);
  PaintLight(canvas, 0, 0, size, size, light, colour);
  return ToBmt(canvas);
}

// ---- meshes --------------------------------------------------------------------------

std::uint16_t MeshBuilder::Vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
  writers::NmdVertex vertex;
  vertex.position = {x, y, z};
  vertex.normal = {nx, ny, nz};
  vertex.u = u;
  vertex.v = v;
  vertices_.push_back(vertex);
  // Indices are 16-bit, so one builder must stay under 65536 vertices.
  return static_cast<std::uint16_t>(vertices_.size() - 1);
}

void MeshBuilder::Grid(int columns, int rows, bool twoSided,
                       const std::function<void(double s, double t, float* point, float* normal)>& at,
                       double uRepeat, double vRepeat, bool uAlongT) {
  // This grid's vertices start at first, so several grids can share one builder.
  const std::size_t first = vertices_.size();
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) {
      // s and t reach exactly 1, so closed shapes repeat their s = 0 points at s = 1 with their
      // own texture coordinates, letting u wrap across the seam. columns and rows must be above 0.
      // A 16 × 8 grid gives 153 vertices and 256 triangles.
      const double s = static_cast<double>(i) / columns, t = static_cast<double>(j) / rows;
      float p[3], n[3];
      at(s, t, p, n);
      // uAlongT swaps which parameter drives u, so u can follow a surface's length instead of its
      // circumference.
      const double u = (uAlongT ? t : s) * uRepeat, v = (uAlongT ? s : t) * vRepeat;
      Vertex(p[0], p[1], p[2], n[0], n[1], n[2], static_cast<float>(u), static_cast<float>(v));
    }
  }
  auto index = [&](int i, int j) { return static_cast<std::uint16_t>(first + j * (columns + 1) + i); };
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const std::uint16_t a = index(i, j), b = index(i + 1, j), c = index(i, j + 1), d = index(i + 1, j + 1);
      // Each cell splits into (a, b, c) and (b, d, c): a and b lie on row j, c and d on row j + 1.
      for (const std::array<std::uint16_t, 3>& tri : {std::array<std::uint16_t, 3>{a, b, c}, {b, d, c}}) {
        if (twoSided) {
          TwoSided(tri[0], tri[1], tri[2]);
          continue;
        }
        // Face the way the vertex normals point.
        const auto& p0 = vertices_[tri[0]].position;
        const auto& p1 = vertices_[tri[1]].position;
        const auto& p2 = vertices_[tri[2]].position;
        const float e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const float e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        float face[3];
        Cross(e1, e2, face);
        const auto& n = vertices_[tri[0]].normal;
        // The face normal (p1 - p0) × (p2 - p0) is checked against the first vertex's normal, and
        // the winding is flipped when they disagree. A degenerate triangle, as at a sphere's pole,
        // gives a zero face and keeps its order.
        if (face[0] * n[0] + face[1] * n[1] + face[2] * n[2] >= 0.0f)
          Triangle(tri[0], tri[1], tri[2]);
        else
          Triangle(tri[0], tri[2], tri[1]);
      }
    }
  }
}

std::vector<std::uint8_t> MeshBuilder::Build(const std::array<float, 4>& diffuse) const {
  writers::NmdMesh mesh;
  mesh.name = "effect";
  writers::NmdMaterial material;
  material.diffuse = diffuse;
  material.texture = texture_;
  // One material spans every triangle, so its count is all indices over three.
  material.triangleCount = static_cast<std::int32_t>(indices_.size() / 3);
  mesh.materials = {material};
  mesh.vertices = vertices_;
  mesh.indices = indices_;
  return writers::BuildNmd(mesh);
}

std::vector<std::uint8_t> ConeMesh(const std::string& texture, double r0, double y0, double r1, double y1,
                                   int segments, double uRepeat) {
  MeshBuilder b(texture);
  b.Grid(segments, 1, true,
         [&](double s, double t, float* p, float* n) {
           // A frustum around y, with radius r0 at y0 blending to r1 at y1; normals point straight
           // out horizontally whatever the slope. With r1 = 0 it closes to a point.
           const double a = s * 2.0 * kPi, r = r0 + (r1 - r0) * t;
           p[0] = static_cast<float>(r * std::cos(a));
           p[1] = static_cast<float>(y0 + (y1 - y0) * t);
           p[2] = static_cast<float>(r * std::sin(a));
           n[0] = static_cast<float>(std::cos(a));
           n[1] = 0.0f;
           n[2] = static_cast<float>(std::sin(a));
         },
         uRepeat, 1.0);
  return b.Build();
}

std::vector<std::uint8_t> BeamMesh(const std::string& texture, double r0, double z0, double r1, double z1,
                                   int segments) {
  MeshBuilder b(texture);
  b.Grid(segments, 1, true,
         [&](double s, double t, float* p, float* n) {
           // The same frustum laid along z. uAlongT puts u along the length, so scrolling u moves
           // the texture along the beam while v goes around it.
           const double a = s * 2.0 * kPi, r = r0 + (r1 - r0) * t;
           p[0] = static_cast<float>(r * std::cos(a));
           p[1] = static_cast<float>(r * std::sin(a));
           p[2] = static_cast<float>(z0 + (z1 - z0) * t);
           n[0] = static_cast<float>(std::cos(a));
           n[1] = static_cast<float>(std::sin(a));
           n[2] = 0.0f;
         },
         1.0, 1.0, true);
  return b.Build();
}

std::vector<std::uint8_t> FlareMesh(const std::string& texture, double r0, double r1, double length, int segments) {
  MeshBuilder b(texture);
  b.Grid(segments, 2, true,
         [&](double s, double t, float* p, float* n) {
           // Radius grows with t², so the flare widens most toward its far end, and two rows let
           // it bend. With r0 = 0.3 and r1 = 1.2, the middle ring has radius 0.3 + 0.9 × 0.25 =
           // 0.525.
           const double a = s * 2.0 * kPi, r = r0 + (r1 - r0) * t * t;
           p[0] = static_cast<float>(r * std::cos(a));
           p[1] = static_cast<float>(r * std::sin(a));
           p[2] = static_cast<float>(length * t);
           n[0] = static_cast<float>(std::cos(a));
           n[1] = static_cast<float>(std::sin(a));
           n[2] = 0.0f;
         },
         2.0, 1.0);
  return b.Build();
}

std::vector<std::uint8_t> DomeMesh(const std::string& texture, int segments) {
  MeshBuilder b(texture);
  // A unit hemisphere with its pole at (0, 0, 1) and its rim in z = 0, each point equal to its
  // normal. segments / 2 rows means segments must be at least 2.
  b.Grid(segments, segments / 2, true, [&](double s, double t, float* p, float* n) {
    const double a = s * 2.0 * kPi, polar = t * kPi / 2.0;  // from the top of the dome to its rim
    n[0] = static_cast<float>(std::sin(polar) * std::cos(a));
    n[1] = static_cast<float>(std::sin(polar) * std::sin(a));
    n[2] = static_cast<float>(std::cos(polar));
    for (int i = 0; i < 3; ++i) p[i] = n[i];
  });
  return b.Build();
}

std::vector<std::uint8_t> SphereMesh(const std::string& texture, int segments) {
  MeshBuilder b(texture);
  b.Grid(segments, segments / 2, true, [&](double s, double t, float* p, float* n) {
    // A unit sphere about y from pole (0, 1, 0) to (0, -1, 0); the first and last rows collapse
    // onto the poles.
    const double a = s * 2.0 * kPi, polar = t * kPi;
    n[0] = static_cast<float>(std::sin(polar) * std::cos(a));
    n[1] = static_cast<float>(std::cos(polar));
    n[2] = static_cast<float>(std::sin(polar) * std::sin(a));
    for (int i = 0; i < 3; ++i) p[i] = n[i];
  });
  return b.Build();
}

std::vector<std::uint8_t> RingMesh(const std::string& texture, double r0, double r1, double twist, int segments) {
  MeshBuilder b(texture);
  b.Grid(segments, 2, true, [&](double s, double t, float* p, float* n) {
    // twist turns the outer edge by that fraction of a circle: with twist 0.5, a spoke starting at
    // angle 0 on the inner edge ends half a turn round on the outer edge. The ring lies flat in z
    // = 0 and faces -z.
    const double a = (s + twist * t) * 2.0 * kPi, r = r0 + (r1 - r0) * t;
    p[0] = static_cast<float>(r * std::cos(a));
    p[1] = static_cast<float>(r * std::sin(a));
    p[2] = 0.0f;
    n[0] = n[1] = 0.0f;
    n[2] = -1.0f;
  });
  return b.Build();
}

std::vector<std::uint8_t> GroundRingMesh(const std::string& texture, double r0, double r1, int segments) {
  MeshBuilder b(texture);
  b.Grid(segments, 1, true, [&](double s, double t, float* p, float* n) {
    // A flat annulus on y = 0 with upward normals; r0 = 0 makes it a disc.
    const double a = s * 2.0 * kPi, r = r0 + (r1 - r0) * t;
    p[0] = static_cast<float>(r * std::cos(a));
    p[1] = 0.0f;
    p[2] = static_cast<float>(r * std::sin(a));
    n[0] = n[2] = 0.0f;
    n[1] = 1.0f;
  });
  return b.Build();
}

std::vector<std::uint8_t> RockMesh(const std::string& texture, unsigned seed) {
  // Lumps: a few bumps on a sphere, the same at the seam (u wraps).
  std::vector<std::array<double, 4>> bumps;
  Jitter jitter(seed);
  for (int i = 0; i < 6; ++i) {
    // An angle and a z uniform in -1..1 spread bump directions evenly over the sphere, with z
    // becoming the y component; each bump rises 0.15 to 0.35.
    const double a = jitter.Next() * 2.0 * kPi, z = jitter.Next() * 2.0 - 1.0, h = 0.15 + 0.2 * jitter.Next();
    const double ring = std::sqrt(1.0 - z * z);
    bumps.push_back({ring * std::cos(a), z, ring * std::sin(a), h});
  }
  auto radius = [&](double x, double y, double z) {
    double r = 1.0;
    for (const auto& b : bumps) {
      const double d = x * b[0] + y * b[1] + z * b[2];
      // A bump lifts only directions within about 53 degrees of its own (dot above 0.6), rising
      // linearly to h at its centre; overlapping bumps add.
      if (d > 0.6) r += b[3] * (d - 0.6) / 0.4;
    }
    return r;
  };
  MeshBuilder b(texture);
  // Radius depends only on direction, so s = 0 and s = 1 meet. Normals stay the unbumped sphere's,
  // and the one-sided grid winds each triangle to face them.
  b.Grid(16, 8, false, [&](double s, double t, float* p, float* n) {
    const double a = s * 2.0 * kPi, polar = t * kPi;
    const double x = std::sin(polar) * std::cos(a), y = std::cos(polar), z = std::sin(polar) * std::sin(a);
    const double r = radius(x, y, z);
    p[0] = static_cast<float>(x * r);
    p[1] = static_cast<float>(y * r);
    p[2] = static_cast<float>(z * r);
    n[0] = static_cast<float>(x);
    n[1] = static_cast<float>(y);
    n[2] = static_cast<float>(z);
  });
  return b.Build({0.9f, 0.85f, 0.8f, 1.0f});
}

std::vector<std::uint8_t> CrystalMesh(const std::string& texture, double radius, double height, int sides) {
  MeshBuilder b(texture);
  const double tip = height * 0.25;
  // Each side: a quad of the prism and two facets of the points, flat shaded.
  for (int i = 0; i < sides; ++i) {
    // Ten vertices and four triangles per side, none shared with neighbouring sides; 6 sides give
    // 60 vertices and 24 triangles.
    const double a0 = i * 2.0 * kPi / sides, a1 = (i + 1) * 2.0 * kPi / sides, mid = (a0 + a1) / 2.0;
    const float x0 = static_cast<float>(radius * std::cos(a0)), z0 = static_cast<float>(radius * std::sin(a0));
    const float x1 = static_cast<float>(radius * std::cos(a1)), z1 = static_cast<float>(radius * std::sin(a1));
    const float nx = static_cast<float>(std::cos(mid)), nz = static_cast<float>(std::sin(mid));
    // The prism runs from lo = tip to hi = height - tip, and the points reach 0 and height: height
    // 4 gives tip 1 and a prism spanning 1..3.
    const float lo = static_cast<float>(tip), hi = static_cast<float>(height - tip);
    const float u0 = static_cast<float>(i) / sides, u1 = static_cast<float>(i + 1) / sides;
    const std::uint16_t a = b.Vertex(x0, lo, z0, nx, 0, nz, u0, 0.75f);
    const std::uint16_t c = b.Vertex(x1, lo, z1, nx, 0, nz, u1, 0.75f);
    const std::uint16_t d = b.Vertex(x1, hi, z1, nx, 0, nz, u1, 0.25f);
    const std::uint16_t e = b.Vertex(x0, hi, z0, nx, 0, nz, u0, 0.25f);
    // Outward: (e - a) x (c - a) points along the side's normal.
    b.Triangle(a, e, c);
    b.Triangle(c, e, d);
    // The top and bottom points, facets leaning out.
    const float slope = static_cast<float>(radius / tip);
    const float len = std::sqrt(1.0f + slope * slope);
    const std::uint16_t t0 = b.Vertex(x0, hi, z0, nx / len, slope / len, nz / len, u0, 0.25f);
    const std::uint16_t t1 = b.Vertex(x1, hi, z1, nx / len, slope / len, nz / len, u1, 0.25f);
    const std::uint16_t top = b.Vertex(0, static_cast<float>(height), 0, nx / len, slope / len, nz / len, u0, 0.0f);
    b.Triangle(t0, top, t1);
    const std::uint16_t b0 = b.Vertex(x0, lo, z0, nx / len, -slope / len, nz / len, u0, 0.75f);
    const std::uint16_t b1 = b.Vertex(x1, lo, z1, nx / len, -slope / len, nz / len, u1, 0.75f);
    const std::uint16_t bottom = b.Vertex(0, 0, 0, nx / len, -slope / len, nz / len, u0, 1.0f);
    // The bottom facet reverses the top's order, so (second - first) × (third - first) points
    // outward and down, as the top's points outward and up.
    b.Triangle(b0, b1, bottom);
  }
  return b.Build({0.8f, 0.9f, 1.0f, 1.0f});
}

}  // namespace demo::shapes
