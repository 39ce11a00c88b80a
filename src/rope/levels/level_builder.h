#pragma once
// Expands level rows into the scene JSON of the level scenes: one "Lvl<N>" object per level
// (round manager, bow, ropes, victims, bottles, birds, blocks, ground), plus the scene-wide
// camera, sequencer, screen layer and heads-up display. Also the arrow and dot templates.

#include <nlohmann/json.hpp>
#include <string>

#include "src/rope/levels/level_table.h"

namespace vt::rope::levels {

inline constexpr const char* kArrowPrefab = "rope/Arrow";
inline constexpr const char* kTrajectoryDotPrefab = "rope/TrajectoryDot";
inline constexpr const char* kGhostPrefab = "rope/Ghost";

// The template of the arrow the bows fire.
nlohmann::json arrowPrefab();
// What a dead victim leaves in its place.
nlohmann::json ghostPrefab();
// The template of one trajectory dot.
nlohmann::json trajectoryDotPrefab();

// One level object, inactive (the sequencer shows it).
nlohmann::json levelObject(const LevelLayout& level);

// The scene holding levels first … last (global numbers) of the table.
nlohmann::json levelScene(int first, int last);

}  // namespace vt::rope::levels
