#pragma once
// Inside the physics world: the b2World, the slot tables that Box2D user data points into,
// the contact bookkeeping and the transform sync. Only the physics layer's .cpp files
// include this header; Box2D types never leave engine/physics.

#include <box2d/box2d.h>

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/ids.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/debug_shapes.h"
#include "engine/physics/detail/slot_table.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"

namespace vt {
class World;
class GameObject;
class Transform;
class Component;
class HingeJoint2D;
}  // namespace vt

namespace vt::physics_detail {

static_assert(sizeof(uintptr_t) >= 8, "handles are packed into Box2D's pointer-sized user data");

inline uintptr_t packHandle(PhysicsHandle h) {
  return uintptr_t((uint64_t(h.generation) << 32) | h.index);
}
inline PhysicsHandle unpackHandle(uintptr_t v) {
  return {uint32_t(uint64_t(v) & 0xffffffffu), uint32_t(uint64_t(v) >> 32)};
}
inline b2Vec2 toB2(Vec2 v) {
  return {v.x, v.y};
}
inline Vec2 fromB2(b2Vec2 v) {
  return {v.x, v.y};
}
b2BodyType toB2(BodyType2D type);

// A Box2D body: a Rigidbody2D's, or the own static body of a collider without one.
struct BodySlot {
  b2Body* body = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // owner; null for a static collider's own body
  Collider2D* lone = nullptr;        // owner of an own static body
  GameObject* object = nullptr;      // whose world pose the body follows
  Vec3 syncedPosition;               // the object's world pose at the last sync
  Quat syncedRotation;
  uint64_t syncStamp = 0;  // Transform::currentStamp() when the object's pose was last compared
  bool awakeAtSync = true;
  bool hasMove = false;
  Vec2 moveTarget;
  bool hasTurn = false;
  float turnTarget = 0;  // radians
  b2Vec2 velocityBeforeMove{0, 0};
  float angularBeforeMove = 0;
};

// A transform between a collider's object and its body's object, as it was when built.
struct PathLink {
  const Transform* transform = nullptr;
  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale;
};

struct ColliderSlot {
  Collider2D* collider = nullptr;
  // The collider's object and transform, which a component keeps for life: the flush reads
  // them for every collider.
  const GameObject* object = nullptr;
  const Transform* transform = nullptr;
  b2Fixture* fixture = nullptr;
  PhysicsHandle body;    // the body the fixture is on
  bool ownBody = false;  // `body` is this collider's own static body
  bool dirty = true;     // attachment or shape must be rebuilt
  uint32_t builtVersion = 0;
  uint64_t freshStamp = 0;  // Transform::currentStamp() when it was last found up to date
  Vec2 builtScale;
  const Transform* builtParent = nullptr;
  std::vector<PathLink> path;  // from the collider's object up to (not incl.) the body's object
  int layer = 0;
  uint64_t order = 0;  // registration order, for stable query results
  ComponentId component;
  ComponentId rigidbody;  // the attached Rigidbody2D, invalid while static
};

// Everything a joint's refresh reads besides the slot: while all of it is as the last refresh
// left it, another refresh would change nothing. Floats compare with ==, as the refresh does.
struct JointWorld {
  uint64_t bodyChanges = 0;   // the body table's changes()
  uint64_t destroyMarks = 0;  // the scene's destroyMarks()
  const World* current = nullptr;
  bool operator==(const JointWorld&) const = default;
};
struct JointInputs {
  JointWorld world;
  Ref<Rigidbody2D> connectedBody;
  Vec2 anchor, connectedAnchor;
  bool autoConfigureConnectedAnchor = true, enableCollision = false;
  bool useLimits = false, useMotor = false;
  float lowerAngle = 0, upperAngle = 0, motorSpeed = 0, maxMotorTorque = 0;
  bool valid = false;
};

// The bodies a joint's refresh resolves to. After a change to the body table that leaves
// these as they were (bodies made or removed elsewhere), the refresh would find the joint as
// it left it.
struct JointBodies {
  PhysicsHandle own;  // the hinge object's Rigidbody2D's body
  bool ownLive = false;
  ComponentId connected;  // the connected body's component, if one was set
  bool connectedFound = false;
  PhysicsHandle other;
  bool otherLive = false;
  bool operator==(const JointBodies&) const = default;
};

struct JointSlot {
  HingeJoint2D* hinge = nullptr;
  b2RevoluteJoint* joint = nullptr;
  bool warned = false;
  Rigidbody2D* ownRigidbody = nullptr;  // the hinge object's Rigidbody2D when last looked up
  ComponentId ownRigidbodyId;
  // What the live joint was made from.
  b2Body* builtA = nullptr;
  b2Body* builtB = nullptr;
  ComponentId builtConnected;
  Vec2 builtAnchor, builtConnectedAnchor;
  bool builtAuto = true, builtCollide = false;
  JointInputs seen;
  std::optional<JointBodies> seenBodies;  // empty where the refresh looks its body up again
};

// A touching collider pair, keyed by the two collider handles (smaller index first).
struct PairKey {
  PhysicsHandle a, b;
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  size_t operator()(const PairKey& k) const noexcept {
    uint64_t x = (uint64_t(k.a.index) << 32 | k.b.index) * 0x9E3779B97F4A7C15ull;
    return size_t(x ^ (uint64_t(k.a.generation) << 17) ^ k.b.generation);
  }
};
PairKey makePairKey(PhysicsHandle x, PhysicsHandle y);

// One side of a pair as the callbacks need it.
struct PairSide {
  PhysicsHandle collider;
  ComponentId component;
  ComponentId rigidbody;
  Vec2 velocity;
};

// A begin or end Box2D reported during the step, or a pair our own trigger pass found.
struct ContactRecord {
  bool begin = true;
  bool trigger = false;
  PairSide a, b;
  int pointCount = 0;
  std::array<ContactPoint2D, 2> points{};  // normals point from a towards b
};

struct PairState {
  bool trigger = false;
  PairSide a, b;
};

// A callback to deliver after the step.
struct PendingEvent {
  enum class Kind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
  Kind kind = Kind::CollisionEnter;
  PairSide a, b;
  int pointCount = 0;
  std::array<ContactPoint2D, 2> points{};
};

class WorldImpl final : public b2ContactListener,
                        public b2ContactFilter,
                        public b2DestructionListener {
 public:
  explicit WorldImpl(const PhysicsSettings& settings);
  ~WorldImpl() override;
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  b2World world;
  b2Body* ground = nullptr;  // static anchor of joints hinged to the world
  World* scene = nullptr;    // the core world the physics components live in
  int velocityIterations = 8;
  int positionIterations = 3;
  float lastStep = 0.02f;  // length of the last step, for joint reaction forces

  // Registration by the components (world_impl.cpp).
  // A body is made in two steps: addBody creates it, bodyEnabled (once the component holds
  // the handle) attaches the colliders below it and makes the joints that waited for it.
  PhysicsHandle addBody(Rigidbody2D& rigidbody);
  void bodyEnabled(PhysicsHandle handle);
  void removeBody(PhysicsHandle handle);
  b2Body* bodyOf(PhysicsHandle handle) const;
  BodySlot* bodySlot(PhysicsHandle handle);
  void applyMass(PhysicsHandle handle);
  PhysicsHandle addCollider(Collider2D& collider);
  void removeCollider(PhysicsHandle handle);
  void colliderChanged(PhysicsHandle handle);  // its shape settings changed: rebuild now
  b2Fixture* fixtureOf(PhysicsHandle handle) const;
  Rigidbody2D* attachedRigidbody(PhysicsHandle collider) const;
  PhysicsHandle addJoint(HingeJoint2D& hinge);
  void removeJoint(PhysicsHandle handle);
  b2RevoluteJoint* jointOf(PhysicsHandle handle) const;

  // Brings Box2D up to date with the scene: removes parts of destroyed components, rebuilds
  // changed colliders, makes waiting joints, teleports moved bodies.
  void flushPending();
  // Runs one Box2D step with everything around it; fills `pending` with the callbacks due.
  void step(float dt);
  // Delivers the callbacks collected by the last step.
  void dispatchPending();

  // Layer filtering (contacts.cpp).
  void setIgnoreLayers(int a, int b, bool ignore);
  bool layersIgnored(int a, int b) const;

  // Queries (queries.cpp). `flushPending` first.
  std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance,
                                      QueryFilter filter);
  std::vector<Collider2D*> overlapPointAll(Vec2 point, QueryFilter filter, bool firstOnly);
  bool colliderContains(PhysicsHandle collider, Vec2 point) const;
  std::vector<DebugShape> debugShapes() const;

  int touchingContactCount() const;

 private:
  // b2ContactListener, b2ContactFilter, b2DestructionListener (contacts.cpp).
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

  // world_impl.cpp
  void removeDestroyed();
  void refreshCollider(PhysicsHandle handle);
  bool colliderUnchanged(const ColliderSlot& slot) const;
  bool colliderStale(const ColliderSlot& slot) const;
  void rebuildCollider(PhysicsHandle handle);
  PhysicsHandle ensureOwnBody(PhysicsHandle collider);
  void dropFixture(ColliderSlot& slot);
  void dropOwnBody(ColliderSlot& slot);
  void markSubtreeColliders(GameObject& root);
  void wakeStaticNeighbours(b2Fixture& fixture);

  // joints.cpp
  void refreshJoint(PhysicsHandle handle);
  void refreshJoint(PhysicsHandle handle, const JointWorld& now);
  void rebuildJoint(PhysicsHandle handle);
  JointWorld jointWorld() const;
  static JointInputs jointInputs(const HingeJoint2D& hinge, const JointWorld& now);
  bool jointInputsHold(JointSlot& slot, const JointWorld& now) const;
  bool holdsAcrossBodyChanges(JointSlot& slot, const JointWorld& now) const;
  std::optional<JointBodies> jointBodies(const JointSlot& slot) const;
  void refreshJoints();
  void destroyJoint(JointSlot& slot);

  // pose_sync.cpp
  void syncFromTransforms();
  void startMoves(float dt);
  void finishMoves();
  void syncToTransforms();

  // contacts.cpp
  PairSide sideOf(b2Fixture* fixture) const;
  ContactRecord recordOf(b2Contact* contact, bool begin) const;
  bool box2dTouching(const PairKey& key) const;
  void collectKinematicTriggers(std::vector<ContactRecord>& out);
  void resolvePairs();
  void emit(PendingEvent::Kind kind, const PairState& state, const ContactRecord* record);

  // dispatch.cpp
  void deliver(const PendingEvent& event);

  SlotTable<BodySlot> bodies_;
  SlotTable<ColliderSlot> colliders_;
  SlotTable<JointSlot> joints_;
  uint64_t nextOrder_ = 1;
  uint64_t destroyMarksSeen_ = 0;
  uint64_t collidersCheckedAt_ = 0;  // Transform::currentStamp() after the last collider pass
  bool destroyedChecked_ = false;    // no slot's component was destroyed at destroyMarksSeen_
  std::array<uint32_t, kPhysicsLayerCount> ignore_{};  // bit b of ignore_[a]: a and b never touch

  bool inStep_ = false;
  bool dispatching_ = false;
  std::vector<ContactRecord> stepRecords_;  // Box2D's begins and ends, in its order
  std::unordered_map<PairKey, PairState, PairKeyHash> pairs_;  // touching or overlapping pairs
  std::vector<PairKey> recheck_;            // pairs whose contact was destroyed outside a step
  std::vector<PairKey> kinematicTriggers_;  // pairs our own trigger pass saw last step
  std::vector<PendingEvent> pending_;
  std::vector<std::pair<int, uint32_t>> writeOrder_;  // (depth, body slot) of the poses to write
};

// The world pose helpers shared by the sync and the shape builder (pose_sync.cpp).
float zAngleRadians(const Quat& rotation);
Quat withZAngle(const Quat& current, float radians);

}  // namespace vt::physics_detail
