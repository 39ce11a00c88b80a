/*
 * Registers the physics components and their editable state under string names, so that they can
 * be reached by name. Each helper passes registerType a name and a function that fills in a
 * builder for that type. State kept behind getters and setters is registered as properties, so a
 * write runs the component's setter, while public data members are bound directly as fields.
 * Global gravity belongs to no component and is registered as a static property.
 */
#include "engine/physics/register_types.h"

#include "engine/core/type_builder.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/explosion_force.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/shatter_fragment.h"
#include "engine/physics/sprite_shatter.h"

namespace vt {

namespace {

// A field read and written through a getter/setter pair of the component.
template <class F, class T, class G, class S>
void accessor(TypeBuilder<T>& t, const char* name, G get, S set) {
  // F is spelled out by each caller because it appears in no parameter, while T, G and S are
  // deduced. The member pointers are captured by value, so the lambdas stay usable after this
  // function returns. The getter must be a const method, since it's called on a const component.
  t.template property<F>(
      name, [get](const T& c) { return (c.*get)(); }, [set](T& c, const F& v) { (c.*set)(v); });
}

void registerBodies() {
  registerType<Rigidbody2D>("Rigidbody2D", [](TypeBuilder<Rigidbody2D>& t) {
    using R = Rigidbody2D;
    accessor<BodyType2D>(t, "bodyType", &R::bodyType, &R::setBodyType);
    accessor<bool>(t, "isKinematic", &R::isKinematic, &R::setKinematic);
    accessor<bool>(t, "simulated", &R::simulated, &R::setSimulated);
    accessor<float>(t, "gravityScale", &R::gravityScale, &R::setGravityScale);
    accessor<float>(t, "mass", &R::mass, &R::setMass);
    accessor<bool>(t, "useAutoMass", &R::useAutoMass, &R::setUseAutoMass);
    accessor<float>(t, "linearDrag", &R::linearDrag, &R::setLinearDrag);
    accessor<float>(t, "angularDrag", &R::angularDrag, &R::setAngularDrag);
    accessor<bool>(t, "freezeRotation", &R::freezeRotation, &R::setFreezeRotation);
    accessor<bool>(t, "continuousCollision", &R::continuousCollision, &R::setContinuousCollision);
    // Operations bind methods that act on the body, unlike the properties above, which pair a read
    // with a write.
    t.operation("wakeUp", &R::wakeUp);
    t.operation("sleep", &R::sleep);
  });
}

void registerColliders() {
  // What the shapes have in common is declared once here; the three shape types below name
  // Collider2D as their base and add only their own dimensions.
  registerType<Collider2D>("Collider2D", [](TypeBuilder<Collider2D>& t) {
    using C = Collider2D;
    accessor<bool>(t, "isTrigger", &C::isTrigger, &C::setTrigger);
    accessor<Vec2>(t, "offset", &C::offset, &C::setOffset);
    accessor<float>(t, "density", &C::density, &C::setDensity);
    accessor<float>(t, "friction", &C::friction, &C::setFriction);
    accessor<float>(t, "bounciness", &C::bounciness, &C::setBounciness);
  });
  registerType<BoxCollider2D>("BoxCollider2D", [](TypeBuilder<BoxCollider2D>& t) {
    t.base<Collider2D>();
    accessor<Vec2>(t, "size", &BoxCollider2D::size, &BoxCollider2D::setSize);
  });
  registerType<CircleCollider2D>("CircleCollider2D", [](TypeBuilder<CircleCollider2D>& t) {
    t.base<Collider2D>();
    accessor<float>(t, "radius", &CircleCollider2D::radius, &CircleCollider2D::setRadius);
  });
  registerType<PolygonCollider2D>("PolygonCollider2D", [](TypeBuilder<PolygonCollider2D>& t) {
    t.base<Collider2D>();
    // Reading returns a copy of the whole list, and writing replaces the whole list through
    // setPoints, which ignores a list equal to the current one. To move one corner, read the list,
    // change it and write it back.
    t.property<std::vector<Vec2>>(
        "points", [](const PolygonCollider2D& c) { return c.points(); },
        [](PolygonCollider2D& c, const std::vector<Vec2>& v) { c.setPoints(v); });
  });
}

void registerJoints() {
  registerType<HingeJoint2D>("HingeJoint2D", [](TypeBuilder<HingeJoint2D>& t) {
    using H = HingeJoint2D;
    // These are plain members, so a write runs no code at that moment. The physics world picks the
    // new values up before its next step, or earlier when a query flushes pending changes. Only
    // settings are registered; readings such as jointAngle() are not.
    t.field("connectedBody", &H::connectedBody);
    t.field("anchor", &H::anchor);
    t.field("connectedAnchor", &H::connectedAnchor);
    t.field("autoConfigureConnectedAnchor", &H::autoConfigureConnectedAnchor);
    t.field("enableCollision", &H::enableCollision);
    t.field("useLimits", &H::useLimits);
    // Limits and motor speed are exposed in degrees, the units the component itself uses.
    t.field("lowerAngle", &H::lowerAngle);
    t.field("upperAngle", &H::upperAngle);
    t.field("useMotor", &H::useMotor);
    t.field("motorSpeed", &H::motorSpeed);
    t.field("maxMotorTorque", &H::maxMotorTorque);
  });
}

void registerShattering() {
  registerType<SpriteShatter>("SpriteShatter", [](TypeBuilder<SpriteShatter>& t) {
    using S = SpriteShatter;
    t.field("pieces", &S::pieces);
    t.field("fragmentTag", &S::fragmentTag);
    t.field("fragmentLayer", &S::fragmentLayer);
    t.field("spreadSpeed", &S::spreadSpeed);
    t.field("spinSpeed", &S::spinSpeed);
    t.field("fragmentGravityScale", &S::fragmentGravityScale);
    t.field("seed", &S::seed);
    // The fields above hold the settings and these two operations act on the component, so set the
    // fields before calling explode.
    t.operation("explode", &S::explode);
    t.operation("deleteFragments", &S::deleteFragments);
  });
  // Fragments expose data only and have no operations.
  registerType<ShatterFragment>("ShatterFragment", [](TypeBuilder<ShatterFragment>& t) {
    using F = ShatterFragment;
    t.field("sprite", &F::sprite);
    t.field("tint", &F::tint);
    t.field("uvPolygon", &F::uvPolygon);
    t.field("localPolygon", &F::localPolygon);
    t.field("sortingLayer", &F::sortingLayer);
    t.field("sortingOrder", &F::sortingOrder);
    t.field("sourceName", &F::sourceName);
  });
  registerType<ExplosionForce>("ExplosionForce", [](TypeBuilder<ExplosionForce>& t) {
    t.field("force", &ExplosionForce::force);
    t.field("radius", &ExplosionForce::radius);
    // Uses the force and radius held by the component, the two fields registered above. explodeAt
    // has a single signature, so its address is unambiguous; the overloaded apply would need a
    // cast to choose one.
    t.operation("explodeAt", &ExplosionForce::explodeAt);
  });
}

void registerStaticPhysics() {
  registerStatics("Physics2D", [](StaticBuilder& s) {
    s.property<Vec2>(
        "gravity",
        [] {
          // The world is looked up on every access instead of being captured, so the property
          // follows whichever engine is current and can be registered before any world exists.
          PhysicsWorld* w = PhysicsWorld::current();
          // With no world, reading gives the default settings' gravity, (0, -9.81).
          return w ? w->gravity() : PhysicsSettings{}.gravity;
        },
        [](const Vec2& g) {
          // With no world the write is dropped: a later read doesn't return it, and a world added
          // afterwards starts from its own settings.
          if (PhysicsWorld* w = PhysicsWorld::current()) w->setGravity(g);
        });
  });
}

}  // namespace

void registerPhysicsTypes() {
  registerBodies();
  registerColliders();
  registerJoints();
  registerShattering();
  registerStaticPhysics();
}

}  // namespace vt
