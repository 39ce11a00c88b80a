// Which pairs report what, and when: contact versus trigger callbacks with the other's tag,
// the usual pair rules of a 2D engine, exits, silent colliders, the contact's relative speed
// and per-layer ignore.

#include <cmath>

#include "tests/engine/physics/physics_test_support.h"

namespace vt::test {
namespace {

class ContactCallbacks : public PhysicsTest {};

// The crate and the drop act out the two outcomes side by side, far enough apart in x not to meet,
// so one run covers both kinds of callback.
TEST_F(ContactCallbacks, SolidContactAndTriggerAreaReportDifferentCallbacksWithTheOthersTag) {
  GameObject& ground = floor();
  ContactLog& groundLog = log(ground);
  // The crate's underside starts at y = 0.1, a short drop above the floor, so its contact begins
  // during the steps and not at creation.
  GameObject& crate = box("Crate", {0, 0.6f}, {1, 1});
  crate.setTag("Player");
  ContactLog& crateLog = log(crate);
  // Without a body the zone stays put as a trigger spanning y 1 to 2. The ball starts at y = 3
  // right above it, so it must enter, leave through the bottom and then land on the floor: one
  // trigger enter, one trigger exit, one collision enter.
  GameObject& zone = box("Zone", {5, 1.5f}, {2, 1}, std::nullopt);
  zone.setTag("Zone");
  zone.getComponent<BoxCollider2D>()->setTrigger(true);
  ContactLog& zoneLog = log(zone);
  GameObject& drop = ball("Drop", {5, 3}, 0.25f);
  drop.setTag("Ball");
  ContactLog& dropLog = log(drop);

  steps(80);

  EXPECT_EQ(crateLog.collisionEnters, 1);
  EXPECT_EQ(crateLog.triggerEnters, 0);
  ASSERT_EQ(crateLog.otherTags.size(), 1u);
  EXPECT_EQ(crateLog.otherTags[0], "ground");
  ASSERT_EQ(crateLog.enters.size(), 1u);
  EXPECT_EQ(crateLog.enters[0].gameObject, &ground);
  EXPECT_EQ(crateLog.enters[0].otherRigidbody, nullptr) << "the floor has no body";
  EXPECT_EQ(crateLog.enters[0].thisRigidbody, &body(crate));
  EXPECT_GE(crateLog.enters[0].contactCount, 1);
  EXPECT_NEAR(crateLog.enters[0].contacts[0].normal.y, 1.0f, 1e-4f) << "pointing from the floor";

  EXPECT_EQ(zoneLog.triggerEnters, 1);
  EXPECT_EQ(zoneLog.triggerExits, 1);
  EXPECT_EQ(zoneLog.collisionEnters, 0);
  EXPECT_EQ(dropLog.triggerEnters, 1);
  EXPECT_EQ(dropLog.collisionEnters, 1) << "it lands on the floor after leaving the zone";
  // Both enter handlers append to the same list, so this also proves the order across the two
  // kinds of callback.
  EXPECT_EQ(dropLog.otherTags, (std::vector<std::string>{"Zone", "ground"}));

  EXPECT_EQ(groundLog.collisionEnters, 2);
  EXPECT_EQ(groundLog.triggerEnters, 0);
  EXPECT_EQ(groundLog.otherTags, (std::vector<std::string>{"Player", "Ball"}));
  EXPECT_TRUE(errors.empty());
}

struct PairCase {
  const char* name;
  std::optional<BodyType2D> a, b;  // nullopt: a collider without a Rigidbody2D
  bool aIsTrigger;
  // Enters expected on each side of the pair; the test holds both logs to the same numbers.
  int collisions, triggers;
};

class PairRules : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairRules, OverlappingShapesReportAsTheUsualEngineRulesSay) {
  const PairCase& c = GetParam();
  // Without gravity nothing depends on falling: the unit boxes, offset by (0.5, 0.2), already
  // overlap by 0.5 by 0.8 when the first step runs.
  physics.setGravity({0, 0});
  GameObject& a = box("A", {0, 0}, {1, 1}, c.a);
  a.getComponent<BoxCollider2D>()->setTrigger(c.aIsTrigger);
  GameObject& b = box("B", {0.5f, 0.2f}, {1, 1}, c.b);
  ContactLog& la = log(a);
  ContactLog& lb = log(b);
  steps(3);
  EXPECT_EQ(la.collisionEnters, c.collisions);
  EXPECT_EQ(lb.collisionEnters, c.collisions);
  EXPECT_EQ(la.triggerEnters, c.triggers);
  EXPECT_EQ(lb.triggerEnters, c.triggers);
}

constexpr auto kDyn = BodyType2D::Dynamic;
constexpr auto kKin = BodyType2D::Kinematic;
constexpr auto kSta = BodyType2D::Static;
// Two rules cover the rows. A solid pair reports a collision when at least one side is Dynamic, so
// Kinematic against Kinematic gives 0. Once A is a trigger, one Dynamic or Kinematic body on
// either side is enough; a Static body counts no more than a bare collider, hence the 0 in the
// last row.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairRules,
    ::testing::Values(PairCase{"DynamicVsStaticCollider", kDyn, std::nullopt, false, 1, 0},
                      PairCase{"DynamicVsDynamic", kDyn, kDyn, false, 1, 0},
                      PairCase{"KinematicVsDynamic", kKin, kDyn, false, 1, 0},
                      PairCase{"KinematicVsStaticCollider", kKin, std::nullopt, false, 0, 0},
                      PairCase{"KinematicVsKinematic", kKin, kKin, false, 0, 0},
                      PairCase{"KinematicVsStaticBody", kKin, kSta, false, 0, 0},
                      PairCase{"StaticVsStatic", std::nullopt, std::nullopt, true, 0, 0},
                      PairCase{"DynamicTriggerVsStatic", kDyn, std::nullopt, true, 0, 1},
                      PairCase{"StaticTriggerVsKinematic", std::nullopt, kKin, true, 0, 1},
                      PairCase{"KinematicTriggerVsStaticCollider", kKin, std::nullopt, true, 0, 1},
                      PairCase{"KinematicTriggerVsKinematic", kKin, kKin, true, 0, 1},
                      PairCase{"StaticBodyTriggerVsStaticCollider", kSta, std::nullopt, true, 0,
                               0}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(ContactCallbacks, RestingContactReportsOnceAndExitsWhenItSeparates) {
  GameObject& ground = floor();
  ContactLog& groundLog = log(ground);
  GameObject& crate = box("Crate", {0, 0.52f}, {1, 1});
  ContactLog& crateLog = log(crate);
  steps(120);
  EXPECT_EQ(crateLog.collisionEnters, 1);
  EXPECT_EQ(crateLog.collisionExits, 0);

  crate.transform().setPosition({0, 4});  // game code lifts it off the floor
  // The crate's underside is now at 3.5, far from the floor, so a single step must end the contact
  // on both sides.
  steps(1);
  EXPECT_EQ(crateLog.collisionExits, 1);
  EXPECT_EQ(groundLog.collisionExits, 1);
  steps(80);
  EXPECT_EQ(crateLog.collisionEnters, 2) << "it lands again";
}

struct SilentCase {
  const char* name;
  std::function<void(GameObject&)> silence;
};

class SilentColliders : public PhysicsTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentColliders, FallThroughTheFloorAndReportNothing) {
  GameObject& ground = floor();
  ContactLog& groundLog = log(ground);
  // The zone covers y 1.5 to 2.5 in the ball's path. A ball that could still touch things would
  // enter it and then stop on the floor.
  GameObject& zone = box("Zone", {0, 2}, {4, 1}, std::nullopt);
  zone.getComponent<BoxCollider2D>()->setTrigger(true);
  ContactLog& zoneLog = log(zone);
  GameObject& b = ball("Ball", {0, 4}, 0.3f);
  GetParam().silence(b);
  ContactLog& ballLog = log(b);
  steps(60);
  EXPECT_LT(b.transform().position().y, -2.0f);
  EXPECT_EQ(groundLog.collisionEnters + zoneLog.triggerEnters, 0);
  EXPECT_EQ(ballLog.collisionEnters + ballLog.triggerEnters, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Silent, SilentColliders,
    ::testing::Values(
        SilentCase{"ZeroRadius",
                   [](GameObject& o) { o.getComponent<CircleCollider2D>()->setRadius(0); }},
        SilentCase{"DisabledCollider",
                   [](GameObject& o) { o.getComponent<CircleCollider2D>()->setEnabled(false); }}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A crate explodes when something meets it at 5 units/s or more.
class ThresholdCrate : public Component {
 public:
  void OnCollisionEnter2D(const Collision2D& c) override {
    speed = c.relativeVelocity.length();
    relative = c.relativeVelocity;
    // Inclusive: an approach at exactly 5.0 explodes, so a speed that arrived even slightly
    // reduced would change the outcome.
    exploded = speed >= 5.0f;
  }
  // Negative means no contact yet. A length is never below zero, so the test can tell a missing
  // callback from a slow one.
  float speed = -1;
  Vec2 relative;
  bool exploded = false;
};

class RelativeSpeed : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(RelativeSpeed, IsTheApproachSpeedBeforeTheSolverSeparatesTheBodies) {
  float speed = GetParam();
  physics.setGravity({0, 0});
  GameObject& crate = box("Crate", {0, 0}, {1, 1});
  auto& judge = crate.addComponent<ThresholdCrate>();
  // The gap from the stone's edge at -2.75 to the crate's face at -0.5 is 2.25, which takes about
  // 23 steps at 4.9 units/s, well inside the 60 run below.
  GameObject& stone = ball("Stone", {-3, 0}, 0.25f);
  ContactLog& stoneLog = log(stone);
  body(stone).setVelocity({speed, 0});
  steps(60);
  ASSERT_GE(judge.speed, 0) << "no contact";
  EXPECT_NEAR(judge.speed, speed, 1e-5f);
  EXPECT_EQ(judge.exploded, speed >= 5.0f);
  // The relative velocity is the other object's velocity minus the receiver's, so the two sides
  // get opposite signs.
  EXPECT_GT(judge.relative.x, 0) << "the stone's velocity relative to the crate";
  ASSERT_EQ(stoneLog.enters.size(), 1u);
  EXPECT_NEAR(stoneLog.enters[0].relativeVelocity.x, -speed, 1e-5f) << "seen from the stone";
  EXPECT_LT(std::fabs(body(stone).velocity().x), speed) << "the callback ran after the solve";
}

INSTANTIATE_TEST_SUITE_P(CrateThreshold, RelativeSpeed, ::testing::Values(4.9f, 5.0f));

TEST_F(ContactCallbacks, IgnoredLayersNeitherTouchNorOverlapUntilRestored) {
  GameObject& ground = floor();
  ground.setLayer(9);
  ContactLog& groundLog = log(ground);
  GameObject& zone = box("Zone", {0, 2}, {4, 1}, std::nullopt);
  zone.setLayer(9);
  zone.getComponent<BoxCollider2D>()->setTrigger(true);
  ContactLog& zoneLog = log(zone);
  // The ghost has to be still above the zone after the first 30 steps; had it arrived by then,
  // zoneLog would hold an enter from before the ignore.
  GameObject& ghost = box("Ghost", {0, 8}, {0.5f, 0.5f});
  ghost.setLayer(8);
  GameObject& crate = box("Crate", {3, 0.3f}, {0.5f, 0.5f});
  crate.setLayer(8);
  ContactLog& crateLog = log(crate);
  steps(30);
  ASSERT_EQ(crateLog.collisionEnters, 1);

  physics.ignoreLayerCollision(8, 9);
  // Set as (8, 9) and read as (9, 8): the rule has no direction.
  EXPECT_TRUE(physics.getIgnoreLayerCollision(9, 8));
  steps(60);
  EXPECT_LT(ghost.transform().position().y, -2.0f);
  EXPECT_LT(crate.transform().position().y, -2.0f) << "a resting contact is dropped too";
  // Ignoring ends the contact through the normal exit callback, so game code that counts enters
  // and exits stays balanced.
  EXPECT_EQ(crateLog.collisionExits, 1);
  EXPECT_EQ(zoneLog.triggerEnters, 0);
  EXPECT_EQ(groundLog.collisionEnters, 1) << "only the crate, before the ignore";

  physics.ignoreLayerCollision(8, 9, false);
  // A new object is needed: the earlier two have fallen below the floor and cannot land on it
  // again. At x = -3 it also clears the zone, which ends at -2.
  GameObject& late = box("Late", {-3, 1}, {0.5f, 0.5f});
  late.setLayer(8);
  steps(60);
  EXPECT_GT(late.transform().position().y, 0.0f);
  EXPECT_EQ(groundLog.collisionEnters, 2);
}

}  // namespace
}  // namespace vt::test
