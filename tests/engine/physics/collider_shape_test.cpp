// Collider shapes: run-time radius changes, scale and offset, growing triggers that must not
// re-report what they already overlap, child colliders of a body, static colliders moved by
// their transform.

#include "engine/physics/polygon_collider2d.h"
#include "tests/engine/physics/physics_test_support.h"

namespace vt::test {
namespace {

// Edits colliders and the transforms they hang from, then looks for the shape where it should now
// be. Point queries made straight after an edit must see it without a step, and stepping shows
// what the edit does to resting bodies and open contacts. The contact logs guard the other side: a
// shape rebuilt while it touches something must not report that contact again. Bounds are worked
// out by hand, with one probe point just inside and another outside.
class ColliderShape : public PhysicsTest {};

TEST_F(ColliderShape, RadiusChangesTakeEffectWithoutReportingTheContactAgain) {
  GameObject& ground = floor();
  ContactLog& groundLog = log(ground);
  GameObject& b = ball("Ball", {0, 0.55f}, 0.5f);
  auto& circle = *b.getComponent<CircleCollider2D>();
  steps(30);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);

  // With its centre at 0.5, the grown ball reaches half a unit into the floor and is pushed up to
  // 1. It touches throughout, so there is neither an exit nor a second enter.
  circle.setRadius(1);
  steps(30);
  EXPECT_NEAR(b.transform().position().y, 1.0f, 0.02f) << "the bigger ball stands taller";
  EXPECT_EQ(groundLog.collisionEnters, 1);
  EXPECT_EQ(groundLog.collisionExits, 0);

  // Radius 0 removes the shape and so ends the contact. Thirty steps then fall about 1.8, from 1.0
  // to -0.8.
  circle.setRadius(0);
  steps(30);
  EXPECT_LT(b.transform().position().y, -0.5f) << "no shape: it falls through";
  EXPECT_EQ(groundLog.collisionExits, 1);
  EXPECT_FALSE(circle.hasShape());
}

// The ball's touch radius: big while waiting, none while pulled, normal in flight.
TEST_F(ColliderShape, PointQueriesFollowTheCurrentRadius) {
  GameObject& b = ball("Ball", {0, 0}, 4.5f, BodyType2D::Kinematic);
  auto& circle = *b.getComponent<CircleCollider2D>();
  EXPECT_EQ(physics.overlapPoint({4, 0}), &circle);
  circle.setRadius(0);
  // Even the centre is not hit, since radius 0 means no shape and not a very small one.
  EXPECT_EQ(physics.overlapPoint({0, 0}), nullptr);
  circle.setRadius(0.86f);
  EXPECT_EQ(physics.overlapPoint({0.8f, 0}), &circle);
  EXPECT_EQ(physics.overlapPoint({4, 0}), nullptr);
}

TEST_F(ColliderShape, AGrowingTriggerReportsEachBodyOnceAsItReachesIt) {
  physics.setGravity({0, 0});
  GameObject& blast = ball("Blast", {0, 0}, 0.5f, std::nullopt);
  auto& area = *blast.getComponent<CircleCollider2D>();
  area.setTrigger(true);
  ContactLog& blastLog = log(blast);
  // The near edges lie at 1.3, 2.3 and 3.3, so radius 1 reaches nothing and radii 2, 3 and 4 each
  // reach one more crate. The cast to int names them 1, 2 and 3.
  for (float x : {1.5f, 2.5f, 3.5f}) ball("Crate " + std::to_string(int(x)), {x, 0}, 0.2f);
  // Nothing moves by itself from here on, so the growing area alone must bring about contacts with
  // sleeping bodies.
  steps(40);  // everything falls asleep
  for (int r = 1; r <= 4; ++r) {
    area.setRadius(float(r));
    steps(1);
  }
  // Extra steps at a constant radius would show up any enter that is reported late or twice.
  steps(5);
  EXPECT_EQ(blastLog.triggerEnters, 3);
  EXPECT_EQ(contactJournal(), (std::vector<std::string>{
                                  "Blast: TriggerEnter Crate 1",
                                  "Blast: TriggerEnter Crate 2",
                                  "Blast: TriggerEnter Crate 3",
                              }));
  // Losing the shape ends all three overlaps, each with its own exit.
  area.setRadius(0);
  steps(1);
  EXPECT_EQ(blastLog.triggerExits, 3);
}

TEST_F(ColliderShape, SizeAndOffsetScaleWithTheObjectIncludingMirroring) {
  GameObject& o = box("Plank", {0, 0}, {1, 1}, std::nullopt);
  auto& shape = *o.getComponent<BoxCollider2D>();
  // Half the size times the scale gives 1 across and 1.5 up, so (0.9, 1.4) is inside and x = 1.1
  // is not.
  o.transform().setLocalScale({2, 3, 1});
  EXPECT_TRUE(shape.overlapPoint({0.9f, 1.4f}));
  EXPECT_FALSE(shape.overlapPoint({1.1f, 0}));

  // The offset of 1 becomes 2 under the x scale of 2, so the box spans 1 to 3.
  shape.setOffset({1, 0});
  EXPECT_TRUE(shape.overlapPoint({2.9f, 0})) << "the offset scales too";
  // The negative scale moves the centre to -1 while the width stays 1, so the box spans -1.5 to
  // -0.5.
  o.transform().setLocalScale({-1, 1, 1});
  EXPECT_TRUE(shape.overlapPoint({-1.4f, 0})) << "mirrored";
  EXPECT_FALSE(shape.overlapPoint({1, 0}));

  GameObject& parent = world().createObject("Parent");
  parent.transform().setLocalScale({0.5f, 0.5f, 1});
  // Passing false keeps the local scale, which is now halved by the parent: the centre is at -0.5
  // and the span is -0.75 to -0.25.
  o.transform().setParent(&parent.transform(), false);
  EXPECT_TRUE(shape.overlapPoint({-0.6f, 0})) << "the parent's scale counts";
  EXPECT_FALSE(shape.overlapPoint({-0.8f, 0}));
}

TEST_F(ColliderShape, ChildCollidersAreShapesOfTheAncestorsBody) {
  floor();
  GameObject& cart = box("Cart", {0, 3}, {2, 0.5f});
  GameObject& mast = world().createObject("Mast", &cart);
  mast.transform().setLocalPosition({0.75f, 1});
  auto& mastShape = mast.addComponent<BoxCollider2D>();
  mastShape.setSize({0.25f, 1.5f});
  // The mast has no Rigidbody2D, so its collider joins the nearest body above it and adds none to
  // the count.
  EXPECT_EQ(mastShape.attachedRigidbody(), &body(cart));
  EXPECT_EQ(physics.bodyCount(), 2) << "the floor's and the cart's";

  steps(80);
  EXPECT_LT(cart.transform().position().y, 1.0f) << "the cart fell";
  EXPECT_TRUE(mastShape.overlapPoint(mast.transform().position().xy())) << "its mast with it";
  EXPECT_FALSE(physics.overlapPoint({0.75f, 4}) == &mastShape) << "not left where it started";

  // Without an ancestor body the shape must move off the cart and onto a static body of its own,
  // which raises the count to 3.
  mast.transform().setParent(nullptr, true);
  EXPECT_EQ(mastShape.attachedRigidbody(), nullptr) << "detached, it is static";
  EXPECT_TRUE(mastShape.hasShape());
  EXPECT_EQ(physics.bodyCount(), 3);
}

// The pose write-back after each step moves the body's object; a child collider's own edits
// between steps (its offset from the body, its scale) must still reach the shape.
TEST_F(ColliderShape, AChildColliderEditedBetweenStepsOfAMovingBodyIsFoundAsEdited) {
  GameObject& cart = box("Cart", {0, 3}, {2, 0.5f});
  GameObject& mast = world().createObject("Mast", &cart);
  mast.transform().setLocalPosition({0.75f, 1});
  auto& mastShape = mast.addComponent<BoxCollider2D>();
  mastShape.setSize({0.25f, 1.5f});
  steps(10);  // falling: every step writes the cart's pose back
  // The edits run in order and build on each other: the stretch is applied to a mast already moved
  // to x = -0.75.
  struct Edit {
    const char* what;
    void (*apply)(Transform&);
    Vec2 inside, outside;  // relative to the cart
  } edits[] = {
      {"moved along the cart",
       [](Transform& t) {
         t.setLocalPosition({-0.75f, 1});
       },
       {-0.75f, 1},
       {0.75f, 1}},
      {"stretched",
       [](Transform& t) {
         // The width grows to 0.25 * 4 = 1 around x = -0.75, so the mast spans -1.25 to -0.25 and
         // now covers -0.3.
         t.setLocalScale({4, 1, 1});
       },
       {-0.3f, 1},
       {0.75f, 1}},
  };
  for (const Edit& e : edits) {
    e.apply(mast.transform());
    // The cart is falling, so its position is read again for each round of queries and the probe
    // points are taken relative to it.
    Vec2 at = cart.transform().position().xy();
    EXPECT_EQ(physics.overlapPoint(at + e.inside), &mastShape) << e.what;
    EXPECT_NE(physics.overlapPoint(at + e.outside), &mastShape) << e.what;
    // The steps write the cart's pose back, which must not undo the edit or leave the shape at its
    // old offset.
    steps(3);
    at = cart.transform().position().xy();
    EXPECT_EQ(physics.overlapPoint(at + e.inside), &mastShape) << e.what << ", after steps";
    EXPECT_NE(physics.overlapPoint(at + e.outside), &mastShape) << e.what << ", after steps";
  }
}

TEST_F(ColliderShape, AStaticColliderMovedByItsTransformIsFoundWhereItIsNow) {
  GameObject& platform = box("Platform", {0, 0}, {2, 0.25f}, std::nullopt);
  auto& shape = *platform.getComponent<BoxCollider2D>();
  // There is no step before the queries, so they have to pick up the moved transform by
  // themselves.
  platform.transform().setPosition({5, 1});
  EXPECT_EQ(physics.overlapPoint({5, 1}), &shape);
  EXPECT_EQ(physics.overlapPoint({0, 0}), nullptr);

  GameObject& crate = box("Crate", {5, 1.5f}, {0.5f, 0.5f});
  steps(40);
  // The platform's top is at 1 + 0.125 and the crate's half height is 0.25, which makes 1.375.
  EXPECT_NEAR(crate.transform().position().y, 1.375f, 0.03f) << "resting on the moved platform";
  // The resting crate gets no push from this move; it must notice that its support is gone and
  // start to fall.
  platform.transform().setPosition({9, 1});
  steps(40);
  EXPECT_LT(crate.transform().position().y, 0.0f) << "the platform left from under it";
}

TEST_F(ColliderShape, PolygonsTakeTheConvexHullAndDegenerateOnesHaveNoShape) {
  GameObject& o = world().createObject("Shard");
  auto& shape = o.addComponent<PolygonCollider2D>();
  shape.setPoints({{0, 0}, {2, 0}, {1, 0.2f}, {0, 2}});  // (1, 0.2) lies inside the hull
  // The hull's long edge runs from (2, 0) to (0, 2). The probe's coordinates sum to 1.8, so it is
  // inside the hull, though it lies outside the outline dented at (1, 0.2).
  EXPECT_TRUE(shape.overlapPoint({0.9f, 0.9f}));
  // Three points on one line enclose no area, so no polygon can be made from them.
  shape.setPoints({{0, 0}, {1, 0}, {2, 0}});
  EXPECT_FALSE(shape.hasShape());
  shape.setPoints({{0, 0}, {1e-4f, 0}, {0, 1e-4f}});
  EXPECT_FALSE(shape.hasShape()) << "smaller than Box2D can simulate";
}

}  // namespace
}  // namespace vt::test
