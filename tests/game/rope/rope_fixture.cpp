/*
 * Builds small rope-game scenes in code and drives them frame by frame. The constructor registers
 * the arrow and dot prefabs that a bow refers to by name, and puts in an analytics sink that the
 * tests can read. The builders return components that have not yet started, so a test sets its
 * fields first and then runs frames. Each pointer gesture injects one event and runs one frame,
 * which lets the game see every step of a drag on its own.
 */
#include "tests/game/rope/rope_fixture.h"

#include <nlohmann/json.hpp>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "src/core/global_value.h"
#include "src/rope/gad_script.h"
#include "src/rope/levels_handler.h"
#include "src/rope/rope_statics.h"
#include "src/rope/sound_bridge.h"
#include "src/rope/ui_manager.h"

namespace vt::rope::test {

RopeTest::RopeTest() {
  auto capture = std::make_unique<CaptureAnalytics>();
  // The raw pointer is taken before the move hands ownership to Analytics; it is valid only while
  // that sink stays installed.
  analytics = capture.get();
  Analytics::setSink(std::move(capture));
  engine.scenes().prefabs().add("test/Arrow", nlohmann::json::parse(R"({
    "name": "Arrow", "tag": "Player",
    "components": [
      {"type": "Rigidbody2D", "mass": 0.2},
      {"type": "BoxCollider2D", "size": [1.2, 0.12]},
      {"type": "Arrow", "fireSound": "fire", "ropeSound": "rope", "staticSound": "thud"}]})"));
  engine.scenes().prefabs().add("test/Dot", nlohmann::json::parse(R"({"name": "Dot"})"));
}

RopeTest::~RopeTest() {
  // The sink is global, so it is removed here to keep it from reaching into the next test.
  Analytics::setSink(nullptr);
}

void RopeTest::frames(int n) {
  for (int i = 0; i < n; ++i) engine.tick(kFrame);
}

void RopeTest::seconds(double s) {
  // Rounds to the nearest frame: 0.5 s is 30 frames and 0.02 s is 1. Without the 0.5, a product
  // just under a whole number would lose a frame.
  frames(int(s / kFrame + 0.5));
}

gibbet::GameManager& RopeTest::round(int arrows, int girls, int levelNumber) {
  GameObject& level = world().createObject("Lvl" + std::to_string(levelNumber));
  auto& manager = level.addComponent<gibbet::GameManager>();
  manager.arrowAvailable = arrows;
  manager.girlMustSave = girls;
  manager.levelNumber = levelNumber;
  return manager;
}

BowManager& RopeTest::bow(Vec2 at) {
  GameObject& object = world().createObject("Bow");
  object.transform().setPosition(at);
  GameObject& nock = world().createObject("ArrowPoint", &object);
  nock.transform().setLocalPosition({-1, 0, 0});
  GameObject& spawn = world().createObject("ArrowSpawnPoint", &object);
  spawn.transform().setLocalPosition({0.2f, 0, 0});
  GameObject& indicator = world().createObject("ArrowDirection", &object);
  auto& manager = object.addComponent<BowManager>();
  manager.Arrow = {"test/Arrow"};
  manager.TrajectoryPointPrefeb = {"test/Dot"};
  manager.ArrowPoint = &nock;
  manager.ArrowSpawnPoint = &spawn;
  manager.ArrowDirection = &indicator;
  return manager;
}

GameObject& RopeTest::wall(const std::string& name, Vec2 center, Vec2 size,
                           const std::string& tag) {
  GameObject& object = world().createObject(name);
  object.setTag(tag);
  object.transform().setPosition(center);
  object.addComponent<BoxCollider2D>().setSize(size);
  return object;
}

Victim& RopeTest::hangingVictim(const std::string& name, Vec2 at, float ropeLength) {
  // As in the level scenes: a still holder with the Victim, its rope and its body.
  GameObject& holder = world().createObject(name);
  holder.transform().setPosition(at);
  auto& victim = holder.addComponent<Victim>();
  // With at.y = 0 and ropeLength = 2 the rope runs from 2.8 down to 0.8, which is the top edge of
  // the 1.6 high body and its hinge anchor, so the joint starts unstrained.
  GameObject& segment = rope(holder, {at.x, at.y + 0.8f + ropeLength}, ropeLength);
  GameObject& body = world().createObject("Body", &holder);
  body.setTag("Girl");
  body.addComponent<Rigidbody2D>().setMass(1);
  body.addComponent<BoxCollider2D>().setSize({0.8f, 1.6f});
  // The body hangs from the segment's lower end.
  auto& hold = body.addComponent<HingeJoint2D>();
  hold.connectedBody = segment.getComponent<Rigidbody2D>();
  hold.anchor = {0, 0.8f};
  return victim;
}

GameObject& RopeTest::rope(GameObject& holder, Vec2 top, float length) {
  GameObject& segment = world().createObject("rope_segment", &holder);
  segment.setTag("Rope");
  // The top is a world position, so the segment's centre lies half a length below it.
  segment.transform().setPosition({top.x, top.y - length / 2});
  segment.addComponent<Rigidbody2D>().setMass(0.05f);
  auto& box = segment.addComponent<BoxCollider2D>();
  box.setSize({0.12f, length});
  box.setTrigger(true);
  auto& hinge = segment.addComponent<HingeJoint2D>();
  hinge.anchor = {0, length / 2};
  return segment;
}

void RopeTest::press(Vec2 at) {
  // Fractions are scaled to a 1280 by 720 screen: {0.5, 0.5} becomes 640, 360.
  input->injectPointer(PointerAction::Down, at.x * 1280, at.y * 720);
  frames();
}
void RopeTest::moveTo(Vec2 at) {
  input->injectPointer(PointerAction::Move, at.x * 1280, at.y * 720);
  frames();
}
void RopeTest::release(Vec2 at) {
  input->injectPointer(PointerAction::Up, at.x * 1280, at.y * 720);
  frames();
}
void RopeTest::dragAndRelease(Vec2 from, Vec2 to) {
  press(from);
  moveTo(to);
  release(to);
}

}  // namespace vt::rope::test
