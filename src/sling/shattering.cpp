/*
 * Breaks a sprite into fragments, sets off the scene's blast and hands back the fragments' root
 * for later clearing.
 */
#include "src/sling/shattering.h"

#include "engine/core/world.h"
#include "engine/physics/explosion_force.h"
#include "engine/physics/sprite_shatter.h"
#include "src/core/global.h"

namespace vt::sling {

ObjectRef shatterAt(SpriteShatter* shatterer, Vec2 at) {
  // The exploded() test makes a second hit on the same object return an empty handle without
  // another blast.
  if (!shatterer || shatterer->isDestroyed() || shatterer->exploded()) return {};
  shatterer->explode();
  if (World* world = World::current())
    if (auto* blast = world->findObjectOfType<ExplosionForce>()) blast->explodeAt(at);
  FragmentGroup group = shatterer->fragments();
  return group.valid() ? ObjectRef(group.root()) : ObjectRef();
}

void clearBrokenFragments() {
  // Entries whose root is already gone are skipped; the list itself keeps its length.
  for (const ObjectRef& root : Global::brokenBotList)
    if (GameObject* r = root.get()) FragmentGroup(*r).deleteFragments();
}

}  // namespace vt::sling
