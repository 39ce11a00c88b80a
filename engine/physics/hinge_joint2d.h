#pragma once
// A hinge between this object's Rigidbody2D and `connectedBody`, or a fixed point of the world
// when `connectedBody` is null. The Box2D joint exists while the component is enabled on an
// active object and both bodies exist: switching the component off releases what hangs on it,
// switching it on hinges it again at the configured anchors. If the connected body was set and
// is destroyed, the joint stays released.
//
// Fields are read before each step: anchors, connected body and enableCollision re-create the
// joint when changed; limits and motor are applied to the live joint.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_types.h"

namespace vt {

class PhysicsWorld;
class Rigidbody2D;

class HingeJoint2D : public Component {
 public:
  ~HingeJoint2D() override;

  void OnEnable() override;
  void OnDisable() override;

  Ref<Rigidbody2D> connectedBody;
  Vec2 anchor;  // on this object, local space (scaled by its world scale)
  // On the connected object (local space, scaled), or a world point without a connected body.
  // With autoConfigureConnectedAnchor it is computed from `anchor` when the joint is made.
  Vec2 connectedAnchor;
  bool autoConfigureConnectedAnchor = true;
  bool enableCollision = false;  // whether the two hinged bodies may touch each other
  bool useLimits = false;
  float lowerAngle = 0;  // degrees, of this body relative to the connected one
  float upperAngle = 359;
  bool useMotor = false;
  float motorSpeed = 0;  // degrees per second
  float maxMotorTorque = 10000;

  // True while the Box2D joint exists.
  bool isConnected() const;
  // This body's angle relative to the connected one since the joint was made, degrees.
  float jointAngle() const;
  float jointSpeed() const;  // degrees per second
  // The force the joint applied during the last step, newtons.
  Vec2 reactionForce() const;

  PhysicsHandle handle() const { return handle_; }

 private:
  PhysicsWorld* world_ = nullptr;
  PhysicsHandle handle_;
};

}  // namespace vt
