// Hinges: hanging from the world or from another body, released by switching the joint off,
// hinged again by switching it on, left released when the body it hung from is destroyed,
// and driven by a motor.

#include <functional>

#include "engine/physics/hinge_joint2d.h"
#include "tests/engine/physics/physics_test_support.h"

namespace vt::test {
namespace {

class HingeJoint : public PhysicsTest {
 protected:
  // A lamp hanging by a hinge half a unit above its centre.
  GameObject& lamp(Vec2 at, Rigidbody2D* from = nullptr) {
    GameObject& l = world().createObject("Lamp");
    l.setActive(false);  // configured, then enabled, as a scene builds it
    l.transform().setPosition(at);
    l.addComponent<Rigidbody2D>();
    l.addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
    auto& hinge = l.addComponent<HingeJoint2D>();
    hinge.anchor = {0, 0.5f};
    hinge.connectedBody = from;
    l.setActive(true);
    return l;
  }
};

TEST_F(HingeJoint, DisablingTheHingeDropsWhatHangsOnItAndEnablingHingesItAgain) {
  GameObject& l = lamp({0, 0});
  auto& hinge = *l.getComponent<HingeJoint2D>();
  EXPECT_TRUE(hinge.isConnected());
  // Filled in by the joint from the lamp's position plus its anchor: (0, 0) + (0, 0.5).
  EXPECT_EQ(hinge.connectedAnchor, (Vec2{0, 0.5f})) << "the world point it hangs from";
  steps(50);
  EXPECT_NEAR(l.transform().position().y, 0, 0.01f) << "it hangs still";

  hinge.setEnabled(false);
  EXPECT_FALSE(hinge.isConnected());
  steps(25);
  float y = l.transform().position().y;
  EXPECT_LT(y, -1.0f) << "released, it falls";

  // The connected anchor is worked out anew from where the lamp is now; keeping the old one would
  // pull it back up to y = 0.5.
  hinge.setEnabled(true);
  EXPECT_TRUE(hinge.isConnected());
  Vec2 hingePoint = l.transform().position().xy() + Vec2{0, 0.5f};
  steps(50);
  Vec2 anchorNow = l.transform().transformPoint({0, 0.5f}).xy();
  EXPECT_NEAR(anchorNow.x, hingePoint.x, 0.02f) << "hinged where it was switched on";
  EXPECT_NEAR(anchorNow.y, hingePoint.y, 0.02f);
}

TEST_F(HingeJoint, HangsFromAConnectedBodyAndStaysReleasedWhenThatBodyIsDestroyed) {
  GameObject& beam = box("Beam", {0, 2}, {3, 0.2f}, BodyType2D::Kinematic);
  // The lamp's anchor lies at (1, 1.5) + (0, 0.5) = (1, 2) in the world, which is (1, 0) from the
  // beam's centre at (0, 2).
  GameObject& l = lamp({1, 1.5f}, &body(beam));
  auto& hinge = *l.getComponent<HingeJoint2D>();
  ASSERT_TRUE(hinge.isConnected());
  EXPECT_EQ(hinge.connectedAnchor, (Vec2{1, 0})) << "in the beam's own space";
  // 0.01 per step of 0.02 s is a steady 0.5 units/s, ending with the beam at x = 1 and the lamp
  // near 2. The lamp may still swing, hence the wide tolerance on its position.
  for (int i = 1; i <= 100; ++i) {
    beam.transform().setPosition({0.01f * float(i), 2});  // the beam carries the lamp along
    steps(1);
  }
  Vec2 onBeam = beam.transform().transformPoint({1, 0}).xy();
  Vec2 onLamp = l.transform().transformPoint({0, 0.5f}).xy();
  EXPECT_LT(distance(onBeam, onLamp), 0.02f) << "the hinge holds";
  EXPECT_NEAR(l.transform().position().x, 2.0f, 0.2f);

  // A hinge with no connected body hangs from the world, so losing the beam must not be taken for
  // that case.
  world().destroy(beam);
  steps(40);
  EXPECT_FALSE(hinge.isConnected()) << "not re-hinged to the world";
  EXPECT_LT(l.transform().position().y, 0.0f);
}

// Bodies switched on and off elsewhere leave a joint as it is; its own connected body going
// and coming back releases and re-hinges it.
TEST_F(HingeJoint, FollowsItsConnectedBodyWhileOtherBodiesComeAndGo) {
  GameObject& beam = box("Beam", {0, 2}, {3, 0.2f}, BodyType2D::Kinematic);
  GameObject& l = lamp({1, 1.5f}, &body(beam));
  GameObject& crate = box("Crate", {5, 0}, {0.5f, 0.5f});
  auto& hinge = *l.getComponent<HingeJoint2D>();
  ASSERT_TRUE(hinge.isConnected());
  struct Change {
    const char* what;
    Rigidbody2D* rigidbody;
    bool enabled;
    bool connected;
  };
  // One sequence, not separate cases: every row starts from the state the rows before it left. The
  // crate is toggled both while the hinge holds and while it is released, so that another body's
  // change neither breaks the joint nor brings it back too early.
  const Change changes[] = {
      {"another body switched off", &body(crate), false, true},
      {"another body switched on", &body(crate), true, true},
      {"the connected body switched off", &body(beam), false, false},
      {"another body switched off while released", &body(crate), false, false},
      {"another body switched on while released", &body(crate), true, false},
      {"the connected body switched on", &body(beam), true, true},
  };
  for (const Change& c : changes) {
    c.rigidbody->setEnabled(c.enabled);
    steps(1);
    EXPECT_EQ(hinge.isConnected(), c.connected) << c.what;
  }
  // The beam moves 0.3 in all, far more than the 0.02 allowed, so a hinge attached to the world
  // would be left behind and fail the check.
  for (int i = 1; i <= 30; ++i) {
    beam.transform().setPosition({0.01f * float(i), 2});
    steps(1);
  }
  // Read back from the hinge and not written as (1, 0), since the lamp dropped a little while
  // released and is hinged where it was then.
  Vec2 onBeam = beam.transform().transformPoint(Vec3(hinge.connectedAnchor)).xy();
  Vec2 onLamp = l.transform().transformPoint({0, 0.5f}).xy();
  EXPECT_LT(distance(onBeam, onLamp), 0.02f) << "hinged again to the beam, not to the world";
}

TEST_F(HingeJoint, WaitsForBodiesEnabledAfterIt) {
  GameObject& l = world().createObject("Lamp");
  l.setActive(false);
  auto& hinge = l.addComponent<HingeJoint2D>();
  hinge.anchor = {0, 0.5f};
  l.addComponent<Rigidbody2D>();
  l.addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
  l.setActive(true);  // the joint is enabled before the body is
  // Already true before the first step: enabling the body completes the connection the joint could
  // not make alone.
  EXPECT_TRUE(hinge.isConnected());
  steps(30);
  EXPECT_NEAR(l.transform().position().y, 0, 0.01f);
}

TEST_F(HingeJoint, AMotorTurnsTheHingedBodyAtItsSpeed) {
  physics.setGravity({0, 0});
  GameObject& wheel = ball("Wheel", {0, 0}, 0.5f);
  auto& hinge = wheel.addComponent<HingeJoint2D>();
  hinge.useMotor = true;
  hinge.motorSpeed = 90;
  steps(10);
  EXPECT_NEAR(hinge.jointSpeed(), 90, 0.5f);
  EXPECT_NEAR(body(wheel).angularVelocity(), 90, 0.5f);

  // After 10 steps at 90 per second the wheel has turned about 18, still below the limit. The next
  // 60 steps would add 108, so stopping near 45 must be the limit's doing.
  hinge.useLimits = true;
  hinge.lowerAngle = 0;
  hinge.upperAngle = 45;
  steps(60);
  EXPECT_NEAR(hinge.jointAngle(), 45, 1.0f) << "stopped at the upper limit";
}

// A joint whose settings did not change since the last flush is passed over; a change made
// after a query's flush must still reach it at the step.
struct HingeChange {
  const char* name;
  std::function<void(HingeJoint2D& hinge, Rigidbody2D& other)> change;
  std::function<void(HingeJoint2D& hinge, GameObject& lamp)> check;
};

class HingeChangeAfterAQuery : public HingeJoint,
                               public ::testing::WithParamInterface<HingeChange> {};

TEST_P(HingeChangeAfterAQuery, ReachesTheJoint) {
  GameObject& beam = box("Beam", {0, 2}, {3, 0.2f}, BodyType2D::Kinematic);
  GameObject& l = lamp({0, 0});
  auto& hinge = *l.getComponent<HingeJoint2D>();
  // Settings that do nothing until switched on, so a case can change one switch alone.
  hinge.motorSpeed = 90;
  hinge.lowerAngle = 0;
  hinge.upperAngle = 20;
  steps(5);
  // The result does not matter; the ray passes below everything. The query flushes pending
  // settings, so the change that follows comes after the joint was last looked at and has to be
  // noticed on its own.
  physics.raycast({-5, -3}, {1, 0}, 10);
  GetParam().change(hinge, body(beam));
  steps(60);
  GetParam().check(hinge, l);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HingeChangeAfterAQuery,
    ::testing::Values(
        HingeChange{"AnchorMoved",
                    [](HingeJoint2D& h, Rigidbody2D&) {
                      h.anchor = {0.5f, 0};
                      // With this off, the world point set next is used as given, so the lamp
                      // keeps hanging from (0, 0.5) but by another spot on itself.
                      h.autoConfigureConnectedAnchor = false;
                      h.connectedAnchor = {0, 0.5f};
                    },
                    [](HingeJoint2D& h, GameObject& lamp) {
                      EXPECT_TRUE(h.isConnected());
                      EXPECT_NEAR(lamp.transform().transformPoint({0.5f, 0, 0}).y, 0.5f, 0.02f)
                          << "it hangs by its new anchor";
                    }},
        HingeChange{"MotorSwitchedOn", [](HingeJoint2D& h, Rigidbody2D&) { h.useMotor = true; },
                    [](HingeJoint2D& h, GameObject&) { EXPECT_NEAR(h.jointSpeed(), 90, 1); }},
        HingeChange{"LimitsSwitchedOn",
                    [](HingeJoint2D& h, Rigidbody2D&) {
                      // The motor drives the lamp against the upper limit; at rest it sits at
                      // angle 0, within the limits, where they would have no effect.
                      h.useMotor = true;
                      h.useLimits = true;
                    },
                    [](HingeJoint2D& h, GameObject&) { EXPECT_NEAR(h.jointAngle(), 20, 1); }},
        HingeChange{"HungFromABody",
                    [](HingeJoint2D& h, Rigidbody2D& beam) { h.connectedBody = &beam; },
                    [](HingeJoint2D& h, GameObject&) {
                      EXPECT_TRUE(h.isConnected());
                      // The hinge point (0, 0.5) less the beam's place (0, 2).
                      EXPECT_EQ(h.connectedAnchor, (Vec2{0, -1.5f})) << "in the beam's space";
                    }}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(HingeJoint, WithoutARigidbodyItReportsTheMistakeOnce) {
  GameObject& o = world().createObject("Loose");
  o.addComponent<HingeJoint2D>();
  // Several steps, so that an error repeated per step would fail the count of one.
  steps(3);
  EXPECT_FALSE(o.getComponent<HingeJoint2D>()->isConnected());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("needs a Rigidbody2D"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace vt::test
