#pragma once
// Unclamped interpolation that lands exactly on its ends: eased curves overshoot in between,
// and a finished tween must leave the target exactly at its end value.

#include "engine/core/math.h"

namespace vt {

inline float mixExact(float a, float b, float e) {
  if (e == 0.0f) return a;
  if (e == 1.0f) return b;
  return a + (b - a) * e;
}
inline Vec3 mixExact(Vec3 a, Vec3 b, float e) {
  return {mixExact(a.x, b.x, e), mixExact(a.y, b.y, e), mixExact(a.z, b.z, e)};
}
inline Color mixExact(Color a, Color b, float e) {
  return {mixExact(a.r, b.r, e), mixExact(a.g, b.g, e), mixExact(a.b, b.b, e),
          mixExact(a.a, b.a, e)};
}

}  // namespace vt
