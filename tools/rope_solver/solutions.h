#pragma once
// The rope game's stored winning gestures, kept in the shared solution file format
// (assets/levels/rope/solutions.json): a shot's angle is the aim, its length the drag.

#include <filesystem>
#include <map>
#include <vector>

#include "tools/rope_solver/level_runner.h"

namespace vt::rope::solver {

using Solutions = std::map<int, std::vector<Gesture>>;

// Throws levels::FileError naming the file and the entry at fault.
Solutions loadSolutions(const std::filesystem::path& file);
// Writes through a temporary file, so an interrupted write keeps the old solutions.
void saveSolutions(const std::filesystem::path& file, const Solutions& solutions);

}  // namespace vt::rope::solver
