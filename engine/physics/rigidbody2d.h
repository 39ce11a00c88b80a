#pragma once
// A 2D rigid body for its object. It owns one Box2D body while it is enabled on an active
// object (created in OnEnable, removed in OnDisable); colliders on the object and below it
// become its shapes. The body follows the object's world pose both ways: a transform moved by
// game code teleports the body before the next step, and dynamic or kinematic bodies write
// their simulated pose back after it (so a body parented under a moving object rides along
// when kinematic or not simulated).
//
// Settings work before the body exists and take effect at once when it does. Angles are in
// degrees, angular velocities in degrees per second.

#include "engine/core/component.h"
#include "engine/core/field_traits.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

namespace vt {

class PhysicsWorld;

class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  void OnEnable() override;
  void OnDisable() override;

  BodyType2D bodyType() const { return bodyType_; }
  void setBodyType(BodyType2D type);
  bool isKinematic() const { return bodyType_ == BodyType2D::Kinematic; }
  // true makes the body kinematic; false turns a kinematic body dynamic (a static one stays).
  void setKinematic(bool kinematic);
  // Off: the body leaves the simulation (no motion, contacts or queries) and stays where it
  // is, following its transform; on: it resumes with the velocity it had.
  bool simulated() const { return simulated_; }
  void setSimulated(bool simulated);
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale);
  // The mass used for dynamic bodies (colliders' densities only shape the inertia), unless
  // useAutoMass takes the mass from the colliders' areas and densities.
  float mass() const;
  void setMass(float mass);
  bool useAutoMass() const { return useAutoMass_; }
  void setUseAutoMass(bool automatic);
  float linearDrag() const { return linearDrag_; }
  void setLinearDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool freeze);
  // Continuous collision against other moving bodies (fast arrows); static geometry is always
  // swept.
  bool continuousCollision() const { return continuous_; }
  void setContinuousCollision(bool continuous);

  Vec2 velocity() const;
  void setVelocity(Vec2 velocity);
  float angularVelocity() const;  // degrees per second, counter-clockwise positive
  void setAngularVelocity(float degreesPerSecond);
  Vec2 position() const;   // the body's origin (its object's world position)
  float rotation() const;  // degrees
  Vec2 worldCenterOfMass() const;
  float inertia() const;
  Vec2 getPointVelocity(Vec2 worldPoint) const;

  // Forces act on dynamic, simulated bodies only; others ignore them.
  void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  // A force in the body's own axes (x along its right, y along its up).
  void addRelativeForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Moves the body to the point (or angle, degrees) during the next step, sweeping through
  // what lies between, instead of teleporting it.
  void movePosition(Vec2 position);
  void moveRotation(float degrees);

  void sleep();
  void wakeUp();
  bool isAwake() const;
  bool isSleeping() const { return !isAwake(); }
  // True while a Box2D body exists for it (enabled on an active object with a physics world).
  bool hasBody() const;

  PhysicsHandle handle() const { return handle_; }

 private:
  PhysicsWorld* world_ = nullptr;
  PhysicsHandle handle_;
  BodyType2D bodyType_ = BodyType2D::Dynamic;
  bool simulated_ = true;
  float gravityScale_ = 1;
  float mass_ = 1;
  bool useAutoMass_ = false;
  float linearDrag_ = 0;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  bool continuous_ = false;
  Vec2 initialVelocity_;
  float initialAngularVelocity_ = 0;
};

// Scene files give the body type as 0 (dynamic), 1 (kinematic) or 2 (static).
template <>
struct FieldTraits<BodyType2D> {
  static constexpr const char* typeName = "bodyType";
  static void read(const nlohmann::json& j, BodyType2D& out, ReadContext& ctx) {
    if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > 2) {
      ctx.fail("expected a body type: 0 (dynamic), 1 (kinematic) or 2 (static)");
      return;
    }
    out = BodyType2D(j.get<int>());
  }
  static nlohmann::json write(const BodyType2D& v, WriteContext&) { return int(v); }
};

}  // namespace vt
