#pragma once
// The stored winning shots of a game's levels (levels/<game>/solutions.json), one format for
// both games' solvers and replay tests:
//   {"levels": {"5": {"stars": 2, "shots": [{"angle": 210.43, "length": 1.479}, ...]}}}
// The meaning of a shot's angle and length is the game's (docs/level-format.md).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vt::levels {

struct Shot {
  float angle = 0;
  float length = 0;
  bool operator==(const Shot&) const = default;
};

struct LevelSolution {
  std::optional<int> stars;  // what the replay must earn, when the game has stars
  std::vector<Shot> shots;
};

using SolutionTable = std::map<int, LevelSolution>;

// Throws FileError naming the file and the entry at fault; `label` names the file.
SolutionTable readSolutions(const std::filesystem::path& file, const std::string& label);
// Writes through a temporary file, so an interrupted write keeps the old solutions. Throws
// FileError when the file cannot be written.
void writeSolutions(const std::filesystem::path& file, const SolutionTable& solutions);

}  // namespace vt::levels
