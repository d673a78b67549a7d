#pragma once
// Surfaces of character sets 12 and 18 to 23's and the field's effect meshes
// (SurfaceMesh of effect_shapes.h turns them into meshes): rings, columns,
// arcs, spirals and balls with their sizes as parameters.
#include "demo/earlier/effect_shapes.h"

namespace demo::earlier {

// An open cylinder round y from y 0 to `height`, its radius going from
// `bottom` to `top`.
Surface Tube(double bottom, double top, double height);
// A ball of radius r round the origin.
Surface Ball(double r);
// A crescent in the y-z plane: angles -a to a (degrees) round x, radii
// inner to outer.
Surface Crescent(double a, double inner, double outer);
// A band climbing round y `turns` times from radius r, height 0 to
// `height`, `width` high.
Surface Helix(double r, double height, double turns, double width);
// A flat diamond blade along +x of length l and half width w, with a
// little thickness (both faces are drawn anyway).
Surface Blade(double l, double w);
// A flat disc of radius r on y = 0 (s round, t out).
Surface FlatDisc(double r);
// Spikes round a ring of radius r: a crown rising from y 0 to `height`.
Surface Crown(double r, double height, int spikes);

}  // namespace demo::earlier
