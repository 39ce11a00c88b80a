// A scripted scene run twice from scratch hashes the same: body poses bit for bit and the
// callbacks in the same order. A slightly different script hashes differently.

#include <cstring>

#include "engine/physics/explosion_force.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/register_types.h"
#include "engine/physics/sprite_shatter.h"
#include "tests/engine/physics/physics_test_support.h"

namespace vt::test {
namespace {

// Xor before the multiplication makes the result depend on order, so the same values in another
// sequence give a different hash. Overflow wraps, which is defined for unsigned types.
uint64_t mix(uint64_t h, uint64_t v) {
  return (h ^ v) * 0x100000001B3ull;
}
uint64_t mixFloat(uint64_t h, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return mix(h, bits);
}
uint64_t mixText(uint64_t h, const std::string& s) {
  for (char c : s) h = mix(h, uint8_t(c));
  // Ends the text, so that "ab" then "c" does not hash like "a" then "bc".
  return mix(h, 0xff);
}

// A stack, a thrown ball, a swinging lamp, a trigger zone, a shatter and a blast.
uint64_t runScript(float throwSpeed) {
  registerPhysicsTypes();
  // The journal outlives each engine, so lines of an earlier run would otherwise enter this run's
  // hash.
  contactJournal().clear();
  Engine engine{EngineConfig{.assetDir = VT_TEST_ASSET_DIR}};
  engine.addSystem(std::make_unique<PhysicsWorld>());
  World& w = engine.world();
  auto make = [&](const std::string& name, Vec2 at, Vec2 size, bool dynamic) -> GameObject& {
    GameObject& o = w.createObject(name);
    o.transform().setPosition(at);
    if (dynamic) o.addComponent<Rigidbody2D>();
    o.addComponent<BoxCollider2D>().setSize(size);
    o.addComponent<ContactLog>();
    return o;
  };
  make("Ground", {0, -0.5f}, {40, 1}, false).setTag("ground");
  // Rows of 4, 3, 2 and 1 make ten crates; the top one, Crate30, is the crate shattered at frame
  // 60.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col <= 3 - row; ++col)
      make("Crate" + std::to_string(row) + std::to_string(col),
           {5 + float(col) * 1.02f + float(row) * 0.51f, 0.5f + float(row) * 1.0f}, {1, 1}, true);
  GameObject& zone = make("Zone", {2, 1}, {1, 2}, false);
  zone.getComponent<BoxCollider2D>()->setTrigger(true);
  GameObject& lamp = make("Lamp", {-3, 3}, {0.4f, 0.4f}, true);
  lamp.addComponent<HingeJoint2D>().anchor = {0.6f, 0.6f};
  GameObject& ballObject = w.createObject("Ball");
  ballObject.transform().setPosition({-2, 1});
  auto& ballBody = ballObject.addComponent<Rigidbody2D>();
  ballObject.addComponent<CircleCollider2D>().setRadius(0.3f);
  ballObject.addComponent<ContactLog>();
  ballBody.setVelocity({throwSpeed, 4});

  for (int frame = 0; frame < 150; ++frame) {
    // Acting at fixed frame numbers keeps the script free of wall-clock time.
    if (frame == 60)
      if (GameObject* crate = w.find("Crate30")) shatter(*crate, 6, "pig");
    if (frame == 90) ExplosionForce::apply({6, 1}, 3, 2);
    engine.tick(kStep);
  }

  uint64_t h = 0xcbf29ce484222325ull;
  for (GameObject* o : w.allObjects()) {
    h = mixText(h, o->name());
    Vec3 p = o->transform().position();
    Quat q = o->transform().rotation();
    // The scene is flat, so z and w carry the whole rotation.
    for (float f : {p.x, p.y, q.z, q.w}) h = mixFloat(h, f);
  }
  for (const std::string& line : contactJournal()) h = mixText(h, line);
  return h;
}

TEST(PhysicsDeterminism, AScriptedSceneHashesTheSameEveryRun) {
  uint64_t first = runScript(9);
  // Read before the second run clears the journal; without enough contacts, equal hashes would
  // prove little.
  EXPECT_GT(contactJournal().size(), 20u) << "the script should make plenty of contacts";
  EXPECT_EQ(runScript(9), first);
  EXPECT_NE(runScript(9.01f), first);
}

}  // namespace
}  // namespace vt::test
