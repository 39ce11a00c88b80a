#pragma once
// Turns arbitrary points into a polygon Box2D accepts: welded (no two corners closer than
// its linear slop), convex, counter-clockwise, at most 8 corners, with a real area. An empty
// result means the points are degenerate and must not become a shape.

#include <vector>

#include "engine/core/math.h"

namespace vt::physics_detail {

inline constexpr int kMaxPolygonCorners = 8;    // Box2D's b2_maxPolygonVertices
inline constexpr float kWeldDistance = 0.005f;  // Box2D's b2_linearSlop
inline constexpr float kMinPolygonArea = 1e-6f;

std::vector<Vec2> usableConvexPolygon(const std::vector<Vec2>& points);

// Signed area (positive when counter-clockwise) and centroid of a simple polygon.
float polygonArea(const std::vector<Vec2>& polygon);
Vec2 polygonCentroid(const std::vector<Vec2>& polygon);

}  // namespace vt::physics_detail
