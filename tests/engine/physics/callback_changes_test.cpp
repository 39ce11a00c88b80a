// Callbacks run after the Box2D step, so whatever they change is safe: destroying either side,
// deactivating, reparenting, switching the body static or out of the simulation, disabling a
// joint or a collider, making new bodies. Sanitizers catch what a unit check would not.

#include <functional>

#include "engine/core/ref.h"
#include "engine/physics/hinge_joint2d.h"
#include "tests/engine/physics/physics_test_support.h"

namespace vt::test {
namespace {

// Drops a box on a floor, makes one change from inside its first collision callback and checks the
// outcome over further steps. Each table row supplies the change and the check, and the
// CallbackChanges fixture builds the same scene for every row. The Delivery test then looks at one
// object with several listeners, where a callback destroys, adds or deactivates what is still to
// be called. The scene holds plain pointers into the world, so a row that destroys an object must
// not use its pointer afterwards.
struct Scene {
  GameObject* ground;
  GameObject* hit;
  GameObject* carrier;
  GameObject* lamp;
  ContactLog* groundLog;
  ContactLog* hitLog;
};

// The change gets the world because it runs during event delivery; the check gets the whole
// fixture because it has to step on. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct ChangeCase {
  const char* name;
  std::function<void(Scene&, World&)> inCallback;
  std::function<void(Scene&, PhysicsTest&)> afterwards;
};

class CallbackChanges : public PhysicsTest, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  Scene build() {
    Scene s;
    s.ground = &floor();
    s.groundLog = &log(*s.ground);
    // It rests at 0.5, so the gap is 0.1, which takes about seven steps to fall. That leaves some
    // 13 of the first 20 steps to run after the change.
    s.hit = &box("Hit", {0, 0.6f}, {1, 1});
    s.hitLog = &log(*s.hit);
    s.carrier = &world().createObject("Carrier");
    s.lamp = &box("Lamp", {6, 3}, {0.5f, 0.5f});
    // The hinge holds the lamp in the air from a point straight above its centre, so it hangs
    // still until the joint is disabled.
    s.lamp->addComponent<HingeJoint2D>().anchor = {0, 0.5f};
    return s;
  }
};

TEST_P(CallbackChanges, AreSafeAndTakeEffect) {
  Scene s = build();
  int runs = 0, groundEnters = 0;
  s.groundLog->onCollisionEnter = [&](ContactLog&, const Collision2D&) { ++groundEnters; };
  Vec2 poseInCallback, bodyInCallback;
  s.hitLog->onCollisionEnter = [&](ContactLog& self, const Collision2D&) {
    // The change is made only once. A row may let the box land again during its check, and the
    // callback must then do nothing.
    if (runs++) return;
    // Both poses are read before the change, which may destroy the box or its body.
    poseInCallback = self.transform().position().xy();
    bodyInCallback = self.getComponent<Rigidbody2D>()->position();
    GetParam().inCallback(s, world());
  };
  steps(20);
  ASSERT_EQ(runs, 1);
  EXPECT_EQ(poseInCallback, bodyInCallback) << "poses are written back before the callbacks";
  // This holds for every row, also when the change destroys the floor or the box during delivery.
  EXPECT_EQ(groundEnters, 1) << "both sides hear a contact begun in the step";
  GetParam().afterwards(s, *this);
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Dereferences without a check, so the object must still exist and carry a Rigidbody2D.
Rigidbody2D& rb(GameObject* o) {
  return *o->getComponent<Rigidbody2D>();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CallbackChanges,
    ::testing::Values(
        ChangeCase{"DestroyItself", [](Scene& s, World& w) { w.destroy(*s.hit); },
                   [](Scene& s, PhysicsTest& f) {
                     // The box's pointer is dangling by now, so the object is looked up by name.
                     EXPECT_EQ(f.world().find("Hit"), nullptr);
                     EXPECT_EQ(f.physics.bodyCount(), 2) << "floor and lamp remain";
                     (void)s;
                   }},
        ChangeCase{"DestroyTheFloor", [](Scene& s, World& w) { w.destroy(*s.ground); },
                   [](Scene& s, PhysicsTest& f) {
                     // Forty steps fall about 3.2 units from rest, which takes the box from 0.5
                     // well below -1.
                     f.steps(40);
                     EXPECT_LT(s.hit->transform().position().y, -1.0f);
                   }},
        ChangeCase{"RemoveTheFloorsCollider",
                   [](Scene& s, World& w) { w.destroy(*s.ground->getComponent<BoxCollider2D>()); },
                   [](Scene& s, PhysicsTest& f) {
                     f.steps(40);
                     EXPECT_LT(s.hit->transform().position().y, -1.0f);
                   }},
        ChangeCase{"Deactivate", [](Scene& s, World&) { s.hit->setActive(false); },
                   [](Scene& s, PhysicsTest& f) {
                     EXPECT_FALSE(rb(s.hit).hasBody());
                     // With no body there is nothing to write a pose back, so the height must stay
                     // exactly equal, not just close.
                     float y = s.hit->transform().position().y;
                     f.steps(10);
                     EXPECT_EQ(s.hit->transform().position().y, y);
                     s.hit->setActive(true);
                     EXPECT_TRUE(rb(s.hit).hasBody());
                     f.steps(20);
                     EXPECT_NEAR(s.hit->transform().position().y, 0.5f, 0.03f)
                         << "back on the floor";
                   }},
        ChangeCase{"StickToAMovingObject",
                   [](Scene& s, World&) {
                     // Taken out of the simulation first, the box follows its transform, and so
                     // its new parent, instead of falling on. Keeping the world pose avoids a jump
                     // when it is attached.
                     rb(s.hit).setSimulated(false);
                     s.hit->transform().setParent(&s.carrier->transform(), true);
                   },
                   [](Scene& s, PhysicsTest& f) {
                     Vec2 stuck = s.hit->transform().position().xy();
                     for (int i = 1; i <= 10; ++i) {
                       // The carrier starts at the origin unrotated, so its position is also the
                       // distance it has moved, which is added to the stuck pose.
                       s.carrier->transform().setPosition({0.3f * float(i), 0.2f * float(i)});
                       f.steps(1);
                       Vec2 expected = stuck + Vec2{0.3f * float(i), 0.2f * float(i)};
                       EXPECT_NEAR(rb(s.hit).position().x, expected.x, 1e-4f);
                       EXPECT_NEAR(rb(s.hit).position().y, expected.y, 1e-4f);
                     }
                   }},
        ChangeCase{"SwitchToStatic",
                   [](Scene& s, World&) { rb(s.hit).setBodyType(BodyType2D::Static); },
                   [](Scene& s, PhysicsTest& f) {
                     float y = s.hit->transform().position().y;
                     f.steps(30);
                     EXPECT_EQ(rb(s.hit).velocity(), (Vec2{0, 0}));
                     EXPECT_EQ(s.hit->transform().position().y, y);
                   }},
        ChangeCase{"TakeOutOfTheSimulation",
                   [](Scene& s, World&) { rb(s.hit).setSimulated(false); },
                   [](Scene& s, PhysicsTest& f) {
                     Vec3 p = s.hit->transform().position();
                     f.steps(30);
                     EXPECT_EQ(s.hit->transform().position(), p);
                     // Leaving the simulation ends the contact, and the floor must hear of it
                     // exactly once.
                     EXPECT_EQ(s.groundLog->collisionExits, 1);
                   }},
        ChangeCase{
            "DisableAJoint",
            [](Scene& s, World&) { s.lamp->getComponent<HingeJoint2D>()->setEnabled(false); },
            [](Scene& s, PhysicsTest& f) {
              // Twenty steps from rest fall only about 0.82, from 3 to 2.18. The lamp gets below 2
              // because it has also been falling for the rest of the first 20 steps.
              f.steps(20);
              EXPECT_LT(s.lamp->transform().position().y, 2.0f) << "the lamp falls";
            }},
        ChangeCase{
            "DisableOwnCollider",
            [](Scene& s, World&) { s.hit->getComponent<BoxCollider2D>()->setEnabled(false); },
            [](Scene& s, PhysicsTest& f) {
              f.steps(40);
              EXPECT_LT(s.hit->transform().position().y, -1.0f);
              // The contact ends on both sides, including for the box whose own collider was
              // switched off.
              EXPECT_EQ(s.groundLog->collisionExits, 1);
              EXPECT_EQ(s.hitLog->collisionExits, 1);
            }},
        ChangeCase{"MakeNewBodies",
                   [](Scene&, World& w) {
                     GameObject& o = w.createObject("Spawned");
                     // Placed before the body is added and at x = 10, clear of the box and the
                     // lamp, so that it lands on the floor alone.
                     o.transform().setPosition({10, 3});
                     o.addComponent<Rigidbody2D>();
                     o.addComponent<CircleCollider2D>();
                   },
                   [](Scene&, PhysicsTest& f) {
                     GameObject* o = f.world().find("Spawned");
                     ASSERT_NE(o, nullptr);
                     // Falling from 3 to 0.5 takes about 36 steps, so these 30 count on the steps
                     // that ran after the callback as well.
                     f.steps(30);
                     EXPECT_NEAR(o->transform().position().y, 0.5f, 0.03f)
                         << "it fell onto the floor";
                   }}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

// Every component of the object hears the event, from a snapshot of its list: one destroyed by
// an earlier callback is skipped, one added by a callback waits for the next event, and once
// the object is deactivated nothing more of it hears this one.
class Delivery : public PhysicsTest {};

TEST_F(Delivery, EveryComponentOfTheObjectHearsTheEventFromASnapshot) {
  floor();
  GameObject& crate = box("Crate", {0, 0.6f}, {1, 1});
  ContactLog& first = log(crate);
  ContactLog& doomed = log(crate);
  // Counted in a local, because the component and its own counters are gone once it is destroyed.
  int doomedHeard = 0;
  doomed.onCollisionEnter = [&](ContactLog&, const Collision2D&) { ++doomedHeard; };
  ContactLog* added = nullptr;
  first.onCollisionEnter = [&](ContactLog&, const Collision2D&) {
    // The snapshot still lists this component when it is destroyed, so delivery has to check each
    // entry before calling it.
    world().destroy(doomed);
    added = &crate.addComponent<ContactLog>();
  };
  steps(20);
  EXPECT_EQ(first.collisionEnters, 1);
  EXPECT_EQ(doomedHeard, 0);
  ASSERT_NE(added, nullptr);
  // The crate stays on the floor, so no new contact begins that the added component could hear.
  EXPECT_EQ(added->collisionEnters, 0);

  GameObject& other = box("Other", {3, 0.6f}, {1, 1});
  ContactLog& hider = log(other);
  ContactLog& after = log(other);
  hider.onCollisionEnter = [&](ContactLog& self, const Collision2D&) {
    self.gameObject().setActive(false);
  };
  steps(20);
  // Deactivating does not destroy the components, so their counters can still be read.
  EXPECT_EQ(hider.collisionEnters, 1);
  EXPECT_EQ(after.collisionEnters, 0);
}

}  // namespace
}  // namespace vt::test
