#include "src/rope/shatter_bridge.h"

#include "engine/physics/sprite_shatter.h"

namespace vt::rope {

namespace {
constexpr int kBottlePieces = 8;
}

// The scene's SpriteShatter decides pieces and spread; a bottle without one breaks into the
// default fragments tagged "pig" (what the next-level button clears away).
void shatterSprite(GameObject& object) {
  if (auto* shatterer = object.getComponent<SpriteShatter>()) {
    shatterer->explode();
    return;
  }
  shatter(object, kBottlePieces, "pig");
}

}  // namespace vt::rope
