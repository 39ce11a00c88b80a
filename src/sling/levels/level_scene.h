#pragma once
// Expands a level table entry into the scene document of "LEVEL<N>": camera with home and
// limits, parallax background, ground (with water where the level wants it), bounds, the
// slingshot, the balls (named so the reserved extra ball sorts last), bottles, blocks, stands,
// and the panels the round opens. Components of layers that are not registered in this run
// (drawing, UI, audio) are left out, and so are fields a registered type does not know, so
// the scene loads headless and gains its looks once those layers register.

#include <nlohmann/json.hpp>

#include "src/sling/levels/level_table.h"

namespace vt::sling::levels {

nlohmann::json buildLevelScene(const LevelLayout& layout);

// Where the generated scenes put things, for tests and the solver.
inline constexpr float kSlingshotX = 0;
inline constexpr float kCameraHomeX = 7;
inline constexpr float kCameraSize = 7;
inline constexpr const char* kRewardBallName = "Ball_Reward";

}  // namespace vt::sling::levels
