#pragma once
// Plain values the physics layer hands to game code: body kinds, force modes, contacts, ray
// hits, query filters. No Box2D type appears here or in any other public physics header.

#include <array>
#include <cstdint>

#include "engine/core/math.h"

namespace vt {

class GameObject;
class Collider2D;
class Rigidbody2D;

inline constexpr int kPhysicsLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xffffffffu;

// Scene files store these as integers.
enum class BodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Force: applied during the next fixed step only (cleared after it). Impulse: changes the
// velocity at once (impulse / mass).
enum class ForceMode2D { Force = 0, Impulse = 1 };

struct ContactPoint2D {
  Vec2 point;            // world position
  Vec2 normal;           // unit, from the other collider towards the receiving one
  float separation = 0;  // negative while the shapes overlap
};

// The argument of OnCollisionEnter2D / OnCollisionExit2D, seen from the receiving side. The
// pointers are valid during the call only; keep a Ref to hold on to any of them. A pointer may
// name something a callback earlier in the same dispatch destroyed (isDestroyed() is then true).
struct Collision2D {
  GameObject* gameObject = nullptr;       // the other collider's object
  Collider2D* collider = nullptr;         // the other collider
  Rigidbody2D* otherRigidbody = nullptr;  // the other collider's body; null for a static collider
  Collider2D* thisCollider = nullptr;     // the receiving side's collider
  Rigidbody2D* thisRigidbody = nullptr;   // the receiving side's body; null when static
  // The other body's linear velocity minus the receiving body's, taken when the contact began
  // (before the solver separated them). Zero on exit.
  Vec2 relativeVelocity;
  int contactCount = 0;  // 0 on exit and for contacts that never produced points
  std::array<ContactPoint2D, 2> contacts{};
};

// The first hit of a ray cast. `fraction` is the share of the cast length, `distance` the
// world distance from the origin; a ray starting inside a collider hits it at distance 0.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  GameObject* gameObject = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // null for a static collider
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  float fraction = 0;
};

// Which colliders a query sees: layers by bit (layer n is bit n) and whether triggers count.
struct QueryFilter {
  uint32_t layerMask = kAllLayers;
  bool includeTriggers = true;
};

// Opaque id of a physics slot (index + generation); stale ids resolve to nothing.
struct PhysicsHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live slot
  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const PhysicsHandle&) const = default;
};

}  // namespace vt
