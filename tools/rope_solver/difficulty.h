#pragma once
// How hard a rope level is, measured by play: the arrows it gives, the shots its best found
// solution needs, and how a player fares on the first shot: of a fixed, seeded sample of
// gestures over the whole gesture space (any aim, any drag up to past the force limit), the
// share that wins the level outright and the share that rescues anyone; and, step by step along
// the best solution, the share of the search grid (roughly forward aims, the useful drags)
// that makes progress there: rescues or cuts more, or changes the level (a teleport taken, a
// switch hit, a box knocked out).

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rope_solver/level_runner.h"

namespace vt::rope::solver {

// The drag beyond which a shot gets no more force (BowManager clamps at 0.2); the sample
// reaches a little past it so long drags are represented as players make them.
inline constexpr float kSampleMaxDrag = 0.3f;

// `count` gestures spread evenly over aims -180 … 180 degrees and drags 0 … kSampleMaxDrag,
// from `seed`. The same seed gives the same gestures on every platform (mt19937's output is fixed
// by the standard; the mapping to floats is ours).
std::vector<Gesture> sampleGestures(int count, uint32_t seed);

struct FirstShotShare {
  int sampled = 0;
  int wins = 0;     // the one shot won the level
  int rescues = 0;  // the one shot rescued at least one victim
  double winShare() const { return sampled ? double(wins) / sampled : 0; }
  double rescueShare() const { return sampled ? double(rescues) / sampled : 0; }
};

// Plays each gesture as the first and only shot of a fresh run of `level`.
FirstShotShare sampleFirstShots(int level, const std::vector<Gesture>& gestures);

// Progress of one step: of `gestures` shot after `prefix`, how many do better than a wasted
// arrow would (more rescued or cut, a win) or change the level's still parts.
FirstShotShare sampleStep(int level, const std::vector<Gesture>& prefix,
                          const std::vector<Gesture>& gestures);

struct Difficulty {
  int level = 0;
  int arrows = 0;
  int bestShots = 0;         // 0: no solution known
  FirstShotShare firstShot;  // over the whole gesture space
  // Per shot of the best solution: the share of the search grid making progress there
  // (`wins` counts the progressing gestures).
  std::vector<FirstShotShare> steps;
  // Shots a player aiming roughly forward needs on average: the sum over the best solution's
  // shots of 1 / the share that makes progress at that shot. Grows with the shots a level
  // needs and with how narrow its openings are; the number the curve follows.
  double tries() const;
};

// Markdown table of the difficulties, one row per level, with its header.
std::string markdownTable(const std::vector<Difficulty>& rows);

// Replaces the text between the lines `<!-- begin NAME -->` and `<!-- end NAME -->` of
// `document` with `body`. Throws std::runtime_error naming the marker when either is missing.
std::string replaceMarkedSection(const std::string& document, const std::string& name,
                                 const std::string& body);

}  // namespace vt::rope::solver
