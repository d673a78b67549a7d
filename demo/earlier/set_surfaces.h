#pragma once
// What the character sets' demo files share: their names by number in the
// sets' file bands ("obj/tex_effNNN.bmt", "obj/mod_effNNN.nmd") and the
// surfaces their meshes are made from (SurfaceMesh of effect_shapes.h): s
// runs around or along, t across; each gives the outward normal, so that
// the lit meshes shade.
#include <string>

#include "demo/earlier/effect_shapes.h"

namespace demo::earlier {

std::string EffectTexture(int n);
std::string EffectMesh(int n);
// The texture's name as a mesh's material gives it (no folder).
std::string EffectSkin(int n);

}  // namespace demo::earlier

namespace demo::earlier::surfaces {

// A sphere of radius 1 round the origin, its radius varied by `lobes` bumps
// of depth `bump` (0: round).
Surface Ball(int lobes, double bump);
// An open tube of radius 1 from y 0 to y `height`, its radius `topRadius`
// at the top.
Surface Tube(double height, double topRadius);
// A cone along +z from radius `baseRadius` at z 0 to 0 at z `length`.
Surface ConeZ(double baseRadius, double length);
// A ring round y: a flat band from radius `inner` to `outer`.
Surface FlatRing(double inner, double outer);
// A blade along -z: 2 long, 0.3 wide, thin, with a point, lying in the
// x-z plane.
Surface Blade();
// A twisted band climbing round y `turns` times over a height of 2.
Surface Twister(double turns);
// A diamond (two cones base to base) along y, radius 1, height 2.
Surface Diamond();

}  // namespace demo::earlier::surfaces
