/*
 * Rotation, interpolation and angle helpers. Angles go in and out in degrees and are turned into
 * radians only around the trigonometric calls. fromEuler() and euler() are inverses up to the
 * choice of equivalent angles, and the scalar angle helpers rest on repeat().
 */
#include "engine/core/math.h"

namespace vt {

Quat Quat::angleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return Quat{n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::fromEuler(Vec3 d) {
  // Z first, then X, then Y: q = qy * qx * qz.
  return (angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1}))
      .normalized();
}

static float wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // Snaps rounding noise just below a full turn to 0.
  if (r >= 359.9995f) r = 0;
  return r;
}

Vec3 Quat::euler() const {
  // Inverse of fromEuler's Y*X*Z composition.
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the sine slightly past 1, where asin gives NaN.
  sinX = mathf::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // With X at 90 degrees up or down, Y and Z turn about the same axis, so the whole turn goes to
  // Y.
  if (std::fabs(sinX) > 0.99999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRad2Deg;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
  }
  return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

float angleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  d = std::min(d, 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

static Quat slerpImpl(const Quat& a, Quat b, float t) {
  t = mathf::clamp01(t);
  float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // Negating one end keeps its rotation but takes the shorter arc.
  if (c < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    c = -c;
  }
  // For nearly equal rotations sin(theta) nears 0 and the division below loses precision, so a
  // normalized straight blend is used.
  if (c > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(c);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat slerp(const Quat& a, const Quat& b, float t) {
  return slerpImpl(a, b, t);
}

namespace mathf {
float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + std::copysign(maxDelta, target - current);
}
float repeat(float t, float length) {
  // floor wraps negatives upward: repeat(-30, 360) is -30 + 360 = 330.
  return clamp(t - std::floor(t / length) * length, 0, length);
}
float pingPong(float t, float length) {
  // pingPong(3, 2) is 2 - |3 - 2| = 1.
  t = repeat(t, length * 2);
  return length - std::fabs(t - length);
}
float deltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, then -20.
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float lerpAngle(float a, float b, float t) {
  return a + deltaAngle(a, b) * clamp01(t);
}
}  // namespace mathf

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
  Vec3 d = target - current;
  float l = d.length();
  // The second test avoids dividing by a zero length when maxDistance is negative.
  if (l <= maxDistance || l < 1e-9f) return target;
  return current + d / l * maxDistance;
}

}  // namespace vt
