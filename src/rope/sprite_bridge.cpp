/*
 * Routes visibility and tint to an object's SpriteRenderer, or to a SpriteLook record that the
 * first write creates.
 */
#include "src/rope/sprite_bridge.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace vt::rope {

namespace {
SpriteLook& lookOf(GameObject& object) {
  auto* look = object.getComponent<SpriteLook>();
  return look ? *look : object.addComponent<SpriteLook>();
}
}  // namespace

// Switches off only the renderer; the object itself stays active.
void setSpriteShown(GameObject& object, bool shown) {
  if (auto* sprite = object.getComponent<SpriteRenderer>())
    sprite->setEnabled(shown);
  else
    lookOf(object).shown = shown;
}

void setSpriteColor(GameObject& object, Color color) {
  if (auto* sprite = object.getComponent<SpriteRenderer>())
    sprite->color = color;
  else
    lookOf(object).color = color;
}

// Reads without creating a record, unlike lookOf().
const SpriteLook* spriteLookOf(const GameObject& object) {
  return object.getComponent<SpriteLook>();
}

}  // namespace vt::rope
