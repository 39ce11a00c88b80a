/*
 * Turns a collider's local circle or polygon into a Box2D shape in body space. Input that gives no
 * usable shape comes back with `valid` false, which callers must check before using it.
 */
#include "engine/physics/detail/shape_builder.h"

#include <cmath>

#include "engine/physics/detail/convex_polygon.h"

namespace vt::physics_detail {

static_assert(kMaxPolygonCorners == b2_maxPolygonVertices);

BuiltShape buildShape(const LocalShape2D& local, const std::function<Vec2(Vec2)>& toBody,
                      float radiusScale) {
  BuiltShape out;
  if (local.kind == LocalShape2D::Kind::Circle) {
    // The absolute value lets a mirrored scale work: radius 0.5 at scale -2 gives 1. The negated
    // test below also catches NaN.
    float r = local.radius * std::fabs(radiusScale);
    if (!(r > 0) || !std::isfinite(r)) return out;
    Vec2 c = toBody(local.center);
    out.circle.m_p.Set(c.x, c.y);
    out.circle.m_radius = r;
    out.isCircle = true;
    out.valid = true;
  } else if (local.kind == LocalShape2D::Kind::Polygon) {
    std::vector<Vec2> mapped;
    mapped.reserve(local.points.size());
    for (Vec2 p : local.points) mapped.push_back(toBody(p));
    // Checked after mapping, since scale can flatten a polygon that was fine in local space.
    std::vector<Vec2> polygon = usableConvexPolygon(mapped);
    if (polygon.empty()) return out;
    b2Vec2 corners[kMaxPolygonCorners];
    for (size_t i = 0; i < polygon.size(); ++i) corners[i].Set(polygon[i].x, polygon[i].y);
    out.polygon.Set(corners, int32(polygon.size()));
    out.valid = true;
  }
  return out;
}

}  // namespace vt::physics_detail
