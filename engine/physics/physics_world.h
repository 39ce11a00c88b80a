#pragma once
// The 2D physics system: one Box2D world per engine, stepped once per fixed step after
// FixedUpdate. Before each step it teleports bodies whose objects game code moved, after it
// writes the simulated poses back to the transforms and delivers the contact and trigger
// callbacks that Box2D reported during the step, in the order it reported them. Callbacks
// may change anything (destroy, deactivate, reparent, switch body kinds, disable joints):
// they run outside the Box2D step.
//
// Add it before creating physics objects:
//   engine.addSystem(std::make_unique<PhysicsWorld>());
// Components find it through PhysicsWorld::current(); it must outlive them, as the engine
// ensures by freeing objects before systems.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/math.h"
#include "engine/physics/debug_shapes.h"
#include "engine/physics/physics_types.h"

namespace vt {

namespace physics_detail {
class WorldImpl;
}

struct PhysicsSettings {
  Vec2 gravity{0, -9.81f};
  float gravity3DMagnitude = 9.81f;  // kept for game code that asks for the 3D gravity
  int velocityIterations = 8;
  int positionIterations = 3;
  bool allowSleeping = true;
};

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(PhysicsSettings settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The physics system of the current engine; null when none was added.
  static PhysicsWorld* current();

  Vec2 gravity() const;
  void setGravity(Vec2 gravity);
  float gravity3DMagnitude() const { return gravity3DMagnitude_; }
  void setGravity3DMagnitude(float g) { gravity3DMagnitude_ = g; }
  const PhysicsSettings& settings() const { return settings_; }
  void setAllowSleeping(bool allow);

  // Colliders on layers a and b stop (or resume) touching and overlapping, for the whole
  // world. Layers outside 0..31 are ignored.
  void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool getIgnoreLayerCollision(int layerA, int layerB) const;

  // First collider along the segment origin .. origin + direction * distance (direction need
  // not be unit; a zero direction only finds a collider containing the origin).
  std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance = 1e6f,
                                      QueryFilter filter = {});
  // A collider containing the point: the earliest registered one when several do.
  Collider2D* overlapPoint(Vec2 point, QueryFilter filter = {});
  // Every collider containing the point, in registration order.
  std::vector<Collider2D*> overlapPointAll(Vec2 point, QueryFilter filter = {});

  // Every collider shape and joint in world units. `debugDraw` is the overlay switch the
  // renderer reads; the shapes are available either way.
  std::vector<DebugShape> debugShapes() const;
  bool debugDraw = false;

  // One simulation step of `dt` seconds with its transform sync and callback dispatch. The
  // engine calls it from onPhysicsStep; tests and benchmarks may call it directly.
  void step(float dt);
  void onPhysicsStep(Engine& engine, float dt) override;

  // Brings Box2D up to date with the scene now instead of before the next step: parts of
  // destroyed components removed, colliders whose object was rescaled or reparented rebuilt,
  // joint fields applied, moved transforms teleported. Queries and the shatter helpers call it.
  void flushPending();

  uint64_t stepCount() const { return stepCount_; }
  int bodyCount() const;     // Box2D bodies, including each static collider's own body
  int contactCount() const;  // touching Box2D contacts

  // The internals shared by the physics components; not for game code.
  physics_detail::WorldImpl& impl() { return *impl_; }

 private:
  PhysicsSettings settings_;
  float gravity3DMagnitude_;
  uint64_t stepCount_ = 0;
  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace vt
