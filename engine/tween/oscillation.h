#pragma once
// The shapes of punch and shake tweens as functions of linear progress t in [0, 1]. Both are
// exactly zero at t <= 0 and t >= 1, so the target lands exactly where it started.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace vt {

// Multiplier of the punch vector: `swings` half waves whose height falls linearly to zero;
// the first goes out along the punch, every other one comes back through the start by
// `elasticity` (0: never beyond the start, 1: as far as the punch side). swings < 1 acts as 1.
float punchWave(float t, int swings, float elasticity);

// A shake's path: a sequence of XY offsets visited at even intervals, from zero through
// `shakes` random points whose distance falls from `strength` towards zero, back to zero.
// Each point lies roughly opposite the previous one, so the target shakes rather than drifts.
class ShakePath {
 public:
  ShakePath(float strength, int shakes, uint32_t seed);
  Vec3 offsetAt(float t) const;
  const std::vector<Vec2>& points() const { return points_; }

 private:
  std::vector<Vec2> points_;
};

}  // namespace vt
