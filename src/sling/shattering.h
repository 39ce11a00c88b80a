#pragma once
// How bottles and blocks shatter: the object's own SpriteShatter replaces it by fragments,
// the scene's ExplosionForce (when it has one) pushes bodies away from where it stood, and
// the fragments' root can be kept in `Global.brokenBotList` to be cleared later.

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace vt {
class SpriteShatter;
}

namespace vt::sling {

// Shatters through `shatterer` (nothing when it is gone or already exploded), pushes bodies
// away from `at`, and returns the fragments' root (empty when nothing shattered).
ObjectRef shatterAt(SpriteShatter* shatterer, Vec2 at);
// Asks every entry of `Global.brokenBotList` to delete its fragments.
void clearBrokenFragments();

}  // namespace vt::sling
