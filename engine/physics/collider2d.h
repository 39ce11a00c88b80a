#pragma once
// Base of the 2D colliders. A collider gives one shape to the Rigidbody2D on its object or the
// nearest ancestor with one; without such a body it is static (it gets a static Box2D body of
// its own that follows its transform). Its size and offset scale with the object's world
// scale. A disabled collider, one on an inactive object, or one whose shape is degenerate
// (radius 0, a box thinner than 5 mm) has no shape: it touches and reports nothing.
//
// Setting a shape property (size, radius, offset, points, trigger flag, material) rebuilds
// the Box2D shape at once; a change of the object's scale or parent does before the next
// step or query. Contacts that still hold afterwards are not reported again.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

namespace vt {

class PhysicsWorld;
class Rigidbody2D;

// A collider's shape in its object's local space, before scale.
struct LocalShape2D {
  enum class Kind { None, Circle, Polygon };
  Kind kind = Kind::None;
  Vec2 center;               // circle centre
  float radius = 0;          // circle radius
  std::vector<Vec2> points;  // convex polygon corners, any order
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  void OnEnable() override;
  void OnDisable() override;

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  float density() const { return density_; }
  void setDensity(float density);
  float friction() const { return friction_; }
  void setFriction(float friction);
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);

  // The body this collider is a shape of; null while it is static.
  Rigidbody2D* attachedRigidbody() const;
  // True while it has a shape in the simulation.
  bool hasShape() const;
  // Whether the world point lies inside the shape (false without a shape).
  bool overlapPoint(Vec2 worldPoint) const;

  // The shape to build, in local space before scale; kind None for a degenerate one.
  virtual LocalShape2D localShape() const = 0;
  // Bumped by every change of the shape; the world rebuilds when it differs from the built one.
  uint32_t shapeVersion() const { return shapeVersion_; }
  PhysicsHandle handle() const { return handle_; }

 protected:
  Collider2D() = default;
  void shapeChanged();

 private:
  PhysicsWorld* world_ = nullptr;
  PhysicsHandle handle_;
  uint32_t shapeVersion_ = 1;
  bool isTrigger_ = false;
  Vec2 offset_;
  float density_ = 1;
  float friction_ = 0.4f;
  float bounciness_ = 0;
};

}  // namespace vt
