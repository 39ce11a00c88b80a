/*
 * Cuts the unit square by splitting the largest piece again and again until there are enough
 * pieces or none can be cut. Each attempt draws a random line near the piece's centroid, and the
 * piece is replaced only once an attempt passes the checks. All randomness comes from the caller's
 * generator, which advances with every attempt.
 */
#include "engine/physics/polygon_cutter.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/convex_polygon.h"

namespace vt {

using physics_detail::kMaxPolygonCorners;
using physics_detail::polygonArea;
using physics_detail::polygonCentroid;

namespace {

// The cross product of the direction and the offset to p: for direction (1, 0) from the origin, p
// = (0, 2) gives 2 and p = (0, -2) gives -2.
float side(Vec2 point, Vec2 direction, Vec2 p) {
  Vec2 d = p - point;
  return direction.x * d.y - direction.y * d.x;  // > 0: left of the direction
}

bool tryCut(const Polygon2D& piece, std::mt19937& rng, float minShare, Polygon2D& a, Polygon2D& b) {
  // Half a turn covers every line, since opposite directions give the same one.
  std::uniform_real_distribution<float> angle(0.0f, kPi), shift(-1.0f, 1.0f);
  float area = polygonArea(piece);
  // For a piece of area 1 the line passes at most 0.2 from the centroid, and the distance shrinks
  // with the piece.
  float reach = 0.2f * std::sqrt(area);
  float t = angle(rng);
  Vec2 dir{std::cos(t), std::sin(t)};
  Vec2 normal{-dir.y, dir.x};
  Vec2 through = polygonCentroid(piece) + normal * (reach * shift(rng));
  splitConvex(piece, through, dir, a, b);
  if (a.size() < 3 || b.size() < 3) return false;
  if (int(a.size()) > kMaxPolygonCorners || int(b.size()) > kMaxPolygonCorners) return false;
  return std::min(polygonArea(a), polygonArea(b)) >= minShare * area;
}

}  // namespace

void splitConvex(const Polygon2D& polygon, Vec2 point, Vec2 direction, Polygon2D& left,
                 Polygon2D& right) {
  // Both outputs are cleared before the input is read, so neither may be the polygon being split.
  left.clear();
  right.clear();
  size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 p = polygon[i], q = polygon[(i + 1) % n];
    float sp = side(point, direction, p), sq = side(point, direction, q);
    // A corner exactly on the line goes to both sides. The crossing test below needs strictly
    // opposite signs, so that corner isn't added a second time as a cut point.
    if (sp >= 0) left.push_back(p);
    if (sp <= 0) right.push_back(p);
    if ((sp > 0 && sq < 0) || (sp < 0 && sq > 0)) {
      // Signed distances 1 and -3 put the cut 1 / (1 + 3) = a quarter of the way from p to q.
      // Opposite signs keep the divisor from being zero.
      Vec2 cut = p + (q - p) * (sp / (sp - sq));
      left.push_back(cut);
      right.push_back(cut);
    }
  }
}

std::vector<Polygon2D> cutUnitSquare(int pieces, std::mt19937& rng) {
  pieces = std::clamp(pieces, 1, 64);
  std::vector<Polygon2D> out{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  std::vector<bool> uncuttable{false};
  while (int(out.size()) < pieces) {
    int largest = -1;
    for (int i = 0; i < int(out.size()); ++i)
      if (!uncuttable[size_t(i)] &&
          (largest < 0 || polygonArea(out[size_t(i)]) > polygonArea(out[size_t(largest)])))
        largest = i;
    if (largest < 0) break;
    Polygon2D a, b;
    bool cut = false;
    // The first 12 attempts want the smaller part to hold at least 30% of the area; the next 12
    // settle for 10%.
    for (int attempt = 0; attempt < 24 && !cut; ++attempt)
      cut = tryCut(out[size_t(largest)], rng, attempt < 12 ? 0.3f : 0.1f, a, b);
    if (!cut) {
      // Without this mark the same largest piece would be chosen again in the next round.
      uncuttable[size_t(largest)] = true;
      continue;
    }
    // One part takes over the parent's slot, whose flag is already false; the other is appended
    // with a flag of its own, so both lists stay index for index.
    out[size_t(largest)] = std::move(a);
    out.push_back(std::move(b));
    uncuttable.push_back(false);
  }
  return out;
}

}  // namespace vt
