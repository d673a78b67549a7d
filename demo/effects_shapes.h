#pragma once
// Plain shapes for the effects' demo data: light pictures painted as white
// (or tinted) colour with an alpha that follows a shape, and NMD meshes
// (cones, cylinders, domes, spheres, rings, rocks) with texture coordinates
// and normals. The effect contributors (effects_*.cpp) build their textures
// and meshes from these.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "demo/canvas.h"
#include "demo/writers/mesh_writers.h"

namespace demo::shapes {

// ---- pictures ----

// The strength 0..1 of a light at (u, v) of a region, both -1..1 from its
// centre (v down).
using Light = std::function<double(double u, double v)>;

// Paints the light over a region of the canvas in the colour, its strength
// as the alpha (over what is there).
void PaintLight(Canvas& canvas, int left, int top, int width, int height, const Light& light,
                std::uint32_t colour = 0xFFFFFFFF);

// A soft round glow: exp(-sharpness r^2), fading to 0 at the edge.
Light Glow(double sharpness);
// A ring of radius `radius` (0..1) and soft width.
Light Ring(double radius, double width);
// A star of `points` spikes over a small core.
Light Star(int points, double core);
// Thin rays from the centre at pseudo-random angles.
Light Rays(int count, unsigned seed);
// A horizontal streak, thickest and brightest at its middle.
Light Streak(double thickness);
// A vertical beam down the region, fading toward its bottom.
Light Beam(double thickness);
// A ray from the top-left corner to the bottom-right corner.
Light CornerRay(double thickness);
// A cloudy puff.
Light Cloud(unsigned seed);
// A flame rising from the bottom of the region.
Light Flame(unsigned seed);
// Stripes along u (bands across the width), soft at the top and bottom.
Light Stripes(int bands);

// A texture of one light.
std::vector<std::uint8_t> LightTexture(int size, const Light& light, std::uint32_t colour = 0xFFFFFFFF);

// ---- meshes ----

// A mesh under construction: vertices, triangles and one textured material.
class MeshBuilder {
 public:
  explicit MeshBuilder(std::string texture) : texture_(std::move(texture)) {}

  std::uint16_t Vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v);
  // The triangle (a, b, c) faces where (b - a) x (c - a) points.
  void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) { indices_.insert(indices_.end(), {a, b, c}); }
  // Both faces of the triangle, for open shells seen from both sides.
  void TwoSided(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    Triangle(a, b, c);
    Triangle(a, c, b);
  }
  // A grid of (columns + 1) x (rows + 1) vertices from the point function
  // (s, t in 0..1), each cell two triangles; normals from the point function
  // as well (its second result).
  void Grid(int columns, int rows, bool twoSided,
            const std::function<void(double s, double t, float* point, float* normal)>& at, double uRepeat = 1.0,
            double vRepeat = 1.0, bool uAlongT = false);

  std::vector<std::uint8_t> Build(const std::array<float, 4>& diffuse = {1, 1, 1, 1}) const;

 private:
  std::string texture_;
  std::vector<writers::NmdVertex> vertices_;
  std::vector<std::uint16_t> indices_;
};

// An open cone (or cylinder) along +y from radius r0 at y0 to r1 at y1,
// u around, v along.
std::vector<std::uint8_t> ConeMesh(const std::string& texture, double r0, double y0, double r1, double y1,
                                   int segments, double uRepeat = 1.0);
// The same along +z, u along its length (for beams whose texture runs
// along them).
std::vector<std::uint8_t> BeamMesh(const std::string& texture, double r0, double z0, double r1, double z1,
                                   int segments);
// A cone flaring along +z (a shock wave), u around.
std::vector<std::uint8_t> FlareMesh(const std::string& texture, double r0, double r1, double length, int segments);
// A half sphere bulging along +z, seen from both sides.
std::vector<std::uint8_t> DomeMesh(const std::string& texture, int segments);
// A sphere of radius 1 seen from both sides.
std::vector<std::uint8_t> SphereMesh(const std::string& texture, int segments);
// A flat ring in the xy plane (facing z) from radius r0 to r1, u around,
// twisted by `twist` turns from the inside to the outside.
std::vector<std::uint8_t> RingMesh(const std::string& texture, double r0, double r1, double twist, int segments);
// A flat ring lying in the xz plane.
std::vector<std::uint8_t> GroundRingMesh(const std::string& texture, double r0, double r1, int segments);
// A closed lumpy rock of radius about 1, lit (outward normals).
std::vector<std::uint8_t> RockMesh(const std::string& texture, unsigned seed);
// A closed crystal spike along +y, lit (flat normals).
std::vector<std::uint8_t> CrystalMesh(const std::string& texture, double radius, double height, int sides);

}  // namespace demo::shapes
