/*
 * Builds the world that tests using the fixture run in and records what their objects hear. The
 * constructor adds the PhysicsWorld, empties the shared journal and redirects the log so that
 * errors land in the fixture; tests then create shapes, attach logs and advance time with steps.
 * During those ticks the callbacks update the receiver's own counters and append a line to the
 * journal, which is shared by the whole process and so keeps the order across objects. The
 * destructor puts the previous log sink back.
 */
#include "tests/engine/physics/physics_test_support.h"

#include "engine/core/log.h"
#include "engine/physics/register_types.h"

namespace vt::test {

std::vector<std::string>& contactJournal() {
  static std::vector<std::string> lines;
  return lines;
}

namespace {
void note(const Component& self, const char* kind, const GameObject& other) {
  contactJournal().push_back(self.name() + ": " + kind + " " + other.name());
}
}  // namespace

void ContactLog::OnCollisionEnter2D(const Collision2D& c) {
  ++collisionEnters;
  otherTags.push_back(c.gameObject->tag());
  enters.push_back(c);
  note(*this, "CollisionEnter", *c.gameObject);
  // The hook runs last, so it finds the counters, the copy and the journal line for this contact
  // already in place.
  if (onCollisionEnter) onCollisionEnter(*this, c);
}

void ContactLog::OnCollisionExit2D(const Collision2D& c) {
  ++collisionExits;
  note(*this, "CollisionExit", *c.gameObject);
}

void ContactLog::OnTriggerEnter2D(Collider2D& other) {
  ++triggerEnters;
  otherTags.push_back(other.gameObject().tag());
  note(*this, "TriggerEnter", other.gameObject());
  if (onTriggerEnter) onTriggerEnter(*this, other);
}

void ContactLog::OnTriggerExit2D(Collider2D& other) {
  ++triggerExits;
  note(*this, "TriggerExit", other.gameObject());
}

PhysicsTest::PhysicsTest() : physics(engine.addSystem(std::make_unique<PhysicsWorld>())) {
  registerPhysicsTypes();
  contactJournal().clear();
  // The new sink captures this, so it must be replaced before the fixture dies; the previous one
  // is kept for the destructor to restore.
  LogSink previous =
      setLogSink([this](LogLevel level, std::string_view module, std::string_view m) {
        if (level == LogLevel::Error) errors.push_back(std::string(module) + ": " + std::string(m));
      });
  restoreLog_ = [previous] { setLogSink(previous); };
}

PhysicsTest::~PhysicsTest() {
  restoreLog_();
}

void PhysicsTest::steps(int n) {
  for (int i = 0; i < n; ++i) engine.tick(kStep);
}

GameObject& PhysicsTest::box(const std::string& name, Vec2 position, Vec2 size,
                             std::optional<BodyType2D> type) {
  GameObject& o = world().createObject(name);
  o.transform().setPosition(position);
  if (type) o.addComponent<Rigidbody2D>().setBodyType(*type);
  o.addComponent<BoxCollider2D>().setSize(size);
  return o;
}

GameObject& PhysicsTest::ball(const std::string& name, Vec2 position, float radius,
                              std::optional<BodyType2D> type) {
  GameObject& o = world().createObject(name);
  o.transform().setPosition(position);
  if (type) o.addComponent<Rigidbody2D>().setBodyType(*type);
  o.addComponent<CircleCollider2D>().setRadius(radius);
  return o;
}

GameObject& PhysicsTest::floor() {
  GameObject& g = box("Ground", {0, -0.5f}, {100, 1}, std::nullopt);
  g.setTag("ground");
  return g;
}

}  // namespace vt::test
