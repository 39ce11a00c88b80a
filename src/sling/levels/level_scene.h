#pragma once
// Expands a slingshot level into the scene document of "LEVEL<N>": camera with home and
// limits, parallax background, ground (with water where the level wants it), bounds, the
// slingshot, the balls (named so the reserved extra ball sorts last), bottles, blocks, stands,
// the level canvas with its panels, and the level file's own objects. The furniture comes from
// the prefabs in assets/prefabs/sling/.

#include <nlohmann/json.hpp>

#include "src/sling/levels/level_layout.h"

namespace vt::sling::levels {

nlohmann::json buildLevelScene(const LevelLayout& layout);

// Where the generated scenes put things, for tests and the solver.
inline constexpr float kSlingshotX = 0;
inline constexpr float kCameraHomeX = 7;
inline constexpr float kCameraSize = 7;
inline constexpr const char* kRewardBallName = "Ball_Reward";

}  // namespace vt::sling::levels
