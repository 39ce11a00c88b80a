// The debug overlay's view of the world: shapes in world units, coloured by body kind.

#include "engine/physics/detail/world_impl.h"

namespace vt::physics_detail {

std::vector<DebugShape> WorldImpl::debugShapes() const {
  std::vector<DebugShape> out;
  for (uint32_t i = 0; i < colliders_.capacity(); ++i) {
    const ColliderSlot* s = colliders_.at(i);
    // A slot can outlive its fixture, for example after SayGoodbye, and then has no shape to show.
    if (!s || !s->fixture) continue;
    const b2Fixture& f = *s->fixture;
    const b2Body& body = *f.GetBody();
    if (!body.IsEnabled()) continue;
    DebugShape d;
    // The sensor test comes first, so a trigger shows as one whatever kind of body carries it.
    if (f.IsSensor())
      d.category = DebugShape::Category::Trigger;
    else if (body.GetType() == b2_staticBody)
      d.category = DebugShape::Category::Static;
    else if (body.GetType() == b2_kinematicBody)
      d.category = DebugShape::Category::Kinematic;
    else
      d.category = body.IsAwake() ? DebugShape::Category::Dynamic : DebugShape::Category::Sleeping;
    d.angle = body.GetAngle();
    if (f.GetType() == b2Shape::e_circle) {
      const auto& c = static_cast<const b2CircleShape&>(*f.GetShape());
      d.kind = DebugShape::Kind::Circle;
      // Box2D stores the centre relative to the body, so it is carried through the body's position
      // and rotation. The polygon corners below need the same.
      d.center = fromB2(body.GetWorldPoint(c.m_p));
      d.radius = c.m_radius;
    } else {
      // The cast relies on each non-circle fixture being a polygon; another shape type would need
      // its own branch.
      const auto& p = static_cast<const b2PolygonShape&>(*f.GetShape());
      d.kind = DebugShape::Kind::Polygon;
      for (int32 k = 0; k < p.m_count; ++k)
        d.points.push_back(fromB2(body.GetWorldPoint(p.m_vertices[k])));
    }
    out.push_back(std::move(d));
  }
  for (uint32_t i = 0; i < joints_.capacity(); ++i) {
    const JointSlot* s = joints_.at(i);
    // A released or refused hinge keeps its slot with a null joint and draws nothing.
    if (!s || !s->joint) continue;
    DebugShape d;
    d.kind = DebugShape::Kind::Segment;
    d.category = DebugShape::Category::Joint;
    // From the hinge point to the hinged body's origin.
    d.points = {fromB2(s->joint->GetAnchorA()), fromB2(s->joint->GetBodyB()->GetPosition())};
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace vt::physics_detail
