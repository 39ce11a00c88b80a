#pragma once
// Small rope-game worlds for the component tests: the headless game (physics, injected input,
// fresh statics and store) on a fixed 60 Hz clock, the arrow and dot templates, and builders
// for a round manager, a bow, walls, victims and ropes.

#include <gtest/gtest.h>

#include <string>

#include "app/headless_game.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/services/analytics.h"
#include "src/rope/bow_manager.h"
#include "src/rope/game_manager.h"
#include "src/rope/rope_statics.h"
#include "src/rope/victim.h"

namespace vt::rope::test {

inline constexpr double kFrame = 1.0 / 60;

class RopeTest : public ::testing::Test {
 protected:
  RopeTest();
  ~RopeTest() override;

  World& world() { return engine.world(); }
  void frames(int n = 1);
  void seconds(double s);

  // A level object with its round manager; Start runs on the next frame.
  gibbet::GameManager& round(int arrows, int girls, int levelNumber = 1);
  // A bow at `at` with nock, spawn point and indicator, firing the test arrow template.
  BowManager& bow(Vec2 at = {0, 0});
  // A solid static wall (a collider without a body).
  GameObject& wall(const std::string& name, Vec2 center, Vec2 size,
                   const std::string& tag = "Untagged");
  // A victim holder with a dynamic body ("Girl") hanging from one rope segment (trigger, tag
  // "Rope", hinged to the world at its top); segment and body are children of the holder.
  Victim& hangingVictim(const std::string& name, Vec2 at, float ropeLength = 2);
  // An extra rope segment under `holder`, hinged to the world at its top.
  GameObject& rope(GameObject& holder, Vec2 top, float length);

  // Pointer gestures in screen fractions: press, one move per frame, release.
  void press(Vec2 at);
  void moveTo(Vec2 at);
  void release(Vec2 at);
  void dragAndRelease(Vec2 from, Vec2 to);

  harness::HeadlessGame game;
  Engine& engine = game.engine();
  PhysicsWorld* physics = &game.physics();
  InputSystem* input = &game.input();
  CaptureAnalytics* analytics = nullptr;
};

}  // namespace vt::rope::test
