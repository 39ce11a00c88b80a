#pragma once

namespace vt::sling_menus {

// Registers the world menu, the level grid and the world lock markers. Idempotent.
void registerSlingMenuTypes();

}  // namespace vt::sling_menus
