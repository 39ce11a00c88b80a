#pragma once
// Cuts the unit square (a sprite's UV space) into convex pieces with straight cuts, for
// shattering. Each round halves the largest piece along a random line near its centroid,
// rejecting slivers, so pieces come out of similar size. The same generator state gives the
// same pieces.

#include <random>
#include <vector>

#include "engine/core/math.h"

namespace vt {

using Polygon2D = std::vector<Vec2>;

// Up to `pieces` convex polygons (1..64), counter-clockwise, at most 8 corners each, tiling
// the square [0,1]x[0,1]. Fewer come back only if no piece can be cut further.
std::vector<Polygon2D> cutUnitSquare(int pieces, std::mt19937& rng);

// Splits a convex polygon by the line through `point` along `direction`: the part on the
// left of the direction and the part on the right (either may be empty).
void splitConvex(const Polygon2D& polygon, Vec2 point, Vec2 direction, Polygon2D& left,
                 Polygon2D& right);

}  // namespace vt
