/*
 * Registers the helper and blast templates under "test/" names when the fixture is constructed,
 * then offers builders that put simple physics objects into the world. Tests instantiate the
 * templates by name, and the builders return references so that callers can add further
 * components.
 */
#include "tests/game/rope/level_objects_fixture.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace vt::rope::test {

LevelObjectsTest::LevelObjectsTest() {
  auto& prefabs = engine.scenes().prefabs();
  prefabs.add("test/Helper", nlohmann::json::parse(R"({
    "name": "Helper",
    "components": [
      {"type": "CircleCollider2D", "radius": 0.6, "isTrigger": true},
      {"type": "ArrowHelper", "arrow": "test/Arrow"}]})"));
  // Shares the name "Helper" with the visible template, so copies of both are counted as
  // "Helper(Clone)".
  prefabs.add("test/HiddenHelper", nlohmann::json::parse(R"({
    "name": "Helper", "active": false,
    "components": [
      {"type": "CircleCollider2D", "radius": 0.6, "isTrigger": true},
      {"type": "ArrowHelper", "arrow": "test/Arrow"}]})"));
  prefabs.add("test/StayingHelper", nlohmann::json::parse(R"({
    "name": "StayingHelper",
    "components": [
      {"type": "CircleCollider2D", "radius": 0.6, "isTrigger": true},
      {"type": "ARROWHELPERNOTDESTROY", "arrow": "test/Arrow"}]})"));
  prefabs.add("test/DoubleHelper", nlohmann::json::parse(R"({
    "name": "DoubleHelper",
    "components": [
      {"type": "CircleCollider2D", "radius": 0.6, "isTrigger": true},
      {"type": "ArrowHelper2", "arrow": "test/Arrow"}]})"));
  prefabs.add("test/Blast", nlohmann::json::parse(R"({
    "name": "Blast", "components": [{"type": "Explosion2D"}]})"));
}

GameObject& LevelObjectsTest::triggerCircle(const std::string& name, Vec2 at, float radius) {
  GameObject& o = world().createObject(name);
  o.transform().setPosition(at);
  auto& circle = o.addComponent<CircleCollider2D>();
  circle.setRadius(radius);
  // A trigger reports overlaps without pushing back, so bodies pass through the area.
  circle.setTrigger(true);
  return o;
}

GameObject& LevelObjectsTest::freeBody(const std::string& name, Vec2 at, Vec2 velocity,
                                       const std::string& tag, Vec2 size) {
  GameObject& o = world().createObject(name);
  o.setTag(tag);
  o.transform().setPosition(at);
  auto& body = o.addComponent<Rigidbody2D>();
  // Without gravity the path stays straight, and a test can work out arrival times from distance
  // and velocity.
  body.setGravityScale(0);
  body.setVelocity(velocity);
  o.addComponent<BoxCollider2D>().setSize(size);
  return o;
}

GameObject& LevelObjectsTest::ground(float top) {
  // The slab is 1 thick and centred half a unit below its surface: top 2 puts the centre at 1.5.
  return wall("Ground", {0, top - 0.5f}, {40, 1}, "ground");
}

GameObject& LevelObjectsTest::marker(const std::string& name, Vec3 local, GameObject* parent) {
  GameObject& o = world().createObject(name, parent);
  o.transform().setLocalPosition(local);
  return o;
}

int LevelObjectsTest::countNamed(const std::string& name) {
  int n = 0;
  for (GameObject* o : world().allObjects(true))
    if (o->name() == name) ++n;
  return n;
}

float LevelObjectsTest::turnOf(const GameObject& o) {
  // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough: 190
  // becomes -170, and -190 becomes 170. Exactly -180 turns into 180, while 180 stays.
  float z = std::fmod(o.transform().eulerAngles().z, 360.0f);
  if (z > 180) z -= 360;
  if (z <= -180) z += 360;
  return z;
}

}  // namespace vt::rope::test
