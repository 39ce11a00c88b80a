/*
 * Gives the engine plain value types for points, rotations and colours, with arithmetic that
 * returns new values and compound operators built on it. The geometry rests on a few pieces:
 * length feeds normalized and distance, cross feeds Quat::rotate, and clamp01 bounds the blends
 * named lerp. Near-zero input has a fixed answer: a tiny vector normalises to zero and a tiny
 * quaternion to identity. Equality is exact, component by component, so computed scalars are
 * better compared with mathf::approximately.
 */
#pragma once
// Small value types for positions, rotations and colours, and the scalar helpers the game uses.

#include <algorithm>
#include <cmath>

namespace vt {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  constexpr Vec2& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrLength() const { return x * x + y * y; }
  // The cutoff keeps a zero or tiny vector from being divided by its length: {3, 4} has length 5
  // and gives {0.6, 0.8}, while {0, 0} gives {0, 0}. Callers that need a direction must handle
  // that zero result.
  Vec2 normalized() const {
    float l = length();
    return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
  }
};
constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}
constexpr float dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline float distance(Vec2 a, Vec2 b) {
  return (a - b).length();
}

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: 2D points widen implicitly
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  constexpr Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrLength() const { return x * x + y * y + z * z; }
  Vec3 normalized() const {
    float l = length();
    return l > 1e-5f ? Vec3{x / l, y / l, z / l} : Vec3{};
  }
};
constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}
constexpr float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(Vec3 a, Vec3 b) {
  return (a - b).length();
}

// Unit quaternion. Euler angles are degrees applied Z, then X, then Y (the usual order of
// component engines), so a 2D rotation is simply the Z angle.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr bool operator==(const Quat&) const = default;
  static constexpr Quat identity() { return {}; }
  static Quat fromEuler(Vec3 degrees);
  static Quat fromEuler(float x, float y, float z) { return fromEuler(Vec3{x, y, z}); }
  static Quat angleAxis(float degrees, Vec3 axis);
  // Euler angles in degrees, each in [0, 360).
  Vec3 euler() const;
  // This is the conjugate, which undoes the rotation only at unit length; normalise first when the
  // quaternion may have drifted.
  Quat inverse() const { return {-x, -y, -z, w}; }
  // Inline: transform chains and the physics sync call these for every body every step.
  Quat normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-8f) return {};
    return {x / l, y / l, z / l, w / l};
  }
  // The order matters: for unit quaternions (a * b).rotate(v) equals a.rotate(b.rotate(v)), so the
  // right-hand rotation acts first.
  Quat operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Needs a unit quaternion. Two cross products replace two quaternion products: for 90 degrees
  // about Z (z = w = 0.7071) and v = {1, 0, 0}, t is {0, 1.414, 0}, t * w adds {0, 1, 0}, the last
  // cross adds {-1, 0, 0}, and the sum is {0, 1, 0}.
  Vec3 rotate(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
  }
};
// Angle in degrees between two rotations.
float angleBetween(const Quat& a, const Quat& b);
Quat slerp(const Quat& a, const Quat& b, float t);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Scalar helpers with the semantics game code expects.
namespace mathf {
// NaN fails both comparisons and comes back unchanged, so clamping does not remove it.
constexpr float clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float clamp01(float v) {
  return clamp(v, 0.0f, 1.0f);
}
// t is held to 0..1, so the result stays between a and b: lerp(10, 20, 1.5) gives 20, where
// lerpUnclamped gives 25.
constexpr float lerp(float a, float b, float t) {
  return a + (b - a) * clamp01(t);
}
constexpr float lerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
float moveTowards(float current, float target, float maxDelta);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float deltaAngle(float current, float target);
float lerpAngle(float a, float b, float t);
float repeat(float t, float length);
float pingPong(float t, float length);
// The tolerance grows with the larger magnitude but has a floor of 0.000008, which rules while
// both values are below 8; at 1000 it is 0.001. Equal infinities still compare as different,
// because their difference is NaN.
inline bool approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
}  // namespace mathf

inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * mathf::clamp01(t);
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * mathf::clamp01(t);
}
inline Color lerp(Color a, Color b, float t) {
  // Clamped once here because the four channels, alpha included, are blended with t directly.
  t = mathf::clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);

}  // namespace vt
