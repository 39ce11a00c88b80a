#pragma once
// The stored winning gesture sequences, one per level, as JSON:
//   {"levels": {"1": [[angle, drag], ...], ...}}
// A broken file is reported with its path and what is wrong; nothing is half-read.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/rope_solver/level_runner.h"

namespace vt::rope::solver {

using Solutions = std::map<int, std::vector<Gesture>>;

// Throws std::runtime_error naming the file and the entry at fault.
Solutions loadSolutions(const std::filesystem::path& file);
// Writes through a temporary file, so an interrupted write keeps the old solutions.
void saveSolutions(const std::filesystem::path& file, const Solutions& solutions);

}  // namespace vt::rope::solver
