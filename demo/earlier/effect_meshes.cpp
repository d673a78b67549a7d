// The meshes of the system effects: the shock cone along +z
// ("obj/mod_sys001.nmd"), the open cylinder of the pillars
// ("obj/mod_sys003.nmd"), the dome of the ground pulses
// ("obj/mod_sys004.nmd"), the swirl band whose texture scrolls
// ("obj/mod_sys005.nmd") and the aura spiral ("obj/mod_sys006.nmd"), each
// textured with one of the effect pictures.
#include <cmath>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/effect_shapes.h"

namespace demo::earlier {

namespace {

void Put(float* out, double x, double y, double z) {
  out[0] = static_cast<float>(x);
  out[1] = static_cast<float>(y);
  out[2] = static_cast<float>(z);
}

// A cone flaring from radius 0.2 at z 0 to 1 at z 2: s around, t along.
void Cone(double s, double t, float* point, float* normal) {
  const double a = 2.0 * kPi * s, r = 0.2 + 0.8 * t;
  Put(point, r * std::cos(a), r * std::sin(a), 2.0 * t);
  Put(normal, std::cos(a), std::sin(a), -0.4);
}

// An open cylinder of radius 1 from y 0 to 1.
void Cylinder(double s, double t, float* point, float* normal) {
  const double a = 2.0 * kPi * s;
  Put(point, std::cos(a), t, std::sin(a));
  Put(normal, std::cos(a), 0.0, std::sin(a));
}

// A half sphere of radius 1 over the ground, t from the rim to the top.
void Dome(double s, double t, float* point, float* normal) {
  const double a = 2.0 * kPi * s, e = 0.5 * kPi * t;
  Put(point, std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
  Put(normal, std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
}

// A band wound once round z as it runs from z 0 to 3, widening.
void Swirl(double s, double t, float* point, float* normal) {
  const double a = 2.0 * kPi * s, r = 0.3 + 0.7 * s;
  const double width = 0.2 + 0.3 * s;
  Put(point, (r + width * (t - 0.5)) * std::cos(a), (r + width * (t - 0.5)) * std::sin(a), 3.0 * s);
  Put(normal, 0.0, 0.0, 1.0);
}

// A spiral ribbon climbing round y twice from y 0 to 2.
void Spiral(double s, double t, float* point, float* normal) {
  const double a = 4.0 * kPi * s;
  const double r = 1.0 - 0.4 * s;
  Put(point, r * std::cos(a), 2.0 * s + 0.3 * t, r * std::sin(a));
  Put(normal, std::cos(a), 0.0, std::sin(a));
}

void AddEffectMeshes(DemoSet& set) {
  set.AddToArchive(kObj, "obj/mod_sys001.nmd", SurfaceMesh("tex_sys14.bmt", 16, 4, Cone));
  set.AddToArchive(kObj, "obj/mod_sys003.nmd", SurfaceMesh("tex_sys13.bmt", 16, 2, Cylinder, 2.0));
  set.AddToArchive(kObj, "obj/mod_sys004.nmd", SurfaceMesh("tex_sys55.bmt", 16, 4, Dome));
  set.AddToArchive(kObj, "obj/mod_sys005.nmd", SurfaceMesh("tex_sys18.bmt", 24, 1, Swirl, 2.0));
  set.AddToArchive(kObj, "obj/mod_sys006.nmd", SurfaceMesh("tex_sys43.bmt", 32, 1, Spiral, 3.0));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("effect_meshes", AddEffectMeshes);

}  // namespace demo::earlier
