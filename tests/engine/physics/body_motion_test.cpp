// Rigidbody2D: forces for one step or as impulses, the transform sync both ways, the
// simulated switch, gravity scale, angles in degrees, moves, mass and body kinds.

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_test_support.h"

namespace vt::test {
namespace {

// Builds small scenes, advances them by fixed steps and compares velocities and poses with motion
// worked out by hand. Poses travel both ways: a transform changed by the test moves the body at
// the next step, and after the step the body's pose is written back to the transform. Launch
// modes, gravity scales and body kinds run as tables with their own fixtures, the rest on
// BodyMotion. The expected values rest on 50 steps making one second, so a step is 0.02 s, and on
// gravity of 9.81 downwards.
class BodyMotion : public PhysicsTest {};

// The two speeds tell the modes apart: a force does nothing until a step integrates it, while an
// impulse changes the velocity at once and the step adds no more of it.
struct LaunchCase {
  ForceMode2D mode;
  float amount;
  float immediateSpeed;  // along the arrow, before any step
  float speedAfterStep;  // along the arrow, after one step
};

class ArrowLaunch : public PhysicsTest, public ::testing::WithParamInterface<LaunchCase> {};

// An arrow waits kinematic on a turning bow, then is made dynamic, detached and launched
// along its own axis, as a shot is.
TEST_P(ArrowLaunch, KinematicArrowSwitchedToDynamicGetsForceTimesStepOverMass) {
  const LaunchCase& c = GetParam();
  GameObject& bow = world().createObject("Bow");
  bow.transform().setPosition({0, 2});
  GameObject& arrow = world().createObject("Arrow", &bow);
  // One unit out along the bow's own x axis, so turning the bow moves the arrow as well as
  // rotating it.
  arrow.transform().setLocalPosition({1, 0});
  auto& rb = arrow.addComponent<Rigidbody2D>();
  rb.setKinematic(true);
  rb.setMass(0.5f);
  arrow.addComponent<BoxCollider2D>().setSize({1, 0.1f});
  steps(2);
  bow.transform().setEulerAngles({0, 0, 45});  // the bow turns; the arrow rides along
  steps(1);
  // The offset (1, 0) turned by 45 degrees is about (0.707, 0.707), so the arrow sits near (0.707,
  // 2.707). The same unit vector serves below as the launch direction.
  Vec2 tip{std::cos(45 * kDeg2Rad), std::sin(45 * kDeg2Rad)};
  EXPECT_NEAR(rb.position().x, tip.x, 1e-5f);
  EXPECT_NEAR(rb.position().y, 2 + tip.y, 1e-5f);
  EXPECT_NEAR(rb.rotation(), 45, 1e-3f);

  rb.setKinematic(false);
  // Passing true keeps the world pose. The arrow stays at 45 degrees without its parent, so the
  // relative force still points along tip.
  arrow.transform().setParent(nullptr, true);
  rb.addRelativeForce({c.amount, 0}, c.mode);
  EXPECT_NEAR(dot(rb.velocity(), tip), c.immediateSpeed, 1e-4f);
  steps(1);
  Vec2 v1 = rb.velocity();
  // The arrow is dynamic by now, so each step also adds 9.81 * 0.02 = 0.196 downwards, whatever
  // the launch mode.
  Vec2 gravityKick{0, -9.81f * kStep};
  Vec2 expected = tip * c.speedAfterStep + gravityKick;
  EXPECT_NEAR(v1.x, expected.x, 1e-3f);
  EXPECT_NEAR(v1.y, expected.y, 1e-3f);
  steps(1);
  // A force that was not cleared after its step would show up here as another 34 units per second
  // along the arrow.
  Vec2 change = rb.velocity() - v1;
  EXPECT_NEAR(change.x, 0, 1e-4f) << "the force lasted one step only";
  EXPECT_NEAR(change.y, gravityKick.y, 1e-4f);
}

// With mass 0.5, a force of 850 over one step gives 850 * 0.02 / 0.5 = 34, and an impulse of 3
// gives 3 / 0.5 = 6 straight away.
INSTANTIATE_TEST_SUITE_P(Modes, ArrowLaunch,
                         ::testing::Values(LaunchCase{ForceMode2D::Force, 850, 0,
                                                      850 * kStep / 0.5f},
                                           LaunchCase{ForceMode2D::Impulse, 3, 6, 6}));

TEST_F(BodyMotion, SimulatedOffFreezesTheBodyWhichStillFollowsItsTransform) {
  floor();
  GameObject& b = ball("Ball", {0, 6}, 0.5f);
  Rigidbody2D& rb = body(b);
  steps(10);
  Vec2 v = rb.velocity();
  ASSERT_LT(v.y, -1.0f);
  rb.setSimulated(false);
  Vec3 frozen = b.transform().position();
  // The rock starts right above the frozen ball, so it would hit the ball first if that were still
  // in the simulation.
  GameObject& rock = ball("Rock", {0, 9}, 0.5f);
  ContactLog& rockLog = log(rock);
  steps(90);
  EXPECT_EQ(b.transform().position(), frozen);
  EXPECT_EQ(physics.overlapPoint(frozen.xy()), nullptr) << "out of the simulation, out of queries";
  EXPECT_EQ(rockLog.collisionEnters, 1) << "the rock fell through it onto the floor only";

  b.transform().setPosition({4, 6});
  steps(1);
  EXPECT_EQ(rb.position(), (Vec2{4, 6}));
  rb.setSimulated(true);
  EXPECT_EQ(rb.velocity(), v) << "it resumes with the velocity it had";
  steps(5);
  // Five steps from rest would fall only about 0.06, to 5.94. Getting below 5.9 needs the kept
  // velocity of nearly 2 units per second.
  EXPECT_LT(b.transform().position().y, 6 - 5 * kStep * 1.0f);
}

TEST_F(BodyMotion, MovingTheTransformTeleportsTheBodyAndPhysicsWritesPosesBack) {
  floor();
  GameObject& crate = box("Crate", {0, 0.52f}, {1, 1});
  Rigidbody2D& rb = body(crate);
  steps(30);
  crate.transform().setPosition({3, 2});
  crate.transform().setEulerAngles({0, 0, 30});
  steps(1);
  EXPECT_NEAR(rb.position().x, 3, 1e-4f);
  // The crate had settled, so it falls from rest at the new place: one step adds 9.81 * 0.02 to
  // the velocity and moves it that much times 0.02, about 0.004.
  EXPECT_NEAR(rb.position().y, 2 - 9.81f * kStep * kStep, 1e-4f);
  EXPECT_NEAR(rb.rotation(), 30, 1e-3f);
  EXPECT_EQ(crate.transform().position().xy(), rb.position()) << "written back after the step";
  steps(150);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "it fell and settled";
}

TEST_F(BodyMotion, KinematicChildOfAMovingParentRidesAlong) {
  GameObject& platform = world().createObject("Platform");
  GameObject& rider = box("Rider", {0, 0}, {0.5f, 0.5f}, BodyType2D::Kinematic);
  rider.transform().setParent(&platform.transform(), false);
  rider.transform().setLocalPosition({1, 0});
  // The platform moves and turns before each step. At i = 1 it is at (1, 0) turned by 90 degrees,
  // which puts the rider at (1, 1), and its body must be there after that one step.
  for (int i = 1; i <= 5; ++i) {
    platform.transform().setPosition({float(i), 0});
    platform.transform().setEulerAngles({0, 0, 90.0f * float(i)});
    steps(1);
    Vec2 expected = rider.transform().position().xy();
    EXPECT_NEAR(body(rider).position().x, expected.x, 1e-5f);
    EXPECT_NEAR(body(rider).position().y, expected.y, 1e-5f);
  }
}

// A dynamic body under another one keeps its own simulated pose, whichever was made first.
TEST_F(BodyMotion, ADynamicChildOfADynamicBodyFollowsItsOwnPhysics) {
  GameObject& parent = world().createObject("Parent");
  parent.transform().setPosition({0, 10});
  GameObject& child = ball("Child", {0, 0}, 0.25f);
  child.transform().setParent(&parent.transform(), false);
  child.transform().setLocalPosition({2, 0});
  body(child).setVelocity({1, 0});
  parent.addComponent<Rigidbody2D>();  // the parent's body comes second
  parent.addComponent<BoxCollider2D>();
  steps(30);
  // The velocity is updated before the position, so step n falls n * 9.81 * 0.02 * 0.02. The steps
  // 1 to 30 sum to 465, which makes the fall about 1.82.
  float fall = 9.81f * kStep * kStep * (30 * 31 / 2);  // 30 steps of semi-implicit Euler
  EXPECT_NEAR(parent.transform().position().y, 10 - fall, 1e-3f);
  // If the parent's fall were added to the child's own, the child would end near 6.35 instead of
  // 8.18.
  EXPECT_NEAR(child.transform().position().y, 10 - fall, 1e-3f) << "not carried along twice";
  EXPECT_NEAR(child.transform().position().x, 2 + 0.6f, 1e-3f);
}

// The write-back after a step keeps a depth the game gave the object, also when the game
// changed nothing but the depth since the last step.
TEST_F(BodyMotion, TheWriteBackKeepsTheDepthGameCodeGave) {
  GameObject& crate = box("Crate", {0, 5}, {1, 1});
  crate.transform().setPosition({0, 5, 3});
  steps(3);
  EXPECT_EQ(crate.transform().position().z, 3);
  Vec3 p = crate.transform().position();
  // x and y are exactly what physics wrote back, so only the depth differs. It must be kept
  // without stopping the fall.
  crate.transform().setPosition({p.x, p.y, -2});
  steps(3);
  EXPECT_EQ(crate.transform().position().z, -2);
  EXPECT_LT(crate.transform().position().y, p.y) << "still falling";
}

// Bodies written back under turning parent bodies, siblings of two parents interleaved: each
// child's rotation is its own body's angle.
TEST_F(BodyMotion, ChildBodiesUnderTurningBodiesKeepTheirOwnAngles) {
  physics.setGravity({0, 0});
  GameObject* spinners[2] = {&box("SpinnerA", {0, 0}, {1, 1}, BodyType2D::Kinematic),
                             &box("SpinnerB", {0, 10}, {1, 1}, BodyType2D::Kinematic)};
  body(*spinners[0]).setAngularVelocity(45);
  body(*spinners[1]).setAngularVelocity(-60);
  std::vector<GameObject*> kids;
  for (int i = 0; i < 4; ++i) {
    GameObject& kid = ball("Kid" + std::to_string(i), {0, 0}, 0.2f);
    // Kids 0 and 2 go under the first spinner, 1 and 3 under the second, so bodies made one after
    // the other have different parents.
    kid.transform().setParent(&spinners[i % 2]->transform(), false);
    kid.transform().setLocalPosition({2.0f + float(i), 0});
    body(kid).setAngularVelocity(30.0f * float(i + 1));
    body(kid).setAngularDrag(0);
    kids.push_back(&kid);
  }
  steps(20);
  for (GameObject* kid : kids) {
    float turned = kid->transform().eulerAngles().z;
    // A body's angle can lie outside one turn, while the transform's is compared within 0 to 360.
    // Adding 720 before fmod keeps small negative angles from giving a negative remainder.
    float angle = std::fmod(body(*kid).rotation() + 720.0f, 360.0f);
    EXPECT_NEAR(turned, angle, 0.01f) << kid->name();
  }
  EXPECT_NEAR(spinners[0]->transform().eulerAngles().z, 45 * 20 * kStep, 0.01f);
  // 20 steps are 0.4 s, so this spinner turns by -24 degrees, which the transform reports as 336;
  // the other one reads 18.
  EXPECT_NEAR(spinners[1]->transform().eulerAngles().z, 360 - 60 * 20 * kStep, 0.01f);
}

class GravityScale : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(GravityScale, ScalesTheFall) {
  float scale = GetParam();
  GameObject& b = ball("Ball", {0, 0}, 0.5f);
  body(b).setGravityScale(scale);
  steps(10);
  // Ten steps are 0.2 s, so a scale of 2 gives -9.81 * 2 * 0.2 = -3.924, and a scale of 0 leaves
  // the ball at rest.
  EXPECT_NEAR(body(b).velocity().y, -9.81f * scale * 10 * kStep, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Scales, GravityScale, ::testing::Values(0.0f, 1.0f, 2.0f));

TEST_F(BodyMotion, RaisingGravityScaleWakesARestingBody) {
  GameObject& crate = box("Crate", {0, 5}, {1, 1});
  body(crate).setGravityScale(0);
  steps(60);
  ASSERT_TRUE(body(crate).isSleeping()) << "still bodies fall asleep";
  // A sleeping body is not integrated, so the new scale would do nothing unless setting it also
  // woke the body. Ten steps then fall about 0.22, past the 4.9 limit.
  body(crate).setGravityScale(1);
  steps(10);
  EXPECT_LT(crate.transform().position().y, 4.9f);
}

TEST_F(BodyMotion, AnglesAndAngularVelocityAreInDegrees) {
  physics.setGravity({0, 0});
  GameObject& wheel = ball("Wheel", {0, 0}, 0.5f);
  Rigidbody2D& rb = body(wheel);
  // Drag would slow the spin, and the wheel would not reach 90 degrees in its 50 steps.
  rb.setAngularDrag(0);
  rb.setAngularVelocity(90);
  EXPECT_NEAR(rb.angularVelocity(), 90, 1e-3f);
  steps(50);
  EXPECT_NEAR(rb.rotation(), 90, 0.01f);
  EXPECT_NEAR(wheel.transform().eulerAngles().z, 90, 0.01f);
  // An angular impulse divided by the inertia is a change in radians per second, hence kDeg2Rad.
  // This one adds 90 degrees per second to the 90 already there.
  rb.addTorque(rb.inertia() * 90 * kDeg2Rad, ForceMode2D::Impulse);
  EXPECT_NEAR(rb.angularVelocity(), 180, 0.01f);
}

TEST_F(BodyMotion, MovePositionTakesAKinematicBodyThereInOneStep) {
  GameObject& slider = box("Slider", {0, 0}, {1, 1}, BodyType2D::Kinematic);
  body(slider).movePosition({3, 0});
  body(slider).moveRotation(10);
  steps(1);
  EXPECT_NEAR(body(slider).position().x, 3, 1e-4f);
  EXPECT_NEAR(body(slider).rotation(), 10, 1e-3f);
  EXPECT_EQ(body(slider).velocity(), (Vec2{0, 0})) << "the move leaves no velocity behind";
  // A second step shows that the move was used up: were it applied again as a motion, the slider
  // would go on to 6.
  steps(1);
  EXPECT_NEAR(body(slider).position().x, 3, 1e-4f);
}

TEST_F(BodyMotion, MassIsTheConfiguredOneUnlessTakenFromTheColliders) {
  physics.setGravity({0, 0});
  GameObject& crate = box("Crate", {0, 0}, {1, 2});
  Rigidbody2D& rb = body(crate);
  rb.setMass(4);
  EXPECT_EQ(rb.mass(), 4);
  // An impulse of 8 on a mass of 4 gives a speed of 2, which shows that the configured mass is
  // used and not the collider's area.
  rb.addForce({8, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb.velocity().x, 2, 1e-5f);
  rb.setUseAutoMass(true);
  EXPECT_NEAR(rb.mass(), 2, 1e-4f) << "area 2 at density 1";
  crate.getComponent<BoxCollider2D>()->setDensity(3);
  // Applies the density change without running a step; the mass is then area 2 * density 3 = 6.
  physics.flushPending();
  EXPECT_NEAR(rb.mass(), 6, 1e-4f);
}

struct KindCase {
  BodyType2D start;
  bool kinematic;
  BodyType2D expected;
};

// Passing true makes even a static body kinematic, while passing false turns only a kinematic one
// dynamic and leaves a static one static.
class KinematicSwitch : public PhysicsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KinematicSwitch, TogglesBetweenKinematicAndDynamicOnly) {
  GameObject& o = box("Body", {0, 0}, {1, 1}, GetParam().start);
  body(o).setKinematic(GetParam().kinematic);
  EXPECT_EQ(body(o).bodyType(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KinematicSwitch,
    ::testing::Values(KindCase{BodyType2D::Dynamic, true, BodyType2D::Kinematic},
                      KindCase{BodyType2D::Kinematic, false, BodyType2D::Dynamic},
                      KindCase{BodyType2D::Static, false, BodyType2D::Static},
                      KindCase{BodyType2D::Static, true, BodyType2D::Kinematic}));

TEST_F(BodyMotion, SettingsMadeBeforeTheBodyExistsApplyWhenItIsCreated) {
  GameObject& o = world().createObject("Late");
  // An inactive object gets no body, so the component has to hold the settings below until
  // activation creates one.
  o.setActive(false);
  auto& rb = o.addComponent<Rigidbody2D>();
  rb.setVelocity({3, 0});
  rb.setGravityScale(0);
  rb.setBodyType(BodyType2D::Kinematic);
  EXPECT_FALSE(rb.hasBody());
  o.setActive(true);
  ASSERT_TRUE(rb.hasBody());
  EXPECT_EQ(rb.velocity(), (Vec2{3, 0}));
  // One second at 3 units per second. A kinematic body ignores gravity, so y stays exactly 0.
  steps(50);
  EXPECT_NEAR(o.transform().position().x, 3, 1e-3f);
  EXPECT_EQ(o.transform().position().y, 0);
}

}  // namespace
}  // namespace vt::test
