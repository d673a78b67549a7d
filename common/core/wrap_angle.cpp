#include "common/core/wrap_angle.h"

#include <cmath>

float WrapAngle(float* angle) {
  float a = *angle;
  if (!std::isfinite(a)) return a;
  // Far outside one turn, steps of 360 no longer change a float: reduce first
  // so that the loops below always end.
  if (std::fabs(a) > 36000.0f) a = std::fmod(a, 360.0f);
  while (a > 180.0f) a -= 360.0f;
  while (a < -180.0f) a += 360.0f;
  *angle = a;
  return a;
}
