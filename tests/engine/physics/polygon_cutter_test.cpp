// The cutter behind shattering: pieces tile the sprite's UV square, stay convex and small
// enough for Box2D, and repeat for the same seed.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/detail/convex_polygon.h"
#include "engine/physics/polygon_cutter.h"

namespace vt {
namespace {

bool convexCounterClockwise(const Polygon2D& p) {
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
    // The cross product of two successive edges is negative at a right turn. The small tolerance
    // lets collinear points and rounding through.
    if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-6f) return false;
  }
  return true;
}

class CutUnitSquare : public ::testing::TestWithParam<int> {};

TEST_P(CutUnitSquare, TilesTheSquareWithConvexPiecesBox2DAccepts) {
  int pieces = GetParam();
  std::mt19937 rng(7);
  std::vector<Polygon2D> cut = cutUnitSquare(pieces, rng);
  ASSERT_EQ(int(cut.size()), pieces);
  float total = 0;
  for (const Polygon2D& p : cut) {
    float area = physics_detail::polygonArea(p);
    // The bound scales with the count: it is 2 % of the mean area, so with 64 pieces each must
    // exceed about 0.0003.
    EXPECT_GT(area, 0.02f / float(pieces)) << "no slivers";
    total += area;
    EXPECT_LE(p.size(), 8u);
    EXPECT_TRUE(convexCounterClockwise(p));
    for (Vec2 v : p) {
      EXPECT_GE(v.x, -1e-6f);
      EXPECT_LE(v.x, 1 + 1e-6f);
      EXPECT_GE(v.y, -1e-6f);
      EXPECT_LE(v.y, 1 + 1e-6f);
    }
  }
  // A gap would lower the sum and an overlap raise it, as the pieces lie inside the square.
  EXPECT_NEAR(total, 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Counts, CutUnitSquare, ::testing::Values(1, 2, 5, 8, 16, 64));

TEST(PolygonCutter, RepeatsForTheSameSeedAndVariesWithIt) {
  // Cutting draws from the generator it is given, so the repeat needs a second one with the same
  // seed, not the first again.
  std::mt19937 a(11), b(11), c(12);
  std::vector<Polygon2D> first = cutUnitSquare(8, a);
  EXPECT_EQ(first, cutUnitSquare(8, b));
  EXPECT_NE(first, cutUnitSquare(8, c));
}

TEST(PolygonCutter, ClampsThePieceCount) {
  std::mt19937 rng(1);
  EXPECT_EQ(cutUnitSquare(0, rng).size(), 1u);
  EXPECT_EQ(cutUnitSquare(-4, rng).size(), 1u);
  EXPECT_EQ(cutUnitSquare(1000, rng).size(), 64u);
}

TEST(PolygonCutter, SplitsAConvexPolygonAlongALine) {
  Polygon2D square{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, left, right;
  // A point and a direction, not two points: this is the diagonal, which splits the square into
  // two triangles.
  splitConvex(square, {0, 0}, {1, 1}, left, right);
  EXPECT_NEAR(physics_detail::polygonArea(left), 0.5f, 1e-6f);
  EXPECT_NEAR(physics_detail::polygonArea(right), 0.5f, 1e-6f);
  EXPECT_EQ(left.size(), 3u);
  // The same outputs are passed again, so right ends up empty only if the triangle left in it is
  // cleared.
  splitConvex(square, {2, 0}, {0, 1}, left, right);
  EXPECT_EQ(left.size(), 4u) << "the whole square lies left of x = 2 going up";
  EXPECT_TRUE(right.empty());
}

}  // namespace
}  // namespace vt
