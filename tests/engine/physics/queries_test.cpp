// Ray casts and point queries: triggers are seen, filters by layer and trigger flag, rays that
// start inside a collider, and what leaves the simulation leaves the queries.

#include <functional>

#include "engine/physics/hinge_joint2d.h"
#include "tests/engine/physics/physics_test_support.h"

namespace vt::test {
namespace {

class Queries : public PhysicsTest {
 protected:
  void SetUp() override {
    physics.setGravity({0, 0});
    // Created before the wall and nearer to the origin: it covers x 4.5 to 5.5, the wall 9.5 to
    // 10.5. The order of creation matters to the tests that check registration order and debug
    // shapes.
    zone = &box("Zone", {5, 0}, {1, 1}, std::nullopt);
    zone->getComponent<BoxCollider2D>()->setTrigger(true);
    zone->setLayer(3);
    wall = &box("Wall", {10, 0}, {1, 1}, BodyType2D::Kinematic);
  }
  GameObject* zone = nullptr;
  GameObject* wall = nullptr;
};

TEST_F(Queries, RayCastHitsTheFirstColliderIncludingTriggerAreas) {
  // The direction has length 2, yet the distance comes back in world units and the fraction
  // relative to the maximum distance: 4.5 / 20 = 0.225.
  std::optional<RaycastHit2D> hit = physics.raycast({0, 0}, {2, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, zone);
  EXPECT_EQ(hit->collider, zone->getComponent<BoxCollider2D>());
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_NEAR(hit->point.x, 4.5f, 1e-4f);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit->fraction, 4.5f / 20, 1e-5f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-5f);
}

struct FilterCase {
  const char* name;
  QueryFilter filter;
  const char* expected;  // null: no hit
};

class RayFilters : public Queries, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(RayFilters, SkipWhatTheFilterLeavesOut) {
  std::optional<RaycastHit2D> hit = physics.raycast({0, 0}, {1, 0}, 20, GetParam().filter);
  if (!GetParam().expected) {
    EXPECT_FALSE(hit);
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name(), GetParam().expected);
  if (hit->gameObject == wall) {
    EXPECT_EQ(hit->rigidbody, wall->getComponent<Rigidbody2D>());
  }
}

// Each filter holds a layer mask and a flag for triggers. The zone is a trigger on layer 3, so
// either clearing the flag or masking out bit 3 lets the ray reach the wall behind it, while an
// empty mask matches nothing.
INSTANTIATE_TEST_SUITE_P(Filters, RayFilters,
                         ::testing::Values(FilterCase{"Everything", {}, "Zone"},
                                           FilterCase{"NoTriggers", {kAllLayers, false}, "Wall"},
                                           FilterCase{"NotLayer3", {~(1u << 3), true}, "Wall"},
                                           FilterCase{"OnlyLayer3", {1u << 3, true}, "Zone"},
                                           FilterCase{"NoLayers", {0, true}, nullptr}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(Queries, ARayStartingInsideAColliderHitsItAtDistanceZero) {
  std::optional<RaycastHit2D> hit = physics.raycast({5.2f, 0.1f}, {1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, zone);
  EXPECT_EQ(hit->distance, 0);
  EXPECT_EQ(hit->point, (Vec2{5.2f, 0.1f}));
  // No surface was crossed, so the normal is simply the reverse of the ray's direction.
  EXPECT_EQ(hit->normal, (Vec2{-1, 0}));

  EXPECT_TRUE(physics.raycast({5, 0}, {0, 0}, 1)) << "a zero direction still finds the point";
  EXPECT_FALSE(physics.raycast({0, 0}, {0, 0}, 1));
  EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 4)) << "too short to reach the zone";
  EXPECT_FALSE(physics.raycast({0, 2}, {1, 0}, 20)) << "passes above";
}

// Queries between frames skip what did not move since the last look; every way of moving a
// collider must still be seen, through its own transform or any parent's.
struct MoveCase {
  const char* name;
  std::function<void(GameObject& wall, GameObject& holder, GameObject& other)> move;
  Vec2 hits;             // a ray from here along +x hits the wall after the move
  Vec2 misses = {0, 0};  // and one from here, which hit it before, no longer does
};

class MovesSeenByQueries : public Queries, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovesSeenByQueries, TheNextRayFindsTheNewPlace) {
  GameObject& holder = world().createObject("Holder");
  GameObject& other = world().createObject("Other");
  other.transform().setLocalPosition({0, 20, 0});
  // Keeps the wall at its world place (10, 0). The holder stands at the origin, so a turn or scale
  // of it later swings or squashes the wall about that point.
  wall->transform().setParent(&holder.transform(), true);
  // Leaves out the zone, a trigger in the way at x = 5, which would otherwise answer the rays
  // along y = 0.
  const QueryFilter solid{kAllLayers, false};
  // Besides proving that the wall was hit from here, this ray brings the simulation up to date, so
  // the move that follows is the one change left to notice.
  ASSERT_TRUE(physics.raycast(GetParam().misses, {1, 0}, 40, solid));  // synced, all looked at
  GetParam().move(*wall, holder, other);
  std::optional<RaycastHit2D> hit = physics.raycast(GetParam().hits, {1, 0}, 40, solid);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, wall);
  EXPECT_FALSE(physics.raycast(GetParam().misses, {1, 0}, 40, solid)) << "still where it was";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MovesSeenByQueries,
    ::testing::Values(MoveCase{"OwnLocalPosition",
                               [](GameObject& w, GameObject&, GameObject&) {
                                 w.transform().setLocalPosition({10, 5, 0});
                               },
                               {0, 5}},
                      MoveCase{"OwnWorldPosition",
                               [](GameObject& w, GameObject&, GameObject&) {
                                 w.transform().setPosition({10, -5, 0});
                               },
                               {0, -5}},
                      MoveCase{"ParentMoves",
                               [](GameObject&, GameObject& h, GameObject&) {
                                 h.transform().setLocalPosition({0, 7, 0});
                               },
                               {0, 7}},
                      MoveCase{"ParentTurns",
                               [](GameObject&, GameObject& h, GameObject&) {
                                 // A quarter turn carries the wall from (10, 0) to (0, 10), so the
                                 // ray has to start left of x = 0.
                                 h.transform().setLocalEulerAngles({0, 0, 90});
                               },
                               {-5, 10}},
                      MoveCase{"ParentScales",
                               [](GameObject&, GameObject& h, GameObject&) {
                                 // The wall's half height shrinks from 0.5 to 0.25: the ray at 0.1
                                 // still hits, the one at 0.4 passes over.
                                 h.transform().setLocalScale({1, 0.5f, 1});
                               },
                               {0, 0.1f},
                               {0, 0.4f}},  // the wall, half as tall, no longer reaches this ray
                      MoveCase{"ReparentedKeepingLocalPlace",
                               [](GameObject& w, GameObject&, GameObject& o) {
                                 // The local place (10, 0) is kept, so under a parent at (0, 20)
                                 // the wall lands at (10, 20).
                                 w.transform().setParent(&o.transform(), false);
                               },
                               {0, 20}},
                      MoveCase{"ParentTurnedAboutItself",
                               [](GameObject&, GameObject& h, GameObject&) {
                                 // The opposite turn takes the wall to (0, -10).
                                 h.transform().rotate({0, 0, -90});
                               },
                               {-5, -10}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A query looks for destroyed parts only after something was destroyed; whatever goes between
// two queries must be gone from the second.
struct GoneCase {
  const char* name;
  std::function<void(World& world, GameObject& wall, GameObject& holder)> remove;
};

class GoneBetweenQueries : public Queries, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneBetweenQueries, TheNextRayPassesThrough) {
  GameObject& holder = world().createObject("Holder");
  wall->transform().setParent(&holder.transform(), true);
  const QueryFilter solid{kAllLayers, false};
  ASSERT_TRUE(physics.raycast({0, 0}, {1, 0}, 40, solid));
  // Repeats the look with nothing destroyed, the state in which a query may skip its search; the
  // removal must end that.
  ASSERT_TRUE(physics.raycast({0, 0}, {1, 0}, 40, solid)) << "nothing changed in between";
  GetParam().remove(world(), *wall, holder);
  // No frame has run since the removal, so a query must not return a part that is destroyed but
  // not yet freed.
  EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 40, solid));
  steps(1);
  EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 40, solid)) << "nor after the frame freed it";
}

INSTANTIATE_TEST_SUITE_P(
    Removals, GoneBetweenQueries,
    ::testing::Values(GoneCase{"ItsCollider",
                               [](World& w, GameObject& wall, GameObject&) {
                                 w.destroy(*wall.getComponent<BoxCollider2D>());
                               }},
                      GoneCase{"ItsObject",
                               [](World& w, GameObject& wall, GameObject&) { w.destroy(wall); }},
                      GoneCase{"ItsParent", [](World& w, GameObject&,
                                               GameObject& holder) { w.destroy(holder); }}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(Queries, PointQueriesAnswerInRegistrationOrder) {
  // It surrounds the zone at the same centre but was registered later, so the single-point query
  // still answers with the zone.
  GameObject& over = box("Over", {5, 0}, {3, 3}, std::nullopt);
  EXPECT_EQ(physics.overlapPoint({5, 0}), zone->getComponent<BoxCollider2D>());
  std::vector<Collider2D*> all = physics.overlapPointAll({5, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1], over.getComponent<BoxCollider2D>());
  // With triggers left out the zone no longer counts and the next collider in order answers.
  EXPECT_EQ(physics.overlapPoint({5, 0}, {kAllLayers, false}), all[1]);
  EXPECT_EQ(physics.overlapPoint({20, 20}), nullptr);
}

TEST_F(Queries, BodiesOutOfTheSimulationAreNotFound) {
  wall->getComponent<Rigidbody2D>()->setSimulated(false);
  EXPECT_EQ(physics.overlapPoint({10, 0}), nullptr);
  // The filter skips the zone, which would otherwise be hit first and make this check fail.
  EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 20, {kAllLayers, false}));
  // Returning the body brings its collider back without adding it again.
  wall->getComponent<Rigidbody2D>()->setSimulated(true);
  EXPECT_EQ(physics.overlapPoint({10, 0}), wall->getComponent<BoxCollider2D>());
}

TEST_F(Queries, DebugShapesShowEveryColliderAndJointInWorldUnits) {
  // The shapes come in order of creation, so the indices below stand for the zone, the wall and
  // later the ball.
  std::vector<DebugShape> shapes = physics.debugShapes();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].category, DebugShape::Category::Trigger);
  EXPECT_EQ(shapes[1].category, DebugShape::Category::Kinematic);
  ASSERT_EQ(shapes[1].kind, DebugShape::Kind::Polygon);
  ASSERT_EQ(shapes[1].points.size(), 4u);
  // Checked through absolute offsets so that the order of the corners does not matter: x is 9.5 or
  // 10.5, y is -0.5 or 0.5.
  for (Vec2 p : shapes[1].points) {
    EXPECT_NEAR(std::fabs(p.x - 10), 0.5f, 1e-4f);
    EXPECT_NEAR(std::fabs(p.y), 0.5f, 1e-4f);
  }
  ball("Ball", {0, 3}, 0.25f);
  // The shapes are a snapshot, so they are fetched again after each change.
  shapes = physics.debugShapes();
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[2].kind, DebugShape::Kind::Circle);
  EXPECT_EQ(shapes[2].center, (Vec2{0, 3}));
  EXPECT_EQ(shapes[2].radius, 0.25f);
  world().find("Ball")->addComponent<HingeJoint2D>().anchor = {0, 1};
  physics.flushPending();  // joint fields apply before the next step
  shapes = physics.debugShapes();
  ASSERT_EQ(shapes.size(), 4u);
  EXPECT_EQ(shapes[3].kind, DebugShape::Kind::Segment);
  EXPECT_EQ(shapes[3].category, DebugShape::Category::Joint);
  // The anchor (0, 1) on a ball at (0, 3) gives the hinge point (0, 4).
  EXPECT_EQ(shapes[3].points, (std::vector<Vec2>{{0, 4}, {0, 3}})) << "hinge point to body";
}

}  // namespace
}  // namespace vt::test
