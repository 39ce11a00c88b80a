#pragma once
// Registers every slingshot round class under the names its scenes and the driver use
// ("GameManager", "SlingShot", "Bird", "BirdAnimations", "Pig", "Brick", "BrickBreak",
// "BreakBrick", "IgnoreCollisions", "Destroyer", "CameraFollow", "Reset", "ZoomInOut",
// "NoZoomMove", "ParallaxScroll", "CameraMove") and the statics "GameManager",
// "BirdAnimations", "Pig", "AdScript", "PopUpManager". Idempotent.

namespace vt {
class Engine;
}

namespace vt::sling {
void registerSlingTypes();
// Registers the level scenes "LEVEL1" ... "LEVEL12" and the slingshot prefabs with the engine.
void registerSlingScenes(Engine& engine);
}  // namespace vt::sling
