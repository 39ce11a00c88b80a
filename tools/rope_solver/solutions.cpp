/*
 * Converts between the solver's gestures and the shared solution file format, with drag stored as
 * length.
 */
#include "tools/rope_solver/solutions.h"

#include "src/levels/level_files.h"
#include "src/levels/solution_file.h"

namespace vt::rope::solver {

Solutions loadSolutions(const std::filesystem::path& file) {
  Solutions out;
  // A level whose shot list is empty gets no entry, since the entry is created with its first
  // shot.
  for (const auto& [level, solution] : vt::levels::readSolutions(file, file.string()))
    for (const vt::levels::Shot& shot : solution.shots)
      out[level].push_back(Gesture{shot.angle, shot.length});
  return out;
}

void saveSolutions(const std::filesystem::path& file, const Solutions& solutions) {
  vt::levels::SolutionTable table;
  for (const auto& [level, gestures] : solutions)
    for (const Gesture& g : gestures) table[level].shots.push_back({g.angle, g.drag});
  vt::levels::writeSolutions(file, table);
}

}  // namespace vt::rope::solver
