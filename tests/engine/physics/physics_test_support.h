#pragma once
// Fixture worlds for the physics tests: an engine with a PhysicsWorld on the 0.02 s step, shape
// builders, and a component that logs every physics callback it hears.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace vt::test {

// Lines "Receiver: Kind Other" written by every ContactLog, in delivery order.
std::vector<std::string>& contactJournal();

// Hears every physics callback of its object; tests act from inside them through the hooks.
class ContactLog : public Component {
 public:
  void OnCollisionEnter2D(const Collision2D& c) override;
  void OnCollisionExit2D(const Collision2D& c) override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  int collisionEnters = 0, collisionExits = 0, triggerEnters = 0, triggerExits = 0;
  std::vector<std::string> otherTags;  // the other object's tag at each enter
  std::vector<Collision2D> enters;     // copies; their pointers are only for identity checks
  std::function<void(ContactLog&, const Collision2D&)> onCollisionEnter;
  std::function<void(ContactLog&, Collider2D&)> onTriggerEnter;
};

inline constexpr float kStep = 0.02f;

// Helpers are public so table-driven cases can use them from their lambdas.
class PhysicsTest : public ::testing::Test {
 public:
  PhysicsTest();
  ~PhysicsTest() override;

  World& world() { return engine.world(); }
  // One frame of one fixed step each.
  void steps(int n = 1);

  // Objects with shapes; `type` empty means a static collider without a Rigidbody2D.
  GameObject& box(const std::string& name, Vec2 position, Vec2 size,
                  std::optional<BodyType2D> type = BodyType2D::Dynamic);
  GameObject& ball(const std::string& name, Vec2 position, float radius,
                   std::optional<BodyType2D> type = BodyType2D::Dynamic);
  // A wide static floor whose top is at y = 0, tagged "ground".
  GameObject& floor();
  ContactLog& log(GameObject& object) { return object.addComponent<ContactLog>(); }
  Rigidbody2D& body(GameObject& object) { return *object.getComponent<Rigidbody2D>(); }

  Engine engine{EngineConfig{.assetDir = VT_TEST_ASSET_DIR}};
  PhysicsWorld& physics;
  std::vector<std::string> errors;  // logged errors, "module: message"

 private:
  std::function<void()> restoreLog_;
};

}  // namespace vt::test
