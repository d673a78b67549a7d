/*
 * Builds parametric surfaces: each factory captures its sizes by value and returns a Surface that,
 * for a pair (s, t), writes a point and a normal through Put. As s goes from 0 to 1, Tube, Ball,
 * FlatDisc and Crown go once round the y axis and Helix goes `turns` times; t moves up, out or
 * across.
 */
#include "demo/earlier/late_set_surfaces.h"

#include <cmath>

namespace demo::earlier {

namespace {

void Put(float* out, double x, double y, double z) {
  out[0] = static_cast<float>(x);
  out[1] = static_cast<float>(y);
  out[2] = static_cast<float>(z);
}

}  // namespace

Surface Tube(double bottom, double top, double height) {
  return [=](double s, double t, float* point, float* normal) {
    // r runs linearly from `bottom` at t = 0 to `top` at t = 1; the normal stays horizontal and
    // ignores that slope.
    const double a = 2.0 * kPi * s, r = bottom + (top - bottom) * t;
    Put(point, r * std::cos(a), height * t, r * std::sin(a));
    Put(normal, std::cos(a), 0.0, std::sin(a));
  };
}

Surface Ball(double r) {
  return [=](double s, double t, float* point, float* normal) {
    // e is the elevation, from -pi/2 at t = 0 (the bottom pole, y = -r) to pi/2 at the top.
    const double a = 2.0 * kPi * s, e = kPi * (t - 0.5);
    Put(normal, std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
    Put(point, r * std::cos(e) * std::cos(a), r * std::sin(e), r * std::cos(e) * std::sin(a));
  };
}

Surface Crescent(double a, double inner, double outer) {
  return [=](double s, double t, float* point, float* normal) {
    const double angle = (2.0 * s - 1.0) * a * kPi / 180.0;
    // Thinner towards both tips.
    const double tip = std::cos(angle * 90.0 / a);
    // angle * 90 / a runs from -pi/2 to pi/2, so tip is 1 mid-way and 0 at the tips, where the
    // band keeps 0.3 of its full width.
    const double r = inner + (outer - inner) * t * (0.3 + 0.7 * tip);
    Put(point, 0.0, r * std::cos(angle), r * std::sin(angle));
    Put(normal, 1.0, 0.0, 0.0);
  };
}

Surface Helix(double r, double height, double turns, double width) {
  return [=](double s, double t, float* point, float* normal) {
    const double a = 2.0 * kPi * turns * s;
    Put(point, r * std::cos(a), height * s + width * t, r * std::sin(a));
    Put(normal, std::cos(a), 0.0, std::sin(a));
  };
}

Surface Blade(double l, double w) {
  return [=](double s, double t, float* point, float* normal) {
    // s along the blade, t across it; widest a third of the way.
    const double x = l * s;
    // Both branches give w at s = 1/3 (3 × 1/3 and 1.5 × 2/3), and 0 at s = 0 and s = 1.
    const double half = w * (s < 1.0 / 3.0 ? 3.0 * s : 1.5 * (1.0 - s));
    Put(point, x, 0.0, half * (2.0 * t - 1.0));
    Put(normal, 0.0, 1.0, 0.0);
  };
}

Surface FlatDisc(double r) {
  return [=](double s, double t, float* point, float* normal) {
    const double a = 2.0 * kPi * s;
    Put(point, r * t * std::cos(a), 0.0, r * t * std::sin(a));
    Put(normal, 0.0, 1.0, 0.0);
  };
}

Surface Crown(double r, double height, int spikes) {
  return [=](double s, double t, float* point, float* normal) {
    const double a = 2.0 * kPi * s;
    // |sin(a × spikes / 2)| is zero at `spikes` evenly spaced angles, so the wall drops to nothing
    // between its peaks.
    const double spike = std::fabs(std::sin(a * spikes / 2.0));
    Put(point, r * std::cos(a), height * t * spike, r * std::sin(a));
    Put(normal, -std::cos(a), 0.0, -std::sin(a));
  };
}

}  // namespace demo::earlier
