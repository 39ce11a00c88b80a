#pragma once
// Rope worlds for the level-object tests: the rope fixture plus helper-bow templates and small
// builders for trigger areas, free bodies and a ground.

#include <string>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/game/rope/rope_fixture.h"

namespace vt::rope::test {

class LevelObjectsTest : public RopeTest {
 protected:
  LevelObjectsTest();

  // A static trigger circle at `at`.
  GameObject& triggerCircle(const std::string& name, Vec2 at, float radius = 0.5f);
  // A dynamic box without gravity, moving at `velocity`; tagged as given.
  GameObject& freeBody(const std::string& name, Vec2 at, Vec2 velocity = {},
                       const std::string& tag = "Untagged", Vec2 size = {0.4f, 0.4f});
  // A solid floor tagged "ground" whose top is at `top`.
  GameObject& ground(float top);
  // A plain object at a local position under `parent`.
  GameObject& marker(const std::string& name, Vec3 local, GameObject* parent = nullptr);
  // Every live object named `name`.
  int countNamed(const std::string& name);
  // z rotation in degrees, in (-180, 180].
  static float turnOf(const GameObject& o);
};

}  // namespace vt::rope::test
