// Ray casts and point queries over the Box2D tree. Triggers count unless filtered out; bodies
// taken out of the simulation have no shapes in the tree and are never found.

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/detail/world_impl.h"

namespace vt::physics_detail {

namespace {
// Shifts the mask down by the collider's layer and tests the lowest bit: mask 5 (binary 101) lets
// layers 0 and 2 through and stops layer 1. The layer is the one cached in the slot, so a change
// on the object counts after the next flush.
bool passes(const QueryFilter& filter, const ColliderSlot& slot, const b2Fixture& fixture) {
  if (!filter.includeTriggers && fixture.IsSensor()) return false;
  return (filter.layerMask >> slot.layer) & 1u;
}
}  // namespace

// Gathers all matches before sorting by registration order, because the tree's reporting order
// depends on its layout. `firstOnly` cuts the list after the sort, so it yields the earliest
// registered collider, not the first one reported.
std::vector<Collider2D*> WorldImpl::overlapPointAll(Vec2 point, QueryFilter filter,
                                                    bool firstOnly) {
  struct Hit {
    uint64_t order;
    Collider2D* collider;
  };
  struct Query final : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      // The tree matches bounding boxes; TestPoint decides on the real shape. Both paths return
      // true because false would end the query early.
      if (!f->TestPoint(p)) return true;
      const ColliderSlot* s = self->colliders_.get(unpackHandle(f->GetUserData().pointer));
      if (s && passes(filter, *s, *f)) hits.push_back({s->order, s->collider});
      return true;
    }
    WorldImpl* self;
    b2Vec2 p;
    QueryFilter filter;
    std::vector<Hit> hits;
  } query;
  query.self = this;
  query.p = toB2(point);
  query.filter = filter;
  b2AABB box;
  box.lowerBound = query.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = query.p + b2Vec2(1e-4f, 1e-4f);
  world.QueryAABB(&query, box);
  std::sort(query.hits.begin(), query.hits.end(),
            [](const Hit& a, const Hit& b) { return a.order < b.order; });
  std::vector<Collider2D*> out;
  for (const Hit& h : query.hits) {
    out.push_back(h.collider);
    if (firstOnly) break;
  }
  return out;
}

// A disabled body keeps its fixtures although they are out of the tree, so it is ruled out here by
// hand. A stale handle or a collider without a fixture contains nothing.
bool WorldImpl::colliderContains(PhysicsHandle collider, Vec2 point) const {
  const ColliderSlot* s = colliders_.get(collider);
  if (!s || !s->fixture || !s->fixture->GetBody()->IsEnabled()) return false;
  return s->fixture->TestPoint(toB2(point));
}

std::optional<RaycastHit2D> WorldImpl::raycast(Vec2 origin, Vec2 direction, float distance,
                                               QueryFilter filter) {
  float length = direction.length();
  Vec2 unit = length > 0 ? direction / length : Vec2{};
  auto hitOf = [&](Collider2D* c, PhysicsHandle h) {
    RaycastHit2D hit;
    hit.collider = c;
    hit.gameObject = &c->gameObject();
    hit.rigidbody = attachedRigidbody(h);
    return hit;
  };
  // A ray that starts inside a collider hits it at once, facing back along the ray.
  std::vector<Collider2D*> inside = overlapPointAll(origin, filter, true);
  // Box2D's own cast reports no hit on a shape that contains the origin, hence this separate
  // check. It also works for a zero direction, where `unit` is zero.
  if (!inside.empty()) {
    RaycastHit2D hit = hitOf(inside.front(), inside.front()->handle());
    hit.point = origin;
    hit.normal = -unit;
    return hit;
  }
  // Written as negated comparisons so that NaN is turned away too; Box2D asserts on a ray of zero
  // length.
  if (!(length > 0) || !(distance > 0)) return std::nullopt;

  struct Cast final : b2RayCastCallback {
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
      PhysicsHandle h = unpackHandle(f->GetUserData().pointer);
      const ColliderSlot* s = self->colliders_.get(h);
      if (!s || !passes(filter, *s, *f)) return -1;  // not seen: keep going
      best = {h, s->collider, fromB2(point), fromB2(normal), fraction};
      // Returning the fraction clips the ray: after a hit at 0.4 of a 10 unit ray, fixtures beyond
      // 4 units drop out, so the last hit stored is the closest.
      return fraction;  // only closer hits from now on
    }
    struct Best {
      PhysicsHandle handle;
      Collider2D* collider = nullptr;
      Vec2 point, normal;
      float fraction = 1;
    };
    WorldImpl* self;
    QueryFilter filter;
    Best best;
  } cast;
  cast.self = this;
  cast.filter = filter;
  world.RayCast(&cast, toB2(origin), toB2(origin + unit * distance));
  if (!cast.best.collider) return std::nullopt;
  RaycastHit2D hit = hitOf(cast.best.collider, cast.best.handle);
  hit.point = cast.best.point;
  hit.normal = cast.best.normal;
  hit.fraction = cast.best.fraction;
  hit.distance = cast.best.fraction * distance;
  return hit;
}

}  // namespace vt::physics_detail
