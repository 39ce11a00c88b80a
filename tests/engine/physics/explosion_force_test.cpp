// The explosion helper pushes dynamic bodies in its radius away from its point, nearer ones
// harder, and leaves alone what it must not move.

#include <cmath>

#include "engine/physics/explosion_force.h"
#include "tests/engine/physics/physics_test_support.h"

namespace vt::test {
namespace {

class Explosion : public PhysicsTest {
 protected:
  // Without gravity, any velocity the checks read comes from the blast.
  void SetUp() override { physics.setGravity({0, 0}); }
};

TEST_F(Explosion, PushesNearerBodiesHarderAndAllAwayFromThePoint) {
  Vec2 point{1, 1};
  struct Probe {
    Vec2 offset;
    GameObject* object;
  };
  std::vector<Probe> probes;
  // Listed from near to far (lengths 0.5, 1.5, about 2.55 and 3.5), because the loop below
  // compares each speed with the one before.
  for (Vec2 offset : {Vec2{0.5f, 0}, Vec2{0, -1.5f}, Vec2{-1.8f, 1.8f}, Vec2{3.5f, 0}})
    probes.push_back({offset, &ball("Probe", point + offset, 0.2f)});
  GameObject& centre = ball("Centre", point, 0.2f);
  GameObject& outside = ball("Outside", point + Vec2{0, 4.5f}, 0.2f);
  GameObject& wall = box("Wall", point + Vec2{-1, 0}, {0.2f, 0.2f}, BodyType2D::Kinematic);
  GameObject& rock = box("Rock", point + Vec2{0, 1}, {0.2f, 0.2f}, std::nullopt);

  // The count covers the four probes; the centre, outside, kinematic and bodiless objects add
  // nothing to it.
  EXPECT_EQ(ExplosionForce::apply(point, 4, 10), 4);

  float previous = INFINITY;
  for (const Probe& p : probes) {
    Vec2 v = body(*p.object).velocity();
    float d = p.offset.length();
    // The push falls off linearly to zero at the radius: at d = 0.5 it is 10 * (1 - 0.125) = 8.75,
    // at 3.5 it is 1.25, each divided by the mass.
    EXPECT_NEAR(v.length(), 10 * (1 - d / 4) / body(*p.object).mass(), 1e-3f) << d;
    EXPECT_NEAR(dot(v.normalized(), p.offset.normalized()), 1, 1e-4f) << "straight away";
    EXPECT_LE(v.length(), previous) << "a farther body is not pushed harder";
    previous = v.length();
  }
  EXPECT_EQ(body(centre).velocity(), (Vec2{0, 0})) << "no direction at the centre";
  EXPECT_EQ(body(outside).velocity(), (Vec2{0, 0}));
  EXPECT_EQ(body(wall).velocity(), (Vec2{0, 0}));
  steps(5);
  EXPECT_EQ(rock.transform().position().xy(), (point + Vec2{0, 1})) << "static";
}

TEST_F(Explosion, WakesSleepingBodiesAndUsesTheComponentsSettings) {
  GameObject& crate = box("Crate", {2, 0}, {0.5f, 0.5f});
  steps(60);
  ASSERT_TRUE(body(crate).isSleeping());
  GameObject& blast = world().createObject("Blast");
  auto& explosion = blast.addComponent<ExplosionForce>();
  explosion.force = 3;
  explosion.radius = 4;
  EXPECT_EQ(explosion.explodeAt({0, 0}), 1);
  // Halfway out the factor is 1 - 2/4, so 3 becomes 1.5 for a body of mass 1.
  EXPECT_NEAR(body(crate).velocity().x, 3 * 0.5f, 1e-4f);
  // A body still asleep would keep its place, so the movement shows that it was woken.
  steps(1);
  EXPECT_GT(crate.transform().position().x, 2.0f);
}

}  // namespace
}  // namespace vt::test
