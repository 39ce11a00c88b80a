#pragma once

namespace vt::text {

// Registers the text operations under the classes that show them ("HowToPlay",
// "MainMenuController", "GameManager", ...) as static operations, for the driver's
// call-static. Level-dependent texts read Global::currentLevel, as the game does. Idempotent.
void registerTextTypes();

}  // namespace vt::text
