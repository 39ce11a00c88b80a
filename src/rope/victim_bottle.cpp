/*
 * Plays the break sound and swaps the bottle's sprite for fragments on hitting the ground, and
 * closes the tutorial popup while setting the game clock back to normal speed.
 */
#include "src/rope/victim_bottle.h"

#include "engine/core/time.h"
#include "engine/physics/physics_types.h"
#include "src/rope/shatter_bridge.h"
#include "src/rope/sound_bridge.h"

namespace vt::rope {

void VictimBottle::OnCollisionEnter2D(const Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->compareTag("ground")) return;
  playSfx(bottleBreakSound);
  shattered = true;
  shatterSprite(gameObject());
}

void VictimBottle::closeTutorialPopup() {
  if (TutorialPopUp) TutorialPopUp->setActive(false);
  Time::setTimeScale(1);
}

}  // namespace vt::rope
