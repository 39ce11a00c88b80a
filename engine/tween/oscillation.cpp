/*
 * Turns tween progress into punch and shake motion. A punch is computed from its arguments alone,
 * while a shake draws its random points once in the constructor and afterwards just interpolates
 * between them. Neither remembers the last progress it was given, so progress may jump, repeat or
 * run backwards.
 */
#include "engine/tween/oscillation.h"

#include <algorithm>
#include <cmath>

namespace vt {

float punchWave(float t, int swings, float elasticity) {
  // Written as !(t > 0) so that NaN also gives zero.
  if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
  swings = std::max(swings, 1);
  elasticity = mathf::clamp01(elasticity);
  float x = t * float(swings);
  int swing = std::min(int(x), swings - 1);
  float height = float(swings - swing) / float(swings);
  // With 4 swings and elasticity 0.5, t = 0.375 gives x = 1.5, swing 1 and height 0.75, so the
  // result is -0.375.
  float side = swing % 2 == 0 ? 1.0f : -elasticity;
  // |sin| is zero at each swing boundary, so the wave is continuous.
  return side * height * std::fabs(std::sin(kPi * x));
}

namespace {

// A small self-contained generator, so a seed means the same path on every platform.
class SplitMix {
 public:
  explicit SplitMix(uint32_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  float unit() { return float(next() >> 40) / float(1ull << 24); }

 private:
  uint64_t state_;
};

}  // namespace

ShakePath::ShakePath(float strength, int shakes, uint32_t seed) {
  shakes = std::max(shakes, 1);
  SplitMix random(seed);
  points_.reserve(size_t(shakes) + 2);
  points_.push_back({});
  float angle = random.unit() * 360.0f;
  for (int i = 0; i < shakes; ++i) {
    // Each turn is between 135 and 225 degrees.
    if (i > 0) angle += 180.0f + (random.unit() - 0.5f) * 90.0f;
    float distance = strength * float(shakes - i) / float(shakes);
    float radians = angle * kDeg2Rad;
    points_.push_back({std::cos(radians) * distance, std::sin(radians) * distance});
  }
  points_.push_back({});
}

Vec3 ShakePath::offsetAt(float t) const {
  if (!(t > 0.0f) || t >= 1.0f) return {};
  float x = t * float(points_.size() - 1);
  // The cap keeps i + 1 a valid index.
  size_t i = std::min(size_t(x), points_.size() - 2);
  float f = x - float(i);
  Vec2 a = points_[i], b = points_[i + 1];
  return Vec3{a + (b - a) * f};
}

}  // namespace vt
