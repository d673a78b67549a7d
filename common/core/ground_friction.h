#pragma once
// Ground friction on one velocity component, as both editions' fighters slow
// on the floor.
namespace vq {

// The component slowed by `amount` toward 0; one that would pass 0 (the
// product of the new and the old value below 0.1) stops. 0 stays 0.
inline float SlowedTowardZero(float v, float amount) {
  if (v == 0.0f) return v;
  const float next = v > 0.0f ? v - amount : v + amount;
  return next * v < 0.1f ? 0.0f : next;
}

}  // namespace vq
