/*
 * Builds the numbered names of the effect files and the shapes their meshes come from. Each shape
 * is a lambda that captures its sizes by value and, for a pair (s, t), writes a point and a unit
 * normal as three floats each. Where s or t feeds an angle as 2π·s, going from 0 to 1 makes one
 * full turn.
 */
#include "demo/earlier/set_surfaces.h"

#include <cmath>
#include <cstdio>

namespace demo::earlier {

// Built from EffectSkin, so the folder path and a mesh's material name always agree. For example,
// n = 7 gives "obj/tex_eff007.bmt".
std::string EffectTexture(int n) { return "obj/" + EffectSkin(n); }

std::string EffectMesh(int n) {
  char name[32];
  // %03d pads to three digits; numbers of 1000 and up simply grow longer.
  std::snprintf(name, sizeof name, "obj/mod_eff%03d.nmd", n);
  return name;
}

std::string EffectSkin(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "tex_eff%03d.bmt", n);
  return name;
}

}  // namespace demo::earlier

namespace demo::earlier::surfaces {

namespace {

void Put(float* out, double x, double y, double z) {
  out[0] = static_cast<float>(x);
  out[1] = static_cast<float>(y);
  out[2] = static_cast<float>(z);
}

// A zero vector becomes +y instead of dividing by zero.
void Normal(float* out, double x, double y, double z) {
  const double n = std::sqrt(x * x + y * y + z * z);
  if (n == 0.0) {
    out[0] = 0.0f, out[1] = 1.0f, out[2] = 0.0f;
    return;
  }
  out[0] = static_cast<float>(x / n);
  out[1] = static_cast<float>(y / n);
  out[2] = static_cast<float>(z / n);
}

}  // namespace

Surface Ball(int lobes, double bump) {
  return [lobes, bump](double s, double t, float* point, float* normal) {
    // a runs round y and e is the latitude from -π/2 to π/2.
    const double a = 2.0 * kPi * s, e = kPi * (t - 0.5);
    // The bumps fade toward the poles with cos(e). For example, with lobes 4 and bump 0.2 the
    // equator swings between radius 0.8 and 1.2, while the poles stay at 1.
    const double r = 1.0 + bump * std::cos(lobes * a) * std::cos(e);
    const double x = std::cos(e) * std::cos(a), y = std::sin(e), z = std::cos(e) * std::sin(a);
    Put(point, r * x, r * y, r * z);
    // The normal is the plain sphere's, so bumps change the outline but shade smoothly.
    Normal(normal, x, y, z);
  };
}

Surface Tube(double height, double topRadius) {
  return [height, topRadius](double s, double t, float* point, float* normal) {
    // The radius goes straight from 1 at the bottom to topRadius at the top.
    const double a = 2.0 * kPi * s, r = 1.0 + (topRadius - 1.0) * t;
    Put(point, r * std::cos(a), height * t, r * std::sin(a));
    // The y part tilts the normal by the wall's slope: a tube that narrows upward gets a normal
    // leaning up.
    Normal(normal, std::cos(a), (1.0 - topRadius) / height, std::sin(a));
  };
}

Surface ConeZ(double baseRadius, double length) {
  return [baseRadius, length](double s, double t, float* point, float* normal) {
    const double a = 2.0 * kPi * s, r = baseRadius * (1.0 - t);
    Put(point, r * std::cos(a), r * std::sin(a), length * t);
    // The z part leans the normal toward the tip by the cone's base-to-length ratio.
    Normal(normal, std::cos(a), std::sin(a), baseRadius / length);
  };
}

Surface FlatRing(double inner, double outer) {
  return [inner, outer](double s, double t, float* point, float* normal) {
    const double a = 2.0 * kPi * s, r = inner + (outer - inner) * t;
    Put(point, r * std::cos(a), 0.0, r * std::sin(a));
    // Every normal is +y, so only the upper side faces outward.
    Normal(normal, 0.0, 1.0, 0.0);
  };
}

Surface Blade() {
  return [](double s, double t, float* point, float* normal) {
    // s along the blade from the hilt (z 0) to the point (z -2); t round its
    // lens-shaped cross-section.
    const double a = 2.0 * kPi * t;
    // The width stays at 0.3 for the first 80% of the length, then tapers straight to 0 at the
    // tip. For example, s = 0.9 gives 0.15.
    const double width = 0.3 * (s < 0.8 ? 1.0 : (1.0 - s) / 0.2);
    const double x = width * std::cos(a), y = 0.04 * std::sin(a);
    Put(point, x, y, -2.0 * s);
    // This is the ellipse normal (thickness·cos a, width·sin a). The added 1e-3 keeps it from
    // vanishing at the tip, where the width is 0.
    Normal(normal, std::cos(a) * 0.04, std::sin(a) * width + 1e-3, 0.0);
  };
}

Surface Twister(double turns) {
  return [turns](double s, double t, float* point, float* normal) {
    // s turns the band `turns` times, while t spans half a circle at each height.
    const double a = 2.0 * kPi * turns * s + kPi * t;
    // The radius widens from 0.4 at the bottom to 1.0 at the top, 2 above it.
    const double r = 0.4 + 0.6 * s;
    Put(point, r * std::cos(a), 2.0 * s, r * std::sin(a));
    Normal(normal, std::cos(a), 0.0, std::sin(a));
  };
}

Surface Diamond() {
  return [](double s, double t, float* point, float* normal) {
    const double a = 2.0 * kPi * s;
    // The radius rises from 0 to 1 at mid-height, then falls back to 0 at the top.
    const double r = t < 0.5 ? 2.0 * t : 2.0 * (1.0 - t);
    const double y = 2.0 * t;
    Put(point, r * std::cos(a), y, r * std::sin(a));
    // The lower half's normals tilt down and the upper half's tilt up.
    Normal(normal, std::cos(a), t < 0.5 ? -0.5 : 0.5, std::sin(a));
  };
}

}  // namespace demo::earlier::surfaces
