#pragma once
// Expands rope levels into the scene JSON of the level scenes: one "Lvl<N>" object per level
// (round manager, bow, ropes, victims, bottles, birds, blocks and the level file's own
// objects), plus the scene-wide camera, background, ground, sequencer, panels and heads-up
// display, placed as prefabs from assets/prefabs/rope/.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "src/rope/levels/level_layout.h"

namespace vt::rope::levels {

inline constexpr const char* kArrowPrefab = "rope/Arrow";
inline constexpr const char* kTrajectoryDotPrefab = "rope/TrajectoryDot";
inline constexpr const char* kGhostPrefab = "rope/Ghost";
inline constexpr const char* kBowPrefab = "rope/Bow";
// The HUD, pause and result panels on one canvas, and the scene's sound player.
inline constexpr const char* kScreensPrefab = "rope/LevelScreens";
inline constexpr const char* kSoundPrefab = "rope/LevelSound";

// One level object, inactive (the sequencer shows it).
nlohmann::json levelObject(const LevelLayout& level);

// The scene holding levels first … last (global numbers): every level file of that range
// under `assetDir`. With `only` set, just that level is built and the other entries of the
// sequencer stay empty: a play of one level (the solvers) then opens a scene a thirtieth the
// size. Throws levels::FileError naming the file at fault.
nlohmann::json levelScene(const std::filesystem::path& assetDir, int first, int last, int only = 0);

}  // namespace vt::rope::levels
