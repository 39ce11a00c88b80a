#pragma once
// The shattering piece of a bottle or block: `shatter()` replaces the object by physics
// fragments (tagged `fragmentTag`, gathered under one holder object) and removes the object;
// the holder is what `Global.brokenBotList` keeps, and destroying it deletes the fragments.
// `pushBodiesFrom` is the scene's explosion force.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt::sling {

class Explodable : public Component {
 public:
  int pieces = 6;
  std::string fragmentTag = "pig";
  float fragmentSize = 0.22f;
  float explosionRadius = 3;
  float explosionForce = 2;

  // Null when the object was already shattered. The holder lives at the scene root.
  ObjectRef shatter();
  // Deletes the fragments of one shatter (the holder and everything under it).
  static void deleteFragments(const ObjectRef& holder);
  // Every dynamic body within `radius` of `point` gets an impulse away from it, stronger
  // when nearer.
  static void pushBodiesFrom(Vec2 point, float radius, float force);
  void pushFromHere();

 private:
  bool shattered_ = false;
};

// Asks every entry of `Global.brokenBotList` to delete its fragments.
void clearBrokenFragments();

}  // namespace vt::sling
