#pragma once
// Registers the physics components under their scene-file names ("Rigidbody2D",
// "BoxCollider2D", "CircleCollider2D", "PolygonCollider2D", "HingeJoint2D", "SpriteShatter",
// "ShatterFragment", "ExplosionForce") and the "Physics2D" static class. Idempotent.

namespace vt {
void registerPhysicsTypes();
}
