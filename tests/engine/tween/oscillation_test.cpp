#include "engine/tween/oscillation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vt {
namespace {

struct PunchCase {
  int swings;
  float elasticity;
};

TEST(PunchWave, StartsAndEndsAtZeroAndPeaksOnThePunchSide) {
  const PunchCase cases[] = {{1, 1}, {2, 0.5f}, {10, 1}, {10, 0}, {0, 1}};
  for (const PunchCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "swings " << c.swings << " elasticity " << c.elasticity);
    EXPECT_EQ(punchWave(0, c.swings, c.elasticity), 0.0f);
    EXPECT_EQ(punchWave(1, c.swings, c.elasticity), 0.0f);
    EXPECT_EQ(punchWave(-1, c.swings, c.elasticity), 0.0f);
    EXPECT_EQ(punchWave(2, c.swings, c.elasticity), 0.0f);
    float high = 0, low = 0;
    for (int i = 1; i < 2000; ++i) {
      float w = punchWave(i / 2000.0f, c.swings, c.elasticity);
      high = std::max(high, w);
      low = std::min(low, w);
    }
    int swings = std::max(c.swings, 1);
    EXPECT_NEAR(high, 1.0f, 1e-4f);  // the first swing reaches the full punch
    // The first rebound reaches `elasticity` of the second swing's height.
    float rebound = swings > 1 ? c.elasticity * float(swings - 1) / float(swings) : 0.0f;
    EXPECT_NEAR(low, -rebound, 1e-4f);
  }
}

TEST(PunchWave, DecaysSwingBySwing) {
  // The peak of each swing is lower than the one before.
  const int swings = 6;
  float previous = 2;
  for (int k = 0; k < swings; ++k) {
    float peak = std::fabs(punchWave((k + 0.5f) / swings, swings, 1));
    EXPECT_LT(peak, previous) << "swing " << k;
    previous = peak;
  }
}

TEST(ShakePath, VisitsDecayingOppositeOffsetsAndReturnsToZero) {
  ShakePath path(2.0f, 5, 1234);
  const auto& p = path.points();
  ASSERT_EQ(p.size(), 7u);  // start, five shakes, back
  EXPECT_EQ(p.front(), Vec2{});
  EXPECT_EQ(p.back(), Vec2{});
  for (int i = 1; i <= 5; ++i) EXPECT_NEAR(p[i].length(), 2.0f * (6 - i) / 5, 1e-5f) << i;
  for (int i = 2; i <= 5; ++i)
    EXPECT_LT(dot(p[i].normalized(), p[i - 1].normalized()), -0.7f) << "shake " << i;
  EXPECT_EQ(path.offsetAt(0), Vec3{});
  EXPECT_EQ(path.offsetAt(1), Vec3{});
  // Visited at even intervals, in a straight line between points.
  EXPECT_NEAR(path.offsetAt(1.0f / 6).x, p[1].x, 1e-5f);
  EXPECT_NEAR(path.offsetAt(1.5f / 6).y, (p[1].y + p[2].y) / 2, 1e-5f);
  EXPECT_EQ(path.offsetAt(0.3f).z, 0.0f);
}

TEST(ShakePath, SeedDecidesThePath) {
  EXPECT_EQ(ShakePath(1, 4, 7).points(), ShakePath(1, 4, 7).points());
  EXPECT_NE(ShakePath(1, 4, 7).points(), ShakePath(1, 4, 8).points());
  EXPECT_EQ(ShakePath(1, 0, 7).points().size(), 3u);  // at least one shake
}

}  // namespace
}  // namespace vt
