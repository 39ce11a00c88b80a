#include "src/rope/shatter_bridge.h"

#include "engine/core/world.h"

namespace vt::rope {

// Until the shattering helpers are wired, the bottle is removed without fragments.
void shatterSprite(GameObject& object) { destroy(&object); }

}  // namespace vt::rope
