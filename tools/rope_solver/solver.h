#pragma once
// The level solver: searches drag gestures shot by shot. For each shot it tries a grid of
// aims and strengths on fresh replays of the shots chosen so far, keeps the one that wins or
// rescues most (then cuts most ropes), and stops at a win or when arrows run out.
// When no forward gesture helps it tries every direction; when still none helps, it looks one
// shot further from each gesture that changed the level (a teleport taken, a switch or
// button hit, a box knocked out): the pair that helps most is kept.

#include <vector>

#include "tools/rope_solver/level_runner.h"

namespace vt::rope::solver {

struct SearchGrid {
  float minAngle = -20, maxAngle = 80, angleStep = 2.5f;
  std::vector<float> drags{0.1f, 0.13f, 0.16f, 0.2f};
  std::vector<Gesture> gestures() const;
};

// Every direction, more coarsely: for levels whose openings lie behind or below the bow.
SearchGrid wideGrid();

struct SolveResult {
  bool solved = false;
  std::vector<Gesture> shots;
  int simulatedRuns = 0;
  double simulatedSeconds = 0;
  // Difficulty: of the sampled gestures, how many win when shot as the last one, and how
  // many make progress (rescue or cut) as the level's first shot.
  int sample = 0;
  int winningLastShots = 0;
  int progressingFirstShots = 0;
};

SolveResult solveLevel(int level, const SearchGrid& grid = {});

// What a shot changed in the level's still parts: positions (to a quarter unit) of the active
// objects with a collider that physics does not move and of the bow, which of them are there,
// and how many objects with a collider there are in all.
// Two runs whose shots changed nothing there have the same fingerprint.
size_t levelFingerprint(LevelRunner& run);

}  // namespace vt::rope::solver
