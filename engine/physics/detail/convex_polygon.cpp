/*
 * Reduces loose points to a corner ring and measures such rings. The points go through weld,
 * convexHull and reduceCorners in that order: the hull's sort needs finite values, and corner
 * removal needs neighbours in ring order. The area is tested last, since dropping corners shrinks
 * it.
 */
#include "engine/physics/detail/convex_polygon.h"

#include <algorithm>
#include <cmath>

namespace vt::physics_detail {

namespace {

// Twice the signed area of triangle o, a, b, positive for a left turn: (0,0), (1,0), (0,1) gives
// 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Each point is compared with the kept ones only, so the first wins: x = 0, 0.004, 0.008 keeps 0
// and 0.008.
std::vector<Vec2> weld(const std::vector<Vec2>& points) {
  std::vector<Vec2> kept;
  for (Vec2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    bool near = std::any_of(kept.begin(), kept.end(), [&](Vec2 k) {
      return (k - p).sqrLength() < kWeldDistance * kWeldDistance;
    });
    if (!near) kept.push_back(p);
  }
  return kept;
}

// Andrew's monotone chain; collinear points are dropped.
std::vector<Vec2> convexHull(std::vector<Vec2> p) {
  if (p.size() < 3) return {};
  std::sort(p.begin(), p.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> hull(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  // The upper chain walks back from the second-last point; lower stops it from popping the
  // finished lower chain.
  for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  // The walk ends on the starting point again, so that repeat is cut off.
  hull.resize(k - 1);
  return hull;
}

// Drops the corner whose removal loses the least area until the polygon fits Box2D.
void reduceCorners(std::vector<Vec2>& hull) {
  while (int(hull.size()) > kMaxPolygonCorners) {
    size_t n = hull.size(), best = 0;
    float bestArea = INFINITY;
    for (size_t i = 0; i < n; ++i) {
      float a = std::fabs(cross(hull[(i + n - 1) % n], hull[i], hull[(i + 1) % n]));
      if (a < bestArea) {
        bestArea = a;
        best = i;
      }
    }
    hull.erase(hull.begin() + long(best));
  }
}

}  // namespace

float polygonArea(const std::vector<Vec2>& polygon) {
  float twice = 0;
  for (size_t i = 0, n = polygon.size(); i < n; ++i) {
    Vec2 a = polygon[i], b = polygon[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

Vec2 polygonCentroid(const std::vector<Vec2>& polygon) {
  if (polygon.empty()) return {};
  // Relative to the first corner, for precision far from the origin.
  Vec2 origin = polygon[0], sum;
  float twice = 0;
  for (size_t i = 1; i + 1 < polygon.size(); ++i) {
    Vec2 a = polygon[i] - origin, b = polygon[i + 1] - origin;
    float c = a.x * b.y - b.x * a.y;
    twice += c;
    sum += (a + b) * c;
  }
  // Near-zero area would blow up the division below, so the corners' mean stands in.
  if (std::fabs(twice) < 1e-12f) {
    Vec2 mean;
    for (Vec2 p : polygon) mean += p;
    return mean / float(polygon.size());
  }
  // The divisor is six times the area, as twice already holds double.
  return origin + sum / (3.0f * twice);
}

std::vector<Vec2> usableConvexPolygon(const std::vector<Vec2>& points) {
  std::vector<Vec2> hull = convexHull(weld(points));
  if (hull.size() < 3) return {};
  reduceCorners(hull);
  if (polygonArea(hull) < kMinPolygonArea) return {};
  return hull;
}

}  // namespace vt::physics_detail
